// The passes of token preparation, in the order they run.
#include "engine/text/token_preparer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/lexical_strings.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/carried_characters.h"

namespace {

constexpr BYTE kDotDotKind = 32;

bool IsLayoutKind(BYTE kind) { return kind == kNewline || kind == kSpace || kind == kTab; }
bool IsFinalMark(BYTE kind) { return kind == kQuestionMark || kind == kExclamationMark || kind == kPeriod; }
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return IsAsciiUpper(c) || IsAsciiLower(c); }
bool IsAsciiAlnum(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }
bool IsPseudoWord(const std::string& text) { return text.compare(0, 3, "zxj") == 0; }

bool IsWhiteSpaceOnly(std::u16string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x3000 || c == 0x00A0;
  });
}

// The pseudo-word of a record's kind; null for kinds that keep their text.
const char* PseudoWordOfKind(BYTE kind) {
  switch (kind) {
    case kNewline: return "zxjCR";
    case kDash: return "zxjDASH";
    case kNonClosingHyphen: return "zxqHYPHEN";
    case kOpenQuote: return "zxjOPENQ";
    case kCloseQuote: return "zxjCLOSEQ";
    case kBullet: return "zxjBULLET";
    case kTab: return "zxjTAB";
    case kMinus: return "zxjMINUS";
    case kPlus: return "zxjPLUS";
    default: return nullptr;
  }
}

struct TimeSuffix {
  const char* written;
  const char* canonical;
};
constexpr TimeSuffix kTimeSuffixes[] = {{"am", "a.m"}, {"AM", "a.m"}, {"a.m", "a.m"}, {"A.M", "a.m"},
                                        {"pm", "p.m"}, {"PM", "p.m"}, {"p.m", "p.m"}, {"P.M", "p.m"}};

// The leading decimal number of text, saturating (only its comparison with 24 matters).
long LeadingNumber(const std::string& text) {
  long value = 0;
  for (char c : text) {
    if (!IsAsciiDigit(c)) break;
    value = std::min(value * 10 + (c - '0'), 1000000L);
  }
  return value;
}

// Splits "5pm" into "5" and a following "p.m" record.
void SplitTimeSuffixes(std::vector<TokenRecord>& records) {
  for (size_t i = 0; i < records.size(); ++i) {
    TokenRecord& record = records[i];
    for (const TimeSuffix& suffix : kTimeSuffixes) {
      const char* ending = zr::FindSuffixOnCharBoundary(record.text.c_str(), suffix.written);
      if (ending == nullptr || ending == record.text.c_str() || !IsAsciiDigit(ending[-1])) continue;
      record.text.resize(ending - record.text.c_str());
      record.flags2 |= 0x40;
      if (LeadingNumber(record.text) <= 24) record.flags2 |= 0x80;
      TokenRecord canonical;
      canonical.token = record.token;
      canonical.text = suffix.canonical;
      canonical.start = canonical.end = record.end;
      records.insert(records.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(canonical));
      ++i;
      break;
    }
  }
}

