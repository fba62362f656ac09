// Decides what the English scanner could not: opening or closing quotes, apostrophes, hyphens
// or minus signs, bullets or words; and pairs the quotation marks of a finished sentence.
#pragma once

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/stream/pipeline_stages.h"

class MarkupTags;

// A filter that the sentence enders read their input through. Token by token it looks at the
// token before (the last one handed on) and the token after (read ahead), rewrites the kind of
// quotes, dashes, plus signs, bullets and periods, joins an apostrophe with the word after it
// (a new "Word" such as "'t") and a period with a following word. Only the kind changes unless
// a rule says otherwise, so a token keeps its serial and text. Hands tokens on one behind: the
// last token is held until the next one is decided. Quote flags carry across sentences;
// ScanQuoteState re-derives them and an EOF resets them.
class EnglishQuoteCloser : public Filter {
 public:
  EnglishQuoteCloser(TokenTextTable* texts = nullptr, TokenIdAllocator* context = nullptr, Producer* source = nullptr);

  TokenValue NextToken(TokenValue& token) override;

  // Clears both quote flags, then sets or clears them over tokens in order ("OpenQuote" sets,
  // "CloseQuote" clears; double when the text is exactly U+0022, single otherwise); a
  // non-empty range also sets the after-white-space flag from its last token.
  virtual void ScanQuoteState(const TokenValue* first, const TokenValue* last);
  // A new "Word" whose text is an apostrophe followed by following's text, unless following is
  // kind "Bad" (pass 0 for none) or white space.
  virtual TokenValue MakeApostropheWord(TokenValue quote, TokenValue following);

  // Pairs the quotation marks among sentence[0..last] in five passes (pairs by style, inch and
  // foot marks and apostrophes after numbers and plurals, re-pairing by style, any open before a
  // close, any two); may replace a token of sentence by a new apostrophe "Word".
  void CloseQuotes(std::vector<TokenValue>& sentence, size_t last);

  // Whether the token is "Newline", "Space", "Tab", or a "Word" whose text is all white space.
  bool IsWhiteSpaceToken(TokenValue token) const;

  // The chain's markup tags (not owned; null in plain-text chains). With them, markup tokens
  // are handed on in place but not looked at: the token before a quotation mark is the last
  // token that is not markup.
  void SetMarkupTags(const MarkupTags* tags) { markupTags_ = tags; }

 private:
  TokenValue Look();
  TokenValue Take();
  void Emit(TokenValue token, bool whiteSpace);
  // Emit for a token known not to be markup: hands the held tokens on and holds this one.
  void Hold(TokenValue token, bool whiteSpace);
  // Emit for a token no rule looked at: the after-white-space flag becomes whether it is white
  // space, found out only when a rule asks (AfterWhiteSpace), since most tokens are not asked.
  void EmitOther(TokenValue token);
  bool AfterWhiteSpace();
  // A markup token of the chain's tags whose text parses as markup.
  bool IsMarkup(TokenValue token) const;
  // Hands a markup token on behind the held tokens, leaving the rules' state as it was.
  void EmitMarkup(TokenValue token);
  BYTE PreviousKind() const { return held_.empty() ? BYTE{kBad} : TokenKindOf(held_.front()); }
  bool PreviousEndsClause() const;  // Period, QuestionMark, ExclamationMark, CloseQuote or ","
  bool PreviousIsStop() const;      // Period, QuestionMark or ExclamationMark
  bool PreviousIsComma() const;
  bool PreviousIsWhiteSpace() const { return held_.empty() || IsWhiteSpaceToken(held_.front()); }
  std::u16string_view TextOf(TokenValue token) const;

  void DoubleQuoteRule(TokenValue token);
  void SingleQuoteRule(TokenValue token);
  void DashRule(TokenValue token);
  void PlusRule(TokenValue token);
  void BulletRule(TokenValue token);
  void PeriodRule(TokenValue token);

  bool afterWhiteSpace_ = true;
  std::optional<TokenValue> afterWhiteSpaceOf_;  // when set, the flag is this token's whiteness
  bool doubleOpen_ = false;
  bool singleOpen_ = false;
  std::deque<TokenValue> output_;
  std::vector<TokenValue> held_;
  std::optional<TokenValue> lookAhead_;  // read from the source, not yet examined (Look reads one)
  const MarkupTags* markupTags_ = nullptr;
};
