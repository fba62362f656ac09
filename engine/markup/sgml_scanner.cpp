// SGMLScanner: the SGML rules applied by hand over a look-ahead buffer of UTF-16 units.
#include "engine/markup/sgml_scanner.h"

#include <algorithm>
#include <array>

#include "engine/markup/markup_token_kinds.h"

namespace {

// Tag-body states: B* outside brackets, K* inside one bracketed part; *q inside a double-quoted
// string, *s inside a single-quoted one, Bd after a hyphen. A "<" outside quotes and brackets
// ends every candidate: it begins the next tag, so a stray "<" before it stays text.
constexpr uint8_t kB0 = 1, kBd = 2, kBq = 4, kBs = 8, kK0 = 16, kKq = 32, kKs = 64;
constexpr int kStateSets = 128;

// Unit classes the tag body tells apart.
enum UnitClass {
  kOther,
  kGreater,
  kDoubleQuote,
  kApostrophe,
  kHyphen,
  kOpenBracket,
  kCloseBracket,
  kNewline,
  kLess,
  kClasses
};

constexpr UnitClass ClassOf(int unit) {
  switch (unit) {
    case u'>': return kGreater;
    case u'"': return kDoubleQuote;
    case u'\'': return kApostrophe;
    case u'-': return kHyphen;
    case u'[': return kOpenBracket;
    case u']': return kCloseBracket;
    case u'\n': return kNewline;
    case u'<': return kLess;
    default: return kOther;
  }
}

constexpr uint8_t Step(uint8_t states, UnitClass c) {
  uint8_t next = 0;
  if (states & kB0) {
    if (c == kOther || c == kNewline) next |= kB0;
    if (c == kHyphen) next |= kBd;
    if (c == kDoubleQuote) next |= kBq;
    if (c == kApostrophe) next |= kB0 | kBs;
    if (c == kOpenBracket) next |= kK0;
  }
  if ((states & kBd) && (c == kOther || c == kNewline || c == kApostrophe)) next |= kB0;
  if (states & kBq) next |= c == kDoubleQuote ? kB0 : c == kNewline ? 0 : kBq;
  if (states & kBs) next |= c == kApostrophe ? kB0 : c == kNewline ? 0 : kBs;
  if (states & kK0) {
    if (c == kOther || c == kNewline || c == kGreater || c == kHyphen || c == kLess) next |= kK0;
    if (c == kDoubleQuote) next |= kKq;
    if (c == kApostrophe) next |= kK0 | kKs;
    if (c == kCloseBracket) next |= kB0;
  }
  if (states & kKq) next |= c == kDoubleQuote ? kK0 : c == kNewline ? 0 : kKq;
  if (states & kKs) next |= c == kApostrophe ? kK0 : c == kNewline ? 0 : kKs;
  return next;
}

constexpr std::array<std::array<uint8_t, kClasses>, kStateSets> MakeSteps() {
  std::array<std::array<uint8_t, kClasses>, kStateSets> steps{};
  for (int s = 0; s < kStateSets; ++s) {
    for (int c = 0; c < kClasses; ++c) steps[s][c] = Step(static_cast<uint8_t>(s), static_cast<UnitClass>(c));
  }
  return steps;
}
constexpr auto kSteps = MakeSteps();

constexpr size_t kReadUnits = 8192;
// Units already scanned are dropped from the buffer once this many have gathered.
constexpr size_t kKeepUnits = 1 << 16;

bool IsNameUnit(int unit) {
  return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
         unit == u'.' || unit == u'-';
}

// The first unit of a start tag after its "<".
bool IsTagFirst(int unit) {
  return unit >= 0 && unit != u'-' && unit != u'/' && unit != u'>' && unit != u'"' && unit != u'[' && unit != u']' &&
         unit != u'<';
}

}  // namespace

SGMLScanner::SGMLScanner(Input& input, const MarkupTags& tags) : input_(input), tags_(tags) {}

int SGMLScanner::Unit(size_t i) {
  size_t index = cursor_ + i;
  while (index >= buffer_.size()) {
    if (ended_) return -1;
    size_t old = buffer_.size();
    buffer_.resize(old + kReadUnits);
    size_t count = std::min(input_.LexerInput(reinterpret_cast<WCHAR*>(buffer_.data() + old), kReadUnits), kReadUnits);
    buffer_.resize(old + count);
    memoStates_.resize(buffer_.size(), 0);
    memoRun_.resize(buffer_.size(), 0);
    if (count == 0) ended_ = true;
  }
  return buffer_[index];
}