bool IsBlankRecord(const TokenRecord& record) {
  return IsLayoutKind(record.Kind()) ||
         std::all_of(record.text.begin(), record.text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsHyphenRecord(const TokenRecord& record) {
  return record.Kind() == kNonClosingHyphen || (record.Kind() == kWord && record.text == "-");
}

bool IsOptionDash(const TokenRecord& record) {
  return record.Kind() == kDash || record.Kind() == kMinus || IsHyphenRecord(record);
}

bool IsOpeningMark(BYTE kind) { return kind == kOpenParen || kind == kOpenQuote || kind == kOpenBracket; }

// What may be written against an option's name and belongs to it: words, numbers, hyphens and
// "=" ("--with-zlib=yes", "-O2").
bool ContinuesOption(const TokenRecord& record) {
  if (record.Kind() == kNumber || IsHyphenRecord(record)) return true;
  return record.Kind() == kWord && !record.text.empty() && (IsAsciiAlnum(record.text[0]) || record.text == "=");
}

bool IsConnector(const TokenRecord& record) {
  static constexpr std::string_view kWords[] = {"for", "of", "on", "the", "to", "-"};
  return record.Kind() == kNonClosingHyphen ||
         std::find(std::begin(kWords), std::end(kWords), record.text) != std::end(kWords);
}

// Sentence-final punctuation inside closing quotes is doubled out, and a comma before a closing
// quote moves behind it.
void DoubleQuotedFinalPunctuation(std::vector<TokenRecord>& records) {
  size_t n = records.size();
  if (n >= 2 && records[n - 1].Kind() == kCloseQuote && IsFinalMark(records[n - 2].Kind())) {
    TokenRecord& mark = records[n - 2];
    const char* doubled = ".";
    if (mark.Kind() == kQuestionMark) {
      mark.text = "zxjQMARKor0";
      doubled = "zxjQMARKorPRD";
    } else if (mark.Kind() == kExclamationMark) {
      mark.text = "zxjEXMRKor0";
      doubled = "zxjEXMRKorPRD";
    } else {
      mark.text = "zxjPRDor0";
    }
    mark.flags2 = 0x22;
    mark.whiteSpace &= ~1;
    TokenRecord copy;
    copy.token = mark.token;
    copy.text = doubled;
    copy.flags2 = 0x22;
    copy.start = copy.end = records[n - 1].end;
    records.push_back(std::move(copy));
  }
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    if (records[i].Kind() != kWord || records[i].text != "," || records[i + 1].Kind() != kCloseQuote) continue;
    std::swap(records[i], records[i + 1]);
    std::swap(records[i].start, records[i + 1].start);
    std::swap(records[i].end, records[i + 1].end);
    std::swap(records[i].whiteSpace, records[i + 1].whiteSpace);
    ++i;
  }
}

}  // namespace

TokenPreparer::TokenPreparer(TokenIdAllocator* context, const TokenTextTable* texts,
                             const std::set<uint32_t>* unjoinable)
    : context_(context), texts_(texts), unjoinable_(unjoinable) {}

void TokenPreparer::SetWordListSource(const Dictionary_EX& dictionary) {
  wordListSource_ = dictionary;
  grammaticalFormWords_ = dictionary.IsNull() ? nullptr : dictionary.GetGrammaticalFormWordsInterface();
  lowerCaseWords_ = dictionary.IsNull() ? nullptr : dictionary.GetLowerCaseWordsInterface();
}

std::string TokenPreparer::TextOf(TokenValue token) const {
  const WCHAR* text = nullptr;
  size_t length = 0;
  if (texts_ == nullptr || !texts_->FindText(token, &text, &length)) return {};
  return zr::CarryingSJIS(std::u16string_view(text, length));
}

// Newline, Space, Tab, or a Word of white space only.
bool TokenPreparer::IsBlankToken(size_t index) const {
  TokenValue token = tokens_[index];
  if (IsLayoutKind(TokenKindOf(token))) return true;
  if (TokenKindOf(token) != kWord || texts_ == nullptr) return false;
  const WCHAR* text = nullptr;
  size_t length = 0;
  return texts_->FindText(token, &text, &length) && IsWhiteSpaceOnly(std::u16string_view(text, length));
}

bool TokenPreparer::IsUnjoinable(TokenValue token) const {
  return unjoinable_ != nullptr && unjoinable_->count(TokenSerialOf(token)) != 0;
}

