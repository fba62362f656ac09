// The front ends' reader of the SGML catalog: HKEY_CURRENT_USER\Software\Zorvander\SGMLCatalog
// lists document types as "DocTypes0", "DocTypes1" … (up to the first missing number) and the
// catalog file of each as "FilePath" with the same number. The front ends never write it.
#pragma once

#include <string>
#include <vector>

#include "client/pref_files.h"

// The catalog key, opened for reading for each value (a missing key reads as an empty catalog).
class SGMLCatalogReader : public RegistryInterface {
 public:
  HKEY AcquireKey() override;
  void ReleaseKey(HKEY key) override;

  std::vector<std::string> GetDocTypes();
  // The catalog file of the document type whose name equals docType exactly; false when the
  // catalog does not list it.
  bool FindFilePath(const std::string& docType, std::string& path);
};
