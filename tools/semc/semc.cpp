// semc: compiles atoms.sem into semantics.bin, or with --dump prints a compiled hierarchy as
// canonical source through the engine's own loader.
//   semc --out semantics.bin atoms.sem      semc --dump semantics.bin
#include <cstdio>
#include <string>

#include "engine/parser/corrupt_linguistic_data.h"
#include "tools/gramc/compiled_output.h"
#include "tools/semc/semantics_compiler.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--dump") {
    try {
      std::fputs(zr::lingc::DumpSemantics(zr::SemanticTables::LoadFile(argv[2])).c_str(), stdout);
      return 0;
    } catch (const zr::CorruptLinguisticData& e) {
      std::fprintf(stderr, "semc: %s\n", e.what());
      return 1;
    }
  }
  if (argc != 4 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: semc --out FILE SOURCE | semc --dump FILE\n");
    return 2;
  }
  zr::lingc::Diagnostics diagnostics;
  const zr::SemanticTableData data =
      zr::lingc::CompileSemantics(zr::lingc::ReadSourceLines({argv[3]}, diagnostics), diagnostics);
  for (const std::string& message : diagnostics.Messages()) std::fprintf(stderr, "%s\n", message.c_str());
  if (diagnostics.HasErrors()) return 1;
  return zr::lingc::WriteCheckedOutput("semc", argv[2], zr::SerializeSemanticTables(data),
                                       [](const std::vector<uint8_t>& b) { zr::SemanticTables::Load(b); });
}