void TokenPreparer::NormalizePunctuationTokens(std::vector<TokenRecord>& records, std::vector<TokenRange>& ranges,
                                               std::vector<TokenInsertion>& insertions,
                                               const std::vector<TokenValue>& tokens) {
  tokens_ = tokens;
  std::vector<TokenRecord> prepared;
  BuildRecords(prepared);

  // A sentence without final punctuation ends in a line break.
  if (!prepared.empty() && !EndsWithTerminalPunctuation()) {
    TokenRecord lineBreak;
    lineBreak.token = context_->NewTokenId(kNewline);
    lineBreak.text = "zxjCR";
    lineBreak.start = lineBreak.end = prepared.back().end;
    prepared.push_back(std::move(lineBreak));
  }

  for (TokenRecord& record : prepared) {
    const char* pseudoWord = PseudoWordOfKind(record.Kind());
    if (pseudoWord == nullptr) continue;
    record.text = pseudoWord;
    if (record.Kind() == kNewline) record.end = record.start;
  }

  // Tabs just before the end (or before the final line break) go.
  if (!prepared.empty()) {
    size_t index = prepared.size() - (prepared.back().text == "zxjCR" ? 1 : 0);
    while (index > 0 && prepared[index - 1].text == "zxjTAB") {
      prepared.erase(prepared.begin() + static_cast<std::ptrdiff_t>(index) - 1);
      --index;
    }
  }

  SplitTimeSuffixes(prepared);

  // Periods written against the word before them join it ("U.S", "etc.").
  for (size_t b = 1; b < prepared.size(); ++b) {
    TokenRecord& period = prepared[b];
    TokenRecord& previous = prepared[b - 1];
    if (period.Kind() != kPeriod || previous.FollowedBySpace() || IsUnjoinable(period.token)) continue;
    size_t next = b + 1;
    while (next < prepared.size() && IsBlankRecord(prepared[next])) ++next;
    if (next >= prepared.size() || prepared[next].Kind() == kEndOfSentence) continue;
    BYTE nextKind = prepared[next].Kind();
    if (nextKind >= kOpenQuote && nextKind <= kCloseBracket) continue;
    bool dotDot = previous.text == "zxjDOTDOT";
    if (previous.end != period.start && !dotDot) continue;
    if (IsPseudoWord(previous.text) && !dotDot) continue;
    previous.text += ".";
    previous.end = period.end;
    previous.whiteSpace = period.whiteSpace;
    period.token = WithTokenKind(period.token, kBad);
  }
  std::erase_if(prepared, [](const TokenRecord& record) { return record.Kind() == kBad; });
  JoinCommandLineOptions(prepared);
  JoinPlusSuffixes(prepared);

  DoubleQuotedFinalPunctuation(prepared);
  MarkMixedCase(prepared);
  for (TokenRecord& record : prepared) {
    if (record.text.size() > 1 && IsAllUppercaseAscii(record.text.data(), record.text.size())) record.flags |= 0x08;
  }
  FindCapitalisedSequences(prepared, ranges);
  FindQuotedStretches(prepared, ranges);
  MarkHyphenatedCompounds(prepared);

  for (size_t i = 1; i < prepared.size(); ++i) {
    if (prepared[i].text == ":" && !prepared[i - 1].FollowedBySpace() && !prepared[i].FollowedBySpace()) {
      insertions.push_back({"zxjCOLON_NOSPACE", static_cast<uint16_t>(i), static_cast<uint16_t>(i)});
    }
  }
  for (TokenRecord& record : prepared) records.push_back(std::move(record));
}

