// SentenceRetriever: gathers each sentence's tokens for the chain's sentence database.
#include "engine/text/sentence_retriever.h"

#include "engine/text/sentence_tokens_database.h"

SentenceRetriever::SentenceRetriever(Producer* source, TokenIdAllocator* context, SentenceTokensDatabase* sentences)
    : sentences_(sentences) {
  SetSource(source);
  SetContext(context);
}

TokenValue SentenceRetriever::NextToken(TokenValue& token) {
  GetSource()->NextToken(token);
  // The skip token is still passed on; only the tokens gathered before it are forgotten, so they
  // cannot leak into the next sentence's record.
  if (TokenKindOf(token) == kSkippedSent) {
    current_.clear();
    return token;
  }
  current_.push_back(token);
  if (TokenKindOf(token) == kEndOfSentence) {
    if (sentences_ != nullptr) sentences_->StoreSentence(token, current_);
    // Cleared even without a database, otherwise the list would grow across sentences.
    current_.clear();
  }
  return token;
}
