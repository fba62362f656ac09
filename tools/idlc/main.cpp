// idlc: compiles one IDL file into its generated C++ pair, or reports its mistakes.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/idlc/generator.h"
#include "tools/idlc/model.h"

namespace {

// Parses the command line, reads the input whole, builds the checked model and, only if no error
// was collected, generates both files in memory and writes them out. The exit code is 2 for a bad
// command line, 1 for unreadable input, reported mistakes or a failed write, and 0 otherwise.
int Usage() {
  std::cerr << "usage: idlc [-I dir]... [--include-prefix prefix] --out-dir dir file.idl\n";
  return 2;
}

// Compares byte for byte and leaves an identical file untouched, so its timestamp does not change
// and timestamp-based builds need not recompile its users.
bool WriteIfChanged(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::ostringstream old;
    old << in.rdbuf();
    if (old.str() == text) return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> includeDirs;
  std::string prefix, outDir, input;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given last, without its value, matches no branch and ends in Usage, as does a
    // second input file.
    if (arg == "-I" && i + 1 < argc)
      includeDirs.push_back(argv[++i]);
    else if (arg == "--include-prefix" && i + 1 < argc)
      prefix = argv[++i];
    else if (arg == "--out-dir" && i + 1 < argc)
      outDir = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && input.empty())
      input = arg;
    else
      return Usage();
  }
  if (input.empty() || outDir.empty()) return Usage();
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << input << ": error: cannot read the file\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  zr::idlc::Diagnostics diagnostics;
  zr::idlc::Model model = zr::idlc::BuildModel(input, text.str(), includeDirs, diagnostics);
  if (diagnostics.HasErrors()) {
    for (const std::string& line : diagnostics.Messages()) std::cerr << line << "\n";
    return 1;
  }
  zr::idlc::GeneratedPair pair = zr::idlc::Generate(model, prefix);
  // Keeps the .idl extension: src/foo.idl with --out-dir gen gives gen/foo.idl.h and
  // gen/foo.idl.cpp.
  std::string base = outDir + "/" + std::filesystem::path(input).filename().string();
  if (!WriteIfChanged(base + ".h", pair.header) || !WriteIfChanged(base + ".cpp", pair.source)) {
    std::cerr << base << ": error: cannot write the generated files\n";
    return 1;
  }
  return 0;
}
