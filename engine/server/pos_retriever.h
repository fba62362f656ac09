// The last stage of the plain chain before its terminal consumer: passes every token on and keeps,
// for each sentence, the stretches its part-of-speech annotations covered.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/stream/pipeline_stages.h"
#include "engine/text/sentence_tokens_database.h"

// One annotation of a sentence: the category code of its tag (kPOSCategoryLiteral ORed in when
// a literal annotation covered the same tokens) and the tokens it covers, its nested
// annotations' tags left out.
struct TokenPosSpan {
  uint16_t code = 0;
  std::vector<TokenValue> tokens;
};

// Sentence end serial -> its annotations, inner ones before those that contain them.
using TokenPosSpanStore = std::map<uint32_t, std::vector<TokenPosSpan>>;

// The annotations among a sentence's tokens; an end tag without an open start tag is skipped.
std::vector<TokenPosSpan> CollectTokenPosSpans(const std::vector<TokenValue>& components);

class POSRetriever : public Filter {
 public:
  // `sentences` and `store` are the chain's and outlive the stage.
  POSRetriever(Producer* source, const SentenceTokensDatabase* sentences, TokenPosSpanStore* store);

  // The source's next token, unchanged; at an EndOfSentence token the sentence's annotations are
  // stored first (replacing earlier ones under the same serial; nothing for a sentence without).
  TokenValue NextToken(TokenValue& token) override;

 private:
  void RecordPosSpans(TokenValue endToken);

  const SentenceTokensDatabase* sentenceComponents_;
  TokenPosSpanStore* posSpanStore_;
};
