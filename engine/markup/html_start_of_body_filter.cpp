// HTMLStartOfBodyFilter.
#include "engine/markup/html_start_of_body_filter.h"

#include <utility>

#include "engine/markup/html_tag_translator.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/markup/url_helpers.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/char_types.h"

namespace {

// Holds back the tokens of an HTML head until the body start is known, then releases them behind a
// new BASE element when a location is set. NextToken pulls tokens from the source, rewrites FRAME,
// IFRAME, BASE and A tags on the way, and passes them to Enqueue, which sends a token to
// outputQueue_ or parks it in heldTokens_. Once bodyStarted_ is set nothing is held any more, and
// baseInserted_ turns on the anchor rewrite. FindAttributeValue gives the rewriters an offset and
// a length into the tag text, so they can splice in a location and keep the rest.
bool IsWhite(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\f'; }

// Compares the prefix only; a caller that needs the whole name to match must check the length
// itself.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (zr::towupper(text[i]) != zr::towupper(prefix[i])) return false;
  return true;
}

constexpr std::u16string_view kHttp = u"http://";

}  // namespace

// The outputs are offsets into text and are set only on a match. In an A tag where HREF="#top"
// begins at offset 3, the opening quote is at 8 and the closing one at 13, so valueStart is 9 and
// valueLength is 4.
bool FindAttributeValue(std::u16string_view text, std::u16string_view name, size_t& valueStart, size_t& valueLength) {
  size_t pos = text.find(u' ');
  if (pos == std::u16string_view::npos) return false;
  const size_t size = text.size();
  while (pos < size && text[pos] != u'>') {
    while (pos < size && IsWhite(text[pos])) ++pos;
    if (pos >= size || text[pos] == u'>') return false;
    size_t nameStart = pos;
    while (pos < size && text[pos] != u'=' && text[pos] != u'>' && !IsWhite(text[pos])) ++pos;
    // Without the length test, HREFLANG would be taken for HREF.
    bool matched = pos - nameStart == name.size() && StartsWithNoCase(text.substr(nameStart), name);
    while (pos < size && IsWhite(text[pos])) ++pos;
    size_t start = pos, length = 0;
    if (pos < size && text[pos] == u'=') {
      ++pos;
      while (pos < size && IsWhite(text[pos])) ++pos;
      if (pos < size && (text[pos] == u'"' || text[pos] == u'\'')) {
        size_t close = text.find(text[pos], pos + 1);
        start = pos + 1;
        // An unclosed quote makes the value run to the end of the text; pos then equals size and
        // the scan stops.
        length = (close == std::u16string_view::npos ? size : close) - start;
        pos = close == std::u16string_view::npos ? size : close + 1;
      } else {
        start = pos;
        while (pos < size && !IsWhite(text[pos]) && text[pos] != u'>') ++pos;
        length = pos - start;
      }
    } else if (pos == nameStart) {
      ++pos;  // a unit that starts no name
    }
    if (matched) {
      valueStart = start;
      valueLength = length;
      return true;
    }
  }
  return false;
}

HTMLStartOfBodyFilter::HTMLStartOfBodyFilter(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context,
                                             TokenTextTable* texts)
    : markupTags_(markupTags) {
  SetSource(source);
  SetContext(context);
  SetTokenTextTable(texts);
}

void HTMLStartOfBodyFilter::SetBaseLocation(std::u16string_view location) {
  baseLocation_.clear();
  if (location.empty()) return;
  baseLocation_ =
      StartsWithNoCase(location, kHttp) ? std::u16string(location) : std::u16string(kHttp) + std::u16string(location);
}

