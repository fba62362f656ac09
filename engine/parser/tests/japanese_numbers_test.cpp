// Japanese numbers: kanji numerals both ways, digits with units, English figures.
#include "engine/parser/japanese_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "engine/common/sjis_strings.h"

namespace zr {
namespace {

// Within a group a bare ten is 十, yet a group of one before 万 is written out as 一万. Groups of zero
// are skipped without a mark: 100010 is 10 times 10000 plus 10, so it gives 十万十. The expected
// texts are Shift-JIS bytes in escapes, which keeps WCharsToSJISString out of this check.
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

// The reader takes more than the writer needs, such as 一千 with its leading one, and answers -1 for
// a text that is not a number from start to end.
TEST(KanjiNumberValue, ReadsWhatKanjiNumberWritesAndRefusesOtherTexts) {
  // 120030004005 is 1200億 3000万 4005, with zeros inside its groups; the last value is sixteen
  // nines, four full groups reaching up to 兆.
  for (long long value : {1LL, 7LL, 10LL, 11LL, 250LL, 1000LL, 3500LL, 10000LL, 100010LL, 1000000LL, 300000000LL,
                          120030004005LL, 9999999999999999LL}) {
    EXPECT_EQ(KanjiNumberValue(KanjiNumber(value)), value) << value;
  }
  // Refusals cover digits side by side (二三), places that rise or repeat (十百, 百百), a large unit
  // without a count of its own (万, 三億万), and words that merely begin or end with a numeral.
  const std::pair<const char16_t*, long long> cases[] = {
      {u"一千", 1000}, {u"二十五", 25}, {u"十万", 100000}, {u"", -1},     {u"二三", -1}, {u"十百", -1},
      {u"万億", -1},   {u"万", -1},     {u"一つ", -1},     {u"三冊", -1}, {u"一緒", -1}, {u"百百", -1},
      {u"億万", -1},   {u"三億万", -1}, {u"第一", -1},     {u"ある", -1}, {u"３", -1},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(KanjiNumberValue(WCharsToSJISString(text)), value) << ::testing::PrintToString(std::u16string(text));
  }
}

// Each group is written without leading zeros, so the rest of 100010 is １０ and not ００１０, and
// groups of zero vanish along with their unit.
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

// The longest stretch that reads as a number wins: 二百五十 comes back whole although 二 alone would
// do, while 二三 is cut to 二.
TEST(FindKanjiNumber, FindsTheFirstRunOfNumeralsThatIsANumber) {
  const std::tuple<const char16_t*, const char16_t*, const char16_t*> cases[] = {
      // text, what comes before the number, the number
      {u"{十二番目の}", u"{", u"十二"}, {u"第一", u"第", u"一"}, {u"二百五十", u"", u"二百五十"},
      {u"{二三}", u"{", u"二"},         {u"唯一", u"唯", u"一"},
  };
  for (const auto& [text, before, number] : cases) {
    // The positions are bytes of the Shift-JIS text, two to a kanji, with the end exclusive: 十二
    // after the brace is 1 to 5.
    const std::string sjis = WCharsToSJISString(text);
    size_t begin = 0, end = 0;
    // ASSERT leaves the test on a miss, since the substr calls below need positions that were
    // really found.
    ASSERT_TRUE(FindKanjiNumber(sjis, begin, end)) << ::testing::PrintToString(std::u16string(text));
    EXPECT_EQ(sjis.substr(0, begin), WCharsToSJISString(before));
    EXPECT_EQ(sjis.substr(begin, end - begin), WCharsToSJISString(number));
  }
  // A numeral character is not enough: 万 has no count before it, so nothing is found.
  size_t begin = 0, end = 0;
  for (const char16_t* text : {u"{最初の}", u"{万}", u""})
    EXPECT_FALSE(FindKanjiNumber(WCharsToSJISString(text), begin, end))
        << ::testing::PrintToString(std::u16string(text));
}

// Braces must come as a pair or not at all; one alone gives -1, as do empty braces.
TEST(NumeralTextValue, ReadsATranslationBareOrBraced) {
  const std::pair<const char16_t*, long long> cases[] = {
      {u"{百万}", 1000000}, {u"十億", 1000000000}, {u"{一兆}", 1000000000000},
      {u"{千}", 1000},      {u"{一つ}", -1},       {u"{}", -1},
      {u"{百", -1},         {u"百万}", -1},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(NumeralTextValue(WCharsToSJISString(text)), value) << ::testing::PrintToString(std::u16string(text));
}

// Digits are widened, while the decimal point and the slash stay ASCII. A comma is widened only
// where it separates proper groups of three.
TEST(FiguresInJapanese, WritesFullWidthDigitsAndGroupingCommas) {
  const std::pair<const char*, const char16_t*> cases[] = {
      {"1999", u"１９９９"},         {"3.14", u"３.１４"},
      {"15,000", u"１５，０００"},   {"1,234,567.5", u"１，２３４，５６７.５"},
      {"1,00", u"１,００"},  // no group of three: the comma stays as written
      {"12,3456", u"１２,３４５６"}, {"12/25", u"１２/２５"},
  };
  for (const auto& [figures, expected] : cases)
    EXPECT_EQ(FiguresInJapanese(figures), WCharsToSJISString(expected)) << figures;
}

// The product must be a whole positive count: 2.84 times 1000000 is 2840000, written ２８４万, but
// 0.0001 times 1000 is 0.1 and gives an empty text. 20000 times 兆 needs a fifth group of four
// places, so it is refused too.
TEST(MultipliedFigures, WritesTheProductWithJapaneseUnits) {
  const std::tuple<const char*, long long, const char16_t*> cases[] = {
      {"649", 1000000, u"６億４９００万"},
      {"2.84", 1000000, u"２８４万"},
      {"1.2", 1000000000, u"１２億"},
      {"15", 1000, u"１万５０００"},
      {"1,500", 1000, u"１５０万"},
      {"0.5", 1000000, u"５０万"},
      {"3", 100, u"３００"},
      {"2", 1000000000000, u"２兆"},
      // No whole count, no plain number, or past the units.
      {"0.0001", 1000, u""},
      {"2-3", 1000000, u""},
      {"1,00", 1000, u""},
      {".5", 1000, u""},
      {"0", 1000, u""},
      {"20000", 1000000000000, u""},
      {"3", 0, u""},
  };
  for (const auto& [figures, multiplier, expected] : cases)
    EXPECT_EQ(MultipliedFigures(figures, multiplier), WCharsToSJISString(expected)) << figures << " x " << multiplier;
}

}  // namespace
}  // namespace zr
