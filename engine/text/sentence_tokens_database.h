// The tokens of every sentence of a chain, recorded under the sentence's EndOfSentence token.
#pragma once

#include <vector>

#include "engine/text/compound_token_database.h"

// The compound database a chain shares between its sentence retriever (which stores each
// sentence) and the stages after it, which find a whole sentence from its end token with
// FindComponents. This is the part the text stages need; the sentence translator's own use of
// it arrives with the parser.
class SentenceTokensDatabase : public CompoundTokenDatabase {
 public:
  // Records tokens (the sentence, ending with endOfSentence) as the end token's components.
  virtual void StoreSentence(TokenValue endOfSentence, const std::vector<TokenValue>& tokens);
};
