// Tests of the dictionary file-type registration: the values written, the keys not written, and
// repeated registration.
#include "engine/userdict/dictionary_file_types.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

namespace {

// The default value of HKEY_CLASSES_ROOT\keyPath, or nothing when the key does not exist.
std::optional<std::string> DefaultValue(const std::string& keyPath) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  // The buffer starts zeroed and the query is offered one byte less than its size, so the text
  // ends in a null even when the stored string has none.
  char text[256] = {};
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  // A key that exists without a readable string default gives this marker, not nullopt. It
  // therefore fails both a comparison with an expected value and a check that the key is absent. A
  // value longer than 255 bytes ends here too, because the query then reports an error.
  if (result != ERROR_SUCCESS || type != REG_SZ) return std::string("<no string value>");
  return std::string(text);
}

// Counts direct subkeys only. A key that cannot be opened gives 0, the same as a key with none.
DWORD SubkeyCount(const std::string& keyPath) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD subkeys = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(key);
  return subkeys;
}

struct Expected {
  const char* key;
  const char* value;  // null: the key must not exist
};

constexpr Expected kAfterRegistration[] = {
    {"Lexiscope.TechnicalDictionary", "Zorvander Technical Dictionary"},
    {"Lexiscope.UserDictionary", "Zorvander User Dictionary"},
    {"Lexiscope.SystemDictionary", "Zorvander System Dictionary"},
    {".td", "Lexiscope.TechnicalDictionary"},
    {".zru", "Lexiscope.UserDictionary"},
    {".sdej", "Lexiscope.SystemDictionary"},
    {".tdej", "Lexiscope.TechnicalDictionary"},
    {".zruej", "Lexiscope.UserDictionary"},
    {".td\\TranslationEngine", "Verbatrix"},
    {".td\\IsAUserDictionary", nullptr},
    {".td\\IsPreferredExtension", nullptr},
    {".zru\\TranslationEngine", "Verbatrix"},
    {".zru\\IsAUserDictionary", "true"},
    {".zru\\IsPreferredExtension", nullptr},
    {".vomu\\TranslationEngine", "Verbatrix"},
    {".vomu\\IsAUserDictionary", "true"},
    {".vomu\\IsPreferredExtension", nullptr},
    {"._op\\TranslationEngine", "Verbatrix"},
    {"._op\\IsAUserDictionary", "true"},
    {"._op\\IsPreferredExtension", nullptr},
    {".sdej\\TranslationEngine", "Verbatrix"},
    {".sdej\\IsAUserDictionary", nullptr},
    {".tdej\\TranslationEngine", "Verbatrix"},
    {".tdej\\IsAUserDictionary", nullptr},
    {".zruej\\TranslationEngine", "Verbatrix"},
    {".zruej\\IsAUserDictionary", "true"},
    {".zruej\\IsPreferredExtension", "true"},
    // Translation-memory archives are not registered here.
    {".tma", nullptr},
};

void ExpectRegistered() {
  for (const Expected& e : kAfterRegistration) {
    // The EXPECT checks carry on after a failure, so the trace is what tells which row failed.
    SCOPED_TRACE(e.key);
    std::optional<std::string> value = DefaultValue(e.key);
    if (e.value)
      EXPECT_EQ(value, std::string(e.value));
    else
      EXPECT_FALSE(value.has_value());
  }
}

TEST(DictionaryFileTypesTest, RegistersEveryKindWithItsEngineAndFlags) {
  zr::TemporaryRegistry registry;
  RegisterDictionaryFileTypes("Verbatrix");
  ExpectRegistered();
}

TEST(DictionaryFileTypesTest, RegisteringTwiceLeavesTheSameKeysAndValues) {
  zr::TemporaryRegistry registry;
  RegisterDictionaryFileTypes("Verbatrix");
  RegisterDictionaryFileTypes("Verbatrix");
  ExpectRegistered();
  // The table cannot notice extra keys, so the counts do: .zruej holds the engine and both flags,
  // .td the engine alone.
  EXPECT_EQ(SubkeyCount(".zruej"), 3u);
  EXPECT_EQ(SubkeyCount(".td"), 1u);
}

TEST(DictionaryFileTypesTest, ReplacesTheValuesOfAnotherEngine) {
  zr::TemporaryRegistry registry;
  // Puts a different engine in place first, so the check below passes only if registration
  // overwrites an existing value.
  RegisterEngineForExtension(".zruej", "Other", true, true);
  RegisterDictionaryFileTypes("Verbatrix");
  EXPECT_EQ(DefaultValue(".zruej\\TranslationEngine"), "Verbatrix");
}

TEST(SetClassesRootValueTest, ReportsWhetherTheRegistryAcceptedTheValue) {
  zr::TemporaryRegistry registry;
  // A nested path in one call, read back below through the same path.
  EXPECT_TRUE(SetClassesRootValue("A\\B", "text"));
  EXPECT_EQ(DefaultValue("A\\B"), "text");
  EXPECT_FALSE(SetClassesRootValue("\\leading", "text"));
  EXPECT_FALSE(SetClassesRootValue(nullptr, "text"));
  EXPECT_FALSE(SetClassesRootValue("A", nullptr));
}

TEST(RegisterEngineForExtensionTest, WritesNothingWhenTheKeyPathDoesNotFitItsBuffer) {
  zr::TemporaryRegistry registry;
  // Ten components of 100 characters: the extension fits, the subkey path after it does not.
  std::string extension;
  // Gives 10 * 100 + 9 separators = 1009 characters; "\TranslationEngine" adds 18, making 1027.
  // Splitting into components keeps each name under the registry's 255-character limit, so only
  // the total length matters.
  for (int i = 0; i < 10; ++i) extension += (i ? "\\" : "") + std::string(100, 'x');
  RegisterEngineForExtension(extension.c_str(), "Verbatrix", true, true);
  EXPECT_FALSE(DefaultValue(extension + "\\TranslationEngine").has_value());
  // Creating a key also creates its parents, so a path cut short within the subkey name would
  // leave the extension key behind and fail here.
  EXPECT_FALSE(DefaultValue(extension).has_value());
}

}  // namespace
