// semc: compiles atoms.sem into semantics.bin, or with --dump prints a compiled hierarchy as
// canonical source through the engine's own loader.
//   semc --out semantics.bin atoms.sem      semc --dump semantics.bin
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/parser/corrupt_linguistic_data.h"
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
  const std::vector<uint8_t> bytes = zr::SerializeSemanticTables(data);
  try {
    zr::SemanticTables::Load(bytes);
  } catch (const zr::CorruptLinguisticData& e) {
    std::fprintf(stderr, "semc: internal error, the output fails its own check: %s\n", e.what());
    return 1;
  }
  std::ofstream file(argv[2], std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::fprintf(stderr, "semc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
