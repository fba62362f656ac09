// gramc: compiles features.def and the grammar sources into grammar.bin (and a listing), or with
// --dump prints a compiled grammar as canonical source through the engine's own loader.
//   gramc --features F.def --out grammar.bin [--listing grammar.lst] A.grm B.grm ...
//   gramc --features F.def --dump grammar.bin
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "engine/parser/corrupt_linguistic_data.h"
#include "engine/parser/grammar_tables.h"
#include "tools/gramc/compiled_output.h"
#include "tools/gramc/grammar_compiler.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: gramc --features FILE --out FILE [--listing FILE] SOURCE...\n"
               "       gramc --features FILE --dump FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string featuresFile, out, listingFile, dump;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--features" || arg == "--out" || arg == "--listing" || arg == "--dump") && i + 1 < argc) {
      (arg == "--features" ? featuresFile : arg == "--out" ? out : arg == "--listing" ? listingFile : dump) = argv[++i];
    } else if (!arg.empty() && arg[0] != '-') {
      sources.push_back(arg);
    } else {
      return Usage();
    }
  }
  if (featuresFile.empty() || (dump.empty() == out.empty())) return Usage();
  zr::lingc::Diagnostics diagnostics;
  zr::lingc::FeatureNames features;
  features.Read(zr::lingc::ReadSourceLines({featuresFile}, diagnostics), diagnostics);
  if (!dump.empty()) {
    try {
      const zr::GrammarTables tables = zr::GrammarTables::LoadFile(dump);
      std::fputs(zr::lingc::DumpGrammar(tables, features).c_str(), stdout);
      return 0;
    } catch (const zr::CorruptLinguisticData& e) {
      std::fprintf(stderr, "gramc: %s\n", e.what());
      return 1;
    }
  }
  std::vector<std::string> listing;
  const zr::GrammarTableData data =
      zr::lingc::CompileGrammar(zr::lingc::ReadSourceLines(sources, diagnostics), features, diagnostics, &listing);
  for (const std::string& message : diagnostics.Messages()) std::fprintf(stderr, "%s\n", message.c_str());
  if (diagnostics.HasErrors()) return 1;
  // The compiler's output must pass the engine's checks before it is written.
  if (const int status =
          zr::lingc::WriteCheckedOutput("gramc", out, zr::SerializeGrammarTables(data),
                                        [](const std::vector<uint8_t>& b) { zr::GrammarTables::Load(b); });
      status != 0) {
    return status;
  }
  if (!listingFile.empty()) {
    std::ofstream lst(listingFile);
    for (const std::string& line : listing) lst << line << "\n";
    if (!lst.flush()) {
      std::fprintf(stderr, "gramc: cannot write %s\n", listingFile.c_str());
      return 1;
    }
  }
  return 0;
}
