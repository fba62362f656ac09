// Command-line switches.
#include "platform/ui/command_line.h"

#include <fstream>
#include <iterator>

#include "platform/kernel/char_types.h"

namespace zr::ui {

// Reads the process's own arguments and picks the switches out of an argument list.
// GetCommandLineArguments and SwitchesOfArguments are meant to be chained by the caller, and
// HasSwitch then searches the resulting names. The names have lost their leading character by
// then, so a caller asks for "Embedding", not "/Embedding".
std::vector<std::string> GetCommandLineArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    // Without a closing NUL the rest of the data still counts as the last argument.
    if (end == std::string::npos) end = all.size();
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return arguments;
}

std::string TrimTrailingBlanks(std::string text) {
  size_t end = text.size();
  while (end > 0) {
    const unsigned char c = static_cast<unsigned char>(text[end - 1]);
    if (c >= 0x80 || (c != ' ' && (c < '\t' || c > '\r'))) break;
    --end;
  }
  text.erase(end);
  return text;
}

std::vector<std::string> SwitchesOfArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> switches;
  for (const std::string& argument : arguments) {
    if (argument.empty() || (argument[0] != '-' && argument[0] != '/')) continue;
    // The search starts at 1 to pass over the leading '/': "/Embedding" stays, "/tmp/x" is dropped
    // for its second slash.
    if (argument.find('/', 1) != std::string::npos) continue;
    std::string name = TrimTrailingBlanks(argument.substr(1));
    if (!name.empty()) switches.push_back(name);
  }
  return switches;
}

bool HasSwitch(const std::vector<std::string>& switches, const std::string& name) {
  for (const std::string& s : switches)
    if (lstrcmpiA(s.c_str(), name.c_str()) == 0) return true;
  return false;
}

}  // namespace zr::ui
