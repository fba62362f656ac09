// STAND-IN for the part-of-speech retriever of the plain chain: passes every token on. The
// part-of-speech annotation stages of the parser replace it.
#pragma once

#include "engine/stream/pipeline_stages.h"

class POSRetriever : public Filter {
 public:
  explicit POSRetriever(Producer* source) { SetSource(source); }
  TokenValue NextToken(TokenValue& token) override { return GetSource()->NextToken(token); }
};
