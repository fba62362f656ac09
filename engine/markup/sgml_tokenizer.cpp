// SGMLTokenizer: scanner matches into chain tokens.
#include "engine/markup/sgml_tokenizer.h"

#include <algorithm>
#include <utility>

#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"

namespace {
// Raw content is gathered into one string; this much room is taken up front.
constexpr size_t kRawReserve = 8000;
}  // namespace

SGMLTokenizer::SGMLTokenizer(Producer* source, MarkupTags* tags, TokenIdAllocator* context, TokenTextTable* texts)
    : tags_(tags), scanner_(*this, *tags) {
  SetSource(source);
  SetContext(context);
  SGMLTokenizer::SetTokenTextTable(texts);
}

void SGMLTokenizer::SetTokenTextTable(TokenTextTable* table) {
  Producer::SetTokenTextTable(table);
  tags_->SetTokenTexts(table);
}

size_t SGMLTokenizer::LexerInput(WCHAR* destination, size_t room) {
  size_t count = 0;
  if (!pendingText_.empty()) {
    count = std::min(room, pendingText_.size());
    std::copy_n(pendingText_.begin(), count, destination);
    pendingText_.erase(0, count);
  } else {
    for (;;) {
      TokenValue token = 0;
      GetSource()->NextToken(token);
      BYTE kind = TokenKindOf(token);
      if (kind == kEOF) return 0;
      if (kind != kWord) {
        upstreamQueue_.emplace_back(inputPosition_, token);
        continue;
      }
      std::u16string_view text = Texts()->TextOf(token);
      if (text.empty()) continue;
      count = std::min(room, text.size());
      std::copy_n(text.begin(), count, destination);
      pendingText_.assign(text.substr(count));
      break;
    }
  }
  inputPosition_ += static_cast<uint32_t>(count);
  return count;
}

SGMLTokenizer::Scanned SGMLTokenizer::ScanToken() {
  BYTE kind = scanner_.Scan();
  Scanned scanned;
  scanned.token = Context()->NewTokenId(kind);
  if (kind != kEOF) scanned.text.assign(scanner_.Text());
  return scanned;
}

SGMLTokenizer::Scanned SGMLTokenizer::NextScanned() {
  if (TokenKindOf(readAgain_.token) == 0) return ScanToken();
  return std::exchange(readAgain_, Scanned());
}

void SGMLTokenizer::ReadToken(Scanned& a, Scanned& b) {
  b = Scanned();
  a = NextScanned();
  BYTE kind = TokenKindOf(a.token);
  if (kind == kCommentOpen) {
    for (;;) {
      Scanned next = ScanToken();
      a.text += next.text;
      a.token = WithTokenKind(next.token, kStartMarkup);
      BYTE nextKind = TokenKindOf(next.token);
      if (nextKind == kCommentClose || nextKind == kEOF) return;
    }
  }
  if (kind != kStartMarkup || tags_->IsEmptyElementMarkup(a.text)) return;
  const MarkupTagInfo* entry = tags_->FindTagEntry(a.text);
  if (entry != nullptr && entry->keepWhole) {
    FoldWholeElement(a, b);
    return;
  }
  if (entry == nullptr || !entry->treatAsEmpty) return;
  a.text.reserve(a.text.size() + kRawReserve);
  for (;;) {
    Scanned next = ScanToken();
    BYTE nextKind = TokenKindOf(next.token);
    if (nextKind == kEOF || (nextKind == kEndMarkup && tags_->IsMatchingEndTag(a.text, next.text))) {
      b = std::move(next);
      return;
    }
    a.text += next.text;
  }
}

