// A small sentence and dictionary for look-up tests: token records written as text, and words
// added to a temporary dictionary with a grammar code and one translation.
#pragma once

#include <string>
#include <vector>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/parser/sentence_context.h"

namespace lookup_test {

// Tokens separated by " " are followed by white space; "|" joins two tokens without it:
// "U|.|S|. is" is U . S . is, with white space only after the second period. Digits make
// Number tokens, "." Period tokens, anything else Word tokens; serials count from 1.
inline std::vector<TokenRecord> Tokens(const std::string& text) {
  std::vector<TokenRecord> tokens;
  std::string current;
  uint16_t position = 0;
  auto finish = [&](bool space) {
    if (current.empty()) return;
    TokenRecord token;
    BYTE kind = current == "." ? kPeriod : (current[0] >= '0' && current[0] <= '9') ? kNumber : kWord;
    token.token = static_cast<TokenValue>((tokens.size() + 1) << 8 | kind);
    token.text = current;
    token.start = position;
    position = static_cast<uint16_t>(position + current.size());
    token.end = position;
    token.whiteSpace = space ? 1 : 0;
    if (space) ++position;
    tokens.push_back(token);
    current.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '|')
      finish(c == ' ');
    else
      current.push_back(c);
  }
  finish(false);
  return tokens;
}

inline int Code(const char* name) { return zr::ActiveGrammarCodeNames().Find(name); }

// Adds a reading of `code` with one translation to the entry `headword` (made when missing).
inline FinePOS_EX AddWord(Dictionary_EX& dictionary, const std::string& headword, const char* code,
                          const std::string& translation = "x") {
  Entry_EX entry;
  for (ForwardIterator<Entry_EX> it = dictionary.Lookup(headword); !it.AtEnd(); it.Advance()) {
    if (it.Current().GetHeadword() == headword) entry = it.Current();
  }
  if (entry.IsNull()) entry = dictionary.AddEntry(headword);
  FinePOS_EX reading = entry.AddFinePOS();
  reading.SetGrammarCode(static_cast<int16_t>(Code(code)));
  reading.AddParaphrase().SetText(translation);
  return reading;
}

// The headwords of the dictionary readings in cell (j, e), in entry order (readings made for the
// sentence itself are left out).
inline std::vector<std::string> Headwords(const SentenceContext& context, size_t j, size_t e) {
  std::vector<std::string> words;
  const ChartCell& cell = context.chartCells->Cell(j, e);
  for (uint16_t i = 0; i < cell.entryCount; ++i) {
    Entry_EX entry = context.chartCells->ChartFinePOS(cell.entries[i]).GetEntry();
    int id = entry.GetDictionary().GetDictionaryID();
    if (id != kSentenceDictionaryAID && id != kSentenceDictionaryBID) words.push_back(entry.GetHeadword());
  }
  return words;
}

}  // namespace lookup_test
