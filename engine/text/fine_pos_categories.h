// Whether a second reading fits the coarse category of a first one, and the preposition feature
// digits that decide it for prepositions.
#pragma once

#include "engine/dictionary/dictionary_handles.h"

namespace zr {

// From the second grammar string: 1 when its fourth character is '1', 2 when its fifth is, 3
// when both are, 0 when neither (or the string is shorter).
int FinePOSFeatureDigits(const FinePOS_EX& finePOS);

// The feature digits of x and y agree: equal, or either is 0 or 3.
bool PrepositionFeaturesAgree(const FinePOS_EX& x, const FinePOS_EX& y);

// Whether y's grammar code fits the coarse category of x's: nouns "N...", verbs "V...",
// adjectives "ADJ...", prepositional phrases exactly "PP", adverbs "ADV...", prepositions
// "PREP..." with agreeing feature digits, conjunctions exactly "CONJ". Other categories, and a
// code of y of 15000 or more, fit nothing.
bool FinePOSFitsCategory(const FinePOS_EX& x, const FinePOS_EX& y);

}  // namespace zr
