// Number-word merging on the number texts.
#include "engine/generation/number_words.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/common/sjis_strings.h"
#include "engine/common/sjis_text.h"
#include "engine/generation/tests/tree_fixture.h"

namespace zr {
namespace {

// A leaf of `tag` showing a reading of `headword`.
ParseGraphNode* WordNode(Dictionary_EX& dictionary, int tag, const char* headword, const char* text) {
  ParseGraphNode* node = testing::MakeTree(tag);
  FinePOS_EX finePOS = dictionary.AddEntry(headword).AddFinePOS();
  node->entryPair = std::make_unique<NodeReading>(NodeReading{finePOS, Paraphrase_EX()});
  node->text = text;
  return node;
}

TEST(NumberWordsValue, CombinesTheValuesOfNumberWords) {
  const std::pair<std::vector<long long>, long long> cases[] = {
      {{2, 100}, 200},                           // two hundred
      {{1, 100}, 100},                           // one hundred
      {{100, 5}, 105},                           // hundred five
      {{2, 100, 50}, 250},                       // two hundred fifty
      {{3, 1000, 5, 100}, 3500},                 // three thousand five hundred
      {{20, 1000}, 20000},                       // twenty thousand
      {{42, 1000}, 42000},                       // forty-two thousand
      {{5, 100, 1000}, 500000},                  // five hundred thousand
      {{100, 1000}, 100000},                     // hundred thousand
      {{2, 1000000, 3, 100, 1000}, 2300000},     // two million three hundred thousand
      {{9, 1000000000}, 9000000000LL},           // nine billion
      {{5, 6}, -1},                              // five six: a list
      {{1000, 5}, -1},                           // thousand five: nothing multiplied
      {{2, 12000}, -1},                          // no power of ten
      {{2, -1}, -1},                             // not a number word
      {{1000000, 1000000, 1000000}, -1},         // million million million
      {{10, 1000000000, 1000, 1000000000}, -1},  // past the trillions
  };
  for (const auto& [values, value] : cases)
    EXPECT_EQ(NumberWordsValue(values), value) << ::testing::PrintToString(values);
}

TEST(MergeNumberWords, WritesANumberPhraseOfSeveralWordsAsOneNumber) {
  constexpr int kNumber = 87, kAnd = 594, kPostP = 151, kNP = 26, kSentence = 42;
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  // "two hundred and fifty" as the parse nests it, with the particle restructuring put after it.
  ParseGraphNode* two = WordNode(dictionary, kNumber, "two", "\x93\xF1");
  ParseGraphNode* hundred = WordNode(dictionary, kNumber, "hundred", "\x95\x53");
  ParseGraphNode* andWord = WordNode(dictionary, kAnd, "and", "to");
  ParseGraphNode* fifty = WordNode(dictionary, kNumber, "fifty", "\x8C\xDC\x8F\x5C");
  ParseGraphNode* particle = testing::MakeTree(kPostP);
  particle->text = "no";
  ParseGraphNode* inner = testing::MakeTree(kNumber, {two, hundred});
  ParseGraphNode* phrase = testing::MakeTree(kNumber, {inner, andWord, fifty});
  ParseGraphNode* root = testing::MakeTree(kSentence, {testing::MakeTree(kNP, {phrase, particle})});
  MergeNumberWords(root);
  EXPECT_EQ(two->text, "\x93\xF1\x95\x53\x8C\xDC\x8F\x5C");  // 二百五十
  EXPECT_EQ(hundred->text, "");
  EXPECT_EQ(andWord->text, "");
  EXPECT_EQ(fifty->text, "");
  EXPECT_EQ(particle->text, "no");

  // Words that are not one number ("five six") keep their texts.
  ParseGraphNode* five = WordNode(dictionary, kNumber, "five", "\x8C\xDC");
  ParseGraphNode* six = WordNode(dictionary, kNumber, "six", "\x98\x5A");
  root = testing::MakeTree(kSentence, {testing::MakeTree(kNumber, {five, six})});
  MergeNumberWords(root);
  EXPECT_EQ(five->text, "\x8C\xDC");
  EXPECT_EQ(six->text, "\x98\x5A");
}

// A leaf of `tag` whose text is `text` in Shift-JIS.
ParseGraphNode* TextLeaf(int tag, const char16_t* text) {
  ParseGraphNode* node = testing::MakeTree(tag);
  node->text = WCharsToSJISString(text);
  return node;
}

TEST(WriteNumbersInDigits, WritesCountsInDigitsAndLeavesWordsAlone) {
  constexpr int kNumber = 87, kOrdinal = 98, kPostP = 1724, kNoun = 22, kNP = 26, kSentence = 42;
  struct Case {
    const char* what;
    int tag;
    const char16_t* text;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"a number word's braced text", kNumber, u"{三}", u"{３}"},
      {"a merged number, bare", kNumber, u"二百五十", u"２５０"},
      {"ten thousands", kNumber, u"{十万}", u"{１０万}"},
      {"one counted", kNumber, u"{一}", u"{１}"},
      {"a text a rule wrote", kNumber, u"{ある}", u"{ある}"},
      {"a numeral inside a word", kNumber, u"{一つ}", u"{一つ}"},
      {"an ordinal with dai", kOrdinal, u"{第一}", u"{第１}"},
      {"an ordinal with banme", kOrdinal, u"{十二番目の}", u"{１２番目の}"},
      {"an ordinal without a numeral", kOrdinal, u"{最初の}", u"{最初の}"},
      {"an ordinal numeral without dai or banme", kOrdinal, u"{一番の}", u"{一番の}"},
      {"a noun whose word holds a numeral", kNoun, u"{一緒}", u"{一緒}"},
  };
  for (const Case& c : cases) {
    ParseGraphNode* leaf = TextLeaf(c.tag, c.text);
    ParseGraphNode* particle = TextLeaf(kPostP, u"人");
    ParseGraphNode* root = testing::MakeTree(kSentence, {testing::MakeTree(kNP, {leaf, particle})});
    WriteNumbersInDigits(root);
    EXPECT_EQ(leaf->text, WCharsToSJISString(c.expected)) << c.what;
    EXPECT_EQ(particle->text, WCharsToSJISString(u"人")) << c.what;
  }
}

TEST(WriteNumbersInDigits, KeepsNumbersSideBySideApart) {
  constexpr int kNumber = 87, kPostP = 1724, kGone = 21, kSentence = 42;
  // "five six seven": three numbers, no one number.
  ParseGraphNode* five = TextLeaf(kNumber, u"{五}");
  ParseGraphNode* six = TextLeaf(kNumber, u"{六}");
  ParseGraphNode* seven = TextLeaf(kNumber, u"{七}");
  WriteNumbersInDigits(testing::MakeTree(kSentence, {five, six, seven}));
  EXPECT_EQ(five->text, WCharsToSJISString(u"{５}"));
  EXPECT_EQ(six->text, WCharsToSJISString(u"、{６}"));
  EXPECT_EQ(seven->text, WCharsToSJISString(u"、{７}"));

  // A merged number (its other words emptied) and numbers with words between them keep no comma;
  // a dropped node says nothing between two numbers.
  ParseGraphNode* merged = TextLeaf(kNumber, u"二百");
  ParseGraphNode* emptied = TextLeaf(kNumber, u"");
  ParseGraphNode* from = TextLeaf(kNumber, u"{五}");
  ParseGraphNode* to = TextLeaf(kNumber, u"{六}");
  ParseGraphNode* next = TextLeaf(kNumber, u"{七}");
  WriteNumbersInDigits(testing::MakeTree(kSentence, {merged, emptied, TextLeaf(kPostP, u"人"), from,
                                                     TextLeaf(kPostP, u"時"), to, TextLeaf(kGone, u"x"), next}));
  EXPECT_EQ(merged->text, WCharsToSJISString(u"２００"));
  EXPECT_EQ(emptied->text, "");
  EXPECT_EQ(from->text, WCharsToSJISString(u"{５}"));
  EXPECT_EQ(to->text, WCharsToSJISString(u"{６}"));
  EXPECT_EQ(next->text, WCharsToSJISString(u"、{７}"));
}

TEST(MergeNumberWords, PassesOverAWordBeforeTheNumberWords) {
  constexpr int kNumber = 87, kAbout = 159, kNP = 26, kSentence = 42;
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  // "about three thousand": the modifier and the number words in one number phrase.
  ParseGraphNode* about = testing::MakeTree(kAbout);
  about->text = WCharsToSJISString(u"{約}");
  ParseGraphNode* three = WordNode(dictionary, kNumber, "three", "\x8E\x4F");
  ParseGraphNode* thousand = WordNode(dictionary, kNumber, "thousand", "\x90\xE7");
  ParseGraphNode* phrase = testing::MakeTree(kNumber, {about, testing::MakeTree(kNumber, {three, thousand})});
  MergeNumberWords(testing::MakeTree(kSentence, {testing::MakeTree(kNP, {phrase})}));
  EXPECT_EQ(about->text, WCharsToSJISString(u"{約}"));
  EXPECT_EQ(three->text, WCharsToSJISString(u"三千"));
  EXPECT_EQ(thousand->text, "");
}

}  // namespace
}  // namespace zr