// One record per word-like token, runs of periods as "zxjDOTDOT", tabs inside the sentence as
// "zxjTAB" and a line break before the end mark as "zxjCR"; positions count the Shift-JIS bytes
// of every token, blank or not.
void TokenPreparer::BuildRecords(std::vector<TokenRecord>& records) const {
  const size_t n = tokens_.size();
  std::vector<uint16_t> lengths(n);
  for (size_t i = 0; i < n; ++i)
    lengths[i] = static_cast<uint16_t>(std::min<size_t>(TextOf(tokens_[i]).size(), 0xFFFF));
  uint16_t position = 0;
  auto advance = [&position](uint16_t length) { position = static_cast<uint16_t>(position + length); };

  for (size_t i = 0; i < n; ++i) {
    TokenValue token = tokens_[i];
    BYTE kind = TokenKindOf(token);
    uint16_t start = position;

    if (kind == kPeriod) {
      // A period followed (over blanks) by another period starts a run of periods.
      size_t last = i;
      uint16_t end = static_cast<uint16_t>(start + lengths[i]);
      uint16_t scan = end;
      for (size_t k = i + 1; k < n; ++k) {
        if (IsLayoutKind(TokenKindOf(tokens_[k]))) {
          scan = static_cast<uint16_t>(scan + lengths[k]);
          continue;
        }
        if (TokenKindOf(tokens_[k]) != kPeriod) break;
        scan = static_cast<uint16_t>(scan + lengths[k]);
        end = scan;
        last = k;
      }
      if (last != i) {
        TokenRecord run;
        run.token = WithTokenKind(token, kDotDotKind);
        run.text = "zxjDOTDOT";
        run.start = start;
        run.end = end;
        if (last + 1 < n && IsBlankToken(last + 1)) run.whiteSpace = 1;
        records.push_back(std::move(run));
        position = end;
        i = last;
        continue;
      }
    }

    if (IsTextTokenKind(kind) && !IsLayoutKind(kind)) {
      std::string text = TextOf(token);
      if (!text.empty()) {
        TokenRecord record;
        record.token = token;
        record.text = std::move(text);
        record.start = start;
        record.end = static_cast<uint16_t>(start + lengths[i]);
        if (i + 1 < n && IsBlankToken(i + 1)) record.whiteSpace = 1;
        records.push_back(std::move(record));
      }
    } else if (kind == kTab && i > 0 && i + 1 < n && !records.empty()) {
      TokenValue previous = tokens_[i - 1];
      BYTE previousKind = TokenKindOf(previous);
      bool afterBreak = previousKind == kNewline || previousKind == kPeriod || previousKind == kColon ||
                        (previousKind == kWord && TextOf(previous) == ",");
      if (!afterBreak && TokenKindOf(tokens_[i + 1]) != kNewline) {
        TokenRecord tab;
        tab.token = token;
        tab.text = "zxjTAB";
        tab.start = start;
        tab.end = static_cast<uint16_t>(start + lengths[i]);
        records.push_back(std::move(tab));
      }
    } else if (kind == kNewline && i + 2 == n && !records.empty()) {
      bool quotedEnd = i >= 2 && TokenKindOf(tokens_[i - 1]) == kCloseQuote && IsFinalMark(TokenKindOf(tokens_[i - 2]));
      if (!quotedEnd) {
        TokenRecord lineBreak;
        lineBreak.token = token;
        lineBreak.text = "zxjCR";
        lineBreak.start = lineBreak.end = start;
        records.push_back(std::move(lineBreak));
      }
    }
    advance(lengths[i]);
  }
}

bool TokenPreparer::EndsWithTerminalPunctuation() const {
  size_t i = tokens_.size();
  while (i > 0) {
    BYTE kind = TokenKindOf(tokens_[i - 1]);
    if (kind != kEOF && kind != kEndOfSentence && kind != kSkippedSent && kind != kSpace && kind != kTab) break;
    --i;
  }
  if (i == 0) return false;
  BYTE kind = TokenKindOf(tokens_[i - 1]);
  if (kind == kNewline || IsFinalMark(kind)) return true;
  bool closer = kind == kCloseQuote || kind == kCloseParen || kind == kCloseBracket;
  return closer && i >= 2 && IsFinalMark(TokenKindOf(tokens_[i - 2]));
}

// A capitalised word at a nesting depth where lower-case words occur is marked (0x04), unless it
// opens the sentence or a parenthesis or quotation, or follows a colon.
void TokenPreparer::MarkMixedCase(std::vector<TokenRecord>& records) const {
  bool lowerAtDepth[20] = {};
  auto walk = [&records](auto&& visit) {
    int depth = 10;
    for (size_t i = 0; i < records.size(); ++i) {
      BYTE kind = records[i].Kind();
      if (kind == kOpenParen || kind == kOpenQuote) depth = std::min(depth + 1, 19);
      visit(i, depth);
      if (kind == kCloseParen || kind == kCloseQuote) depth = std::max(depth - 1, 0);
    }
  };
  walk([&](size_t i, int depth) {
    const std::string& text = records[i].text;
    if (text.empty() || !IsAsciiLower(text[0]) || IsPseudoWord(text)) return;
    if (grammaticalFormWords_ != nullptr && grammaticalFormWords_->Contains(text.c_str())) return;
    lowerAtDepth[depth] = true;
  });
  walk([&](size_t i, int depth) {
    TokenRecord& record = records[i];
    if (record.text.empty() || !IsAsciiUpper(record.text[0]) || !lowerAtDepth[depth]) return;
    if (i == 0) return;
    BYTE before = records[i - 1].Kind();
    if (before == kOpenParen || before == kOpenQuote || before == kColon) return;
    record.flags |= 0x04;
  });
}

