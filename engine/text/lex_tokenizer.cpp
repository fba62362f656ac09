// LexTokenizer: upstream text into the scanner, scanned tokens and pass-through tokens out.
#include "engine/text/lex_tokenizer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "engine/stream/compound_token_database.h"

namespace {

// Kinds the tokenizer passes through untouched (they carry no text for the scanner).
bool PassesThrough(BYTE kind) {
  switch (kind) {
    case kBad:
    case kEndOfSentence:
    case kContinueSentence:
    case kNumberSequence:
    case kPhoneNumber:
    case kInternetName:
    case kIgnoredEndOfSentence:
    case kUserCancel:
    case kStopTranslating:
    case kStartTranslating:
    case kNoTranslate:
    case kSkippedSent: return true;
    // The numeric order of the kinds matters here: a kind numbered above kTokenBreak passes
    // through without being listed. DeliverUnits handles kEOF and kTokenBreak before it asks.
    default: return kind > kTokenBreak;
  }
}

}  // namespace

LexTokenizer::LexTokenizer(Producer* source, TokenIdAllocator* context, TokenTextTable* texts,
                           CompoundTokenDatabase* compounds)
    : scanner_(*this), compounds_(compounds) {
  SetSource(source);
  SetContext(context);
  SetTokenTextTable(texts);
}

TokenValue LexTokenizer::NextToken(TokenValue& token) {
  if (Context() == nullptr || Texts() == nullptr)
    throw std::logic_error("LexTokenizer used before its chain set it up");
  while (output_.empty()) {
    // Tokens left behind by the last scanned word go out before the scanner runs again, which is
    // how a token inside a word follows that word.
    if (ReleasePassThrough()) break;
    TokenValue scanned = 0;
    const WCHAR* text = nullptr;
    size_t length = 0;
    ScanToken(scanned, text, length);
    // A break is dropped without moving outputPosition_, just as its unit was never added to
    // inputPosition_; the two positions stay comparable.
    if (TokenKindOf(scanned) == kTokenBreak) continue;
    // The scan may have pulled in new pass-through tokens. Those at or before the start of the
    // scanned token must be queued ahead of it, so this runs before outputPosition_ advances.
    ReleasePassThrough();
    size_t start = outputPosition_;
    if (TokenKindOf(scanned) != kEOF) {
      Texts()->SetText(scanned, text, length);
      outputPosition_ += length;
    }
    if (compounds_ != nullptr && !compoundSources_.empty()) ReconcileCompounds(scanned, text, start, outputPosition_);
    output_.push_back(scanned);
  }
  token = output_.front();
  output_.pop_front();
  return token;
}

void LexTokenizer::ScanToken(TokenValue& token, const WCHAR*& text, size_t& length) {
  BYTE kind = kBad;
  scanner_.Scan(kind);
  token = Context()->NewTokenId(kind);
  text = kind == kEOF ? nullptr : scanner_.Text();
  length = kind == kEOF ? 0 : scanner_.Length();
}

TokenValue LexTokenizer::PullUpstreamToken(TokenValue& token) {
  if (GetSource() == nullptr) throw std::logic_error("LexTokenizer has no source");
  return GetSource()->NextToken(token);
}

bool LexTokenizer::ReleasePassThrough() {
  bool moved = false;
  // With "ab", a markup token and "cd" upstream, the markup has position 2. The scanned "abcd"
  // moves the output position from 0 to 4, and the markup is released on the next call.
  while (!passThrough_.empty() && passThrough_.front().position <= outputPosition_) {
    output_.push_back(passThrough_.front().token);
    passThrough_.pop_front();
    moved = true;
  }
  return moved;
}

TokenValue LexTokenizer::NewWord(const WCHAR* text, size_t length) {
  TokenValue word = Context()->NewTokenId(kWord);
  Texts()->SetText(word, text, length);
  return word;
}

void LexTokenizer::ReconcileCompounds(TokenValue token, const WCHAR* text, size_t start, size_t end) {
  if (compounds_ == nullptr || compoundSources_.empty() || compoundSources_.front().position >= end) return;
  std::vector<TokenValue> parts;
  size_t cursor = start;
  // Splits the token into the components of the compounds within it and new words for the text
  // between. For "pre" + compound "don't" + "s", scanned as one token from 0 to 9, the parts are
  // "pre", the components of "don't", and "s". Each source leaves the queue with the first token
  // that ends past its start.
  while (!compoundSources_.empty() && compoundSources_.front().position < end) {
    Positioned source = compoundSources_.front();
    compoundSources_.pop_front();
    if (cursor < source.position) {
      parts.push_back(NewWord(text + (cursor - start), source.position - cursor));
      cursor = source.position;
    }
    if (compounds_->FindComponents(source.token, scratch_)) parts.insert(parts.end(), scratch_.begin(), scratch_.end());
    size_t sourceLength = 0;
    Texts()->FindTextLength(source.token, &sourceLength);
    cursor += sourceLength;
  }
  // The test also covers a source that reaches past end, where no text is left over.
  if (cursor < end) parts.push_back(NewWord(text + (cursor - start), end - cursor));
  compounds_->AddCompound(token, parts);
}