TokenValue HTMLStartOfBodyFilter::NextToken(TokenValue& token) {
  // One source token may yield nothing, while the head is held, or several tokens, so the loop
  // runs until something is queued. Enqueue stops holding at EOF, which keeps this loop from
  // reading on after a document without a body.
  while (outputQueue_.empty()) {
    TokenValue next = 0;
    GetSource()->NextToken(next);
    if (IsStartTagNamed(next, u"FRAME") || IsStartTagNamed(next, u"IFRAME")) next = RewriteFrameSource(next);
    if (IsStartTagNamed(next, u"BASE")) {
      // The held tokens came before this BASE tag and must leave before it. Setting bodyStarted_
      // also keeps Enqueue from adding a BASE element of its own.
      FlushHeld();
      next = HandleDocumentBase(next);
      bodyStarted_ = true;
    }
    // The exchange empties the member before InsertMarkup runs, so the markup goes in once. It is
    // enqueued ahead of next and so lands before the token that starts the body.
    if (IsBodyStart(next) && !headEndMarkup_.empty()) InsertMarkup(std::exchange(headEndMarkup_, {}));
    // With a BASE element present, a browser resolves "#top" against the base instead of the page,
    // so in-page links need the document's location in front.
    if (baseInserted_ && IsStartTagNamed(next, u"A")) next = RewriteAnchor(next);
    Enqueue(next);
    if (!bodyStartMarkup_.empty() && !TokenBelongsToHead(*markupTags_, next))
      InsertMarkup(std::exchange(bodyStartMarkup_, {}));
  }
  token = outputQueue_.front();
  outputQueue_.pop_front();
  return token;
}

bool HTMLStartOfBodyFilter::IsStartTagNamed(TokenValue token, std::u16string_view name) const {
  std::u16string_view text;
  return TokenKindOf(token) == kStartMarkup && markupTags_->IsMarkupToken(token) &&
         markupTags_->TokenText(token, text) && markupTags_->TagNameIs(text, name);
}

// TokenBelongsToHead counts a HEAD tag of either kind as part of the head, so the closing one
// needs its own test here. Plain text and markup that does not parse never start the body.
bool HTMLStartOfBodyFilter::IsBodyStart(TokenValue token) const {
  std::u16string_view text;
  if (!markupTags_->IsMarkupToken(token) || !markupTags_->TokenText(token, text) || !markupTags_->ParseMarkup(text))
    return false;
  return (TokenKindOf(token) == kEndMarkup && markupTags_->TagNameIs(text, u"HEAD")) ||
         IsStartTagNamed(token, u"BODY") || !TokenBelongsToHead(*markupTags_, token);
}

// With a base location set, a declaration, HTML and HEAD go straight out, a TITLE that belongs to
// the head is held, and the closing HEAD tag then brings out BASE, TITLE and itself, in that
// order.
void HTMLStartOfBodyFilter::Enqueue(TokenValue token) {
  if (inLeadingPart_) {
    std::u16string_view text;
    std::u16string name;
    MarkupKind kind;
    // Tokens that are not markup, or do not parse, go out at once and leave the leading part open.
    if (!markupTags_->IsMarkupToken(token) || !markupTags_->TokenText(token, text) ||
        !markupTags_->ParseMarkup(text.data(), text.size(), &name, &kind)) {
      outputQueue_.push_back(token);
      return;
    }
    bool leading = markupTags_->IsDeclaration(text) ||
                   (kind == MarkupKind::kStart && !markupTags_->IsEmptyElementMarkup(text) &&
                    (markupTags_->TagNameIs(text, u"HTML") || markupTags_->TagNameIs(text, u"HEAD")));
    if (leading) {
      outputQueue_.push_back(token);
      return;
    }
    inLeadingPart_ = false;
  }
  if (bodyStarted_) {
    outputQueue_.push_back(token);
    return;
  }
  if (IsBodyStart(token)) {
    // Must come before FlushHeld: both append to outputQueue_, and this order puts BASE ahead of
    // the held tokens.
    InsertBase();
    bodyStarted_ = true;
  }
  if (TokenKindOf(token) == kEOF) bodyStarted_ = true;
  if (bodyStarted_) {
    FlushHeld();
    outputQueue_.push_back(token);
  } else {
    heldTokens_.push_back(token);
  }
}

void HTMLStartOfBodyFilter::FlushHeld() {
  outputQueue_.insert(outputQueue_.end(), heldTokens_.begin(), heldTokens_.end());
  heldTokens_.clear();
}

TokenValue HTMLStartOfBodyFilter::NewToken(BYTE kind, std::u16string_view text) {
  TokenValue token = Context()->NewTokenId(kind);
  Texts()->SetText(token, text);
  return token;
}

