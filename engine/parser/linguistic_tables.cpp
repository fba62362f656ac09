// Loading the installed grammar and semantic tables.
#include "engine/parser/linguistic_tables.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/kernel/paths.h"

// Loads the grammar and semantic tables from a folder, and keeps one shared copy for the process,
// which InstalledLinguisticTables makes through LoadLinguisticTables on first use.
LinguisticTables LoadLinguisticTables(const std::string& folder) {
  const std::filesystem::path share(folder);
  return LinguisticTables{zr::GrammarTables::LoadFile((share / "grammar.bin").string()),
                          zr::SemanticTables::LoadFile((share / "semantics.bin").string())};
}

const LinguisticTables& InstalledLinguisticTables() {
  static std::once_flag once;
  static std::unique_ptr<LinguisticTables> tables;
  static std::exception_ptr failure;
  std::call_once(once, [] {
    // The exception is kept rather than let out: call_once would otherwise count the run as not
    // done and load again on the next call.
    try {
      const auto share = std::filesystem::path(zr::ModulePath()).parent_path().parent_path() / "share";
      tables = std::make_unique<LinguisticTables>(LoadLinguisticTables(share.string()));
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
  return *tables;
}
