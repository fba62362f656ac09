// Reads the hex-text dumps of compiled dictionaries that the tests keep as fixtures.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The bytes of tests/data/<name> as "dictdump --hex" prints them ("offset: hex bytes  |text|");
// lines starting with '#' are comments. An unreadable fixture gives no bytes.
inline std::vector<uint8_t> ReadHexFixture(const std::string& name) {
  std::ifstream in(std::string(ZR_TEST_DATA_DIR) + "/" + name);
  std::vector<uint8_t> bytes;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t colon = line.find(':'), bar = line.find('|');
    std::istringstream fields(line.substr(colon + 1, bar - colon - 1));
    for (std::string hex; fields >> hex;) bytes.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
  }
  return bytes;
}
