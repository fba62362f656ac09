// Reading the SGML catalog key.
#include "client/sgml_catalog.h"

// Looks up catalog files by document type in the current user's registry, using the position in
// the list of types as the link to the path value.
HKEY SGMLCatalogReader::AcquireKey() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zorvander\\SGMLCatalog", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

void SGMLCatalogReader::ReleaseKey(HKEY key) {
  if (key) RegCloseKey(key);
}

std::vector<std::string> SGMLCatalogReader::GetDocTypes() {
  std::vector<std::string> types;
  ReadIndexedStrings(*this, "DocTypes", types);
  return types;
}

// The third type listed, at index 2, has its file in "FilePath2". When a name is listed twice, the
// first entry wins.
bool SGMLCatalogReader::FindFilePath(const std::string& docType, std::string& path) {
  std::vector<std::string> types = GetDocTypes();
  for (size_t i = 0; i < types.size(); ++i) {
    if (types[i] != docType) continue;
    path.clear();
    GetStringValue(("FilePath" + std::to_string(i)).c_str(), path);
    return true;
  }
  return false;
}
