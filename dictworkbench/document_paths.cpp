// Paths of documents to open.
#include "dictworkbench/document_paths.h"

#include <filesystem>
#include <system_error>

#include "comdata/dictionary_locators.h"

// Cleans one path argument step by step and returns either a built-in locator or an absolute file
// path; an argument with nothing left in it gives an empty path.
DocumentToOpen NormalizeDocumentPath(const std::string& argument, const std::string& currentFolder) {
  std::string path = argument;
  if (path.starts_with('"')) path.erase(0, 1);
  if (path.ends_with('"')) path.pop_back();
  path = PathOfFileLocator(std::string_view(path));
  if (path.starts_with("builtin://")) return {path, true};
  if (path.empty()) return {};
  namespace fs = std::filesystem;
  fs::path full = fs::path(path).is_absolute() ? fs::path(path) : fs::path(currentFolder) / path;
  full = full.lexically_normal();
  std::error_code error;
  if (fs::is_symlink(full, error)) {
    // For a dangling link canonical() fails, and the link's own path is kept.
    fs::path target = fs::canonical(full, error);
    if (!error) full = target;
  }
  return {full.string(), false};
}
