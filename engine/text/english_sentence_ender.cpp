// EnglishSentenceEnder: the sentence window, explicit sentence ends and line-label periods.
#include "engine/text/english_sentence_ender.h"

#include <algorithm>

#include "engine/markup/markup_tags.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/wide_space.h"
#include "platform/kernel/char_types.h"

namespace {

// Whether the token is markup of the given kind naming the PRE element, with SGML markup tags.
bool IsPreTag(const MarkupTags* tags, TokenValue token, BYTE kind, const TokenTextTable* texts) {
  if (tags == nullptr || TokenKindOf(token) != kind || texts == nullptr) return false;
  if (dynamic_cast<const SGMLMarkupTags*>(tags) == nullptr) return false;
  const WCHAR* text = nullptr;
  size_t length = 0;
  return texts->FindText(token, &text, &length) && tags->TagNameIs(std::u16string_view(text, length), u"PRE");
}

}  // namespace

int EnglishSentenceEnder::NewlineLikeTokenDetector::IsNewlineLike(TokenValue token, const TokenTextTable* texts) const {
  BYTE kind = TokenKindOf(token);
  if (kind == kNewline || IsPreTag(markupTags_, token, kStartMarkup, texts)) return 0;
  if (kind == kSpace || kind == kTab) return 2;
  if (kind == kWord && texts != nullptr) {
    const WCHAR* text = nullptr;
    size_t length = 0;
    // all_of holds for an empty range too, so a Word whose text is found but has no characters
    // counts as blank.
    if (texts->FindText(token, &text, &length) &&
        std::all_of(text, text + length, [](WCHAR c) { return IsWideSpace(c); }))
      return 2;
  }
  return 1;
}

// New cache entries carry stamp 0 while textSentence_ starts at 1, so none of the 120 passes for a
// kept text. FetchTokenText grows the cache when a window goes further.
EnglishSentenceEnder::EnglishSentenceEnder() : textCache_(120), closer_(&ownCloser_) {}

void EnglishSentenceEnder::SetSource(Producer* source) {
  Filter::SetSource(source);
  // ReadUpTo pulls its tokens through closer_, not from the source directly, so the closer has to
  // follow each change of source; the context and text table setters do the same.
  closer_->SetSource(source);
}

void EnglishSentenceEnder::SetContext(TokenIdAllocator* allocator) {
  Filter::SetContext(allocator);
  closer_->SetContext(allocator);
}

void EnglishSentenceEnder::SetTokenTextTable(TokenTextTable* table) {
  Filter::SetTokenTextTable(table);
  closer_->SetTokenTextTable(table);
}

void EnglishSentenceEnder::AttachQuoteCloser(EnglishQuoteCloser* closer) {
  closer_ = closer != nullptr ? closer : &ownCloser_;
  closer_->SetSource(GetSource());
  closer_->SetContext(Context());
  closer_->SetTokenTextTable(Texts());
  closer_->SetMarkupTags(markupTags_);
}

void EnglishSentenceEnder::SetMarkupTags(const MarkupTags* tags) {
  markupTags_ = tags;
  detector_.SetMarkupTags(tags);
  closer_->SetMarkupTags(tags);
}

void EnglishSentenceEnder::WatchForPre(TokenValue token) {
  if (markupTags_ == nullptr) return;  // plain text: no PRE element
  if (IsPreTag(markupTags_, token, kStartMarkup, Texts())) {
    SetOption(true);
    lineStart_ = true;
  } else if (IsPreTag(markupTags_, token, kEndMarkup, Texts())) {
    SetOption(false);
  }
}

TokenValue EnglishSentenceEnder::NextToken(TokenValue& token) {
  while (output_.empty()) ReadSentence();
  token = output_.front();
  output_.pop_front();
  return token;
}

