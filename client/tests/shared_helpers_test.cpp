// The helpers several front ends share.
#include "client/shared_helpers.h"

#include <gtest/gtest.h>

#include "idl/preferences.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_error.h"
#include "platform/com/dispatch.h"

namespace {

// Fixed inputs go through three helpers: the cut of leading bytes, the class lookup in a fake
// window stack, and the dictionary name check. The last one is called first without preferences,
// where the name's ending decides, and then with a fake preferences object whose answer or failure
// takes precedence.
TEST(LeftSubstringTest, TakesLeadingBytesAndNeverMoreThanTheText) {
  EXPECT_EQ(LeftSubstring("abcdef", 3), "abc");
  EXPECT_EQ(LeftSubstring("abc", 99), "abc");
  EXPECT_EQ(LeftSubstring("abc", 0), "");
  // The explicit length 3 matters on both sides: built from the bare literal, each string would
  // end at the zero byte and hold just "a".
  EXPECT_EQ(LeftSubstring(std::string("a\0b", 3), 3), std::string("a\0b", 3)) << "zero bytes are kept";
}

TEST(ClassNameOfTest, GivesTheClassPartCutLikeAHundredCharacterBuffer) {
  zr::ui::FakeWindowStack stack;
  zr::ui::TopLevelWindow term;
  term.id = 7;
  term.instanceName = "xterm";
  term.className = "XTerm";
  zr::ui::TopLevelWindow longName;
  longName.id = 8;
  longName.className = std::string(120, 'k');
  stack.windows = {term, longName};
  const WindowAndClass found = ClassNameOf(stack, 7);
  EXPECT_EQ(found.window, 7u);
  EXPECT_EQ(found.className, "XTerm") << "the class part, not the instance name";
  // A buffer of 100 characters keeps one for the terminator, so 120 letters come back as 99.
  EXPECT_EQ(ClassNameOf(stack, 8).className, std::string(99, 'k'));
  // No window has id 9: the id is still handed back, with an empty class name instead of an error.
  const WindowAndClass gone = ClassNameOf(stack, 9);
  EXPECT_EQ(gone.window, 9u);
  EXPECT_EQ(gone.className, "");
}

TEST(IsSystemDictionaryNameTest, WithoutPreferencesTheSuffixDecidesWithoutCase) {
  struct Case {
    const char16_t* name;
    bool system;
  } cases[] = {{u"core.sd", true},     {u"CORE.SD", true}, {u".Sd", true}, {u"core.sdx", false},
               {u"core.zruej", false}, {u"sd", false},     {u"", false}};
  // The null pointer selects the suffix rule. The dot is part of the suffix, so "sd" fails while
  // ".Sd" alone passes, and "core.sdx" fails because the suffix must end the name.
  for (const Case& c : cases) EXPECT_EQ(IsSystemDictionaryName(nullptr, c.name), c.system);
}

// Preferences that call every name ending in ".xyz" a system dictionary, or fail.
class FakePreferences : public zr::ComObject<zr::DualImpl<ITranslationPreferences2>> {
 public:
  HRESULT result = S_OK;
  HRESULT IsSystemDictionaryName(BSTR name, LONG* valid) override {
    std::u16string text(name, SysStringLen(name));
    *valid = text.size() >= 4 && text.substr(text.size() - 4) == u".xyz";
    // The answer is written even when the result is a failure, so a caller that ignored the result
    // would see a plausible value.
    return result;
  }
};

TEST(IsSystemDictionaryNameTest, PreferencesThatKnowTheirSuffixesDecide) {
  auto preferences = zr::MakeObject<FakePreferences>();
  IDispatch* dispatch = static_cast<ITranslationPreferences2*>(preferences.Get());
  EXPECT_TRUE(IsSystemDictionaryName(dispatch, u"core.xyz"));
  EXPECT_FALSE(IsSystemDictionaryName(dispatch, u"core.sd")) << "the suffix rule is only the fallback";
  // The fake still answers true for this name, so only the failed result can cause the exception;
  // the helper neither uses that answer nor falls back to the suffix.
  preferences->result = E_FAIL;
  EXPECT_THROW(IsSystemDictionaryName(dispatch, u"core.xyz"), zr::ComError);
}

}  // namespace
