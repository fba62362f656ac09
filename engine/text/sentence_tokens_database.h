// The tokens of every sentence of a chain, recorded under the sentence's EndOfSentence token.
#pragma once

#include <vector>

#include "engine/stream/compound_token_database.h"

// The compound database a chain shares between its sentence retriever (which stores each
// sentence) and the stages after it, which find a whole sentence from its end token with
// FindComponents; the sentence translator reads them back to build a translation-memory key.
class SentenceTokensDatabase : public CompoundTokenDatabase {
 public:
  // Appends one component to the token's list (as AppendComponent).
  void AddComponent(TokenValue token, TokenValue component) { AppendComponent(token, component); }
  // Records tokens (the sentence, ending with endOfSentence) as the end token's components.
  virtual void StoreSentence(TokenValue endOfSentence, const std::vector<TokenValue>& tokens);
};
