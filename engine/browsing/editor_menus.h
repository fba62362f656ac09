// What the browsing service offers a user-dictionary entry editor: the particle menu of a grammar
// key, the inflection classes a Japanese word may take, and the part of speech an English word
// looks like. Constant tables and pure functions; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "idl/browsing.idl.h"

// The numbers of the editor's names: part of speech ("Adjective" 1 … "Prepositional Phrase" 7),
// verb subtype ("AdvancedVerbSubtype_NotApplicable" 0, "VT" 1 … "VReporting" 9), preposition type
// ("PrepositionType_NotApplicable" 0, "Adjectivish" 1, "Adverbish" 2) and adjective subtype
// ("Adj_NotApplicable" 0, "Adj_plain" 1, "Adj_prep" 2). Names are compared exactly; any other
// text throws E_INVALIDARG.
int GrossPOSOfMenuName(std::u16string_view name);
int VerbSubtypeOfMenuName(std::u16string_view name);
int PrepositionSubtypeOfMenuName(std::u16string_view name);
int AdjectiveSubtypeOfMenuName(std::u16string_view name);

// The particles an entry of the part of speech may take; only the subtype that belongs to the
// part of speech is read (and must be known).
std::vector<std::u16string> KanaPostpositionMenu(std::u16string_view pos, std::u16string_view verbSubtype,
                                                 std::u16string_view prepositionType, std::u16string_view adjSubtype);

struct JapaneseInflectionChoices {
  JPOSChoices choice;
  std::vector<std::u16string> forms;  // the candidates when `choice` is eJPOSChoices_OK
};
// How the Japanese word inflects under the grammar key of the four names (all must be known):
// a bad ending, one class (no question), or candidate base forms to choose from.
JapaneseInflectionChoices JapaneseInflectionMenu(std::u16string_view pos, std::u16string_view verbSubtype,
                                                 std::u16string_view prepositionType, std::u16string_view adjSubtype,
                                                 std::u16string_view japanese);

// The part of speech of word-class bits (1 adjective, 2 adverb, 4 noun, 8 verb): adjective before
// adverb, then noun when its bit is set or the verb bit is clear, else verb.
std::u16string GuessedPOSName(int wordClassBits);
