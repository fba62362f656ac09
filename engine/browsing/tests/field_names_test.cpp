// Tests of the browsing names: parts of speech of grammar codes, inflection marks, source texts,
// semantic texts and the matching of look-up texts.
#include "engine/browsing/field_names.h"

#include <gtest/gtest.h>

#include "engine/browsing/browsing_schema.h"

namespace {

// Several rows are near neighbours that a plain prefix test would get wrong: N and NX are nouns
// but NAME is Special, NEG-PRN is a noun but NEG-N is Special, and ADJUNCT is no adjective
// although it begins with ADJ. An empty code is answered with Special and Unknown instead of a
// failure.
TEST(FieldNamesTest, GrammarCodesGivePartsOfSpeech) {
  const struct {
    const char* code;
    std::u16string_view pos, sub;
  } cases[] = {
      {"N", u"Noun", u"Unknown"},
      {"NX", u"Noun", u"Unknown"},
      {"NAME", u"Special", u"Unknown"},
      {"NEG-PRN", u"Noun", u"Unknown"},
      {"NEG-N", u"Special", u"Unknown"},
      {"VT01", u"Verb", u"Transitive"},
      {"VT07e", u"Verb", u"Transitive/Particle/Preposition"},
      {"VI04", u"Verb", u"Intransitive/Particle/Preposition"},
      {"VT01e", u"Verb", u"Special"},
      {"VI05", u"Verb", u"Special"},
      {"ADJ", u"Adjective", u"Plain"},
      {"ADJ04", u"Adjective", u"Preposition"},
      {"QUADJ", u"Adjective", u"Special"},
      {"ADJUNCT", u"Special", u"Unknown"},
      {"ADVP", u"Adverb", u"Unknown"},
      {"PREP2", u"Preposition", u"Unknown"},
      {"LOCALTIME", u"Prepositional Phrase", u"Unknown"},
      {"CONJWHETHER", u"Conjunction", u"Unknown"},
      {"", u"Special", u"Unknown"},
  };
  for (const auto& c : cases) {
    // No grammar strings are passed here, so both names must come from the code alone.
    const POSNames names = GrammarCodeToPOSNames(c.code);
    EXPECT_EQ(names.partOfSpeech, c.pos) << c.code;
    EXPECT_EQ(names.subPartOfSpeech, c.sub) << c.code;
  }
}

// The position of the 1 decides, counted from zero. At index 3 it gives Adjectivish, even when
// index 4 holds a 1 too; at index 4 alone it gives Adverbish. In "xx1" it stands at index 2 and
// counts for nothing.
TEST(FieldNamesTest, PrepositionFlagsGiveTheirSubPartOfSpeech) {
  const struct {
    const char* flags;
    std::u16string_view sub;
  } cases[] = {{"xxx1", u"Adjectivish"},
               {"xxx11", u"Adjectivish"},
               {"xxxx1", u"Adverbish"},
               {"xx1", u"Unknown"},
               {"xxx0x", u"Unknown"}};
  for (const auto& c : cases) {
    const GrammarStrings strings = {"", c.flags, ""};
    EXPECT_EQ(GrammarCodeToPOSNames("PREP", &strings).subPartOfSpeech, c.sub) << c.flags;
  }
}

// A mark letter counts at its own position: "x2" selects Past but "2" does not. An empty mark
// selects Singular and not Plural.
TEST(FieldNamesTest, InflectionMarksSelectRecords) {
  const struct {
    const char* mark;
    std::u16string_view name;
    bool taken;
  } cases[] = {
      {"", u"Singular", true},
      {"", u"Plural", false},
      {"P", u"Plural", true},
      {"2", u"Past", false},
      {"x2", u"Past", true},
      {"xxI", u"Infinitive", true},
      {"xxxD", u"Past Participle", true},
      {"S", u"3rd Person", true},
      {"xxG", u"Present Participle", true},
      {"", u"Adjective Comparitive", true},
      {"", u"Match Any Inflection", true},
      {"", u"Noun Base Form", false},
  };
  // The name is narrowed unit by unit for the failure message, which is enough because the names
  // in the table are ASCII.
  for (const auto& c : cases)
    EXPECT_EQ(InflectionMarkSelects(c.mark, c.name), c.taken)
        << c.mark << " " << std::string(c.name.begin(), c.name.end());
}

// The second string is added before the third, an underscore becomes a space, and an empty string
// adds no stray space. The noun and the plain adjective ignore strings that are filled in.
TEST(FieldNamesTest, SourceTextsAddTheWordsOfVerbsAndPrepositionalAdjectives) {
  EXPECT_EQ(SourceTextOf("take", "VT07", {"", "off", ""}), u"take off");
  EXPECT_EQ(SourceTextOf("put", "VT07e", {"", "up", "with_it"}), u"put up with it");
  EXPECT_EQ(SourceTextOf("afraid", "ADJ04", {"", "of", ""}), u"afraid of");
  EXPECT_EQ(SourceTextOf("cat", "N", {"", "off", "x"}), u"cat");
  EXPECT_EQ(SourceTextOf("red", "ADJ", {"", "of", ""}), u"red");
}

// Doubled blanks make no empty atom, and "automatic" anywhere in the text empties the whole list.
// Joining an empty list gives "automatic" back, so the two directions agree.
TEST(FieldNamesTest, SemanticTexts) {
  EXPECT_EQ(SplitSemanticText("human  animate"), (std::vector<std::u16string>{u"human", u"animate"}));
  EXPECT_TRUE(SplitSemanticText("human automatic").empty());
  EXPECT_TRUE(SplitSemanticText(" \t ").empty());
  EXPECT_EQ(JoinSemanticAtoms({u"human", u"animate"}), u"human animate");
  EXPECT_EQ(JoinSemanticAtoms({}), u"automatic");
  EXPECT_EQ(DefaultToAutomatic(u""), u"Automatic");
  EXPECT_EQ(DefaultToAutomatic(u"x"), u"x");
}

// A candidate shorter than the text must fail without reading outside it, as "c" does against
// "ca". AllEntries answers false even for equal texts.
TEST(FieldNamesTest, LookupTextsMatchWithoutLetterCase) {
  const struct {
    std::u16string_view candidate, text, mode;
    bool matches;
  } cases[] = {
      {u"Cat", u"cat", u"ExactMatch", true},    {u"cats", u"cat", u"ExactMatch", false},
      {u"Catalog", u"ca", u"StartsWith", true}, {u"c", u"ca", u"StartsWith", false},
      {u"running", u"ING", u"EndsWith", true},  {u"ng", u"ing", u"EndsWith", false},
      {u"cat", u"cat", u"RoughMatch", true},    {u"cat", u"cat", u"AllEntries", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesLookupText(c.candidate, c.text, c.mode), c.matches);
}

// Part-of-speech names are compared with letter case, so "noun" gives an empty list.
TEST(BrowsingSchemaTest, NamesByPartOfSpeech) {
  EXPECT_EQ(SourceInflectionNamesFor(u"Noun"), (NameList{u"Singular", u"Plural"}));
  EXPECT_TRUE(SourceInflectionNamesFor(u"noun").empty());
  EXPECT_EQ(TranslationInflectionNamesFor(u"Verb").size(), 7u);
  EXPECT_FALSE(TranslationInflectionShown(u"Plural"));
  EXPECT_TRUE(TranslationInflectionShown(u"Past"));
  EXPECT_TRUE(SemanticSlotNamesForPOS(u"Adverb").empty());
  EXPECT_EQ(SemanticSlotNamesForPOS(u"Verb"), (NameList{u"1", u"2", u"3"}));
  // A new atom needs this count raised and must go in at its sorted place, or the next check
  // fails.
  EXPECT_EQ(SemanticAtomNames().size(), 27u);
  EXPECT_TRUE(std::is_sorted(SemanticAtomNames().begin(), SemanticAtomNames().end()));
}

}  // namespace