void EnglishSentenceEnder::ReadSentence() {
  size_t end = 0;
  // The end reported for position i may lie before i. Tokens after it stay in the window, and the
  // next call examines them again from index 0.
  for (size_t i = 0; i < kMaxSentenceTokens; ++i) {
    if (IsSentenceEndAt(i, end)) {
      CloseQuotesAt(end);
      EmitSentence(end);
      return;
    }
  }
  // No end among the examined positions: cut the sentence there.
  EnsureToken(kMaxSentenceTokens - 1);
  // Look-ahead may have filled the window past the limit: with 5200 tokens held, end is 4999 and
  // the other 200 open the next sentence.
  end = std::min(window_.size(), kMaxSentenceTokens) - 1;
  CloseQuotesAt(end);
  EmitSentence(end);
  // An override of EmitSentence may already have closed the sentence, so a second EndOfSentence is
  // added only when the last token handed on is of another kind.
  if (output_.empty() || TokenKindOf(output_.back()) != kEndOfSentence) AppendEndOfSentence();
}

void EnglishSentenceEnder::EmitSentence(size_t last) {
  if (window_.empty()) return;
  last = std::min(last, window_.size() - 1);
  for (size_t i = 0; i <= last; ++i) {
    TokenValue token = window_[i];
    // The new token goes out ahead of the EOF: for "Hello", Newline, EOF the output is "Hello",
    // Newline, EndOfSentence, EOF. An input of blanks alone gets none.
    if (TokenKindOf(token) == kEOF && i != 0 && HasNonBlankThrough(i - 1)) AppendEndOfSentence();
    output_.push_back(token);
  }
  // The sentence ends at a line start when its last token that is not a blank is newline-like
  // (blanks leave the flag as it was, so the last other token decides).
  bool trailingNewline = lineStart_;
  for (size_t i = last + 1; i-- > 0;) {
    int like = detector_.IsNewlineLike(window_[i], Texts());
    if (like == 2) continue;
    trailingNewline = like == 0;
    break;
  }
  // The line-start scan above reads these tokens, so they can go only now. What remains moves down
  // to index 0, where texts kept by index would belong to other tokens; the new stamp below makes
  // them all stale without clearing the cache.
  window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(last + 1));
  ++windowEdits_;
  if (++textSentence_ == 0) {  // the stamps went round: no kept text may pass for a new one
    for (CachedText& entry : textCache_) entry.sentence = 0;
    textSentence_ = 1;
  }
  lineStart_ = trailingNewline;
  // Comes after the erase, so that the closer scans just the tokens already read ahead for the
  // following sentences.
  closer_->ScanQuoteState(window_.data(), window_.data() + window_.size());
}

TokenValue EnglishSentenceEnder::MakeEndOfSentenceToken(TokenValue& token) {
  token = Context()->NewTokenId(kEndOfSentence);
  return token;
}

bool EnglishSentenceEnder::IsSentenceEndAt(size_t i, size_t& end) {
  if (!EnsureToken(i)) return false;
  BYTE kind = TokenKindOf(window_[i]);
  // The result is not needed: a period ends no sentence in this class, and the call serves only to
  // record label periods.
  if (kind == kPeriod) NoteLabelPeriod(i);
  switch (kind) {
    case kEOF:
      if (i != 0 && !NewlineBefore(i)) {
        // The EOF moves up to i + 1, so i must follow it; otherwise end would name the new Newline
        // and leave the EOF in the window.
        InsertToken(i, Context()->NewTokenId(kNewline));
        ++i;
      }
      end = i;
      return true;
    case kEndOfSentence:
      if (i == 0 || !HasNonBlankThrough(i - 1) || PrevNonBlankIs(i, kContinueSentence)) {
        // An EndOfSentence with only blanks before it, or right after a ContinueSentence, would
        // close nothing. Changing its kind keeps the token in the stream while later checks no
        // longer take it for an end.
        SetKindAt(i, kIgnoredEndOfSentence);
        return false;
      }
      end = i;
      return true;
    case kSkippedSent: end = i; return true;
    default: return false;
  }
}

void EnglishSentenceEnder::CloseQuotesAt(size_t& end) {
  closer_->CloseQuotes(window_, end);
  // Counted as an edit whatever the closer did, so that nothing kept about window positions
  // outlives the pairing of quotes.
  ++windowEdits_;
}

size_t EnglishSentenceEnder::AppendEndOfSentence() {
  TokenValue token = 0;
  MakeEndOfSentenceToken(token);
  output_.push_back(token);
  return output_.size();
}