std::u16string_view SGMLScanner::Ahead(size_t length) const {
  return std::u16string_view(buffer_).substr(cursor_, length);
}

void SGMLScanner::Consume(size_t length) {
  cursor_ += length;
  if (cursor_ >= kKeepUnits) {
    buffer_.erase(0, cursor_);
    base_ += cursor_;
    cursor_ = 0;
    // What failed runs left is forgotten with the units it was about.
    memoStates_.assign(buffer_.size(), 0);
    memoRun_.assign(buffer_.size(), 0);
    runs_.clear();
  }
}

// Where a failed run that stopped at its cap led: a later run that walked on from its stop in
// the same state continued it. The chain is followed to its end and every run on it is made to
// point there, so long chains are walked once.
SGMLScanner::FailedRun SGMLScanner::FollowRuns(uint32_t first) {
  std::vector<uint32_t> chain{first};
  FailedRun end = runs_[first];
  while (end.capped) {
    size_t stop = end.stop - base_;
    if (stop >= memoStates_.size() || memoStates_[stop] != end.states || memoRun_[stop] == chain.back()) break;
    chain.push_back(memoRun_[stop]);
    end = runs_[chain.back()];
  }
  for (uint32_t run : chain) runs_[run] = end;
  return end;
}

void SGMLScanner::ScanTagBody(size_t start, std::vector<size_t>& lengths) {
  std::vector<std::pair<size_t, uint8_t>> walked;
  size_t i = start;
  uint8_t states = kB0;
  bool capped = false;
  bool found = false;
  for (;;) {
    if (i >= kMaxMatch) {
      capped = true;
      break;
    }
    int unit = Unit(i);
    if (unit < 0) break;
    size_t index = cursor_ + i;
    if (memoStates_[index] == states && !runs_.empty()) {
      const FailedRun run = FollowRuns(memoRun_[index]);
      if (!run.capped) break;
      size_t stop = run.stop - base_;  // the earlier run walked on, without accepting, to here
      if (stop <= index) break;
      i = stop - cursor_;
      states = run.states;
      continue;
    }
    walked.emplace_back(index, states);
    UnitClass c = ClassOf(unit);
    if (c == kGreater && (states & kB0)) {
      lengths.push_back(i + 1);
      found = true;
    }
    states = kSteps[states][c];
    ++i;
    if (states == 0) break;
  }
  if (found || walked.empty()) return;
  runs_.push_back({base_ + cursor_ + i, states, capped});
  uint32_t run = static_cast<uint32_t>(runs_.size() - 1);
  for (const auto& [index, at] : walked) {
    memoStates_[index] = at;
    memoRun_[index] = run;
  }
}

void SGMLScanner::TagLengths(bool endTag, std::vector<size_t>& lengths) {
  lengths.clear();
  if (endTag) {
    ScanTagBody(Unit(0) == u'\n' ? 3 : 2, lengths);
  } else {
    std::vector<size_t> closes;
    ScanTagBody(2, closes);
    for (size_t length : closes) {
      lengths.push_back(length);
      if (Unit(length) == u'\n' && length + 1 <= kMaxMatch) lengths.push_back(length + 1);
    }
  }
  std::reverse(lengths.begin(), lengths.end());
}

size_t SGMLScanner::ReferenceLength() {
  size_t i = 1;
  if (Unit(i) == u'#') ++i;
  size_t nameStart = i;
  while (i < kMaxMatch && IsNameUnit(Unit(i))) ++i;
  if (i == nameStart) return 0;
  int next = Unit(i);
  if (next == u';' || next == u'\n') return i + 1;
  if (next == u' ') return i;
  return 0;
}

BYTE SGMLScanner::Emit(BYTE kind, size_t length) {
  text_.assign(Ahead(length));
  Consume(length);
  return kind;
}

bool SGMLScanner::OpensRawContent(std::u16string_view tag) const {
  if (tags_.IsEmptyElementMarkup(tag)) return false;
  const MarkupTagInfo* entry = tags_.FindTagEntry(tag);
  return entry != nullptr && entry->treatAsEmpty;
}

