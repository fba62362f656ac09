// The markup filters: state recorder, sentence ender, no-translate folding and expansion,
// reference substitution and the output character set.
#include "engine/markup/markup_filters.h"

#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/char_types.h"

namespace {

// Gives a filter its source, the chain's allocator and (when given) the chain's text table.
void Link(Filter& filter, Producer* source, TokenIdAllocator* context, TokenTextTable* texts = nullptr) {
  filter.SetSource(source);
  filter.SetContext(context);
  // Without a table the filter's own setting is left alone; the filters that pass none here never
  // call Texts().
  if (texts != nullptr) filter.SetTokenTextTable(texts);
}

TokenValue Pull(Producer* source) {
  TokenValue token = 0;
  source->NextToken(token);
  return token;
}

// The queue must not be empty, since front() on an empty deque is undefined. Callers refill it
// first, most of them in a loop that runs until something is queued.
TokenValue Handed(std::deque<TokenValue>& queue, TokenValue& token) {
  token = queue.front();
  queue.pop_front();
  return token;
}

bool ContainsNoCase(std::u16string_view text, std::u16string_view word) {
  // A word longer than the text cannot match. An empty word would match at once, even in an empty
  // text.
  if (word.size() > text.size()) return false;
  for (size_t start = 0; start + word.size() <= text.size(); ++start) {
    size_t i = 0;
    while (i < word.size() && zr::towupper(text[start + i]) == zr::towupper(word[i])) ++i;
    if (i == word.size()) return true;
  }
  return false;
}

}  // namespace

HTMLStateRecorder::HTMLStateRecorder(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context,
                                     TokenTextTable* texts, MarkupStateTables* markupState)
    : markupTags_(markupTags), markupState_(markupState) {
  Link(*this, source, context, texts);
}

TokenValue HTMLStateRecorder::NextToken(TokenValue& token) {
  token = Pull(GetSource());
  if (ShouldRecord(token)) markupState_->Record(token);
  return token;
}

// Everything is recorded unless a rule below excludes it, so plain text and markup without a text
// count as recordable. The DONTCOPY test comes first and covers markup tokens of every kind, while
// the META test looks at start tags only.
bool HTMLStateRecorder::ShouldRecord(TokenValue token) {
  std::u16string_view text;
  bool markup = markupTags_->IsMarkupToken(token);
  bool hasText = markup && markupTags_->TokenText(token, text);
  if (hasText) {
    const MarkupTagInfo* entry = markupTags_->FindTagEntry(text);
    if (entry != nullptr && entry->dontCopy) return false;
  }
  if (TokenKindOf(token) != kStartMarkup || !markup) return true;
  return !(hasText && markupTags_->TagNameIs(text, u"META") &&
           (ContainsNoCase(text, u"CHARSET") || ContainsNoCase(text, u"ms.locale")));
}

HTMLSentenceEnder::HTMLSentenceEnder(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context)
    : markupTags_(markupTags) {
  Link(*this, source, context);
}

// Each source token queues at least itself, so one pull ends the loop and later calls drain the
// queue. Two BREAKING tags in a row come out as end, tag, end, tag, end: the second one finds the
// flag set and adds no end before itself.
TokenValue HTMLSentenceEnder::NextToken(TokenValue& token) {
  while (outputQueue_.empty()) {
    TokenValue next = Pull(GetSource());
    std::u16string_view text;
    const MarkupTagInfo* entry = nullptr;
    if (markupTags_->IsMarkupToken(next) && markupTags_->TokenText(next, text)) entry = markupTags_->FindTagEntry(text);
    if ((entry != nullptr && entry->breaking) || TokenKindOf(next) == kNoTranslate) {
      // The flag starts false, so a BREAKING tag at the very start of the stream also gets an
      // EndOfSentence before it.
      if (!lastWasSentenceEnd_) outputQueue_.push_back(Context()->NewTokenId(kEndOfSentence));
      outputQueue_.push_back(next);
      outputQueue_.push_back(Context()->NewTokenId(kEndOfSentence));
      lastWasSentenceEnd_ = true;
    } else {
      outputQueue_.push_back(next);
      // An EndOfSentence from the source counts as well, so it is not doubled before a following
      // BREAKING tag. Any other token, a non-breaking tag included, clears the flag.
      lastWasSentenceEnd_ = TokenKindOf(next) == kEndOfSentence;
    }
  }
  return Handed(outputQueue_, token);
}

NoTranslateFilter::NoTranslateFilter(Producer* source, TokenIdAllocator* context, CompoundTokenDatabase* compoundTokens)
    : compoundTokens_(compoundTokens) {
  Link(*this, source, context);
}

