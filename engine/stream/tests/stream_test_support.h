// Stages for tests and benchmarks: a producer that hands out scripted tokens, and collectors.
#pragma once

#include <string>
#include <vector>

#include "engine/stream/pipeline_stages.h"

// One token a ScriptedProducer makes: a kind and, when hasText, a text.
struct ScriptedToken {
  BYTE kind;
  std::u16string text;
  bool hasText = true;
};

// Text pieces as "Word" tokens (the way a source stage hands over the caller's text).
std::vector<ScriptedToken> WordPieces(const std::vector<std::u16string>& pieces);

// Hands out its tokens in order, each made when asked (value from the chain's allocator, text
// stored in the chain's table), then EOF tokens forever.
class ScriptedProducer : public Producer {
 public:
  explicit ScriptedProducer(std::vector<ScriptedToken> script) : script_(std::move(script)) {}
  TokenValue NextToken(TokenValue& token) override;
  // The tokens handed out so far.
  const std::vector<TokenValue>& HandedOut() const { return handedOut_; }

 private:
  std::vector<ScriptedToken> script_;
  size_t next_ = 0;
  std::vector<TokenValue> handedOut_;
};

// Pulls tokens from source until an EOF (included) or until limit tokens were pulled.
std::vector<TokenValue> PullUntilEof(Producer& source, size_t limit = 1000000);

// A terminal stage that keeps every token it consumes; ConsumeNext is false after EOF.
class CollectingConsumer : public TerminalConsumer {
 public:
  bool ConsumeNext() override;
  const std::vector<TokenValue>& Tokens() const { return tokens_; }

 private:
  std::vector<TokenValue> tokens_;
};
