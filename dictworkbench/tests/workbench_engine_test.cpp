// Dictionary locators, line ends of imported text, the language pairs the workbench offers and its
// check of the code pages an engine needs.
#include "dictworkbench/workbench_engine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/ui_language.h"
#include "dictworkbench/tests/fake_browsing.h"

namespace {

TEST(MakeDictionaryLocatorTest, SystemDictionariesAreBuiltinOthersFileLocators) {
  struct Case {
    std::u16string name, expected;
  };
  const Case cases[] = {
      {u"builtin://Main.sd", u"builtin://Main.sd"},
      {u"/opt/zr/share/Main.sd", u"builtin://Main.sd"},
      {u"file:///opt/zr/share/Main.sd", u"builtin://Main.sd"},
      {u"/home/ana/mine.zru", u"file:///home/ana/mine.zru"},
      {u"file:///home/ana/mine.zru", u"file:///home/ana/mine.zru"},
      {u"/home/ana/tech.td", u"file:///home/ana/tech.td"},
  };
  FakePreferences prefs({u"builtin://Other.sd"});
  // Copying the char16_t name into a std::string narrows each unit, which is harmless here because
  // the names are ASCII and the copy just labels a failure.
  for (const Case& c : cases)
    EXPECT_EQ(MakeDictionaryLocator(prefs, c.name), c.expected) << std::string(c.name.begin(), c.name.end());
}

// A carriage return followed by a line feed counts as one line end, and a lone one of either
// counts as one too. So \r\r\n is a lone return plus a pair and gives two feeds, and \n\r also
// gives two because that order is not a pair.
TEST(NormalizeLineEndsTest, EveryLineEndBecomesOneLineFeed) {
  struct Case {
    std::u16string text, expected;
  };
  const Case cases[] = {
      {u"a\r\nb", u"a\nb"}, {u"a\r\r\nb", u"a\n\nb"}, {u"a\r", u"a\n"}, {u"a\n\rb", u"a\n\nb"},
      {u"", u""},           {u"\r\n\r\n", u"\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeLineEnds(c.text), c.expected);
}

}  // namespace

namespace {

TEST(WorkbenchLanguagePairsTest, PairsOfThisWorkbenchSortedWithTheFirstEngineOfEach) {
  const std::vector<EngineOffer> offers = {
      {"English to Japanese", "ZRLexiscope.Application", "Engine EJ"},
      {"Japanese to English", "ZRLexiscope.Application", "Engine JE"},
      {"English to Japanese", "ZRLexiscope.Application", "Engine EJ second"},
      {"English to German", "Other.Workbench", "Engine EG"},
      {"Chinese to English", "ZRLexiscope.Application", "Engine CE"},
      {"English to Spanish", "zrlexiscope.application", "Engine ES"},
  };
  const WorkbenchLanguagePairs pairs = CollectWorkbenchLanguagePairs(offers);
  // The German offer drops out for its other workbench name, and the Spanish one because that name
  // is compared with case.
  EXPECT_EQ(pairs.pairs,
            (std::vector<std::string>{"Chinese to English", "English to Japanese", "Japanese to English"}));
  // The names run parallel to the pairs: index 1 is English to Japanese, whose first offer, Engine
  // EJ, wins over the later Engine EJ second.
  EXPECT_EQ(pairs.engineNames, (std::vector<std::string>{"Engine CE", "Engine EJ", "Engine JE"}));
  EXPECT_TRUE(CollectWorkbenchLanguagePairs({}).pairs.empty());
}

}  // namespace

namespace {

// The source language is checked before the target: with no page installed, Korean to Japanese
// names Korean. An empty refusal means that both pages were found.
TEST(MissingCodePageRefusalTest, TheFirstLanguageWithoutItsCodePageIsNamed) {
  struct Case {
    std::string source, target;
    std::vector<UINT> installed;
    int language;
    std::string refusal;
  };
  const Case cases[] = {
      {"English", "Japanese", {1252, 932}, 0, ""},
      {"English", "Japanese", {1252}, 0, "The required codepage, Japanese, is not installed."},
      {"English", "Japanese", {932}, 1, "必要なコードページ 英語 がインストールされていません。"},
      {"Korean", "Japanese", {}, 2, "La página de código requerida, Coreano, no está instalada."},
  };
  for (const Case& c : cases) {
    // The refusal is worded in the current interface language, so the change must come before the
    // call.
    UILanguageState::Instance().Change(c.language);
    auto installed = [&](UINT page) {
      return std::find(c.installed.begin(), c.installed.end(), page) != c.installed.end();
    };
    EXPECT_EQ(MissingCodePageRefusal(c.source, c.target, installed), c.refusal) << c.source << " " << c.target;
  }
  // The language state is shared by the whole process, so it goes back to 0 for the tests that run
  // later.
  UILanguageState::Instance().Change(0);
}

}  // namespace
