// SentenceTokensDatabase: sentence lists kept as compound components.
#include "engine/text/sentence_tokens_database.h"

void SentenceTokensDatabase::StoreSentence(TokenValue endOfSentence, const std::vector<TokenValue>& tokens) {
  AddCompound(endOfSentence, tokens);
}