// Runs of capitalised words, joined by connectors ("of", "&", initials' periods), of two or more
// records become type-3 ranges.
void TokenPreparer::FindCapitalisedSequences(const std::vector<TokenRecord>& records,
                                             std::vector<TokenRange>& ranges) const {
  size_t first = 0;
  size_t count = 0;
  auto endRun = [&]() {
    if (count == 0) return;
    size_t last = first + count - 1;
    while (last > first && IsConnector(records[last])) --last;
    if (last > first) ranges.push_back({3, "", static_cast<uint16_t>(first), static_cast<uint16_t>(last)});
    count = 0;
  };
  for (size_t i = 0; i < records.size(); ++i) {
    const TokenRecord& record = records[i];
    const std::string& text = record.text;
    if (!text.empty() && IsAsciiUpper(text[0])) {
      bool ordinary =
          IsDayOrMonthName(text.data(), text.size()) ||
          ((record.flags & 0x04) == 0 && lowerCaseWords_ != nullptr && lowerCaseWords_->Contains(text.c_str()));
      if (ordinary) {
        endRun();
        continue;
      }
      if (count == 0) first = i;
      ++count;
      continue;
    }
    if (count == 0) continue;
    if (IsConnector(record)) {
      if (IsConnector(records[i - 1])) {
        endRun();
      } else {
        ++count;
      }
    } else if (text == "&") {
      ++count;
    } else if (record.Kind() == kPeriod && records[i - 1].text.size() == 1 && IsAsciiUpper(records[i - 1].text[0])) {
      ++count;
    } else {
      endRun();
    }
  }
  endRun();
}

// An option of a command line ("--help", "-s", "--with-zlib=yes") becomes one word: a dash or a
// hyphen written against the letters after it, and not against the word before it (which makes
// a dash between words or a compound), takes them and what is written against them, so that the
// grammar sees one unknown word, a name, and the translation keeps it as written.
void TokenPreparer::JoinCommandLineOptions(std::vector<TokenRecord>& records) const {
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    const TokenRecord& dash = records[i];
    if (!IsOptionDash(dash) || dash.FollowedBySpace()) continue;
    if (i > 0 && !records[i - 1].FollowedBySpace() && !IsOpeningMark(records[i - 1].Kind())) continue;
    const TokenRecord& name = records[i + 1];
    if (name.Kind() != kWord || name.text.empty() || !IsAsciiLetter(name.text[0])) continue;
    std::string text = TextOf(dash.token);
    size_t last = i + 1;
    text += records[last].text;
    while (!records[last].FollowedBySpace() && last + 2 < records.size() && ContinuesOption(records[last + 1]) &&
           (!IsHyphenRecord(records[last + 1]) ||
            (!records[last + 1].FollowedBySpace() && ContinuesOption(records[last + 2])))) {
      ++last;
      text += records[last].text;
    }
    TokenRecord& joined = records[i + 1];
    joined.text = std::move(text);
    joined.start = dash.start;
    joined.end = records[last].end;
    joined.whiteSpace = records[last].whiteSpace;
    for (size_t k = i + 2; k <= last; ++k) records[k].token = WithTokenKind(records[k].token, kBad);
    records[i].token = WithTokenKind(records[i].token, kBad);
    i = last;
  }
  std::erase_if(records, [](const TokenRecord& record) { return record.Kind() == kBad; });
}

