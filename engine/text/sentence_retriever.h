// Records the tokens of every sentence under its EndOfSentence token, passing all tokens on.
#pragma once

#include <vector>

#include "engine/stream/pipeline_stages.h"

class SentenceTokensDatabase;

// A filter of the plain chain after the sentence ender. A "SkippedSent" token drops the
// tokens gathered so far (and is not gathered); at an "EndOfSentence" the gathered tokens,
// ending with it, go to the chain's database. The gathered sentence is bounded by what the
// sentence ender lets through (a cut sentence always ends with an EndOfSentence).
class SentenceRetriever : public Filter {
 public:
  SentenceRetriever(Producer* source = nullptr, TokenIdAllocator* context = nullptr,
                    SentenceTokensDatabase* sentences = nullptr);

  void SetSentenceTokensDatabase(SentenceTokensDatabase* sentences) { sentences_ = sentences; }
  TokenValue NextToken(TokenValue& token) override;

 private:
  SentenceTokensDatabase* sentences_;
  std::vector<TokenValue> current_;
};