// The content of an element kept whole (an SVG picture, a video with its sources) goes into its
// start tag as written: its text, its comments, and every tag the element may contain, which
// takes in each tag the scheme does not know. Its end tag, counting the elements of its name
// inside it, is handed after it. A tag the element may not contain ends it without an end tag and
// is read next as usual, so a missing end tag does not take in the rest of the page.
void SGMLTokenizer::FoldWholeElement(Scanned& a, Scanned& b) {
  // "<svg/>": written as its own end, as pictures and formulas may be.
  auto closesItself = [](std::u16string_view tag) {
    const size_t close = tag.rfind(u'>');
    return close != std::u16string_view::npos && close > 0 && tag[close - 1] == u'/';
  };
  if (closesItself(a.text)) return;
  const std::u16string start = a.text;
  int nested = 0;
  bool inComment = false;
  for (;;) {
    Scanned next = ScanToken();
    const BYTE kind = TokenKindOf(next.token);
    if (kind == kEOF) {
      b = std::move(next);
      return;
    }
    if (inComment || kind == kCommentOpen) {
      inComment = kind != kCommentClose;
    } else if (kind == kStartMarkup || kind == kEndMarkup) {
      if (kind == kEndMarkup && tags_->IsMatchingEndTag(start, next.text)) {
        if (nested == 0) {
          b = std::move(next);
          return;
        }
        --nested;
      } else if (!tags_->CanContain(start, next.text)) {
        readAgain_ = std::move(next);
        return;
      } else if (kind == kStartMarkup && tags_->IsSameTag(start, next.text) && !closesItself(next.text)) {
        ++nested;
      }
    }
    a.text += next.text;
  }
}

// A "<" the scanner left as a character: the text up to the next ">" becomes one tag when it
// is all characters and references, holds no further "<" and is at most as long as the
// scanner's longest match. Otherwise the characters go out as text, and the token that ended
// the attempt is left in `a` (another "<" is then tried in turn).
void SGMLTokenizer::AssembleUnscannedTag(Scanned& a, Scanned& b) {
  std::deque<Scanned> collected;
  std::u16string assembled = u"<";
  BYTE candidate = kStartMarkup;
  collected.push_back(std::move(a));
  ReadToken(a, b);
  bool finished = false;
  auto isLess = [](const Scanned& scanned) { return TokenKindOf(scanned.token) == kWord && scanned.text == u"<"; };
  if (TokenKindOf(a.token) == kWord && !isLess(a)) {
    assembled += a.text;
    if (a.text == u"/") candidate = kEndMarkup;
    collected.push_back(std::move(a));
    for (;;) {
      ReadToken(a, b);
      BYTE kind = TokenKindOf(a.token);
      if ((kind != kWord && kind != kReferenceMarkup) || isLess(a) ||
          assembled.size() + a.text.size() > SGMLScanner::kMaxMatch) {
        break;
      }
      assembled += a.text;
      collected.push_back(std::move(a));
      if (collected.back().text == u">") {
        finished = true;
        break;
      }
    }
  }
  if (finished) {
    a.token = WithTokenKind(collected.back().token, candidate);
    a.text = std::move(assembled);
    return;
  }
  for (const Scanned& scanned : collected) {
    if (!scanned.text.empty()) Hand(scanned);
  }
}

bool SGMLTokenizer::FlushUpstreamTokens(uint32_t position) {
  bool moved = false;
  while (!upstreamQueue_.empty() && upstreamQueue_.front().first <= position) {
    outputQueue_.push_back(upstreamQueue_.front().second);
    upstreamQueue_.pop_front();
    moved = true;
  }
  return moved;
}

// Stores the token's text, counts it as handed out and queues the token (after the upstream
// tokens that come before it).
void SGMLTokenizer::Hand(const Scanned& scanned) {
  FlushUpstreamTokens(outputPosition_);
  if (!scanned.text.empty()) {
    Texts()->SetText(scanned.token, scanned.text);
    outputPosition_ += static_cast<uint32_t>(scanned.text.size());
  }
  outputQueue_.push_back(scanned.token);
  const MarkupTagInfo* entry = nullptr;
  if (tags_->IsMarkupToken(scanned.token) && !scanned.text.empty()) entry = tags_->FindTagEntry(scanned.text);
  if (entry != nullptr && entry->breaking) outputQueue_.push_back(Context()->NewTokenId(kTokenBreak));
}

TokenValue SGMLTokenizer::NextToken(TokenValue& token) {
  while (outputQueue_.empty()) {
    if (FlushUpstreamTokens(outputPosition_)) break;
    Scanned a, b;
    ReadToken(a, b);
    while (TokenKindOf(a.token) == kWord && a.text == u"<") AssembleUnscannedTag(a, b);
    Hand(a);
    if (TokenKindOf(b.token) != 0) Hand(b);
  }
  token = outputQueue_.front();
  outputQueue_.pop_front();
  return token;
}