TokenValue NoTranslateFilter::NextToken(TokenValue& token) {
  // Tokens inside a region only go to collected_ and queue nothing, so one call may read the whole
  // region. The loop still ends, because EOF always queues itself.
  while (outputQueue_.empty()) {
    TokenValue next = Pull(GetSource());
    switch (TokenKindOf(next)) {
      case kEOF:
        // Setting the depth to zero first makes EndRegion fold whatever is collected, however
        // deeply nested the open regions are. The folded token is queued before EOF, so a reader
        // that stops at EOF still gets it.
        depth_ = 0;
        EndRegion();
        outputQueue_.push_back(next);
        break;
      case kStopTranslating: ++depth_; break;
      case kStartTranslating: EndRegion(); break;
      default:
        if (depth_ > 0) {
          collected_.push_back(next);
        } else {
          outputQueue_.push_back(next);
        }
        break;
    }
  }
  return Handed(outputQueue_, token);
}

void NoTranslateFilter::EndRegion() {
  int32_t before = depth_;
  if (depth_ > 0) --depth_;
  // Only the outermost end folds: at depth 2 the count drops to 1 and collecting goes on, at depth
  // 1 it drops to 0 and the region is folded. At depth 0 outside EOF nothing has been collected,
  // so the stray StartTranslating produces no token.
  if (before >= 2) return;
  TokenValue folded;
  if (MakeNoTranslateToken(folded)) outputQueue_.push_back(folded);
}

bool NoTranslateFilter::MakeNoTranslateToken(TokenValue& out) {
  // A region with nothing between its two marks vanishes without a token.
  if (collected_.empty()) return false;
  out = Context()->NewTokenId(kNoTranslate);
  compoundTokens_->AddCompound(out, collected_);
  // The next region must start empty, or its token would also expand to the components of this
  // one.
  collected_.clear();
  return true;
}

HTMLRefSubstituter::HTMLRefSubstituter(Producer* source, const MarkupTags* tags, TokenIdAllocator* context,
                                       TokenTextTable* texts, CompoundTokenDatabase* compounds, bool substituteNamed)
    : tags_(tags), compounds_(compounds), substituteNamed_(substituteNamed) {
  Link(*this, source, context, texts);
}

TokenValue HTMLRefSubstituter::NextToken(TokenValue& token) {
  // One call of Process is enough, because every path through it queues at least one token. Even
  // an empty text does: NumericRef reads it as value 0.
  if (outputQueue_.empty()) Process(Pull(GetSource()));
  return Handed(outputQueue_, token);
}

TokenValue HTMLRefSubstituter::MakeCharToken(BYTE kind, std::u16string_view character) {
  TokenValue token = Context()->NewTokenId(kind);
  Texts()->SetText(token, character);
  return token;
}

void HTMLRefSubstituter::Process(TokenValue token) {
  std::u16string_view text;
  MarkupKind kind;
  // The order of the tests matters: text is set only once TokenText succeeds, and kind only once
  // ParseMarkup does. Whatever is not a reference passes through as it came.
  if (!tags_->IsMarkupToken(token) || !tags_->TokenText(token, text) ||
      !tags_->ParseMarkup(text.data(), text.size(), nullptr, &kind) || kind != MarkupKind::kReference) {
    outputQueue_.push_back(token);
    return;
  }
  WCHAR unit = 0;
  BYTE charKind = kWord;
  std::u16string character;
  // Names are tried before numbers. With substituteNamed_ off, a name such as "&eacute;" fails
  // NumericRef at its first letter and stays markup through the "&...;" branch.
  if (substituteNamed_ && tags_->FindCharRefByName(text, &unit)) {
    // The no-break space becomes a plain one, so the new token is a Space token with the text " ".
    if (unit == 0xA0) unit = u' ';
    TokenValue made = MakeCharToken(zr::iswspace(unit) ? kSpace : kWord, std::u16string_view(&unit, unit == 0 ? 0 : 1));
    if (tags_->IsPreservedCharRef(text)) {
      // The kind is changed before the token is queued and recorded, so the output and the
      // compound entry of the new character token hold the same value. A preserved reference thus
      // yields two tokens: the markup first, then its character.
      token = WithTokenKind(token, kStartMarkup);
      if (compounds_ != nullptr) compounds_->AddCompound(token, {MakeCharToken(kWord, {})});
      outputQueue_.push_back(token);
    }
    if (compounds_ != nullptr) compounds_->AddCompound(made, {token});
    outputQueue_.push_back(made);
  } else if (NumericRef(text, character, charKind)) {
    TokenValue made = MakeCharToken(charKind, character);
    if (compounds_ != nullptr) compounds_->AddCompound(made, {token});
    outputQueue_.push_back(made);
  } else if (text.front() == u'&' && text.back() == u';') {
    outputQueue_.push_back(token);
  } else {
    std::u16string units(text);
    // "&amp" without its semicolon, when no name matches it, becomes the four Word tokens "&",
    // "a", "m" and "p".
    for (WCHAR each : units) outputQueue_.push_back(MakeCharToken(kWord, std::u16string_view(&each, 1)));
  }
}

