// Part-of-speech labels, language names and preference truth in the interface languages.
#include "dictworkbench/workbench_labels.h"

#include <gtest/gtest.h>

#include "client/ui_language.h"

namespace {

// The tests built on this fixture switch the process-wide interface language and leave it
// switched. TearDown runs even after a failed assertion, so language 0 is back before the next
// test starts.
class WorkbenchLabelsTest : public ::testing::Test {
 protected:
  void TearDown() override { UILanguageState::Instance().Change(0); }
};

}  // namespace

// The part of speech matches in any case, but the verb type is matched by its beginning and with
// case: TransitiveReporting gives vt, while lower-case transitive falls back to plain v. An
// unlisted part of speech gives the word for unknown.
TEST_F(WorkbenchLabelsTest, PartOfSpeechLabels) {
  const struct {
    std::u16string pos, verbType;
    const char* english;
    const char* japanese;
    const char* spanish;
  } cases[] = {
      {u"Noun", u"", "n", "名", "sust"},
      {u"noun", u"", "n", "名", "sust"},
      {u"Verb", u"Transitive/Particle", "vt", "他動", "vt"},
      {u"VERB", u"TransitiveReporting", "vt", "他動", "vt"},
      {u"Verb", u"Intransitive/Particle/Preposition", "vi", "自動", "vi"},
      {u"Verb", u"transitive", "v", "動", "v"},
      {u"Prepositional Phrase", u"", "pp", "前句", "fp"},
      {u"Adjectival Verb", u"", "nom adj", "形動", "adj nom"},
      {u"Interjection", u"", "int", "間投", "interj"},
      {u"Pronoun", u"", "Unknown", "不明", "Desconocido"},
  };
  for (const auto& c : cases) {
    // The order must follow the language numbers 0, 1 and 2, since the language is the index.
    const char* expected[] = {c.english, c.japanese, c.spanish};
    for (int language = 0; language < 3; ++language) {
      UILanguageState::Instance().Change(language);
      EXPECT_EQ(PartOfSpeechAbbreviation(c.pos, c.verbType), expected[language]) << language;
    }
  }
}

TEST_F(WorkbenchLabelsTest, LanguageNames) {
  UILanguageState::Instance().Change(2);
  // Names are looked up exactly as written; one that is not found, such as PigLatin or lower-case
  // english, comes back unchanged.
  EXPECT_EQ(LanguageDisplayName("Arabic"), "Árabe");
  EXPECT_EQ(LanguageDisplayName("PigLatin"), "PigLatin");
  EXPECT_EQ(LanguageDisplayName("english"), "english");
  UILanguageState::Instance().Change(1);
  EXPECT_EQ(LanguageDisplayName("Portuguese"), "ポルトガル語");
}

// The text counts as true when its leading number is not zero. Reading skips a leading space,
// accepts a minus sign and stops at the first other character, so 0x1 reads as 0 and is false, and
// abc1 has no number at all.
TEST_F(WorkbenchLabelsTest, PreferenceTruthReadsLeadingDigits) {
  const struct {
    const char* value;
    bool truth;
  } cases[] = {{"1", true}, {"12abc", true}, {"0", false}, {"00", false}, {"abc1", false},
               {"", false}, {" 7", true},    {"-3", true}, {"0x1", false}};
  for (const auto& c : cases) EXPECT_EQ(PreferenceTextIsTrue(c.value), c.truth) << c.value;
}
