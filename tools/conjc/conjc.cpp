// conjc: writes the generated inflection and finaliser rules (transfer-rule source) from the
// conjugation tables and the inflection source, or dumps the tables as the engine holds them.
//   conjc --out FILE INFLECT-DEF
//   conjc --dump
#include <fstream>
#include <iostream>
#include <string>

#include "engine/common/file_helpers.h"
#include "tools/conjc/inflection_rules.h"

int main(int argc, char** argv) {
  const std::string usage = "usage: conjc --out FILE INFLECT-DEF | conjc --dump\n";
  if (argc == 2 && std::string(argv[1]) == "--dump") {
    std::cout << zr::conjc::DumpConjugationTables();
    return 0;
  }
  if (argc != 4 || std::string(argv[1]) != "--out") {
    std::cerr << usage;
    return 2;
  }
  std::ifstream in(argv[3]);
  if (!in) {
    std::cerr << "conjc: cannot read " << argv[3] << "\n";
    return 1;
  }
  try {
    std::string rules = zr::conjc::GenerateInflectionRules(zr::conjc::ReadInflectionSource(in, argv[3]));
    if (!ReplaceFileContents(argv[2], rules)) {
      std::cerr << "conjc: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const zr::conjc::InflectionSourceError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
