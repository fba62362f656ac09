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

// Shift-JIS from a text where the units are written 'k' 千, 'm' 万, 'o' 億, 'c' 兆 and digits
// are full width.
std::string Sjis(const std::string& spec) {
  std::string out;
  for (char c : spec) {
    switch (c) {
      case 'k': out += "\x90\xE7"; break;
      case 'm': out += "\x96\x9C"; break;
      case 'o': out += "\x89\xAD"; break;
      case 'c': out += "\x92\x9B"; break;
      case ',': out += "\x81\x41"; break;
      case '.': out += "."; break;
      default: out += DigitsToFullWidth(std::string(1, c).c_str());
    }
  }
  return out;
}

TEST(MergeNumberTexts, WritesJapaneseUnits) {
  struct Case {
    const char* english;
    const char* text;  // the number node's text before
    const char* multiplier;
    bool merged;
    const char* expected;
  };
  const Case cases[] = {
      {"1,500", "1,500", "thousand", true, "150m"},
      {"1.5", "1.5", "million", true, "150m"},
      {"3", "3", "billion", true, "30o"},
      {"2.25", "2.25", "billion", true, "22.5o"},
      {"120000", "120000", "thousand", true, "1o2000m"},
      {"20", "20", "thousand", true, "2m"},
      {"5", "5", "trillion", false, "5"},
      {"5", "5", "dozen", false, "5"},
      {"123456789012345678901", "1", "million", false, "1"},
  };
  for (const Case& c : cases) {
    std::string text = Sjis(c.text);
    EXPECT_EQ(MergeNumberTexts(text, c.english, c.multiplier), c.merged) << c.english << " " << c.multiplier;
    EXPECT_EQ(text, Sjis(c.expected)) << c.english << " " << c.multiplier;
  }
}

TEST(ShiftDecimalDigits, PadsTrimsAndKeepsTheRest) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"1.5", 2, "150"}, {"0.05", 1, "0.5"}, {"007", 1, "70"}, {"2.25", 1, "22.5"}, {"0", 2, "0"}};
  for (const auto& [english, places, expected] : cases) {
    EXPECT_EQ(ShiftDecimalDigits(english, places), Sjis(expected)) << english;
  }
}

// A leaf of `tag` showing a reading of `headword` (a form of `base` when one is given).
ParseGraphNode* WordNode(Dictionary_EX& dictionary, int tag, const char* headword, const char* text,
                         const char* base = nullptr) {
  ParseGraphNode* node = testing::MakeTree(tag);
  FinePOS_EX finePOS = dictionary.AddEntry(headword).AddFinePOS();
  if (base) finePOS.SetBaseFinePOS(dictionary.AddEntry(base).AddFinePOS());
  node->entryPair = std::make_unique<NodeReading>(NodeReading{finePOS, Paraphrase_EX()});
  node->text = text;
  return node;
}

TEST(MergeNumberWords, JoinsANumberWithTheMultiplierAfterIt) {
  constexpr int kDeciNumber = 15, kNoun = 22, kGone = 21, kSentence = 42, kNP = 26;
  struct Case {
    const char* what;
    const char* number;       // the number's headword (its text is the same, full width)
    const char* multiplier;   // the following word's headword; its base is its singular
    bool gap;                 // a GONE node stands between them
    const char* numberAfter;  // the number's text after, as in Sjis
    bool multiplierEmptied;
  };
  const Case cases[] = {
      {"thousand", "20", "thousand", false, "2m", true},
      {"plural multiplier through a transparent node", "3", "millions", true, "300m", true},
      {"a range is left alone", "2-3", "million", false, "2-3", false},
      {"trillion keeps both", "4", "trillion", false, "4", false},
  };
  for (const Case& c : cases) {
    Dictionary_EX dictionary;
    dictionary.CreateTemporary();
    std::string singular = c.multiplier;
    if (singular.ends_with("s")) singular.pop_back();
    ParseGraphNode* number = WordNode(dictionary, kDeciNumber, c.number, Sjis(c.number).c_str());
    ParseGraphNode* word = WordNode(dictionary, kNoun, c.multiplier, "{x}", singular.c_str());
    std::vector<ParseGraphNode*> kids = {testing::MakeTree(kNP, {number})};
    if (c.gap) kids.push_back(testing::MakeTree(kGone));
    kids.push_back(word);
    ParseGraphNode* root = testing::MakeTree(kSentence, kids);
    MergeNumberWords(root);
    EXPECT_EQ(number->text, Sjis(c.numberAfter)) << c.what;
    EXPECT_EQ(word->text.empty(), c.multiplierEmptied) << c.what;
  }
}

TEST(NumberWordsValue, ReadsEnglishNumberWords) {
  const std::pair<std::vector<std::string>, long long> cases[] = {
      {{"two", "hundred"}, 200},
      {{"one", "hundred"}, 100},
      {{"hundred", "five"}, 105},
      {{"two", "hundred", "fifty"}, 250},
      {{"three", "thousand", "five", "hundred"}, 3500},
      {{"Twenty", "thousand"}, 20000},
      {{"forty-two", "thousand"}, 42000},
      {{"five", "hundred", "thousand"}, 500000},
      {{"hundred", "thousand"}, 100000},
      {{"two", "million", "three", "hundred", "thousand"}, 2300000},
      {{"nine", "billion"}, 9000000000LL},
      {{"five", "six"}, -1},
      {{"thousand", "five"}, -1},
      {{"two", "dozen"}, -1},
      {{"forty-ten", "thousand"}, -1},
      {{"million", "million", "million"}, -1},
      {{"ten", "billion", "thousand", "billion"}, -1},
  };
  for (const auto& [words, value] : cases) {
    std::string shown;
    for (const std::string& w : words) shown += w + " ";
    EXPECT_EQ(NumberWordsValue(words), value) << shown;
  }
}

