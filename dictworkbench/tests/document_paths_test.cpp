// The forms of a dictionary to open: quoted, the engine's locator, built-in, relative, a link.
#include "dictworkbench/document_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// The last two rows are the edge cases: an empty pair of quotes gives an empty path, and a missing
// file still has its "sub/.." folded away instead of being refused.
TEST(DocumentPaths, EveryFormOpensTheSameFile) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("lexiscope-paths-" + std::to_string(getpid()));
  fs::create_directories(folder / "sub");
  const std::string file = (folder / "Mío dict.zru").string();
  std::ofstream(file) << "x";
  fs::create_symlink(file, folder / "link.zru");
  // Relative names are resolved against this folder and not the process's own, so "../Mío
  // dict.zru" climbs from "sub" to the file.
  const std::string cwd = (folder / "sub").string();
  const struct {
    std::string argument;
    std::string path;
    bool builtin;
  } cases[] = {
      {file, file, false},
      {"\"" + file + "\"", file, false},
      {"file://" + file, file, false},
      {"\"file://" + file + "\"", file, false},
      {"../Mío dict.zru", file, false},
      {(folder / "link.zru").string(), file, false},
      {"builtin://Main Dictionary.sd", "builtin://Main Dictionary.sd", true},
      {"\"\"", "", false},
      {(folder / "sub/../missing.zru").string(), (folder / "missing.zru").string(), false},
  };
  for (const auto& c : cases) {
    const DocumentToOpen result = NormalizeDocumentPath(c.argument, cwd);
    EXPECT_EQ(result.path, c.path) << c.argument;
    EXPECT_EQ(result.builtin, c.builtin) << c.argument;
  }
  fs::remove_all(folder);
}