// Writes to outputQueue_ directly, because Enqueue is the caller and bodyStarted_ is still false:
// going through it again could hold the new tokens. Without a location, baseInserted_ stays false
// and anchors are left alone.
void HTMLStartOfBodyFilter::InsertBase() {
  if (baseLocation_.empty()) return;
  outputQueue_.push_back(NewToken(kNewline, u"\n"));
  outputQueue_.push_back(NewToken(kStartMarkup, u"<BASE href=\"" + EscapeAttributeValue(baseLocation_) + u"\">"));
  outputQueue_.push_back(NewToken(kNewline, u"\n"));
  baseInserted_ = true;
}

void HTMLStartOfBodyFilter::InsertMarkup(const std::u16string& text) {
  Enqueue(NewToken(kNewline, u"\n"));
  Enqueue(NewToken(kStartMarkup, text));
  Enqueue(NewToken(kNewline, u"\n"));
}

// An HREF in the document's own tag wins and replaces baseLocation_, which RewriteFrameSource uses
// for later relative sources. A tag without one gets the stored location written into it.
TokenValue HTMLStartOfBodyFilter::HandleDocumentBase(TokenValue token) {
  std::u16string_view text;
  if (baseLocation_.empty() || !markupTags_->TokenText(token, text)) return token;
  size_t start = 0, length = 0;
  if (FindAttributeValue(text, u"HREF", start, length)) {
    baseLocation_ = text.substr(start, length);
    return token;
  }
  // "<BASE" is followed by a blank or ">": the HREF goes between.
  std::u16string rewritten = std::u16string(text.substr(0, 5)) + u" HREF=\"" + EscapeAttributeValue(baseLocation_) +
                             u"\"" + std::u16string(text.substr(5));
  Texts()->SetText(token, rewritten);
  baseInserted_ = true;
  return token;
}

TokenValue HTMLStartOfBodyFilter::RewriteAnchor(TokenValue token) {
  std::u16string_view text;
  size_t start = 0, length = 0;
  // The length test must precede text[start], since an attribute without a value may leave start
  // at the end of the text.
  if (documentLocation_.empty() || !markupTags_->TokenText(token, text) ||
      !FindAttributeValue(text, u"HREF", start, length) || length == 0 || text[start] != u'#')
    return token;
  std::u16string rewritten(text);
  rewritten.insert(start, EscapeAttributeValue(documentLocation_));
  Texts()->SetText(token, rewritten);
  return token;
}

TokenValue HTMLStartOfBodyFilter::RewriteFrameSource(TokenValue token) {
  std::u16string_view text;
  size_t start = 0, length = 0;
  std::u16string prefix = framePrefixHost_ + framePrefixPath_;
  if (prefix.empty() || !markupTags_->TokenText(token, text) || !FindAttributeValue(text, u"SRC", start, length) ||
      length == 0)
    return token;
  std::u16string_view value = text.substr(start, length);
  std::u16string rewritten =
      std::u16string(text.substr(0, start)) + std::u16string(kHttp) + EscapeAttributeValue(prefix);
  std::u16string_view rest = text.substr(start + length);
  if (value.size() > kHttp.size() && StartsWithNoCase(value, kHttp)) {
    rewritten += NormalizeURL(value.substr(kHttp.size()));
  } else {
    std::u16string relative = NormalizeURL(value);
    std::u16string before;
    if (!relative.empty() && relative[0] == u'/') {
      // A source that begins with "/" needs only the host of the document in front of it.
      before = AfterLastBar(SplitURL(documentLocation_).host);
    } else {
      std::u16string_view base = baseLocation_;
      if (StartsWithNoCase(base, kHttp)) base.remove_prefix(kHttp.size());
      size_t slash = base.rfind(u'/');
      before = slash == std::u16string_view::npos ? std::u16string() : std::u16string(base.substr(0, slash));
    }
    if (!before.empty() && before.back() != u'/' && (relative.empty() || relative[0] != u'/')) before += u'/';
    rewritten += EscapeAttributeValue(before) + relative;
  }
  rewritten += rest;
  Texts()->SetText(token, rewritten);
  return token;
}
