// Japanese numbers in Shift-JIS: the values of kanji numerals, numbers written in kanji or in
// full-width digits with the units 万, 億 and 兆, and English figures as Japanese writes them
// (with their multiplier word: "649 million" ６億４９００万).
#pragma once

#include <string>

namespace zr {

// The value of a Shift-JIS text made only of kanji numerals (三, 二十五, 三千五百, 十万, 一千); -1 for
// an empty text, another character, or numerals out of order ("二三", "十百", "万億").
long long KanjiNumberValue(const std::string& text);

// The first run of kanji numerals in a Shift-JIS text that makes a number ("{十二番目の}": 十二,
// "第一": 一), as the byte offsets [begin, end); false when the text holds none.
bool FindKanjiNumber(const std::string& text, size_t& begin, size_t& end);

// The value of a dictionary translation that is a number in kanji, bare or braced ("{百万}",
// "十億"); -1 for any other text.
long long NumeralTextValue(const std::string& text);

// A positive value in kanji numerals, in groups of four places with 万, 億 and 兆 (3500 ->
// 三千五百, 20000 -> 二万, 1000000 -> 百万), Shift-JIS.
std::string KanjiNumber(long long value);

// A positive value in full-width digits, in groups of four places closed by 万, 億 and 兆, a group
// of only zeros left out (3500 -> ３５００, 100000 -> １０万, 120000000 -> １億２０００万), Shift-JIS.
std::string DigitNumber(long long value);

// English figures ("1999", "3.14", "15,000") in full-width digits: a decimal point stays ".",
// a comma between groups of three becomes the full-width comma (１５，０００).
std::string FiguresInJapanese(const std::string& figures);

// English figures times a multiplier (a power of ten from the multiplier word's translation:
// "649" and 10^6, "2.84" and 10^6, "15,000" and 10^3) in full-width digits with the Japanese units
// (６億４９００万, ２８４万, １５００万); "" when the figures are no plain number (a range, a
// date), the product is not whole or reaches 10^16.
std::string MultipliedFigures(const std::string& figures, long long multiplier);

}  // namespace zr
