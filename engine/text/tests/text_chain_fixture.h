// A small chain for the English stage tests: scripted source, tokenizer, the stages under test.
#pragma once

#include <string>
#include <vector>

#include "engine/stream/token_id_allocator.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/stream/token_format.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/lex_tokenizer.h"

// Owns the chain's allocator and text table; Link gives a stage both.
struct TextChain {
  TokenIdAllocator allocator;
  TokenTextTable texts;

  template <class Stage>
  Stage& Link(Stage& stage) {
    stage.SetContext(&allocator);
    stage.SetTokenTextTable(&texts);
    return stage;
  }
  std::string Format(const std::vector<TokenValue>& tokens) const { return FormatTokens(tokens, &texts); }

  // Links source and then each stage reading the one before it, and pulls the last stage up to
  // and including EOF.
  template <class... Stages>
  std::vector<TokenValue> Pull(Producer& source, Stages&... stages) {
    Link(source);
    Producer* previous = &source;
    ((Link(stages), stages.SetSource(previous), previous = &stages), ...);
    return PullUntilEof(*previous, 100000);
  }
};

// Text through the tokenizer and then stages, in printable form up to and including EOF.
template <class... Stages>
std::string RunText(const std::u16string& text, Stages&... stages) {
  TextChain chain;
  ScriptedProducer source(WordPieces({text}));
  LexTokenizer tokenizer;
  return chain.Format(chain.Pull(source, tokenizer, stages...));
}

inline std::string Tokenize(const std::u16string& text) { return RunText(text); }

// Hands out the given token values (made by the test in the chain), then EOF tokens.
class PresetProducer : public Producer {
 public:
  explicit PresetProducer(std::vector<TokenValue> tokens) : tokens_(std::move(tokens)) {}
  TokenValue NextToken(TokenValue& token) override {
    token = next_ < tokens_.size() ? tokens_[next_++] : Context()->NewTokenId(kEOF);
    return token;
  }

 private:
  std::vector<TokenValue> tokens_;
  size_t next_ = 0;
};