// Each part of the frame is removed only if present, so "&#65;", "#65" and "65" all read as 65,
// and "&#x41;" gives the same value in hexadecimal. A text with no digits left reads as 0.
bool NumericRef(std::u16string_view text, std::u16string& character, BYTE& kind) {
  if (!text.empty() && text.front() == u'&') text.remove_prefix(1);
  if (!text.empty() && text.front() == u'#') text.remove_prefix(1);
  if (!text.empty() && text.back() == u';') text.remove_suffix(1);
  // A value beyond the last code point names no character; it stops growing there, so that no
  // count of digits overflows it.
  constexpr uint32_t kLastCodePoint = 0x10FFFF;
  uint32_t value = 0;
  bool hex = !text.empty() && (text.front() == u'x' || text.front() == u'X');
  if (hex) text.remove_prefix(1);
  for (char16_t c : text) {
    int digit = c >= u'0' && c <= u'9'          ? c - u'0'
                : hex && c >= u'A' && c <= u'F' ? c - u'A' + 10
                : hex && c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                : -1;
    if (digit < 0) return false;
    // The largest value that can still grow is 0x10FFFF, which gives at most 0x10FFFFF and fits 32
    // bits. Later digits are still checked, so a bad character after a huge number still makes the
    // text no number.
    if (value <= kLastCodePoint) value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  kind = kWord;
  character.clear();
  // The switch sees the value, not its spelling, so "&#145;" and "&#x91;" both give the single
  // open quote. The kind stays Word unless a case sets another.
  switch (value) {
    case 0: break;  // names nothing: an empty text
    case 145: character = u"\u2018", kind = kSingleOpenQuote; break;
    case 146: character = u"\u2019", kind = kSingleCloseQuote; break;
    case 147: character = u"\u201C", kind = kOpenQuote; break;
    case 148: character = u"\u201D", kind = kCloseQuote; break;
    case 149:
    case 183: character = u"\u2022", kind = kDash; break;
    case 150: character = u"\u2013", kind = kDash; break;
    case 151: character = u"\u2014", kind = kDash; break;
    default:
      if (value > kLastCodePoint) {
        character = u"\uFFFD";
      } else if (value > 0xFFFF) {
        // A character beyond the basic plane is a surrogate pair in UTF-16.
        character += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
        // For U+1F600 the offset is 0xF600: its upper bits, 0x3D, give 0xD83D and its low ten
        // bits, 0x200, give 0xDE00.
        character += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
      } else {
        character = static_cast<char16_t>(value);
      }
      break;
  }
  return true;
}

HTMLNoTranslateFilter::HTMLNoTranslateFilter(Producer* source, const MarkupTags* tags, TokenIdAllocator* context,
                                             TokenTextTable* texts)
    : tags_(tags) {
  Link(*this, source, context, texts);
}

// Tokens come from held_ first, then from endingTag_, then from the source. A simple element
// "<CODE>x</CODE>" comes out as StopTranslating, the start tag, x, the end tag, StartTranslating,
// so both tags lie inside the region.
TokenValue HTMLNoTranslateFilter::NextToken(TokenValue& token) {
  if (!held_.empty()) return Handed(held_, token);
  // A token of kind 0 marks an empty slot, here and in openElement_ and leftElement_.
  token = TokenKindOf(endingTag_) != 0 ? endingTag_ : Pull(GetSource());
  endingTag_ = 0;
  std::u16string_view text, openText;
  bool markup = tags_->IsMarkupToken(token);
  bool hasText = markup && tags_->TokenText(token, text);
  if (TokenKindOf(openElement_) != 0) {
    bool openMarkup = tags_->IsMarkupToken(openElement_);
    bool openHasText = openMarkup && tags_->TokenText(openElement_, openText);
    if (openHasText && hasText && tags_->IsMatchingEndTag(openText, text)) {
      // The end tag is returned now and the closing mark on the next call, which keeps the tag
      // inside the region.
      held_.push_back(Context()->NewTokenId(kStartTranslating));
      openElement_ = 0;
      return token;
    }
    // Text never ends a region, only markup does. Markup whose text cannot be read ends it too,
    // since CanContain cannot be asked about it.
    if (!openMarkup || !markup || (openHasText && hasText && tags_->CanContain(openText, text))) return token;
    // A tag the element may not contain ends it and stands outside the region: folded into the
    // region, a start tag such as P would open no element, and its end tag would match nothing.
    endingTag_ = token;
    // The start tag is kept so that its end tag, still to come, can be recognised outside the
    // region. endingTag_ is examined afresh on the next call, when no element is open, so it may
    // open a region of its own.
    leftElement_ = openElement_;
    openElement_ = 0;
    token = Context()->NewTokenId(kStartTranslating);
    return token;
  }
  // Only a start tag opens a region: an end tag whose element a region already left would
  // otherwise keep the rest of the page from translation.
  if (hasText && TokenKindOf(token) == kStartMarkup && !tags_->IsEmptyElementMarkup(text)) {
    const MarkupTagInfo* entry = tags_->FindTagEntry(text);
    if (entry != nullptr && entry->dontTranslate) {
      openElement_ = token;
      // The mark goes out first and the start tag follows from held_, so the tag itself is part of
      // the region.
      held_.push_back(token);
      token = Context()->NewTokenId(kStopTranslating);
    }
  } else if (std::u16string_view leftText; hasText && TokenKindOf(leftElement_) != 0 &&
                                           tags_->TokenText(leftElement_, leftText) &&
                                           tags_->IsMatchingEndTag(leftText, text)) {
    // The end tag of an element that closes nothing in the page's element tree: bracketed, it
    // is kept as written.
    leftElement_ = 0;
    // The order out is StopTranslating, the end tag, StartTranslating. leftElement_ is already
    // cleared, so one start tag accounts for one such end tag.
    held_.push_back(token);
    held_.push_back(Context()->NewTokenId(kStartTranslating));
    token = Context()->NewTokenId(kStopTranslating);
  }
  return token;
}

NoTranslateExpander::NoTranslateExpander(Producer* source, TokenIdAllocator* context,
                                         const CompoundTokenDatabase* compounds)
    : compounds_(compounds) {
  Link(*this, source, context);
}

TokenValue NoTranslateExpander::NextToken(TokenValue& token) {
  // A NoTranslate token without recorded components is dropped, and the loop reads on until there
  // is something to hand out. Components are queued as recorded; a NoTranslate token among them is
  // not expanded again.
  while (outputQueue_.empty()) {
    TokenValue next = Pull(GetSource());
    if (TokenKindOf(next) != kNoTranslate) {
      outputQueue_.push_back(next);
      continue;
    }
    std::vector<TokenValue> components;
    if (compounds_->FindComponents(next, components))
      outputQueue_.insert(outputQueue_.end(), components.begin(), components.end());
  }
  return Handed(outputQueue_, token);
}

HTMLCharSetFilter::HTMLCharSetFilter(Producer* source, const MarkupTags* tags, TokenIdAllocator* context,
                                     TokenTextTable* texts)
    : tags_(tags) {
  Link(*this, source, context, texts);
}

TokenValue HTMLCharSetFilter::NextToken(TokenValue& token) {
  token = Pull(GetSource());
  const WCHAR* units = nullptr;
  size_t length = 0;
  if (Texts() == nullptr || !Texts()->FindText(token, &units, &length)) return token;
  std::u16string_view text(units, length);
  // Escaping the "<" and quotes of a real tag would turn it into text. Markup that does not parse
  // is treated as ordinary text and escaped.
  if (tags_->IsMarkupToken(token) && tags_->ParseMarkup(text.data(), text.size(), nullptr, nullptr)) return token;
  std::u16string escaped(text);
  // The new text is stored under the same token id, so the stream keeps its tokens and only the
  // text table changes.
  if (EscapeWithCharRefs(*tags_, escaped)) Texts()->SetText(token, escaped);
  return token;
}

// Units are looked up one at a time and existing references are not recognised: where the scheme
// names "&" as amp, "&amp;" becomes "&amp;amp;". Text must therefore pass through here only once.
bool EscapeWithCharRefs(const MarkupTags& tags, std::u16string& text) {
  std::u16string escaped;
  bool replaced = false;
  for (WCHAR unit : text) {
    const std::u16string* name = tags.FindCharRefByCode(unit);
    if (name == nullptr) {
      escaped += unit;
      continue;
    }
    escaped += u'&';
    escaped += *name;
    escaped += u';';
    replaced = true;
  }
  if (replaced) text = std::move(escaped);
  return replaced;
}