bool EnglishSentenceEnder::ReadUpTo(size_t i) {
  while (window_.size() <= i) {
    // The EOF is the last token the window takes: nothing is read past it until it has been handed
    // on.
    if (!window_.empty() && TokenKindOf(window_.back()) == kEOF) return false;
    if (window_.size() >= kMaxWindow) return false;
    TokenValue token = 0;
    closer_->NextToken(token);
    WatchForPre(token);
    window_.push_back(token);
  }
  return true;
}

// n is inclusive. Callers test i != 0 before passing i - 1, which would wrap round to a huge index
// for 0.
bool EnglishSentenceEnder::HasNonBlankThrough(size_t n) {
  for (size_t i = 0; i <= n; ++i)
    if (!IsBlankAt(i)) return true;
  return false;
}

bool EnglishSentenceEnder::NewlineBefore(size_t i) {
  while (i-- > 0) {
    if (IsKindAt(i, kNewline)) return true;
    if (!IsBlankAt(i)) return false;
  }
  return false;
}

bool EnglishSentenceEnder::NewlineAfter(size_t i) {
  // EnsureToken has to bound this loop: IsBlankAt calls a missing index blank, so without it the
  // search would run on past the end of the input.
  for (size_t j = i + 1; EnsureToken(j); ++j) {
    if (IsKindAt(j, kNewline)) return true;
    if (!IsBlankAt(j)) return false;
  }
  return false;
}

std::optional<size_t> EnglishSentenceEnder::PrevNonBlank(size_t i) {
  while (i-- > 0)
    if (!IsBlankAt(i)) return i;
  return std::nullopt;
}

std::optional<size_t> EnglishSentenceEnder::NextWordToken(size_t i) {
  for (size_t j = i + 1; EnsureToken(j); ++j) {
    BYTE kind = TokenKindOf(window_[j]);
    if (kind == kEndOfSentence || kind == kEOF) return std::nullopt;
    if (IsTextTokenKind(kind) && !IsBlankAt(j)) return j;
  }
  return std::nullopt;
}

std::optional<size_t> EnglishSentenceEnder::FirstNonBlank() {
  if (!EnsureToken(0)) return std::nullopt;
  if (!IsBlankAt(0)) return 0;
  // After a leading blank only text tokens count, and an EndOfSentence or EOF stops the search; at
  // index 0 any token that is not blank is accepted.
  return NextWordToken(0);
}

bool EnglishSentenceEnder::PrevNonBlankIs(size_t i, BYTE kind) {
  std::optional<size_t> found = PrevNonBlank(i);
  return found && TokenKindOf(window_[*found]) == kind;
}

bool EnglishSentenceEnder::NextWordIs(size_t i, BYTE kind) {
  std::optional<size_t> found = NextWordToken(i);
  return found && TokenKindOf(window_[*found]) == kind;
}

std::optional<std::u16string_view> EnglishSentenceEnder::FetchTokenText(size_t i) {
  if (!EnsureToken(i)) return std::nullopt;
  if (textCache_.size() <= i) textCache_.resize(i + 1);
  CachedText& entry = textCache_[i];
  if (entry.sentence != textSentence_) {
    const WCHAR* text = nullptr;
    size_t length = 0;
    bool found = Texts() != nullptr && Texts()->FindText(window_[i], &text, &length);
    // A failed look-up is kept as well, so a token without text is not looked up again for this
    // sentence.
    entry.state = found ? CachedText::kHasText : CachedText::kNoText;
    entry.sentence = textSentence_;
    entry.text = found ? std::u16string_view(text, length) : std::u16string_view();
  }
  if (entry.state == CachedText::kNoText) return std::nullopt;
  return entry.text;
}

void EnglishSentenceEnder::InsertToken(size_t i, TokenValue token) {
  window_.insert(window_.begin() + static_cast<std::ptrdiff_t>(i), token);
  ++windowEdits_;
  // The kept texts move up with their tokens. The new entry has stamp 0, so its text is fetched
  // when first asked for. A cache that ends at or before i has nothing to move.
  if (textCache_.size() > i) textCache_.insert(textCache_.begin() + static_cast<std::ptrdiff_t>(i), CachedText{});
}