BYTE SGMLScanner::Scan() {
  if (Unit(0) < 0) {
    ended_ = false;  // a later scan asks the input again
    text_.clear();
    return kEOF;
  }
  return condition_ == Condition::kRawContent ? ScanRawContent() : ScanInitial();
}

BYTE SGMLScanner::ScanInitial() {
  enum Rule {
    kStartTagRule,
    kEmptyTagRule,
    kEndTagRule,
    kCommentOpenRule,
    kCommentCloseRule,
    kShortCommentRule,
    kReferenceRule,
    kCharacterRule
  };
  size_t bestLength = 1;
  Rule best = kCharacterRule;
  auto consider = [&](size_t length, Rule rule) {
    if (length > bestLength || (length == bestLength && length > 0 && rule < best)) {
      bestLength = length;
      best = rule;
    }
  };
  int first = Unit(0);
  if (first == u'<') {
    int second = Unit(1);
    if (IsTagFirst(second)) {
      TagLengths(false, startLengths_);
      if (!startLengths_.empty()) consider(startLengths_.front(), kStartTagRule);
    }
    if (second == u'>') consider(Unit(2) == u'\n' ? 3 : 2, kEmptyTagRule);
    if (second == u'/') {
      TagLengths(true, endLengths_);
      if (!endLengths_.empty()) consider(endLengths_.front(), kEndTagRule);
    }
    if (second == u'!' && Unit(2) == u'-' && Unit(3) == u'-') {
      consider(4, kCommentOpenRule);
      size_t i = 4;
      while (i < kMaxMatch && Unit(i) == u'-') ++i;
      if (Unit(i) == u'>') consider(i + 1, kShortCommentRule);
    }
  } else if (first == u'\n' && Unit(1) == u'<' && Unit(2) == u'/') {
    TagLengths(true, endLengths_);
    if (!endLengths_.empty()) consider(endLengths_.front(), kEndTagRule);
  } else if (first == u'&') {
    consider(ReferenceLength(), kReferenceRule);
  } else if (first == u'-' && condition_ == Condition::kComment && Unit(1) == u'-' && Unit(2) == u'>') {
    consider(3, kCommentCloseRule);
  }
  switch (best) {
    case kStartTagRule: {
      BYTE kind = Emit(kStartMarkup, bestLength);
      if (OpensRawContent(text_)) {
        rawStartTag_ = text_;
        rawDepth_ = 1;
        condition_ = Condition::kRawContent;
      }
      return kind;
    }
    case kEmptyTagRule:
    case kShortCommentRule: return Emit(kStartMarkup, bestLength);
    case kEndTagRule: return Emit(kEndMarkup, bestLength);
    case kCommentOpenRule: condition_ = Condition::kComment; return Emit(kCommentOpen, bestLength);
    case kCommentCloseRule: condition_ = Condition::kInitial; return Emit(kCommentClose, bestLength);
    case kReferenceRule: return Emit(kReferenceMarkup, bestLength);
    case kCharacterRule: break;
  }
  return Emit(kWord, 1);
}

// Every tag match in raw content is first offered to its action and rejected unless it is the
// end tag that closes the raw element; then the first unit is a character.
BYTE SGMLScanner::ScanRawContent() {
  int first = Unit(0);
  startLengths_.clear();
  endLengths_.clear();
  if (first == u'<' && IsTagFirst(Unit(1))) TagLengths(false, startLengths_);
  if ((first == u'<' && Unit(1) == u'/') || (first == u'\n' && Unit(1) == u'<' && Unit(2) == u'/')) {
    TagLengths(true, endLengths_);
  }
  for (size_t length : startLengths_) {
    std::u16string_view tag = Ahead(length);
    if (rawDepth_ > 0 && tags_.IsSameTag(tag, rawStartTag_)) {
      ++rawDepth_;
    } else if (OpensRawContent(tag)) {
      rawStartTag_.assign(tag);
      rawDepth_ = 1;
    }
  }
  for (size_t length : endLengths_) {
    if (tags_.IsMatchingEndTag(rawStartTag_, Ahead(length))) --rawDepth_;
    if (rawDepth_ != 0) continue;
    rawStartTag_.clear();
    condition_ = Condition::kInitial;
    return Emit(kEndMarkup, length);
  }
  return Emit(kWord, 1);
}
