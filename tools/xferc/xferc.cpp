// xferc: compiles transfer-rule sources into share/transfer.bin, or lists a compiled table.
//   xferc --out transfer.bin --order order.lst a.xfr b.xfr ...   (the files in the list's order)
//   xferc --dump transfer.bin
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/common/file_helpers.h"
#include "engine/parser/corrupt_linguistic_data.h"
#include "tools/xferc/transfer_compiler.h"

// Runs one of two jobs chosen by the arguments: listing a compiled table on standard output, or
// building one from rule sources. A build passes its data along in a fixed order: the list orders
// the paths, the files are read in that order, compiled, checked, serialized and written. Each
// stage ends the run on failure, so the output file is touched only by the last one. Exit status
// is 0 for success, 1 for a failed job and 2 for wrong usage.
int main(int argc, char** argv) {
  using namespace zr;
  const std::string usage = "usage: xferc --out FILE --order LIST SOURCE... | xferc --dump FILE\n";
  if (argc == 3 && std::string(argv[1]) == "--dump") {
    try {
      std::cout << xferc::DumpTransferRules(TransferRuleTable::LoadFile(argv[2]));
      return 0;
    } catch (const CorruptLinguisticData& e) {
      std::cerr << "xferc: " << e.what() << "\n";
      return 1;
    }
  }
  // Six is the program name, four option words and at least one source, so an empty source list
  // gets the usage text.
  if (argc < 6 || std::string(argv[1]) != "--out" || std::string(argv[3]) != "--order") {
    std::cerr << usage;
    return 2;
  }
  // Binary mode keeps the bytes as stored, with no line-end translation. The 0:0 position keeps
  // the message in the compiler's file:line:col form.
  const auto read = [](const std::string& path, xferc::SourceFile& file) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << path << ":0:0: error: cannot read the file\n";
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    file = {path, text.str()};
    return true;
  };
  xferc::SourceFile list;
  if (!read(argv[4], list)) return 1;
  std::vector<std::string> orderErrors;
  const std::vector<std::string> paths = xferc::OrderSources(list, {argv + 5, argv + argc}, orderErrors);
  for (const std::string& e : orderErrors) std::cerr << e << "\n";
  if (!orderErrors.empty()) return 1;
  std::vector<xferc::SourceFile> files(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    if (!read(paths[i], files[i])) return 1;
  }
  xferc::CompileResult result = xferc::CompileTransferRules(files);
  // Warnings are printed but don't stop the build; errors are all printed before it ends.
  for (const std::string& w : result.warnings) std::cerr << w << "\n";
  for (const std::string& e : result.errors) std::cerr << e << "\n";
  if (!result.errors.empty()) return 1;
  std::vector<uint8_t> bytes;
  try {
    // Checked through the engine's own loader before anything is written.
    TransferRuleTable::FromData(result.data);
    bytes = WriteTransferRuleTable(result.data);
    TransferRuleTable::Load(bytes);
  } catch (const CorruptLinguisticData& e) {
    std::cerr << "xferc: " << e.what() << "\n";
    return 1;
  }
  if (!ReplaceFileContents(argv[2], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    std::cerr << "xferc: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
