// Finding the first unknown word of a text.
#include "engine/server/undefined_word_detector.h"

#include <algorithm>
#include <vector>

#include "engine/stream/token_text_table.h"

namespace {

// Any unit above 0x7F counts as a letter without further tests, so accented and non-Latin words
// qualify, but so does a dash such as U+2014. "42" and "..." do not.
bool HasLetter(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c > 0x7F; });
}

// Gives an empty string when there is no table or the token has no text; HasLetter then rejects
// it, so such a token is never reported.
std::u16string TextOf(const TokenTextTable* texts, TokenValue token) {
  const WCHAR* text = nullptr;
  size_t length = 0;
  if (texts == nullptr || !texts->FindText(token, &text, &length)) return {};
  return std::u16string(text, length);
}

}  // namespace

bool UndefinedWordDetector::SentenceGrabbingConsumer::ConsumeNext() {
  LONG offset = 0;
  TokenValue token = 0;
  while (true) {
    GetSource()->NextToken(token);
    BYTE kind = TokenKindOf(token);
    // Ending here leaves the found length at 0, which FindFirstUndefinedWord reads as nothing
    // found.
    if (kind == kEOF || kind == kUserCancel) return false;
    if (kind != kEndOfSentence) continue;
    std::vector<TokenValue> components;
    if (!sentences_->FindComponents(token, components)) continue;
    for (TokenValue component : components) {
      size_t length = 0;
      if (Texts() == nullptr || !Texts()->FindTextLength(component, &length)) length = 0;
      // Pulling tokens up to the sentence end has already driven the translator, which fills the
      // unknown-word map this test reads.
      if (TokenKindOf(component) == kWord && unknown_->count(TokenSerialOf(component)) != 0 &&
          HasLetter(TextOf(Texts(), component))) {
        foundOffset_ = offset;
        foundLength_ = static_cast<LONG>(length);
        return false;
      }
      // Components of every kind advance the offset, and it runs on across sentences. With lengths
      // 3, 1 and 5 and the third unknown, the result is offset 4, length 5.
      offset += static_cast<LONG>(length);
    }
  }
}

UndefinedWordDetector::UndefinedWordDetector(Producer* source, const CorePrefs& prefs)
    : BasicTranslator(source, nullptr, prefs), grabber_(&sentences_, &unknown_) {
  // The base class is constructed before grabber_ exists, so it is given no terminal stage at
  // first and receives both ends here.
  SetEnds(source, &grabber_);
  translator_.SetScanOnly(true);
  translator_.SetUnknownWordCollector(&unknown_);
  SetTranslator(&translator_);
}

bool UndefinedWordDetector::FindFirstUndefinedWord(LONG& offset, LONG& length) {
  Run();
  offset = grabber_.FoundLength() != 0 ? grabber_.FoundOffset() : 0;
  length = grabber_.FoundLength();
  return length != 0;
}
