// Builds small temporary dictionaries for the rewriting and composite tests: one reading (fine
// POS with one translation) per call.
#pragma once

#include <string>
#include <vector>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/grammar_codes.h"

namespace fixture {

// The second grammar string of the nouns in these fixtures.
inline const std::string kZeros15 = "000000000000000";

// Counts the look-up's "longer entries may exist" calls.
struct CountingCallback : MaybeAnyLongerCallback {
  void NoteLongerEntries() override { ++calls; }
  int calls = 0;
};

inline Dictionary_EX Temporary(int16_t id) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  dictionary.SetDictionaryID(id);
  return dictionary;
}

// A noun's first grammar string whose 12th character (the one the plural rules read) is `kind`.
inline std::string NounString(char kind) { return std::string("SSSC1101110") + kind + "00_"; }

inline int16_t CodeOf(const char* name) { return static_cast<int16_t>(zr::ActiveGrammarCodeNames().Find(name)); }

// Adds an entry `headword` (or a reading to `into` when given) with grammar code `code`, the
// strings and one paraphrase `translation`.
inline FinePOS_EX AddReading(Dictionary_EX& dictionary, const std::string& headword, const char* code,
                             const GrammarStrings& strings, const std::string& translation,
                             Entry_EX into = Entry_EX()) {
  Entry_EX entry = into.IsNull() ? dictionary.AddEntry(headword) : into;
  FinePOS_EX finePOS = entry.AddFinePOS();
  finePOS.SetGrammarCode(CodeOf(code));
  finePOS.SetGrammarStrings(strings);
  finePOS.SetPValue(100, 0);
  finePOS.SetPValue(200, 1);
  finePOS.AddParaphrase().SetText(translation);
  return finePOS;
}

inline std::vector<std::string> Headwords(ForwardIterator<Entry_EX> it) {
  std::vector<std::string> words;
  for (; !it.AtEnd(); it.Advance()) words.push_back(it.Current().GetHeadword());
  return words;
}

inline std::vector<std::string> Translations(const Entry_EX& entry) {
  std::vector<std::string> texts;
  for (auto f = entry.GetFinePOSes(); !f.AtEnd(); f.Advance()) {
    for (auto p = f.Current().GetParaphrases(); !p.AtEnd(); p.Advance()) texts.push_back(p.Current().GetText());
  }
  return texts;
}

}  // namespace fixture
