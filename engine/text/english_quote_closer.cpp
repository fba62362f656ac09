// EnglishQuoteCloser: per-token quote, dash and period rules, and sentence-wide quote pairing.
#include "engine/text/english_quote_closer.h"

#include "engine/markup/markup_tags.h"

#include <algorithm>
#include <string>

#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/wide_space.h"
#include "platform/kernel/char_types.h"

namespace {

// Settles what quotes, dashes, periods, bullets and plus signs mean in a token stream, from the
// tokens on either side. NextToken pulls from the source through a one-token look-ahead, picks a
// rule by kind, and the rule emits the token with its final kind. An emitted token waits in held_
// as the "previous" token, with any markup that follows it, until the next non-markup token pushes
// it to output_, so output runs one token behind input. The flags doubleOpen_ and singleOpen_
// carry the quote state between rules. CloseQuotes works apart from this flow, on a whole
// sentence, and pairs its quotes.
bool IsAsciiAlnum(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Only text is folded, so word must be given in lower case: "LL" matches u"ll", but nothing
// containing a capital A-Z can match u"LL".
bool EqualsNoCaseAscii(std::u16string_view text, std::u16string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

EnglishQuoteCloser::EnglishQuoteCloser(TokenTextTable* texts, TokenIdAllocator* context, Producer* source) {
  SetTokenTextTable(texts);
  SetContext(context);
  SetSource(source);
}

std::u16string_view EnglishQuoteCloser::TextOf(TokenValue token) const {
  return Texts() != nullptr ? Texts()->TextOf(token) : std::u16string_view();
}

bool EnglishQuoteCloser::IsWhiteSpaceToken(TokenValue token) const {
  BYTE kind = TokenKindOf(token);
  if (kind == kNewline || kind == kSpace || kind == kTab) return true;
  if (kind != kWord || Texts() == nullptr) return false;
  const WCHAR* text = nullptr;
  size_t length = 0;
  if (!Texts()->FindText(token, &text, &length)) return false;
  // A word whose stored text is empty also counts as white space, since all_of is true for an
  // empty range; a word with no stored text was refused above.
  return std::all_of(text, text + length, [](WCHAR c) { return IsWideSpace(c); });
}

// Reads the next token without using it up, so repeated calls give the same one until Take. Markup
// is not skipped: a rule may see a markup token as its neighbour.
TokenValue EnglishQuoteCloser::Look() {
  if (!lookAhead_) {
    TokenValue token = 0;
    GetSource()->NextToken(token);
    lookAhead_ = token;
  }
  return *lookAhead_;
}

TokenValue EnglishQuoteCloser::Take() {
  TokenValue token = Look();
  lookAhead_.reset();
  // The end of a text closes both quote flags, so an unclosed quotation does not affect the quotes
  // of the text after it.
  if (TokenKindOf(token) == kEOF) {
    afterWhiteSpace_ = true;
    afterWhiteSpaceOf_.reset();
    doubleOpen_ = false;
    singleOpen_ = false;
  }
  return token;
}

bool EnglishQuoteCloser::IsMarkup(TokenValue token) const {
  if (markupTags_ == nullptr || !markupTags_->IsMarkupToken(token)) return false;
  std::u16string_view text;
  // A token of a markup kind whose text does not parse is handled as an ordinary token.
  return markupTags_->TokenText(token, text) && markupTags_->ParseMarkup(text);
}

// Markup queues behind the held token, which keeps the order and lets the rules look past it: for
// a word, a tag and a quote, the quote's rule still sees the word as previous.
void EnglishQuoteCloser::EmitMarkup(TokenValue token) {
  if (held_.empty()) {
    output_.push_back(token);
  } else {
    held_.push_back(token);
  }
}

void EnglishQuoteCloser::Emit(TokenValue token, bool whiteSpace) {
  if (IsMarkup(token)) {
    EmitMarkup(token);
    return;
  }
  Hold(token, whiteSpace);
}

void EnglishQuoteCloser::Hold(TokenValue token, bool whiteSpace) {
  for (TokenValue held : held_) output_.push_back(held);
  held_.clear();
  held_.push_back(token);
  afterWhiteSpace_ = whiteSpace;
  afterWhiteSpaceOf_.reset();
}

void EnglishQuoteCloser::EmitOther(TokenValue token) {
  if (IsMarkup(token)) {
    EmitMarkup(token);
    return;
  }
  Hold(token, false);
  // Set after Hold, which clears it. The white-space test may need a text look-up under the
  // table's lock, so it is put off until AfterWhiteSpace asks.
  afterWhiteSpaceOf_ = token;
}

bool EnglishQuoteCloser::AfterWhiteSpace() {
  if (afterWhiteSpaceOf_) {
    afterWhiteSpace_ = IsWhiteSpaceToken(*afterWhiteSpaceOf_);
    afterWhiteSpaceOf_.reset();
  }
  return afterWhiteSpace_;
}

bool EnglishQuoteCloser::PreviousIsStop() const {
  BYTE kind = PreviousKind();
  return !held_.empty() && (kind == kPeriod || kind == kQuestionMark || kind == kExclamationMark);
}

bool EnglishQuoteCloser::PreviousIsComma() const {
  return !held_.empty() && PreviousKind() == kWord && TextOf(held_.front()) == u",";
}

bool EnglishQuoteCloser::PreviousEndsClause() const {
  return PreviousIsStop() || (!held_.empty() && PreviousKind() == kCloseQuote) || PreviousIsComma();
}

TokenValue EnglishQuoteCloser::NextToken(TokenValue& token) {
  while (output_.empty()) {
    TokenValue next = Take();
    switch (TokenKindOf(next)) {
      case kDash: DashRule(next); break;
      case kOpenQuote:
      case kCloseQuote: DoubleQuoteRule(next); break;
      case kPeriod: PeriodRule(next); break;
      case kBullet: BulletRule(next); break;
      case kSingleOpenQuote:
      case kSingleCloseQuote: SingleQuoteRule(next); break;
      case kPlus: PlusRule(next); break;
      default: EmitOther(next); break;
    }
  }
  token = output_.front();
  output_.pop_front();
  return token;
}

// The incoming kind is ignored and decided anew. After white space the mark opens, unless more
// white space follows while a quotation is open. After a stop, comma or closing quote it closes.
// Elsewhere it opens only before an ASCII letter or digit with no quotation open, as in ("Hi.
void EnglishQuoteCloser::DoubleQuoteRule(TokenValue token) {
  bool close;
  if (AfterWhiteSpace()) {
    close = IsWhiteSpaceToken(Look()) && doubleOpen_;
  } else if (PreviousEndsClause()) {
    close = true;
  } else {
    std::u16string_view next = TextOf(Look());
    close = next.empty() || !IsAsciiAlnum(next[0]) || doubleOpen_;
  }
  doubleOpen_ = !close;
  Emit(WithTokenKind(token, close ? kCloseQuote : kOpenQuote), false);
}

void EnglishQuoteCloser::SingleQuoteRule(TokenValue token) {
  bool close;
  if (held_.empty()) {
    close = false;
  } else if (IsTextTokenKind(PreviousKind()) && !PreviousIsWhiteSpace() &&
             !IsPunctuationToken(held_.front(), Texts())) {
    TokenValue next = Look();
    std::u16string_view nextText = TextOf(next);
    // A letter or a short number after the mark makes it an apostrophe: "90" counts, "1990" does
    // not, and the mark then closes.
    bool wordFollows =
        (!nextText.empty() && zr::iswalpha(nextText[0])) || (TokenKindOf(next) == kNumber && nextText.size() <= 2);
    if (wordFollows) {
      std::u16string_view quote = TextOf(token);
      // A curly mark becomes a word of its own and the next token stays in the look-ahead. A
      // straight one absorbs it: don, ', t gives don and 't. Both return before singleOpen_ is
      // set, so a quotation around the apostrophe stays open.
      if ((!quote.empty() && quote.front() == u'\u2018') || (!quote.empty() && quote.back() == u'\u2019')) {
        Emit(MakeApostropheWord(token, 0), false);
      } else {
        Emit(MakeApostropheWord(token, Take()), false);
      }
      return;
    }
    close = true;
  } else {
    std::u16string_view nextText = TextOf(Look());
    if (!nextText.empty() && zr::iswalnum(nextText[0])) {
      static constexpr std::u16string_view kContractions[] = {u"d", u"ll", u"m", u"re", u"s", u"t", u"ve"};
      // Covers abbreviations that end in a period: in U.S.'s the mark follows a stop, yet it joins
      // the s into 's instead of closing a quotation.
      if (PreviousIsStop() && std::any_of(std::begin(kContractions), std::end(kContractions),
                                          [&](std::u16string_view c) { return EqualsNoCaseAscii(nextText, c); })) {
        Emit(MakeApostropheWord(token, Take()), false);
        return;
      }
      close = PreviousEndsClause();
    } else {
      close = singleOpen_ || PreviousEndsClause();
    }
  }
  singleOpen_ = !close;
  Emit(WithTokenKind(token, close ? kCloseQuote : kOpenQuote), false);
}

void EnglishQuoteCloser::DashRule(TokenValue token) {
  if (TextOf(token) != u"-") {
    Emit(token, false);
    return;
  }
  TokenValue next = Look();
  BYTE nextKind = TokenKindOf(next);
  BYTE kind;
  if (!PreviousIsWhiteSpace()) {
    // Tested before the general case because a newline is white space too: a hyphen at a line end
    // becomes a word, one before a space a non-closing hyphen.
    if (nextKind == kNewline)
      kind = kWord;
    else if (IsWhiteSpaceToken(next))
      kind = kNonClosingHyphen;
    else
      kind = kWord;
  } else if (IsWhiteSpaceToken(next)) {
    kind = kDash;
  } else {
    // " -5" and " -.5" give a minus; " -x" gives a word.
    kind = nextKind == kNumber || nextKind == kPeriod ? kMinus : kWord;
  }
  Emit(WithTokenKind(token, kind), false);
}

void EnglishQuoteCloser::PlusRule(TokenValue token) {
  BYTE nextKind = TokenKindOf(Look());
  bool plus = PreviousIsWhiteSpace() && (nextKind == kNumber || nextKind == kPeriod);
  Emit(WithTokenKind(token, plus ? kPlus : kWord), false);
}

void EnglishQuoteCloser::BulletRule(TokenValue token) {
  Emit(WithTokenKind(token, PreviousIsWhiteSpace() ? kBullet : kWord), false);
}

void EnglishQuoteCloser::PeriodRule(TokenValue token) {
  TokenValue next = Look();
  std::u16string_view nextText = TextOf(next);
  // Joins a period to the word after it, so ".net" becomes one word. A number token is not joined:
  // in ".5" the period keeps its kind.
  if (TokenKindOf(next) == kWord && !nextText.empty() && IsAsciiAlnum(nextText[0])) {
    Take();
    std::u16string joined(TextOf(token));
    joined += nextText;
    // A non-empty nextText shows that the text table is set. The joined text replaces the period's
    // own under the same serial.
    Texts()->SetText(token, joined);
    token = WithTokenKind(token, kWord);
  }
  Emit(token, false);
}

TokenValue EnglishQuoteCloser::MakeApostropheWord(TokenValue, TokenValue following) {
  TokenValue word = Context()->NewTokenId(kWord);
  std::u16string text = u"'";
  // A following value of 0 has kind kBad and adds nothing, which leaves a lone apostrophe.
  if (TokenKindOf(following) != kBad && !IsWhiteSpaceToken(following)) text += TextOf(following);
  Texts()->SetText(word, text);
  return word;
}

void EnglishQuoteCloser::ScanQuoteState(const TokenValue* first, const TokenValue* last) {
  doubleOpen_ = false;
  singleOpen_ = false;
  // Later quotes overwrite earlier ones, so the last quote that sets a flag decides it. An empty
  // range clears both flags but leaves the white-space state alone.
  for (const TokenValue* token = first; token != last; ++token) {
    BYTE kind = TokenKindOf(*token);
    if (kind != kOpenQuote && kind != kCloseQuote) continue;
    const WCHAR* text = nullptr;
    size_t length = 0;
    if (Texts() == nullptr || !Texts()->FindText(*token, &text, &length)) continue;
    bool isDouble = length == 1 && text[0] == u'"';
    (isDouble ? doubleOpen_ : singleOpen_) = kind == kOpenQuote;
  }
  if (first != last) {
    afterWhiteSpace_ = Texts() != nullptr && IsWhiteSpaceToken(*(last - 1));
    afterWhiteSpaceOf_.reset();
  }
}

namespace {

bool IsDoubleStyle(std::u16string_view text) {
  if (text.empty()) return false;
  if (text[0] == u'"' || text[0] == u'\u201C' || text[0] == u'\u201D') return true;
  auto mark = [](char16_t c) { return c == u'\'' || c == u'`'; };
  // Two single marks or backticks in a row, such as `` or '', count as a double quote. A lone one
  // is single style, as is a quote without text.
  return text.size() >= 2 && mark(text[0]) && mark(text[1]);
}

}  // namespace

void EnglishQuoteCloser::CloseQuotes(std::vector<TokenValue>& sentence, size_t last) {
  if (sentence.empty()) return;
  // Quotes after last are not candidates, though step 2 may still read the token just behind it.
  last = std::min(last, sentence.size() - 1);
  std::vector<size_t> open;  // candidate positions still unsettled, in order
  for (size_t i = 0; i <= last; ++i) {
    BYTE kind = TokenKindOf(sentence[i]);
    if (kind == kOpenQuote || kind == kCloseQuote) open.push_back(i);
  }
  std::vector<bool> doubleStyle(last + 1, false);  // style of each candidate, looked up once
  for (size_t i : open) doubleStyle[i] = IsDoubleStyle(TextOf(sentence[i]));
  auto kindAt = [&](size_t i) { return TokenKindOf(sentence[i]); };
  auto isDouble = [&](size_t i) { return doubleStyle[i]; };
  // Erases b first, because erasing a would shift b down by one. Callers start their scan again
  // afterwards, since positions in open have changed.
  auto settle = [&](size_t a, size_t b) {  // removes candidates a < b (indexes into open)
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(b));
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(a));
  };

  // 1. Pair a closing quote with the last opening quote of its style.
  for (bool changed = true; changed;) {
    changed = false;
    ptrdiff_t lastOpen[2] = {-1, -1};
    for (size_t c = 0; c < open.size() && !changed; ++c) {
      int style = isDouble(open[c]) ? 1 : 0;
      if (kindAt(open[c]) == kOpenQuote) {
        lastOpen[style] = static_cast<ptrdiff_t>(c);
      } else if (lastOpen[style] >= 0) {
        settle(static_cast<size_t>(lastOpen[style]), c);
        changed = true;
      }
    }
  }
  // 2. Inch and foot marks after numbers, and apostrophes after short words and plurals.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t c = 0; c < open.size() && !changed; ++c) {
      size_t i = open[c];
      bool afterNumber = i > 0 && kindAt(i - 1) == kNumber;
      if (isDouble(i)) {
        // A double mark after a number, as in 6", leaves the candidates with its kind unchanged,
        // so later steps cannot pair it with a real quote.
        changed = afterNumber;
      } else if (i + 1 < sentence.size() && kindAt(i + 1) == kNumber && TextOf(sentence[i + 1]).size() == 2) {
        // A single mark before a two-character number, as in '90, also leaves with its kind
        // unchanged; this test comes before the one for a preceding number.
        changed = true;
      } else if (afterNumber) {
        sentence[i] = WithTokenKind(sentence[i], kWord);
        changed = true;
      } else if (i > 0) {
        std::u16string_view before = TextOf(sentence[i - 1]);
        bool shortWord = (before.size() == 1 || before.size() == 2) &&
                         std::all_of(before.begin(), before.end(), [](char16_t ch) { return zr::iswalnum(ch); });
        char16_t end = before.empty() ? 0 : zr::towlower(before.back());
        // Matches the mark in dogs' or BOSS'. It is replaced by a new token, so its text becomes a
        // straight apostrophe whatever the quote's text was.
        if (shortWord || end == u's' || end == u'x' || end == u'z') {
          TokenValue apostrophe = Context()->NewTokenId(kWord);
          Texts()->SetText(apostrophe, u"'");
          sentence[i] = apostrophe;
          changed = true;
        }
      }
      if (changed) open.erase(open.begin() + static_cast<std::ptrdiff_t>(c));
    }
  }
  // 3. The first two remaining quotes of one style become an opening and a closing quote.
  for (bool changed = true; changed;) {
    changed = false;
    for (int style = 0; style < 2 && !changed; ++style) {
      ptrdiff_t first = -1;
      for (size_t c = 0; c < open.size() && !changed; ++c) {
        if ((isDouble(open[c]) ? 1 : 0) != style) continue;
        if (first < 0) {
          first = static_cast<ptrdiff_t>(c);
          continue;
        }
        sentence[open[first]] = WithTokenKind(sentence[open[first]], kOpenQuote);
        sentence[open[c]] = WithTokenKind(sentence[open[c]], kCloseQuote);
        settle(static_cast<size_t>(first), c);
        changed = true;
      }
    }
  }
  // 4. An opening quote followed later by a closing quote of any style stays as it is.
  for (bool changed = true; changed;) {
    changed = false;
    ptrdiff_t lastOpen = -1;
    for (size_t c = 0; c < open.size() && !changed; ++c) {
      if (kindAt(open[c]) == kOpenQuote) {
        lastOpen = static_cast<ptrdiff_t>(c);
      } else if (lastOpen >= 0) {
        settle(static_cast<size_t>(lastOpen), c);
        changed = true;
      }
    }
  }
  // 5. Any two remaining quotes become an opening and a closing quote, in order.
  for (size_t c = 0; c + 1 < open.size(); c += 2) {
    sentence[open[c]] = WithTokenKind(sentence[open[c]], kOpenQuote);
    sentence[open[c + 1]] = WithTokenKind(sentence[open[c + 1]], kCloseQuote);
  }
}