namespace {

// Units that end a run: the scanner never joins tokens across them.
bool EndsRun(WCHAR unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\f' || unit == u'\v' ||
         unit == 0x0001;
}

}  // namespace

size_t LexTokenizer::LexerInput(WCHAR* destination, size_t room) {
  // The scanner never asks for 0 units: a full buffer is its own error before it asks.
  if (room == 0) return 0;
  size_t count = DeliverUnits(destination, room);
  // A run longer than kMaxRunLength units is cut by a break (which the scanner turns into a
  // token break, dropped): the units past the bound wait for the next call, where the break
  // comes first.
  for (size_t i = 0; i < count; ++i) {
    if (EndsRun(destination[i])) {
      run_ = 0;
      continue;
    }
    if (run_ < kMaxRunLength) {
      ++run_;
      continue;
    }
    // The units go back in front of any undelivered rest, at leftoverUsed_, so the order of the
    // text is kept.
    leftover_.insert(leftoverUsed_, destination + i, count - i);
    // DeliverUnits has already counted these units and will count them again, so they are taken
    // off here to keep later positions right.
    inputPosition_ -= count - i;
    // If 1500 unbroken units arrive at once, this call returns 1024 and puts 476 back. The next
    // call meets the full run at i = 0 and returns just the break, and the one after delivers the
    // 476.
    if (i > 0) return i;
    run_ = 0;
    destination[0] = 0x0001;
    return 1;
  }
  return count;
}

size_t LexTokenizer::DeliverUnits(WCHAR* destination, size_t room) {
  if (leftoverUsed_ < leftover_.size()) {
    size_t count = std::min(room, leftover_.size() - leftoverUsed_);
    std::copy_n(leftover_.data() + leftoverUsed_, count, destination);
    leftoverUsed_ += count;
    if (leftoverUsed_ == leftover_.size()) {
      leftover_.clear();
      leftoverUsed_ = 0;
    }
    inputPosition_ += count;
    return count;
  }
  for (;;) {
    TokenValue token = 0;
    // A token that NothingFollows has peeked at must be used first, or its text would be lost.
    if (lookaheadPending_) {
      token = lookahead_;
      lookaheadPending_ = false;
    } else {
      PullUpstreamToken(token);
    }
    BYTE kind = TokenKindOf(token);
    if (kind == kEOF) return 0;
    if (kind == kTokenBreak) {
      destination[0] = 0x0001;
      return 1;
    }
    if (PassesThrough(kind)) {
      // The position is that of the next unit to be delivered, so the token stands between the
      // texts on either side of it.
      passThrough_.push_back({inputPosition_, token});
      continue;
    }
    const WCHAR* text = nullptr;
    size_t length = 0;
    if (!Texts()->FindText(token, &text, &length)) continue;
    if (compounds_ != nullptr && compounds_->FindComponents(token, scratch_))
      compoundSources_.push_back({inputPosition_, token});
    size_t count = std::min(room, length);
    if (length > count) {
      leftover_.assign(text + count, length - count);
      leftoverUsed_ = 0;
      // 0x0001 is reserved for breaks, so one in the text becomes a blank. The swap is one unit
      // for one, which leaves lengths and positions unchanged, and it touches the copies, not the
      // stored text.
      std::replace(leftover_.begin(), leftover_.end(), char16_t{0x0001}, char16_t{u' '});
    }
    std::copy_n(text, count, destination);
    std::replace(destination, destination + count, WCHAR{0x0001}, WCHAR{u' '});
    inputPosition_ += count;
    // An empty text must not return 0, which the scanner would take as the end of input; the loop
    // goes on to the next token.
    if (count > 0) return count;
  }
}

bool LexTokenizer::NothingFollows() {
  if (leftoverUsed_ < leftover_.size()) return false;
  if (!lookaheadPending_) {
    PullUpstreamToken(lookahead_);
    lookaheadPending_ = true;
  }
  return TokenKindOf(lookahead_) == kEOF;
}
