// The user-dictionary grammar-code table and the inflection of English words through CF
// records and by rule.
#include "engine/userdict/ud_grammar_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/dictionary/word_forms.h"

namespace {

// Checks the grammar-code table by single look-ups and by a scan of the whole table, then checks
// how an inflected form of a word is made. The fixture tests fill a temporary dictionary with base
// entries and CF entries that point to them, and pass a word and a form code to
// CreateInflectedForm. An expected value is either a literal spelling or the result of
// InflectPhraseRegularly; the latter marks cases where the answer must come from the rules and not
// from a CF record.
TEST(UDGrammarCodeTable, BaseFormRowsGiveTheWordClass) {
  struct Case {
    int pos, verb, preposition, adjective, wordClass;
  } cases[] = {{3, 0, 0, 0, 2}, {7, 0, 0, 0, 0}, {6, 0, 2, 0, 6}, {4, 0, 0, 0, -1}, {1, 0, 0, 0, -1},
               {1, 0, 0, 2, 0}, {4, 9, 0, 0, 3}, {5, 0, 0, 0, 4}, {6, 0, 1, 0, 5},  {2, 0, 0, 0, 1}};
  // The subtype arguments take part in the match: part of speech 4 gives -1 with verb 0 but 3 with
  // verb 9, and part of speech 1 gives -1 alone but 0 with adjective 2.
  for (const Case& c : cases)
    EXPECT_EQ(LookupUDGrammarCode(c.pos, c.verb, c.preposition, c.adjective), c.wordClass)
        << c.pos << " " << c.verb << " " << c.preposition << " " << c.adjective;
}

TEST(UDGrammarCodeTable, EveryVerbSubtypeHasItsSixFormsOnce) {
  std::set<std::string> names;
  for (const UDGrammarRow& row : UDGrammarCodeTable) {
    // The insertion reports false for a repeated name. When all insertions succeed, the set size
    // checked after the loop is also the number of rows.
    EXPECT_TRUE(names.insert(row.codeName).second) << row.codeName;
    if (row.key.grossPOS != 4) continue;
    EXPECT_EQ(row.wordClass, 3) << row.codeName;
    // A past row serves as past participle exactly when its rule says the entry shares them.
    if (row.key.inflection == 1) {
      EXPECT_NE(row.pastParticipleRule, 0) << row.codeName;
    }
  }
  EXPECT_EQ(names.size(), 65u);
  // These rows are pinned by index, so reordering them fails here even when the names stay unique
  // and the count stays 65.
  EXPECT_STREQ(UDGrammarCodeTable[9].codeName, "INTR_PAST");
  EXPECT_STREQ(UDGrammarCodeTable[12].codeName, "UD_INTR_PPL");
  EXPECT_STREQ(UDGrammarCodeTable[64].codeName, "PP");
  EXPECT_EQ(UDGrammarCodeTable[5].nounRule, 1);  // proper noun
}

constexpr int16_t kNounCode = 22;    // "N"
constexpr int16_t kVerbCode = 1216;  // "VT11"

class CreateInflectedFormTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture object for each test, so entries added by one test
  // never reach another.
  void SetUp() override { dictionary_.CreateTemporary(); }

  // A word with the grammar code and p-value, and its CF records (headword, marks).
  FinePOS_EX AddWord(const std::string& word, int16_t code, int16_t pValue,
                     std::initializer_list<std::pair<const char*, const char*>> forms) {
    FinePOS_EX base = dictionary_.AddEntry(word).AddFinePOS();
    base.SetGrammarCode(code);
    base.SetPValue(pValue, 1);
    for (const auto& [headword, marks] : forms) {
      FinePOS_EX cf = dictionary_.AddEntry(headword).AddFinePOS();
      cf.SetGrammarCode(code);
      cf.SetGrammarStrings({marks, "", ""});
      // The link runs from the form to its base, so the base record has to exist before any of its
      // forms is added.
      cf.SetBaseFinePOS(base);
    }
    return base;
  }

  Dictionary_EX dictionary_;
};

