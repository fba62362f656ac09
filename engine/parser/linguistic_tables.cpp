// Loading the installed grammar and semantic tables.
#include "engine/parser/linguistic_tables.h"

#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/kernel/paths.h"

const LinguisticTables* InstalledLinguisticTables() {
  static std::once_flag once;
  static std::unique_ptr<LinguisticTables> tables;
  std::call_once(once, [] {
    std::filesystem::path share = std::filesystem::path(zr::ModulePath()).parent_path().parent_path() / "share";
    try {
      tables = std::make_unique<LinguisticTables>(
          LinguisticTables{zr::GrammarTables::LoadFile((share / "grammar.bin").string()),
                           zr::SemanticTables::LoadFile((share / "semantics.bin").string())});
    } catch (const std::exception&) {
      tables.reset();
    }
  });
  return tables.get();
}
