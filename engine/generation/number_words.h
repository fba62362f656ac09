// Number-word merging: an English number followed by "thousand", "million" or "billion"
// becomes one Japanese number with the units 千, 万, 億 and 兆 (1,500 thousand -> １５０万), and
// the multiplier word loses its text.
#pragma once

#include <string>
#include <vector>

#include "engine/parser/parse_graph_node.h"

namespace zr {

// The ASCII digits of an English number shifted by `places` decimal places (1.5, 2 -> 150;
// 2.25, 1 -> 22.5), leading zeros removed, as full-width digits with an ASCII point.
std::string ShiftDecimalDigits(const std::string& english, int places);

// Puts a Shift-JIS unit before the last `digits` characters of the text's integer part (at its
// end for 0), unless that many characters are not there. The digit group the unit would close
// loses its leading "０"; a group of only "０" is dropped instead, without the unit.
void InsertJapaneseUnit(std::string& text, int digits, const char* unit);

// Merges a number with its multiplier word: `numberText` is the number node's Shift-JIS text,
// `english` the number as written in English and `multiplier` the multiplier's base headword.
// Returns true when merged (the caller then empties the multiplier's text); a number longer
// than 20 characters, "trillion" or another word leaves both as they are.
bool MergeNumberTexts(std::string& numberText, const std::string& english, const std::string& multiplier);

// The value of English number words in their order ("two", "hundred", "fifty" -> 250; "three",
// "thousand", "five", "hundred" -> 3500; "twenty-one" counts as one word); -1 when a word is not a
// number word, two numbers below a hundred stand side by side ("five six"), "thousand" or a larger
// unit has nothing to multiply, or the value passes the trillions.
long long NumberWordsValue(const std::vector<std::string>& words);

// A positive value in kanji numerals, in groups of four places with 万, 億 and 兆 (3500 ->
// 三千五百, 20000 -> 二万, 1000000 -> 百万), Shift-JIS.
std::string KanjiNumber(long long value);

// A positive value in full-width digits, in groups of four places closed by 万, 億 and 兆, a group
// of only zeros left out (3500 -> ３５００, 100000 -> １０万, 120000000 -> １億２０００万), Shift-JIS.
std::string DigitNumber(long long value);

// The value of a Shift-JIS text made only of kanji numerals (三, 二十五, 三千五百, 十万, 一千); -1 for
// an empty text, another character, or numerals out of order ("二三", "十百", "万億").
long long KanjiNumberValue(const std::string& text);

// A number that counts or measures is written in full-width digits, as digits of the source are:
// a "NUMBER" leaf whose text is its own kanji numeral, bare or braced (３冊, １０年前, ２０人,
// １００ドル, １０万円), and the numeral of an "ORDINAL" leaf after 第 or before 番目 (第１,
// ２番目の). The member "one" after "of" keeps 一 (友達の一人), and a text a transfer rule wrote
// in place of the numeral stays as written; words in which a number is part of the word (一緒,
// 一度, 一番, 唯一) come from their own entries and never reach this step as numbers.
void WriteNumbersInDigits(ParseGraphNode* root);

// Visits every node in pre-order: a "NUMBER" phrase of several number words (not inside another;
// a word such as "about" before them passed over) becomes one number: its first word takes the
// whole number in kanji, the other words and an "and" between them lose their texts. Then a
// "DECINUMBER" node whose headword holds no "-" or "/" merges with the first multiplier word after
// it (transparent nodes passed over), whose text is then emptied.
void MergeNumberWords(ParseGraphNode* root);

}  // namespace zr
