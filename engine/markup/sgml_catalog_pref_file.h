// The SGML catalog: document-type names and the markup-scheme files that describe them, in
// the registry of the current user.
#pragma once

#include <string>
#include <vector>

#include "engine/markup/registry_interface.h"

namespace zr::markup {

// HKEY_CURRENT_USER\Software\Zorvander\SGMLCatalog holds "DocTypes0", "DocTypes1" … (REG_SZ
// document-type names, numbered without gaps; the list ends at the first missing number) and
// "FilePath0", "FilePath1" … (the scheme file of the type with the same number). The engine only
// reads it; opening it creates the two keys when they are missing. A catalog that cannot be
// opened reads as empty. The paths are the user's own settings, loaded as "file:///" schemes;
// nothing in a document names a catalog entry's file.
class SGMLCatalogPrefFile : public RegistryInterface {
 public:
  HKEY AcquireKey() override;
  void ReleaseKey(HKEY key) override;
};

// The document-type names in number order.
std::vector<std::u16string> GetSGMLDocTypes();
// The scheme file of the document type whose name equals docType exactly (letter case counts).
bool GetSGMLSchemePath(const std::u16string& docType, std::string& path);

}  // namespace zr::markup