// A name with plus signs written against its end ("C++", "GTK+", "libstdc++", "GPLv2+") is one
// word: the signs written against a word that starts with a letter, with a blank or a mark other
// than a word after them, join it, so that the name is not read as a letter and an adverb.
void TokenPreparer::JoinPlusSuffixes(std::vector<TokenRecord>& records) {
  // The signs of a record: a lone sign is a pseudo-word by now, two of them a word.
  auto plusSigns = [](const TokenRecord& record) -> std::string {
    if (record.Kind() == kPlus) return "+";
    const std::string& text = record.text;
    bool signs = !text.empty() && text.size() <= 2 && text.find_first_not_of('+') == std::string::npos;
    return signs ? text : std::string();
  };
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    TokenRecord& name = records[i];
    const TokenRecord& signs = records[i + 1];
    if (name.Kind() != kWord || name.text.empty() || !IsAsciiLetter(name.text[0]) || name.FollowedBySpace() ||
        plusSigns(signs).empty())
      continue;
    const bool wordAfter = i + 2 < records.size() && !records[i + 2].text.empty() &&
                           IsAsciiAlnum(records[i + 2].text[0]) &&
                           (records[i + 2].Kind() == kWord || records[i + 2].Kind() == kNumber);
    if (!signs.FollowedBySpace() && wordAfter) continue;
    name.text += plusSigns(signs);
    name.end = signs.end;
    name.whiteSpace = signs.whiteSpace;
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

// The words between a pair of quotation marks, two to eight of them, become a type-4 range: a
// command, a file name or a title mentioned in prose ("git format-patch", "cpp -P", "June
// bride") may stand as a name where its words make no phrase. A stretch that ends a quoted
// sentence is speech, not a name.
void TokenPreparer::FindQuotedStretches(const std::vector<TokenRecord>& records, std::vector<TokenRange>& ranges) {
  constexpr size_t kLongest = 8;
  for (size_t open = 0; open < records.size(); ++open) {
    if (records[open].Kind() != kOpenQuote) continue;
    size_t close = open + 1;
    while (close < records.size() && close - open <= kLongest + 1 && records[close].Kind() != kCloseQuote &&
           records[close].Kind() != kOpenQuote)
      ++close;
    if (close >= records.size() || records[close].Kind() != kCloseQuote || close - open < 3 ||
        close - open > kLongest + 1)
      continue;
    if (IsFinalMark(records[close - 1].Kind()) || records[close - 1].flags2 == 0x22) continue;
    ranges.push_back({4, "", static_cast<uint16_t>(open + 1), static_cast<uint16_t>(close - 1)});
    open = close;
  }
}

// Counts the hyphenated compounds ("well-known", "state-of-the-art") that start and end at each
// record.
void TokenPreparer::MarkHyphenatedCompounds(std::vector<TokenRecord>& records) const {
  auto isWordOrNumber = [&records](size_t i) {
    return i < records.size() && (records[i].Kind() == kWord || records[i].Kind() == kNumber);
  };
  auto isWord = [&records](size_t i) { return i < records.size() && records[i].Kind() == kWord; };
  auto startsCompound = [&](size_t d) {
    if (!isWordOrNumber(d) || !isWord(d + 1) || records[d + 1].text != "-" || !isWordOrNumber(d + 2)) return false;
    TokenValue hyphen = records[d + 1].token;
    if (IsUnjoinable(hyphen)) return false;
    auto at = std::find(tokens_.begin(), tokens_.end(), hyphen);
    if (at == tokens_.end() || at == tokens_.begin() || at + 1 == tokens_.end()) return false;
    size_t h = static_cast<size_t>(at - tokens_.begin());
    if (IsBlankToken(h - 1)) return false;
    return TokenKindOf(tokens_[h + 1]) == kNewline || !IsBlankToken(h + 1);
  };
  bool inside = false;
  for (size_t d = 0; d < records.size(); ++d) {
    if (!inside) {
      if (startsCompound(d)) {
        ++records[d].compoundStarts;
        inside = true;
      }
      continue;
    }
    if (IsHyphenRecord(records[d]) || records[d].Kind() == kNewline) continue;
    bool continues = d + 1 < records.size() && IsHyphenRecord(records[d + 1]) && d + 3 < records.size() &&
                     (isWord(d + 2) || isWord(d + 3));
    if (!continues) {
      ++records[d].compoundEnds;
      inside = false;
    }
  }
}
