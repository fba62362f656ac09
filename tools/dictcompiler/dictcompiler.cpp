// The dictionary compiler: builds the system dictionary (.sdej) and the technical dictionaries
// (.tdej) from the core lexicon, Debian's edict and WordNet.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "engine/dictionary/compiled_checksums.h"
#include "tools/dictcompiler/dictionary_builder.h"

namespace {

using namespace zr::dictc;
namespace fs = std::filesystem;

// Exit status 2 marks a wrong command line; missing inputs, reported errors and failed writes end
// with 1.
int Usage() {
  std::cerr << "usage: dictcompiler --lexicon DIR --lexical DIR --edict FILE --wordnet DIR --out DIR\n"
               "                    [--format 5.0|4.0] [--system NAME] [--no-technical]\n";
  return 2;
}

// Writes to a ".tmp" file beside the target and then renames it over the target, so a failed write
// returns before an existing dictionary is touched. The inner block closes the stream, and so
// flushes it, ahead of the rename.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  // With an error code the rename reports failure through the return value instead of throwing.
  std::error_code ec;
  fs::rename(temp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the options with defaults are in the map from the start, so presence in it later tells
  // whether a required option was given. A value on the command line replaces the default.
  std::map<std::string, std::string> args{{"--format", "5.0"}, {"--system", "Zorvander E to J Dictionary.sdej"}};
  bool technical = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--no-technical") {
      technical = false;
    } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
      // An option takes the next argument as its value; one that stands last has none and falls
      // through to the usage text.
      args[a] = argv[++i];
    } else {
      return Usage();
    }
  }
  // Presence is tested with count before the values are read, because operator[] would insert an
  // empty value for a missing option.
  for (const char* required : {"--lexicon", "--lexical", "--edict", "--wordnet", "--out"})
    if (!args.count(required)) return Usage();
  if (args["--format"] != "5.0" && args["--format"] != "4.0") return Usage();

  // The word lists come from Debian packages; say plainly which one is missing.
  if (!fs::exists(args["--edict"])) {
    std::cerr << "dictcompiler: error: edict file " << args["--edict"]
              << " not found; install Debian's 'edict' package (scripts/setup)\n";
    return 1;
  }
  if (!fs::exists(fs::path(args["--wordnet"]) / "index.noun")) {
    std::cerr << "dictcompiler: error: WordNet database not found in " << args["--wordnet"]
              << "; install Debian's 'wordnet-base' package (scripts/setup)\n";
    return 1;
  }

  const auto start = std::chrono::steady_clock::now();
  Diagnostics diag;
  BuildInputs in;
  // All inputs must be filled before the builder is made: its constructor already checks the
  // mapping tables against the semantic atoms and Japanese symbols, and indexes the lexicon by
  // headword.
  in.grammarCodes = ReadNumberedNames(args["--lexical"] + "/grammar_code_names.txt", diag);
  in.japaneseSymbols = ReadNumberedNames(args["--lexical"] + "/japanese_symbol_names.txt", diag);
  in.semanticAtoms = ReadNumberedNames(args["--lexical"] + "/semantic_atom_names.txt", diag);
  in.maps = ReadMappingTables(args["--lexicon"], diag);
  in.core = ReadLexiconFolder(args["--lexicon"], diag);
  in.edict = ReadEdict(args["--edict"], diag);
  in.wordnet = ReadWordNet(args["--wordnet"], diag);

  BuildOptions options;
  options.version = args["--format"] == "5.0" ? zr::CompiledDictVersion::k50 : zr::CompiledDictVersion::k40;
  DictionaryBuilder builder(in, options, diag);
  try {
    SystemDictionary system = builder.BuildSystem();
    std::vector<TechnicalDictionary> technicals;
    if (technical) technicals = builder.BuildTechnical();
    // Readers, constructor and both builds only collect their errors in diag. Testing it once here
    // reports them together, and before any file is written.
    if (diag.HasErrors()) {
      for (const std::string& m : diag.Messages()) std::cerr << m << "\n";
      return 1;
    }
    const fs::path out = args["--out"];
    fs::create_directories(out);
    // The checksums go on after BuildSystem has fitted the dictionary to its size limit, so they
    // are not part of the size it compared.
    zr::AppendCompiledChecksums(system.bytes);
    if (!WriteFile(out / args["--system"], system.bytes)) {
      std::cerr << "dictcompiler: error: cannot write " << (out / args["--system"]) << "\n";
      return 1;
    }
    size_t paraphrases = 0;
    // Form readings carry no translations of their own in the model, so each translation is
    // counted once, at its base reading.
    for (const auto& f : system.model.finePOSes) paraphrases += f.paraphrases.size();
    std::printf("dictcompiler: %s: %zu entries, %zu fine parts of speech, %zu translations, %zu bytes",
                args["--system"].c_str(), system.model.entries.size(), system.model.finePOSes.size(), paraphrases,
                system.bytes.size());
    // BuildSystem drops the least useful tenth of the headwords until the file fits: from 1000 it
    // goes to 900, then 810, which would be reported as 190 left out.
    if (system.droppedHeadwords) std::printf(", %zu headwords left out to fit", system.droppedHeadwords);
    std::printf("\n");
    for (const TechnicalDictionary& t : technicals) {
      const std::string name = "Zorvander E to J " + t.field.name + ".tdej";
      // The technical models are laid out only now, whereas the system dictionary came with its
      // bytes because its size decided what it holds. A failed write here leaves the files written
      // before it in place.
      std::vector<uint8_t> bytes = zr::WriteCompiledDict(t.model, options.version);
      zr::AppendCompiledChecksums(bytes);
      if (!WriteFile(out / name, bytes)) {
        std::cerr << "dictcompiler: error: cannot write " << (out / name) << "\n";
        return 1;
      }
      std::printf("dictcompiler: %s (ID %d): %zu entries, %zu bytes\n", name.c_str(), t.field.id,
                  t.model.entries.size(), bytes.size());
    }
  } catch (const zr::CompiledDictWriteError& e) {
    // Both layouts can end here: the one inside BuildSystem and the one in the loop above.
    std::cerr << "dictcompiler: error: " << e.what() << "\n";
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("dictcompiler: done in %.1f s\n", seconds);
  return 0;
}
