// Token preparation: the token values of one sentence become its token records, with
// punctuation and layout replaced by the pseudo-words the grammar knows.
#pragma once

#include <set>
#include <vector>

#include "engine/dictionary/dictionary_handles.h"
#include "engine/text/token_record.h"

class GrammaticalFormWordsInterface_;
class LowerCaseWordsInterface_;
class TokenIdAllocator;
class TokenTextTable;

// Made by the sentence translator for one sentence; runs on its thread. The word lists are read
// only. Dictionary look-up exceptions and allocation failures reach the caller.
class TokenPreparer {
 public:
  // None is owned. `unjoinable` (may be null) holds serials of tokens that must not be joined
  // to their neighbours (periods kept apart, hyphens that do not make compounds).
  TokenPreparer(TokenIdAllocator* context, const TokenTextTable* texts, const std::set<uint32_t>* unjoinable);

  // Keeps the dictionary and takes its grammatical-form-words and lower-case-words lists
  // (either may be absent).
  void SetWordListSource(const Dictionary_EX& dictionary);

  // Fills records, ranges (type-3 capitalised sequences, type-4 quoted stretches) and insertions from the sentence's
  // token values (ending with its EndOfSentence token). The outputs are appended to.
  void NormalizePunctuationTokens(std::vector<TokenRecord>& records, std::vector<TokenRange>& ranges,
                                  std::vector<TokenInsertion>& insertions, const std::vector<TokenValue>& tokens);

 private:
  std::string TextOf(TokenValue token) const;
  bool IsBlankToken(size_t index) const;
  bool IsUnjoinable(TokenValue token) const;
  void BuildRecords(std::vector<TokenRecord>& records) const;
  bool EndsWithTerminalPunctuation() const;
  void MarkMixedCase(std::vector<TokenRecord>& records) const;
  void FindCapitalisedSequences(const std::vector<TokenRecord>& records, std::vector<TokenRange>& ranges) const;
  static void FindQuotedStretches(const std::vector<TokenRecord>& records, std::vector<TokenRange>& ranges);
  void MarkHyphenatedCompounds(std::vector<TokenRecord>& records) const;
  void JoinCommandLineOptions(std::vector<TokenRecord>& records) const;
  static void JoinPlusSuffixes(std::vector<TokenRecord>& records);

  TokenIdAllocator* context_;
  const TokenTextTable* texts_;
  const std::set<uint32_t>* unjoinable_;
  std::vector<TokenValue> tokens_;
  Dictionary_EX wordListSource_;
  GrammaticalFormWordsInterface_* grammaticalFormWords_ = nullptr;
  LowerCaseWordsInterface_* lowerCaseWords_ = nullptr;
};
