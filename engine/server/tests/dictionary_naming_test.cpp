// The kinds of dictionary names, asked of a preferences object or by the older suffixes, the
// dictionary list in 8-bit text and the built-in locator.
#include "engine/server/dictionary_naming.h"

#include <gtest/gtest.h>

#include "engine/server/preferences_accessor.h"
#include "engine/server/tests/preferences_test_support.h"
#include "platform/registry/temporary_registry.h"

namespace {

// Case is ignored, and two suffixes (.zru and .dic) mean a user dictionary. The suffix counts only
// from the last dot to the end of the name, so a dot in a folder name, as in "dir.zru/file", gives
// no extension and the kind None.
TEST(DictionaryNaming, TheOlderSuffixesTellTheKindOfTheWholeExtension) {
  const struct {
    std::u16string name;
    DictionaryFileKind kind;
  } cases[] = {
      {u"mine.zru", DictionaryFileKind::User},
      {u"MINE.ZRU", DictionaryFileKind::User},
      {u"words.dic", DictionaryFileKind::User},
      {u"mine.zruej", DictionaryFileKind::None},  // the extension is the whole suffix
      {u"Old Dictionary.SD", DictionaryFileKind::System},
      {u"law.td", DictionaryFileKind::Technical},
      {u"memory.tma", DictionaryFileKind::TranslationMemory},
      {u"noextension", DictionaryFileKind::None},
      {u"dir.zru/file", DictionaryFileKind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(FallbackDictionaryKind(c.name), c.kind) << zr::Utf16ToUtf8(c.name);
}

TEST(DictionaryNaming, APreferencesObjectAnswersForItsNames) {
  // Comes before the preferences object so that it is in place when that object is created and
  // goes away only after it.
  zr::TemporaryRegistry registry;
  auto prefs = zr::testing::NewPreferences();
  PreferencesAccessor accessor(static_cast<ITranslationPreferences2*>(prefs.Get()));
  // The same "mine.zruej" that the older suffixes do not recognise is a user dictionary here,
  // because the preferences object is asked. A leading locator and folders do not disturb the
  // answer.
  EXPECT_TRUE(IsDictionaryNameOfKind(accessor, u"file:///home/me/mine.zruej", DictionaryFileKind::User));
  EXPECT_FALSE(IsDictionaryNameOfKind(accessor, u"mine.zruej", DictionaryFileKind::TranslationMemory));
  // This form takes the preferences interface and 8-bit text directly, without an accessor built
  // by the caller.
  EXPECT_TRUE(IsTMADictionaryNameInPreferences(static_cast<ITranslationPreferences2*>(prefs.Get()), "memory.tmaej"));

  // The list goes in as UTF-16 through the accessor and is read back as 8-bit text from the object
  // underneath. Both entries must return in the same order, with spaces and locators untouched.
  accessor.SetDictionaryNames({u"builtin://Zorvander E to J Dictionary.sdej", u"file:///home/me/mine.zruej"});
  EXPECT_EQ(GetDictionaryNamesFromPreferences(static_cast<ITranslationPreferences2*>(prefs.Get())),
            (std::vector<std::string>{"builtin://Zorvander E to J Dictionary.sdej", "file:///home/me/mine.zruej"}));
}

TEST(DictionaryNaming, TheBuiltinLocatorIsStripped) {
  EXPECT_EQ(StripBuiltinLocator("builtin://HTMLMarkup"), "HTMLMarkup");
  EXPECT_EQ(StripBuiltinLocator("file:///a/b.sdej"), "file:///a/b.sdej");
}

}  // namespace
