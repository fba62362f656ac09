// Menus of the user-dictionary entry editor.
#include "engine/browsing/editor_menus.h"

#include <utility>

#include "engine/dictionary/translation_inflection.h"
#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_case_frames.h"
#include "engine/userdict/ud_grammar_codes.h"
#include "platform/com/com_error.h"

namespace {

// Turns the names an entry editor shows into the numbers of a grammar key and asks the
// user-dictionary model what fits that key. Each name function searches its own constant table
// through one shared lookup, whose exception for unknown text passes straight to the caller. One
// menu function lists the particles for the key; the other converts the Japanese word to
// Shift-JIS, analyses it under the key's word class and answers with a choice and any candidate
// forms. The guess from word-class bits stands apart from these. No state is kept between calls.
template <size_t N>
int NumberOf(const std::pair<std::u16string_view, int> (&table)[N], std::u16string_view name) {
  for (const auto& [text, number] : table)
    if (text == name) return number;
  // Returning 0 instead would hide the error, because 0 is a valid number in the three subtype
  // tables, where it stands for "not applicable".
  throw zr::ComError(E_INVALIDARG);
}

}  // namespace

int GrossPOSOfMenuName(std::u16string_view name) {
  static constexpr std::pair<std::u16string_view, int> kNames[] = {
      {u"Adjective", 1},           {u"Adverb", 2}, {u"Noun", 3}, {u"Verb", 4}, {u"Conjunction", 5}, {u"Preposition", 6},
      {u"Prepositional Phrase", 7}};
  return NumberOf(kNames, name);
}

int VerbSubtypeOfMenuName(std::u16string_view name) {
  static constexpr std::pair<std::u16string_view, int> kNames[] = {{u"AdvancedVerbSubtype_NotApplicable", 0},
                                                                   {u"VT", 1},
                                                                   {u"VT_prep", 2},
                                                                   {u"VT_part", 3},
                                                                   {u"VT_part_prep", 4},
                                                                   {u"VI", 5},
                                                                   {u"VI_prep", 6},
                                                                   {u"VI_part", 7},
                                                                   {u"VI_part_prep", 8},
                                                                   {u"VReporting", 9}};
  return NumberOf(kNames, name);
}

int PrepositionSubtypeOfMenuName(std::u16string_view name) {
  static constexpr std::pair<std::u16string_view, int> kNames[] = {
      {u"PrepositionType_NotApplicable", 0}, {u"Adjectivish", 1}, {u"Adverbish", 2}};
  return NumberOf(kNames, name);
}

int AdjectiveSubtypeOfMenuName(std::u16string_view name) {
  static constexpr std::pair<std::u16string_view, int> kNames[] = {
      {u"Adj_NotApplicable", 0}, {u"Adj_plain", 1}, {u"Adj_prep", 2}};
  return NumberOf(kNames, name);
}

std::vector<std::u16string> KanaPostpositionMenu(std::u16string_view pos, std::u16string_view verbSubtype,
                                                 std::u16string_view prepositionType, std::u16string_view adjSubtype) {
  UDGrammarKey key{GrossPOSOfMenuName(pos), 0, 0, 0, 0};
  // The subtype is looked up behind a test of the part of speech, so for "Verb" an unknown
  // adjective name does no harm. For "Noun" all three subtypes stay 0.
  if (pos == u"Verb") key.verbSubtype = VerbSubtypeOfMenuName(verbSubtype);
  if (pos == u"Adjective") key.adjectiveSubtype = AdjectiveSubtypeOfMenuName(adjSubtype);
  if (pos == u"Preposition") key.prepositionSubtype = PrepositionSubtypeOfMenuName(prepositionType);
  std::vector<std::u16string> menu;
  for (const std::string& particle : ChooseParticleList(key)) menu.push_back(SJISToWString(particle.c_str()));
  return menu;
}

JapaneseInflectionChoices JapaneseInflectionMenu(std::u16string_view pos, std::u16string_view verbSubtype,
                                                 std::u16string_view prepositionType, std::u16string_view adjSubtype,
                                                 std::u16string_view japanese) {
  const std::string word = WCharsToSJISString(std::u16string(japanese).c_str());
  // Unlike in KanaPostpositionMenu, all four names are looked up whatever the part of speech, so
  // an unknown preposition name throws even for a verb.
  const int adjective = AdjectiveSubtypeOfMenuName(adjSubtype);
  const int preposition = PrepositionSubtypeOfMenuName(prepositionType);
  const int verb = VerbSubtypeOfMenuName(verbSubtype);
  const int gross = GrossPOSOfMenuName(pos);
  // All four arguments are plain integers, so the compiler would not notice a swap: the order is
  // part of speech, verb, preposition, adjective.
  const int wordClass = LookupUDGrammarCode(gross, verb, preposition, adjective);
  int ambiguity = 0;
  zr::CandidateBuffers candidates{};
  const uint16_t status = zr::AnalyzeTranslationCandidates(&ambiguity, &candidates, wordClass, word.c_str());
  if (status == zr::kNoPatternMatches) return {eJPOSChoices_BADENDING, {}};
  if (status != zr::kInflectionOk) return {eJPOSChoices_Other, {}};
  // Success with no ambiguity means there is nothing to ask the user. The import reads the same
  // pair of results to clear an entry's inflection pattern.
  if (ambiguity == 0) return {eJPOSChoices_NoQuery, {}};
  JapaneseInflectionChoices choices{eJPOSChoices_OK, {}};
  for (const auto& slot : candidates) {
    if (slot[0] == 0) break;
    choices.forms.push_back(SJISToWString(slot));
  }
  return choices;
}

std::u16string GuessedPOSName(int bits) {
  if (bits & 1) return u"Adjective";
  if (bits & 2) return u"Adverb";
  // Bits 12 (noun and verb) give "Noun", 8 gives "Verb", and 0 falls back to "Noun".
  if ((bits & 4) || !(bits & 8)) return u"Noun";
  return u"Verb";
}
