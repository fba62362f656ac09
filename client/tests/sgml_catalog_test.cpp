// The SGML catalog reader: numbered document types up to the first gap, their file paths, and a
// missing key read as an empty catalog that the reader does not create.
#include "client/sgml_catalog.h"

#include <gtest/gtest.h>

#include "platform/registry/temporary_registry.h"

namespace {

void SetCatalogValue(const char* name, const char* value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Zorvander\\SGMLCatalog", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
  RegCloseKey(key);
}

TEST(SGMLCatalogReaderTest, ListsTypesUpToTheFirstGapAndFindsTheirFiles) {
  zr::TemporaryRegistry registry;
  SGMLCatalogReader catalog;
  EXPECT_TRUE(catalog.GetDocTypes().empty());
  std::string path = "unchanged";
  EXPECT_FALSE(catalog.FindFilePath("-//A//DTD A//EN", path));
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zorvander\\SGMLCatalog", 0, KEY_READ, &key), ERROR_SUCCESS)
      << "reading does not create the key";

  SetCatalogValue("DocTypes0", "-//A//DTD A//EN");
  SetCatalogValue("FilePath0", "/schemes/a.zrs");
  SetCatalogValue("DocTypes1", "-//B//DTD B//EN");
  SetCatalogValue("DocTypes3", "-//D//DTD D//EN");  // after a gap: not listed
  EXPECT_EQ(catalog.GetDocTypes(), (std::vector<std::string>{"-//A//DTD A//EN", "-//B//DTD B//EN"}));
  EXPECT_TRUE(catalog.FindFilePath("-//A//DTD A//EN", path));
  EXPECT_EQ(path, "/schemes/a.zrs");
  EXPECT_TRUE(catalog.FindFilePath("-//B//DTD B//EN", path)) << "a type without a file is still catalogued";
  EXPECT_EQ(path, "");
  EXPECT_FALSE(catalog.FindFilePath("-//a//dtd a//en", path)) << "letter case counts";
  EXPECT_FALSE(catalog.FindFilePath("-//D//DTD D//EN", path));
}

}  // namespace
