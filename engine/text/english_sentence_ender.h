// Cuts the token stream into sentences where the input says so: EndOfSentence tokens, skipped
// sentences and the end of the input. The base of the sentence-end finder.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "engine/dictionary/dictionary_handles.h"
#include "engine/stream/pipeline_stages.h"
#include "engine/text/english_quote_closer.h"

class MarkupTags;

// Reads ahead through its quote closer into a window of tokens, asks IsSentenceEndAt at each
// window position in turn, and hands on one sentence at a time: the sentence's tokens, an
// EndOfSentence before an EOF that follows content, the quotes of the sentence paired. A
// newline is inserted before an EOF that does not follow one. At most kMaxSentenceTokens
// positions are examined for one sentence: a longer stretch without an end is cut there and
// closed with an EndOfSentence, so the stages after it never see a longer sentence.
class EnglishSentenceEnder : public Filter {
 public:
  static constexpr size_t kMaxSentenceTokens = 5000;

  // Tells how a token bears on line-start tracking.
  class NewlineLikeTokenDetector {
   public:
    virtual ~NewlineLikeTokenDetector() = default;
    // The chain's markup tags, or null.
    virtual void SetMarkupTags(const MarkupTags* tags) { markupTags_ = tags; }
    // 0 for a newline (and, with SGML markup tags, for a PRE start tag), 2 for blanks (Space,
    // Tab, a Word of white space only), 1 otherwise.
    virtual int IsNewlineLike(TokenValue token, const TokenTextTable* texts) const;

   private:
    const MarkupTags* markupTags_ = nullptr;
  };

  EnglishSentenceEnder();

  void SetSource(Producer* source) override;
  void SetContext(TokenIdAllocator* allocator) override;
  void SetTokenTextTable(TokenTextTable* table) override;
  TokenValue NextToken(TokenValue& token) override;

  // Reads through closer from now on (it gets this stage's source, context and text table);
  // null returns to the stage's own closer.
  virtual void AttachQuoteCloser(EnglishQuoteCloser* closer);
  // The translation's dictionaries; this class uses none (the sentence-end finder does).
  virtual void SetDictionaries(const std::vector<Dictionary_EX>& dictionaries) { (void)dictionaries; }
  // Whether line breaks may end sentences; this class ends none at line breaks.
  virtual void SetOption(bool lineBreaksEndSentences) { (void)lineBreaksEndSentences; }
  // The chain's markup tags (not owned; null in plain-text chains), handed to the quote closer
  // and the newline detector too. With SGML markup tags, a PRE start tag switches line breaks on
  // as sentence ends (SetOption(true)) and starts a line; its end tag switches them off.
  void SetMarkupTags(const MarkupTags* tags);
  // The chain's set of serials of periods that belong to a label or abbreviation (not owned).
  void SetAbbreviationPeriods(std::set<uint32_t>* periods) { abbreviationPeriods_ = periods; }

 protected:
  // Finds the next sentence end and emits the sentence.
  virtual void ReadSentence();
  // Hands window[0..last] on, then drops it from the window.
  virtual void EmitSentence(size_t last);
  virtual TokenValue MakeEndOfSentenceToken(TokenValue& token);
  // Whether a sentence ends at or before window index i; end receives its last token's index.
  virtual bool IsSentenceEndAt(size_t i, size_t& end);
  virtual void CloseQuotesAt(size_t& end);
  // Appends a new EndOfSentence to the output; returns the output's length.
  virtual size_t AppendEndOfSentence();

  // Window primitives. Indexes beyond the input (or beyond the window's bound) count as blank.
  bool EnsureToken(size_t i) { return i < window_.size() || ReadUpTo(i); }
  bool IsKindAt(size_t i, BYTE kind) { return EnsureToken(i) && TokenKindOf(window_[i]) == kind; }
  bool IsBlankAt(size_t i) {
    if (!EnsureToken(i)) return true;
    const BYTE kind = TokenKindOf(window_[i]);
    return kind == kNewline || kind == kSpace || kind == kTab;
  }
  bool HasNonBlankThrough(size_t n);
  bool NewlineBefore(size_t i);
  bool NewlineAfter(size_t i);
  std::optional<size_t> PrevNonBlank(size_t i);
  std::optional<size_t> NextWordToken(size_t i);
  std::optional<size_t> FirstNonBlank();
  bool PrevNonBlankIs(size_t i, BYTE kind);
  bool NextWordIs(size_t i, BYTE kind);
  // The kind at window index i; kBad when the index does not exist.
  BYTE KindAt(size_t i) { return EnsureToken(i) ? TokenKindOf(window_[i]) : BYTE{kBad}; }
  // Gives the existing token at i another kind (same serial and text).
  void SetKindAt(size_t i, BYTE kind) {
    window_[i] = WithTokenKind(window_[i], kind);
    ++windowEdits_;
  }
  // Counts the changes to tokens already in the window (a sentence handed on, a token inserted or
  // given another kind): what a rule kept about window positions holds while the count stays.
  uint64_t WindowEdits() const { return windowEdits_; }
  // The detector's class (0 newline-like, 1 other, 2 blank) of the existing token at i.
  int NewlineLikeAt(size_t i) { return detector_.IsNewlineLike(window_[i], Texts()); }
  bool LineStart() const { return lineStart_; }
  // The token's text, fetched once per window position; nullopt when it has none.
  std::optional<std::u16string_view> TokenText(size_t i) {
    if (i < textCache_.size() && i < window_.size() && textCache_[i].sentence == textSentence_) {
      const CachedText& entry = textCache_[i];
      if (entry.state == CachedText::kHasText) return entry.text;
      return std::nullopt;
    }
    return FetchTokenText(i);
  }
  // Puts a new token at window index i (later tokens move up by one).
  void InsertToken(size_t i, TokenValue token);

  // Records a period at i that belongs to a line label ('5.', 'Chapter 5.', 'Chap.', '1-a.').
  bool NoteLabelPeriod(size_t i);

 private:
  // A window position's text, valid while its sentence stamp is the window's: handing a sentence
  // on makes every kept text stale at once.
  struct CachedText {
    enum State : uint8_t { kNoText, kHasText } state = kNoText;
    uint32_t sentence = 0;
    std::u16string_view text;
  };
  // The window may hold this many tokens: the examined positions and the look-ahead of the
  // rules past them. Reads beyond it answer as the end of the input.
  static constexpr size_t kMaxWindow = 2 * kMaxSentenceTokens;

  // Reads tokens into the window until it holds index i; false at the end of the input.
  bool ReadUpTo(size_t i);
  // TokenText for a position whose text is not kept yet: fetches and keeps it.
  std::optional<std::u16string_view> FetchTokenText(size_t i);
  bool IsTitleWord(size_t i);
  bool IsShortOrNumeric(size_t i);
  void RecordPeriod(size_t i);
  // Switches line-break sentence ends at the PRE element's start and end tags.
  void WatchForPre(TokenValue token);

  std::deque<TokenValue> output_;
  std::vector<TokenValue> window_;
  std::set<uint32_t>* abbreviationPeriods_ = nullptr;
  std::vector<CachedText> textCache_;
  uint32_t textSentence_ = 1;  // the stamp of the texts kept for the window's sentence
  uint64_t windowEdits_ = 0;
  bool lineStart_ = true;
  EnglishQuoteCloser* closer_;
  EnglishQuoteCloser ownCloser_;
  NewlineLikeTokenDetector detector_;
  const MarkupTags* markupTags_ = nullptr;
};