TEST(KanjiNumber, WritesGroupsOfFourPlaces) {
  const std::pair<long long, const char*> cases[] = {
      {7, "\x8E\xB5"},                             // 七
      {10, "\x8F\x5C"},                            // 十
      {250, "\x93\xF1\x95\x53\x8C\xDC\x8F\x5C"},   // 二百五十
      {3500, "\x8E\x4F\x90\xE7\x8C\xDC\x95\x53"},  // 三千五百
      {10000, "\x88\xEA\x96\x9C"},                 // 一万
      {20000, "\x93\xF1\x96\x9C"},                 // 二万
      {1000000, "\x95\x53\x96\x9C"},               // 百万
      {100010, "\x8F\x5C\x96\x9C\x8F\x5C"},        // 十万十
      {300000000, "\x8E\x4F\x89\xAD"},             // 三億
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(KanjiNumber(value), expected) << value;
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

TEST(KanjiNumberValue, ReadsWhatKanjiNumberWritesAndRefusesOtherTexts) {
  for (long long value : {1LL, 7LL, 10LL, 11LL, 250LL, 1000LL, 3500LL, 10000LL, 100010LL, 1000000LL, 300000000LL,
                          120030004005LL, 9999999999999999LL}) {
    EXPECT_EQ(KanjiNumberValue(KanjiNumber(value)), value) << value;
  }
  const std::pair<const char16_t*, long long> cases[] = {
      {u"一千", 1000}, {u"二十五", 25}, {u"十万", 100000}, {u"", -1},     {u"二三", -1}, {u"十百", -1},
      {u"万億", -1},   {u"万", -1},     {u"一つ", -1},     {u"三冊", -1}, {u"一緒", -1}, {u"百百", -1},
      {u"億万", -1},   {u"三億万", -1}, {u"第一", -1},     {u"ある", -1}, {u"３", -1},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(KanjiNumberValue(WCharsToSJISString(text)), value) << ::testing::PrintToString(std::u16string(text));
  }
}

TEST(DigitNumber, WritesGroupsOfFourPlacesInDigits) {
  const std::pair<long long, const char16_t*> cases[] = {
      {3, u"３"},
      {10, u"１０"},
      {3500, u"３５００"},
      {10000, u"１万"},
      {100000, u"１０万"},
      {100010, u"１０万１０"},
      {1500000, u"１５０万"},
      {120000000, u"１億２０００万"},
      {2000000000000, u"２兆"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(DigitNumber(value), WCharsToSJISString(expected)) << value;
}

// A leaf of `tag` whose text is `text` in Shift-JIS.
ParseGraphNode* TextLeaf(int tag, const char16_t* text) {
  ParseGraphNode* node = testing::MakeTree(tag);
  node->text = WCharsToSJISString(text);
  return node;
}

TEST(WriteNumbersInDigits, WritesCountsInDigitsAndLeavesWordsAlone) {
  constexpr int kNumber = 87, kOrdinal = 98, kOf = 870, kPostP = 1724, kNoun = 22, kNP = 26, kSentence = 42;
  struct Case {
    const char* what;
    int tag;
    const char16_t* text;
    bool afterOf;  // an "of" node stands right before it
    const char16_t* expected;
  };
  const Case cases[] = {
      {"a number word's braced text", kNumber, u"{三}", false, u"{３}"},
      {"a merged number, bare", kNumber, u"二百五十", false, u"２５０"},
      {"ten thousands", kNumber, u"{十万}", false, u"{１０万}"},
      {"one counted", kNumber, u"{一}", false, u"{１}"},
      {"one of a group", kNumber, u"{一}", true, u"{一}"},
      {"two of a group is a count", kNumber, u"{二}", true, u"{２}"},
      {"a text a rule wrote", kNumber, u"{ある}", false, u"{ある}"},
      {"a numeral inside a word", kNumber, u"{一つ}", false, u"{一つ}"},
      {"an ordinal with dai", kOrdinal, u"{第一}", false, u"{第１}"},
      {"an ordinal with banme", kOrdinal, u"{十二番目の}", false, u"{１２番目の}"},
      {"an ordinal without a numeral", kOrdinal, u"{最初の}", false, u"{最初の}"},
      {"an ordinal numeral without dai or banme", kOrdinal, u"{一番の}", false, u"{一番の}"},
      {"a noun whose word holds a numeral", kNoun, u"{一緒}", false, u"{一緒}"},
  };
  for (const Case& c : cases) {
    ParseGraphNode* leaf = TextLeaf(c.tag, c.text);
    ParseGraphNode* particle = TextLeaf(kPostP, u"人");
    std::vector<ParseGraphNode*> kids;
    if (c.afterOf) kids.push_back(testing::MakeTree(kOf));
    kids.push_back(leaf);
    kids.push_back(particle);
    ParseGraphNode* root = testing::MakeTree(kSentence, {testing::MakeTree(kNP, kids)});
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
