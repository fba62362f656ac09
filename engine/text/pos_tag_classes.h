// Numbered classes of grammar codes that the parser and transfer test membership in, and the
// coarse category of a grammar code derived from them.
#pragma once

#include <cstdint>

constexpr int kGrammarCodeClassCount = 42;

// Whether `code` is in class `klass` (0-41): listed in the class, or, for classes 14 and 19
// ("VI"/"VT" and two digits), 15 ("ADJ", "HOWADJ", "HOW2ADJ" and two digits), 37 ("AUX...") and
// 38 ("CONJ..."), named by the class's rule. Every listed entry carries a zero flag, so a search
// that checks flags finds an entry only when it wants a zero flag (`wantFlag` false). Codes of
// 15000 and more and class numbers outside 0-41 are in no class.
bool IsTagInClass(int klass, int code, bool checkFlag, bool wantFlag);

// The number of listed entries of a class (0 for class numbers outside 0-41).
int GrammarCodeClassSize(int klass);

// 27 nouns, 28 verbs, 29 adjectives, 30 auxiliaries, 31 prepositional phrases, 32 adverbs,
// 33 prepositions, 34 conjunctions, 35 interjections; -1 none (names beginning "ADJUNCT"
// included).
int16_t CoarseTagCategory(int code);

// Whether `code` is a verb's: in class 6, or named "VI" or "VT" and two digits.
bool IsVerbTag(int code);

// Whether a part-of-speech setting of category `category` (low byte of a tag category code)
// admits grammar code `code`: single parts of speech and phrase types by their class, a group
// every code below 14999, anything else nothing.
bool CategoryAllowsCode(int category, int code);
