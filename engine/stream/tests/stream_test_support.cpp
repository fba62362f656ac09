// Scripted producer and collectors for stage tests.
#include "engine/stream/tests/stream_test_support.h"

#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"

std::vector<ScriptedToken> WordPieces(const std::vector<std::u16string>& pieces) {
  std::vector<ScriptedToken> script;
  for (const std::u16string& piece : pieces) script.push_back({kWord, piece});
  return script;
}

// Link the producer to an allocator and a text table before the first pull, since both are reached
// through Context() and Texts().
TokenValue ScriptedProducer::NextToken(TokenValue& token) {
  if (next_ < script_.size()) {
    const ScriptedToken& spec = script_[next_++];
    token = Context()->NewTokenId(spec.kind);
    if (spec.hasText) Texts()->SetText(token, spec.text);
  } else {
    // Each pull past the script makes a new EOF with its own serial, so extra pulls still use up
    // serials.
    token = Context()->NewTokenId(kEOF);
  }
  handedOut_.push_back(token);
  return token;
}

std::vector<TokenValue> PullUntilEof(Producer& source, size_t limit) {
  std::vector<TokenValue> tokens;
  // The limit stops a source that never sends EOF; the last token is then of another kind.
  while (tokens.size() < limit) {
    TokenValue token = 0;
    source.NextToken(token);
    tokens.push_back(token);
    if (TokenKindOf(token) == kEOF) break;
  }
  return tokens;
}

bool CollectingConsumer::ConsumeNext() {
  TokenValue token = 0;
  GetSource()->NextToken(token);
  // The token is stored before its kind is tested, so the EOF is kept too.
  tokens_.push_back(token);
  return TokenKindOf(token) != kEOF;
}
