// The table joining the codes of a user-dictionary entry form to a grammar code name and a word
// class, and the inflection of English words through dictionaries and by rule.
#pragma once

#include <cstdint>
#include <string>

#include "engine/dictionary/dictionary.h"

// The five small codes of a user-dictionary entry form.
struct UDGrammarKey {
  int32_t grossPOS;            // 1 adjective … 7 prepositional phrase
  int32_t inflection;          // which English form text
  int32_t verbSubtype;         // 0 none, 1 to 9
  int32_t prepositionSubtype;  // 0 none, 1 adjectival, 2 adverbial
  int32_t adjectiveSubtype;    // 0 none, 1 plain, 2 with preposition
};

// One row of the table. The past-participle rule is 0 always, 1 only when the verb gives a
// separate past participle, 2 only when it does not; the noun rule 0 always, 1 only for a form
// beginning with a capital A to Z, 2 only for one that does not.
struct UDGrammarRow {
  UDGrammarKey key;
  int32_t wordClass;  // 0 adjective (and prepositional phrase) … 6 adverbial preposition
  const char* codeName;
  int32_t pastParticipleRule;
  int32_t nounRule;
};

constexpr int kUDGrammarRowCount = 65;
// Constant; row indexes are stable and may be stored.
extern const UDGrammarRow UDGrammarCodeTable[kUDGrammarRowCount];

// The word class of the first base-form row (inflection 0) with these codes; -1 when none.
int32_t LookupUDGrammarCode(int32_t grossPOS, int32_t verbSubtype, int32_t prepositionSubtype,
                            int32_t adjectiveSubtype);

// True when `text` begins with `prefix` (an empty prefix always).
bool StringStartsWith(const char* text, const char* prefix);

// Inflection codes: 3 plural, 4 infinitive, 5 past, 6 third person singular, 7 present
// participle, 8 past participle; 9 to 13 and 14 to 18 repeat 4 to 8.
//
// The form that the CF records of `finePOS` give for the code: the headword of the one record
// whose first postposition text carries the code's mark, or the longest of several when it is
// longer than `word`; "" otherwise.
std::string InflectFromCFRecords(const FinePOS_EX& finePOS, int code, const std::string& word);
// The form found through the dictionary's entries for `word` (noun and verb codes only): the
// candidate of the best p-value whose first letter matches the word's (its case taken from the
// word); "" when none qualifies.
std::string InflectThroughDictionary(const std::string& word, int code, const Dictionary_EX& dictionary);
// The dictionary's answer, or the rule-based inflection when it has none or when exactly one of
// the word and the answer is a phrase.
std::string CreateInflectedForm(const std::string& word, int code, Dictionary_EX dictionary);
