// Recording the part-of-speech annotations of each sentence.
#include "engine/server/pos_retriever.h"

#include "engine/text/pos_tags.h"

// Records which words of a sentence carry part-of-speech annotations. Tokens pass through
// unchanged; at each end of sentence the sentence's components are looked up, their tag pairs
// become spans, and these are stored under the end token's serial.
std::vector<TokenPosSpan> CollectTokenPosSpans(const std::vector<TokenValue>& components) {
  std::vector<TokenPosSpan> spans;
  std::vector<size_t> open;
  for (size_t i = 0; i < components.size(); ++i) {
    int kind = TokenKindOf(components[i]);
    if (IsPOSStartTag(kind)) {
      open.push_back(i);
    } else if (IsPOSEndTag(kind) && !open.empty()) {
      size_t start = open.back();
      // An end tag closes the innermost open start, so inner spans come before outer ones.
      // Unmatched tags yield no span.
      open.pop_back();
      TokenPosSpan span{POSTagCategory(TokenKindOf(components[start])), {}};
      for (size_t j = start + 1; j < i; ++j)
        if (!IsPOSTag(TokenKindOf(components[j]))) span.tokens.push_back(components[j]);
      // Two nested pairs around one word give equal token lists, because tags are left out. If
      // either code is the literal category, the codes are combined into one span; otherwise both
      // spans stay.
      if (!spans.empty() && spans.back().tokens == span.tokens &&
          (spans.back().code == kPOSCategoryLiteral || span.code == kPOSCategoryLiteral))
        spans.back().code |= span.code;
      else
        spans.push_back(std::move(span));
    }
  }
  return spans;
}

POSRetriever::POSRetriever(Producer* source, const SentenceTokensDatabase* sentences, TokenPosSpanStore* store)
    : sentenceComponents_(sentences), posSpanStore_(store) {
  SetSource(source);
}

TokenValue POSRetriever::NextToken(TokenValue& token) {
  GetSource()->NextToken(token);
  // Recording happens before the end token is returned, so a later stage that receives it finds
  // the spans stored.
  if (TokenKindOf(token) == kEndOfSentence) RecordPosSpans(token);
  return token;
}

void POSRetriever::RecordPosSpans(TokenValue endToken) {
  std::vector<TokenValue> components;
  if (!sentenceComponents_->FindComponents(endToken, components)) return;
  std::vector<TokenPosSpan> spans = CollectTokenPosSpans(components);
  if (!spans.empty()) (*posSpanStore_)[TokenSerialOf(endToken)] = std::move(spans);
}