TEST_F(CreateInflectedFormTest, TakesTheFormOfEachCodeFromTheCFRecords) {
  // Each form is told apart by its marks alone, as all four share the base's grammar code. Codes
  // 5, 10 and 15 below all expect the "_2" record, while 8 and 18 expect the "___D" one.
  AddWord("ride", kVerbCode, 10, {{"rode", "_2"}, {"ridden", "___D"}, {"rides", "S"}, {"riding", "__G"}});
  AddWord("mouse", kNounCode, 10, {{"mice", "P"}});
  struct Case {
    const char* word;
    int code;
    std::string expected;
  } cases[] = {
      {"ride", 5, "rode"},
      {"ride", 10, "rode"},
      {"ride", 15, "rode"},
      {"ride", 8, "ridden"},
      {"ride", 6, "rides"},
      {"ride", 7, "riding"},
      {"ride", 18, "ridden"},
      {"mouse", 3, "mice"},
      {"Ride", 5, "Rode"},
      {"ride", 4, InflectPhraseRegularly("ride", 4)},    // never the dictionary
      {"ride", 3, InflectPhraseRegularly("ride", 3)},    // not a noun code
      {"mouse", 5, InflectPhraseRegularly("mouse", 5)},  // not a verb code
      {"walk", 5, "walked"},
  };
  // The last case has no entry at all, so "walked" can only come from the rules. "Ride" is looked
  // up although only "ride" is stored, and its capital carries over to "Rode".
  for (const Case& c : cases)
    EXPECT_EQ(CreateInflectedForm(c.word, c.code, dictionary_), c.expected) << c.word << " " << c.code;
}

TEST_F(CreateInflectedFormTest, TheWordGivesTheCaseOfTheFirstLetter) {
  AddWord("Ride", kVerbCode, 10, {{"Rode", "_2"}});
  EXPECT_EQ(CreateInflectedForm("Ride", 5, dictionary_), "Rode");
  // A separate dictionary keeps the capitalised "Ride" entry out of this look-up. Here the base is
  // lower case and the form is stored as "Rode", yet the result must follow the word passed in.
  Dictionary_EX lower;
  lower.CreateTemporary();
  FinePOS_EX base = lower.AddEntry("ride").AddFinePOS();
  base.SetGrammarCode(kVerbCode);
  FinePOS_EX cf = lower.AddEntry("Rode").AddFinePOS();
  cf.SetGrammarStrings({"_2", "", ""});
  cf.SetBaseFinePOS(base);
  EXPECT_EQ(CreateInflectedForm("ride", 5, lower), "rode");
}

TEST_F(CreateInflectedFormTest, AFormWithAnotherFirstLetterIsNeverTaken) {
  // The record is linked and marked like "rode" above; only the first letters, g and w, differ,
  // and that alone sends the word to the rules.
  AddWord("go", kVerbCode, 10, {{"went", "_2"}});
  EXPECT_EQ(CreateInflectedForm("go", 5, dictionary_), InflectPhraseRegularly("go", 5));
}

TEST_F(CreateInflectedFormTest, OfSeveralFormsTheLongestCountsOnlyWhenLongerThanTheWord) {
  // The word has 6 letters, so of the forms with 5 and 7 letters the longer one qualifies.
  AddWord("abcdef", kVerbCode, 10, {{"abcde", "_2"}, {"abcdefg", "_2"}});
  EXPECT_EQ(CreateInflectedForm("abcdef", 5, dictionary_), "abcdefg");
  // The longest form has 6 letters, no more than the word, so neither is taken. A lone form is not
  // held to this: "rode" is accepted for "ride" at equal length.
  AddWord("uvwxyz", kVerbCode, 10, {{"uvwx", "_2"}, {"uvwxyy", "_2"}});
  EXPECT_EQ(CreateInflectedForm("uvwxyz", 5, dictionary_), InflectPhraseRegularly("uvwxyz", 5));
}

TEST_F(CreateInflectedFormTest, TheBestPValueWinsAndAPhraseAnswerForAWordFallsBackToRules) {
  AddWord("lie", kVerbCode, 5, {{"lied", "_2"}});
  // Added second with p-value 20 against 5, so the expected "lay" cannot be explained by the first
  // record simply being found first.
  AddWord("lie", kVerbCode, 20, {{"lay", "_2"}});
  EXPECT_EQ(CreateInflectedForm("lie", 5, dictionary_), "lay");
  // The form contains a space while the word does not, so it is dropped although its mark and
  // first letter fit.
  AddWord("set", kVerbCode, 10, {{"set up", "_2"}});
  EXPECT_EQ(CreateInflectedForm("set", 5, dictionary_), InflectPhraseRegularly("set", 5));
}

}  // namespace
