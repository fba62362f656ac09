// Number-word merging: English numbers of several words ("three thousand five hundred") become one
// Japanese number, and numbers that count or measure are written in full-width digits.
#pragma once

#include <vector>

#include "engine/parser/parse_graph_node.h"

namespace zr {

// The value of a run of number words from the values of their translations in order (2, 100, 50
// -> 250; 3, 1000, 5, 100 -> 3500): a value below a hundred is a number of its own ("twenty-one"
// counts once), a power of ten from a hundred up multiplies what comes before it. -1 when a value
// is neither, two numbers below a hundred stand side by side ("five six"), a multiplier above a
// hundred has nothing to multiply, or the value passes the trillions.
long long NumberWordsValue(const std::vector<long long>& values);

// A number that counts or measures is written in full-width digits, as digits of the source are:
// a "NUMBER" leaf whose text is its own kanji numeral, bare or braced (３冊, １０年前, ２０人,
// １００ドル, １０万円), and the numeral of an "ORDINAL" leaf after 第 or before 番目 (第１,
// ２番目の). A text a transfer rule wrote in place of the numeral stays as written, and so does a
// number the rules made another word of (the member "one" of a group: 友達の一人); words in which a
// number is part of the word (一緒, 一度, 一番, 唯一) come from their own entries and never reach
// this step as numbers.
void WriteNumbersInDigits(ParseGraphNode* root);

// Visits every node in pre-order: a "NUMBER" phrase of several number words (not inside another;
// a word such as "about" before them passed over) becomes one number: its first word takes the
// whole number in kanji, the other words and an "and" between them lose their texts.
void MergeNumberWords(ParseGraphNode* root);

}  // namespace zr
