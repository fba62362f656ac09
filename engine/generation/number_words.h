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

// Visits every node in pre-order: a "NUMBER" phrase of several number words (not inside another)
// becomes one number: its first word takes the whole number in kanji, the other words and an
// "and" between them lose their texts. Then a "DECINUMBER" node whose headword holds no "-" or "/" merges
// with the first multiplier word after it (transparent nodes passed over), whose text is then
// emptied.
void MergeNumberWords(ParseGraphNode* root);

}  // namespace zr
