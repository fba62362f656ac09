// The names by which the browsing service shows dictionary entries: parts of speech and sub
// parts of speech of grammar codes, the inflected-form records an inflection name selects, the
// source text of a fine part of speech, semantic texts, and the text matching of look-ups.
// Pure functions over their arguments and the dictionary model; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/dictionary_handles.h"
#include "engine/dictionary/dictionary_rep.h"

struct POSNames {
  std::u16string partOfSpeech;
  std::u16string subPartOfSpeech;
};

// The part of speech and sub part of speech of a grammar code name. `postpositions` (may be
// null) gives a preposition its sub part of speech from the flag characters of its second text.
POSNames GrammarCodeToPOSNames(std::string_view codeName, const GrammarStrings* postpositions = nullptr);
// The part of speech alone.
std::u16string PartOfSpeechNameOfCode(std::string_view codeName);
// The name of a fine part of speech's grammar code ("" for a code without a name).
std::string GrammarCodeNameOf(const FinePOS_EX& finePOS);

// True when an inflected-form record whose first postposition text is `mark` carries the
// inflection `name` (names outside the browsing vocabulary select nothing).
bool InflectionMarkSelects(std::string_view mark, std::u16string_view name);
// The records of the inflected-form family of `finePOS` (its base first) that carry `name`.
std::vector<FinePOS_EX> SelectFormsForInflection(const FinePOS_EX& finePOS, std::u16string_view name);
// The headword of the fine part of speech's entry, followed for verbs and the adjectives
// "ADJ04".."ADJ06" by its second and third postposition texts ('_' read as a blank).
std::u16string FinePOSSourceText(const FinePOS_EX& finePOS);
// FinePOSSourceText's rule over the parts: headword, code name and the postposition texts.
std::u16string SourceTextOf(const std::string& headword, std::string_view codeName, const GrammarStrings& strings);

// The words of a semantic text (Shift-JIS); the empty list when a word is "automatic".
std::vector<std::u16string> SplitSemanticText(const std::string& text);
// The atoms joined by one blank; "automatic" for none.
std::u16string JoinSemanticAtoms(const std::vector<std::u16string>& atoms);
// The text, or "Automatic" when it is empty.
std::u16string DefaultToAutomatic(std::u16string text);

// Whether a candidate matches a look-up text in a mode ("StartsWith", "EndsWith", "ExactMatch",
// "RoughMatch"), letter case ignored; any other mode never matches.
bool MatchesLookupText(std::u16string_view candidate, std::u16string_view text, std::u16string_view mode);