bool EnglishSentenceEnder::IsTitleWord(size_t i) {
  static constexpr std::u16string_view kTitles[] = {u"act",  u"book",   u"bk", u"chapter", u"chapt",
                                                    u"chap", u"part",   u"pt", u"section", u"sect",
                                                    u"sec",  u"volume", u"vol"};
  if (!IsKindAt(i, kWord)) return false;
  std::optional<std::u16string_view> text = TokenText(i);
  if (!text) return false;
  for (std::u16string_view title : kTitles) {
    if (text->size() != title.size()) continue;
    bool equal = true;
    for (size_t k = 0; k < title.size() && equal; ++k) {
      char16_t c = (*text)[k];
      // Only ASCII capitals are folded, and the whole word must match: "Vol" and "VOL" are titles,
      // "Vols" is not.
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      equal = c == title[k];
    }
    if (equal) return true;
  }
  return false;
}

bool EnglishSentenceEnder::IsShortOrNumeric(size_t i) {
  std::optional<std::u16string_view> text = TokenText(i);
  if (!text) return false;
  // "a", "12" and "123b" pass, "abc" does not; an empty text counts as short.
  return text->size() < 3 || std::any_of(text->begin(), text->end(), [](char16_t c) { return zr::iswdigit(c); });
}

void EnglishSentenceEnder::RecordPeriod(size_t i) {
  // The serial identifies the period after its window index has changed or gone, and SetKindAt
  // leaves it as it was. Without a set nothing is recorded.
  if (abbreviationPeriods_ != nullptr) abbreviationPeriods_->insert(TokenSerialOf(window_[i]));
}

bool EnglishSentenceEnder::NoteLabelPeriod(size_t i) {
  std::optional<size_t> w1 = PrevNonBlank(i);
  if (!w1) return false;
  std::optional<size_t> first = FirstNonBlank();
  std::optional<size_t> w2 = PrevNonBlank(*w1);
  std::optional<size_t> w3 = w2 ? PrevNonBlank(*w2) : std::nullopt;
  bool nl = NewlineAfter(i);
  // A label must open the window's sentence and have text after it on the same line: "5. Intro"
  // qualifies, while "5." followed by a line break does not.
  auto isFirst = [&](std::optional<size_t> w) { return w && first && *w == *first && !nl; };
  auto holdsDigit = [&](size_t w) {
    std::optional<std::u16string_view> text = TokenText(w);
    return text && std::any_of(text->begin(), text->end(), [](char16_t c) { return zr::iswdigit(c); });
  };
  auto isHyphen = [&](std::optional<size_t> w) {
    if (!w || !(IsKindAt(*w, kWord) || IsKindAt(*w, kNonClosingHyphen))) return false;
    std::optional<std::u16string_view> text = TokenText(*w);
    return text && *text == u"-";
  };
  bool w1Number = IsKindAt(*w1, kNumber);
  if ((w1Number || holdsDigit(*w1)) && isFirst(w1)) {  // '5.' or '3a.' opening a line
    RecordPeriod(i);
    return true;
  }
  // In "Chapter 5." w1 is "5" and w2 is "Chapter", which must be the first token; "See Chapter 5."
  // fails because "See" comes first.
  if (w1Number && w2 && IsTitleWord(*w2) && isFirst(w2)) {  // 'Chapter 5.'
    RecordPeriod(i);
    return true;
  }
  if (IsTitleWord(*w1) && isFirst(w1)) {  // 'Chap.'
    RecordPeriod(i);
    return true;
  }
  // At the second period of "Chap. 5." w1 is "5", w2 the first period and w3 "Chap". The first
  // period had its own turn under the rule above.
  if (w1Number && w2 && IsKindAt(*w2, kPeriod) && w3 && IsTitleWord(*w3) && isFirst(w3)) {  // 'Chap. 5.'
    RecordPeriod(i);
    return true;
  }
  // For "1-a." the tokens are w3 "1", w2 "-" and w1 "a". "1-abc." is no label, since "abc" has
  // three letters and no digit.
  if (IsShortOrNumeric(*w1) && isHyphen(w2) && w3 && IsShortOrNumeric(*w3) && isFirst(w3)) {  // '1-a.'
    RecordPeriod(*w2);
    RecordPeriod(i);
    return true;
  }
  return false;
}
