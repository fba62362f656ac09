// Registry value readers and the SGML catalog, in a private registry.
#include "engine/markup/sgml_catalog_pref_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/registry/temporary_registry.h"

namespace {

using zr::markup::GetSGMLDocTypes;
using zr::markup::GetSGMLSchemePath;
using zr::markup::RegistryInterfaceOnKey;

// Writes values of chosen types and lengths under the catalog's registry key, then checks what the
// catalog functions and the typed value readers make of them. The fixture's registry member exists
// before SetUp creates the key, and TearDown closes the key before that member is destroyed. Tests
// write through key, while the functions under test open the same path for themselves or get a
// handle of their own.
class SGMLCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Zorvander\\SGMLCatalog", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override { RegCloseKey(key); }
  void Set(const char* name, DWORD type, const void* data, size_t size) {
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)),
              ERROR_SUCCESS);
  }
  void SetString(const char* name, const char* text) { Set(name, REG_SZ, text, std::strlen(text) + 1); }

  zr::TemporaryRegistry registry;
  HKEY key = nullptr;
};

TEST_F(SGMLCatalogTest, DocumentTypesEndAtTheFirstGapOrWrongType) {
  // DocTypes1 is left out, so the numbering breaks after 0 and "TEI" at index 2 is not reached.
  SetString("DocTypes0", "DocBook");
  SetString("DocTypes2", "TEI");
  EXPECT_EQ(GetSGMLDocTypes(), std::vector<std::u16string>{u"DocBook"});
  // The gap is now filled, but with REG_EXPAND_SZ instead of REG_SZ, so the list still stops at
  // index 1.
  Set("DocTypes1", REG_EXPAND_SZ, "X\0", 2);
  EXPECT_EQ(GetSGMLDocTypes(), std::vector<std::u16string>{u"DocBook"});
}

TEST_F(SGMLCatalogTest, SchemePathIsFoundByExactName) {
  SetString("DocTypes0", "DocBook");
  SetString("DocTypes1", "TEI");
  SetString("FilePath1", "/usr/share/tei.scheme");
  std::string path = "unchanged";
  EXPECT_FALSE(GetSGMLSchemePath(u"DocBook", path));  // no FilePath0
  // The name must match in case too: "tei" does not find "TEI". Both failed lookups leave path as
  // it was.
  EXPECT_FALSE(GetSGMLSchemePath(u"tei", path));
  EXPECT_EQ(path, "unchanged");
  EXPECT_TRUE(GetSGMLSchemePath(u"TEI", path));
  EXPECT_EQ(path, "/usr/share/tei.scheme");
}

TEST_F(SGMLCatalogTest, MissingCatalogReadsAsEmptyAndIsCreated) {
  // This removes the key that SetUp made, parent included, so the open below succeeds only if the
  // read created it again.
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zorvander");
  EXPECT_TRUE(GetSGMLDocTypes().empty());
  HKEY created = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zorvander\\SGMLCatalog", 0, KEY_READ, &created), ERROR_SUCCESS);
  RegCloseKey(created);
}

TEST_F(SGMLCatalogTest, ReadersTakeOnlyTheirOwnType) {
  // The size 8 covers "abc", the zero and "more"; the reader is expected to stop at the zero. The
  // next value has no terminator, and all its 5 characters must come back.
  Set("Embedded", REG_SZ, "abc\0more", 8);
  Set("Unterminated", REG_SZ, "whole", 5);
  DWORD four = 4;
  Set("Number", REG_DWORD, &four, 4);
  // These are the same four bytes as "Number", so only the stored type can make the DWORD reader
  // refuse them.
  Set("Bytes", REG_BINARY, &four, 4);
  HKEY own = nullptr;
  // An empty subkey name opens a second handle to the same key, leaving key itself for TearDown to
  // close.
  ASSERT_EQ(RegOpenKeyExA(key, "", 0, KEY_READ, &own), ERROR_SUCCESS);
  RegistryInterfaceOnKey values(own);
  std::string text;
  EXPECT_TRUE(values.GetStringValue("Embedded", text));
  EXPECT_EQ(text, "abc");
  EXPECT_TRUE(values.GetStringValue("Unterminated", text));
  EXPECT_EQ(text, "whole");
  EXPECT_FALSE(values.GetStringValue("Number", text));
  EXPECT_EQ(text, "whole");
  DWORD number = 7;
  EXPECT_FALSE(values.GetDWORDValue("Bytes", number));
  EXPECT_EQ(number, 7u);
  EXPECT_TRUE(values.GetDWORDValue("Number", number));
  EXPECT_EQ(number, 4u);
  std::u16string wide;
  EXPECT_FALSE(values.GetWideStringValue("Missing", wide));
  EXPECT_TRUE(values.GetWideStringValue("Embedded", wide));
  EXPECT_EQ(wide, u"abc");
}

}  // namespace
