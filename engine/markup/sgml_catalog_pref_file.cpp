// SGMLCatalogPrefFile: the catalog key and its numbered values.
#include "engine/markup/sgml_catalog_pref_file.h"

namespace zr::markup {

// Opens the catalog key level by level for one read and closes it afterwards, so no handle stays
// open between reads. Names are gathered by counting up until a read fails; a path lookup gathers
// them again to turn a name into its number.
HKEY SGMLCatalogPrefFile::AcquireKey() {
  const REGSAM access = KEY_READ | KEY_WRITE;
  HKEY software = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, access, &software) != ERROR_SUCCESS) return nullptr;
  HKEY maker = nullptr;
  HKEY catalog = nullptr;
  if (RegCreateKeyExA(software, "Zorvander", 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &maker, nullptr) ==
      ERROR_SUCCESS) {
    if (RegCreateKeyExA(maker, "SGMLCatalog", 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &catalog,
                        nullptr) != ERROR_SUCCESS) {
      catalog = nullptr;
    }
    // The catalog handle stays usable after its parents are closed.
    RegCloseKey(maker);
  }
  RegCloseKey(software);
  return catalog;
}

void SGMLCatalogPrefFile::ReleaseKey(HKEY key) { RegCloseKey(key); }

std::vector<std::u16string> GetSGMLDocTypes() {
  SGMLCatalogPrefFile catalog;
  std::vector<std::u16string> types;
  for (int n = 0;; ++n) {
    std::u16string name;
    // A value of another type ends the list just as a missing one does.
    if (!catalog.GetWideStringValue(("DocTypes" + std::to_string(n)).c_str(), name)) break;
    types.push_back(std::move(name));
  }
  return types;
}

bool GetSGMLSchemePath(const std::u16string& docType, std::string& path) {
  std::vector<std::u16string> types = GetSGMLDocTypes();
  for (size_t i = 0; i < types.size(); ++i) {
    // Among equal names the lowest number decides, even when its path cannot be read.
    if (types[i] == docType)
      return SGMLCatalogPrefFile().GetStringValue(("FilePath" + std::to_string(i)).c_str(), path);
  }
  return false;
}

}  // namespace zr::markup
