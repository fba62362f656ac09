// Translation-memory archives as dictionaries: exact, adapted, trimmed and similar look-ups.
#include "engine/userdict/tbe_dictionary.h"

#include <algorithm>
#include <cctype>

#include "engine/common/word_variants.h"
#include "engine/userdict/tm_similarity.h"

namespace {

using RangeList = TranslationMemorySet::RangeList;

// Packs a byte range into one word, the start in the low 16 bits and the end in the high 16, so
// Range(2, 5) is 0x00050002. Offsets above 0xFFFF are clamped, because a larger start would spill
// into the end.
uint32_t Range(size_t start, size_t end) {
  return static_cast<uint32_t>(std::min<size_t>(start, 0xFFFF)) | static_cast<uint32_t>(std::min<size_t>(end, 0xFFFF))
                                                                      << 16;
}

// Moves every range of the first match by delta; a start of 0 stays 0 when delta is -1.
void ShiftFirstMatch(TranslationMemorySet& set, int delta) {
  if (set.matchRanges.empty()) return;
  for (uint32_t& range : set.matchRanges.front()) {
    int start = static_cast<int>(range & 0xFFFF), end = static_cast<int>(range >> 16);
    if (!(start == 0 && delta == -1)) start += delta;
    end += delta;
    // Negative values are raised to 0 before the cast; as size_t they would become huge and Range
    // would clamp them to 0xFFFF.
    range = Range(static_cast<size_t>(std::max(start, 0)), static_cast<size_t>(std::max(end, 0)));
  }
}

enum class DigitKind { kNone, kAscii, kFullWidth };

// Full-width digits are the Shift-JIS pairs 0x82 0x4F to 0x82 0x58. An index past the end gives
// kNone, so RewriteForStyle can ask about the character behind a pair that ends the text.
DigitKind DigitAt(const std::string& text, size_t i) {
  if (i >= text.size()) return DigitKind::kNone;
  auto byte = static_cast<unsigned char>(text[i]);
  if (std::isdigit(byte)) return DigitKind::kAscii;
  if (byte == 0x82 && i + 1 < text.size()) {
    auto trail = static_cast<unsigned char>(text[i + 1]);
    if (trail >= 0x4F && trail <= 0x58) return DigitKind::kFullWidth;
  }
  return DigitKind::kNone;
}

// A lead byte that ends the text counts as one byte, which keeps the loops that step by this width
// inside the string.
size_t CharWidth(const std::string& text, size_t i) {
  return IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Whitespace bytes at i: an ASCII whitespace byte or the ideographic space; 0 for anything else.
size_t WhiteSpaceWidth(const std::string& text, size_t i) {
  if (i >= text.size()) return 0;
  if (IsIdeographicSpaceAt(text, i)) return 2;
  return std::isspace(static_cast<unsigned char>(text[i])) ? 1 : 0;
}

// Trim delimiters are the word delimiters but the space.
bool IsTrimDelimiter(const std::string& text, size_t i) {
  // The index must lie inside the text; the callers check that. A two-byte character is not a trim
  // delimiter, whatever its lead byte.
  auto byte = static_cast<unsigned char>(text[i]);
  return byte != ' ' && CharWidth(text, i) == 1 && IsWordDelimiter(byte);
}

}  // namespace

// Scans the stored translation one character at a time and copies it, replacing text only where a
// number, weekday or month word begins. At each such place the first pair in list order that fits
// wins, so the order of the pairs matters.
void RewriteForStyle(TMARecord& record, const std::vector<SubstitutionPair>& pairs, uint32_t style) {
  const std::string text = record.TranslationForStyle(style);
  std::string out;
  DigitKind before = DigitKind::kNone;
  size_t i = 0;
  while (i < text.size()) {
    bool candidate = DigitAt(text, i) != DigitKind::kNone || zr::IsWeekdayWord(text.c_str() + i) ||
                     zr::IsMonthWord(text.c_str() + i);
    const SubstitutionPair* applied = nullptr;
    for (const SubstitutionPair& pair : pairs) {
      if (!candidate) break;
      // An empty stored text would match at every place without moving the scan forward, and the
      // loop would not end.
      if (pair.stored.empty() || text.compare(i, pair.stored.size(), pair.stored) != 0) continue;
      // A pair inside a longer number does not apply (a full-width digit before an ASCII one
      // does not count as one number).
      DigitKind after = DigitAt(text, i + pair.stored.size());
      // With the pair 3 to 5, the text "131" stays as it is: at the 3 there is a digit on both
      // sides. A rejected pair does not end the search, so a later one may still apply.
      bool inside = before != DigitKind::kNone && after != DigitKind::kNone &&
                    !(before == DigitKind::kFullWidth && after == DigitKind::kAscii);
      if (!inside) {
        applied = &pair;
        break;
      }
    }
    // The scan jumps over the whole stored text and the replacement is not scanned again: with the
    // pairs 3 to 5 and 5 to 7, "3" becomes "5", not "7".
    size_t next = applied ? i + applied->stored.size() : i + CharWidth(text, i);
    if (applied) {
      out += applied->replacement;
    } else {
      out.append(text, i, next - i);
    }
    // The character before the next position is the last one passed.
    for (size_t k = i; k < next; k += CharWidth(text, k)) before = DigitAt(text, k);
    i = next;
  }
  // The new text exists only in memory, so the node offsets that came with the stored record are
  // dropped.
  record.forwardNode = record.backwardNode = 0;
  record.translation21.clear();
  record.translation22.clear();
  record.translation23.clear();
  switch (style) {
    case 21: record.translation21 = out; break;
    case 22: record.translation22 = out; break;
    case 23: record.translation23 = out; break;
    default: break;
  }
}

// Cuts from the front by offset and from the back by whole characters. If '!' is a word delimiter,
// "Stop!!" gives a trailCount of 2 and the key "Stop" enclosed in double quotes.
std::string TrimForLookup(const std::string& sentence, size_t& leadCount, size_t& trailCount) {
  leadCount = trailCount = 0;
  size_t begin = 0;
  while (size_t width = WhiteSpaceWidth(sentence, begin)) begin += width;
  const bool leading = begin < sentence.size() && IsTrimDelimiter(sentence, begin);
  if (leading) {
    for (size_t width; begin < sentence.size();) {
      if (IsTrimDelimiter(sentence, begin)) {
        ++leadCount, ++begin;
      } else if ((width = WhiteSpaceWidth(sentence, begin)) != 0) {
        leadCount += width, begin += width;
      } else {
        break;
      }
    }
  }
  // The characters left, by their start offsets, so that the end is walked back whole
  // characters at a time.
  std::vector<size_t> starts;
  for (size_t i = begin; i < sentence.size(); i += CharWidth(sentence, i)) starts.push_back(i);
  auto endOf = [&] { return starts.empty() ? begin : starts.back() + CharWidth(sentence, starts.back()); };
  // Whitespace at the very end goes uncounted; whitespace uncovered by removing a delimiter is
  // added to trailCount by its width in bytes.
  auto dropWhiteSpace = [&](bool counted) {
    while (!starts.empty() && WhiteSpaceWidth(sentence, starts.back()) != 0) {
      if (counted) trailCount += endOf() - starts.back();
      starts.pop_back();
    }
  };
  dropWhiteSpace(false);
  while (!starts.empty() && IsTrimDelimiter(sentence, starts.back())) {
    // An ordinary final full stop stays.
    size_t last = starts.back();
    // Where '.' is a delimiter, "Ok..." loses two full stops and keeps "Ok.": the last one
    // standing follows an ordinary character.
    if (sentence[last] == '.' && starts.size() > 1 && !IsTrimDelimiter(sentence, starts[starts.size() - 2]) &&
        WhiteSpaceWidth(sentence, starts[starts.size() - 2]) == 0)
      break;
    ++trailCount;
    starts.pop_back();
    // Whitespace between delimiters must go too, or it would stop the loop. With '!' as a
    // delimiter, "Hi ! !" loses four bytes.
    if (starts.empty() || !IsTrimDelimiter(sentence, starts.back())) dropWhiteSpace(true);
  }
  // Nothing but whitespace and delimiters gives an empty key, which LookUpTrimmed takes as not
  // found.
  if (starts.empty()) return {};
  std::string trimmed = sentence.substr(begin, endOf() - begin);
  // Only the form with leading delimiters stays without quotes, and its leadCount is then at least
  // 1; LookUpTrimmed tells the two forms apart by that.
  if (leading) {
    NormaliseText(trimmed, true);
    return trimmed;
  }
  return "\"" + trimmed + "\"";
}

TBEDictionary::TBEDictionary(TBE_BusyIndicator* busyIndicator, TBEFile_Helper* helper, uint32_t number,
                             TranslationMemorySet& set)
    : busyIndicator_(busyIndicator), fileHelper_(helper), dictionaryNumber_(number), set_(set) {}

// A dictionary that is destroyed also leaves the set, so the set never holds a dangling entry.
TBEDictionary::~TBEDictionary() {
  auto& list = set_.dictionaries;
  // Register does not look for duplicates, so every entry for this object is removed here.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TBEDictionary::Open(const std::string& path, bool writable, int mode) {
  // The old archive is closed first, and the new one becomes a member only after it has opened; a
  // throwing Open therefore leaves archive_ null.
  archive_.reset();
  auto archive = std::make_unique<TBE_File>(busyIndicator_, fileHelper_);
  archive->Open(path, writable, mode);
  archive_ = std::move(archive);
}

void TBEDictionary::Close() {
  auto& list = set_.dictionaries;
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
  if (list.empty()) list.shrink_to_fit();
  archive_.reset();
}

void TBEDictionary::Register() { set_.dictionaries.push_back(this); }

void TBEDictionary::MoveTo(int16_t position) {
  auto& list = set_.dictionaries;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  auto from = it - list.begin();
  // A negative position means the front. The list holds at least this entry here, so the upper
  // bound is not below 0, as std::clamp requires.
  auto to = std::clamp<ptrdiff_t>(position, 0, static_cast<ptrdiff_t>(list.size()) - 1);
  if (from < to) {
    // In the list A B C D, moving A to 2 gives B C A D; in the other branch, moving D to 1 gives A
    // D B C. The others keep their relative order.
    std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
  } else if (to < from) {
    std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
  }
}

// Marks the record as coming from this dictionary. Only the low 16 bits of the number are kept,
// and LookUpSimilar reads a null dictionary pointer as "not claimed yet".
void TBEDictionary::Claim(TMARecord& record) {
  record.dictionary = this;
  record.dictionaryID = static_cast<uint16_t>(dictionaryNumber_);
}

// Tries the forward trie exactly, then an adaptation of the record that search left behind, then
// the same two steps in the backward trie. The first success ends the search.
bool TBEDictionary::LookUpExact(std::string& sentence, TMARecord& record, uint32_t style, bool approximate) {
  record = TMARecord();
  set_.resultKind = TranslationMemoryResult::kNone;
  if (!archive_) return false;
  // Taken before the search, which may normalise the sentence and so change its length.
  const RangeList range = {Range(0, sentence.size())};
  bool found = archive_->FindExact(sentence, record, TrieDirection::kForward);
  if (found) {
    set_.RecordMatch(range, 100);
    set_.resultKind = TranslationMemoryResult::kExact;
  } else if (approximate) {
    if (Adapt(sentence, record, style)) {
      set_.resultKind = TranslationMemoryResult::kAdapted;
      // The comma expression empties the record first, so nothing from the forward attempt reaches
      // the backward one.
      found = true;
    } else if (record = TMARecord(); archive_->FindExact(sentence, record, TrieDirection::kBackward)) {
      set_.RecordMatch(range, 100);
      set_.resultKind = TranslationMemoryResult::kExact;
      found = true;
    } else if (Adapt(sentence, record, style)) {
      set_.resultKind = TranslationMemoryResult::kAdapted;
      found = true;
    }
  }
  if (found) Claim(record);
  return found;
}

bool TBEDictionary::Adapt(const std::string& text, TMARecord& record, uint32_t style) {
  if (record.sourceText.empty()) return false;
  // A copy is normalised for the comparison; the record keeps its source text as stored.
  std::string source = record.sourceText;
  NormaliseText(source, true);
  std::vector<zr::VariantRecord> variants;
  std::vector<zr::MatchPosition> positions;
  if (!zr::MatchWithVariants(source, text, variants, &positions)) return false;
  RangeList ranges;
  for (const zr::MatchPosition& position : positions) ranges.push_back(Range(position.start, position.end));
  set_.RecordMatch(ranges, 100);
  std::vector<SubstitutionPair> pairs;
  for (const zr::VariantRecord& variant : variants) pairs.push_back({variant.fromPattern, variant.fromText});
  RewriteForStyle(record, pairs, style);
  // A rewrite that yields no text in the wanted style counts as no match.
  return !record.TranslationForStyle(style).empty();
}

bool TBEDictionary::LookUpTrimmed(const std::string& sentence, TMARecord& record, uint32_t style) {
  record = TMARecord();
  set_.resultKind = TranslationMemoryResult::kNone;
  if (!archive_) return false;
  size_t leadCount = 0, trailCount = 0;
  std::string key = TrimForLookup(sentence, leadCount, trailCount);
  if (key.empty()) return false;
  // The enclosed form begins with the quote that was added.
  const bool enclosed = key.front() == '"' && leadCount == 0;
  // Already in the sentence's own offsets: a key of 5 bytes after 2 removed ones gives 2 to 7.
  const RangeList range = {Range(leadCount, leadCount + key.size())};
  auto found = [&](bool adapted) {
    set_.resultKind = TranslationMemoryResult::kApproximate;
    // Adapted matches are recorded relative to the key and must move by leadCount: with 2 bytes
    // removed, 4 to 5 becomes 6 to 7. In the enclosed form the added quote moves them the other
    // way, so 5 to 6 becomes 4 to 5.
    if (adapted || enclosed) ShiftFirstMatch(set_, enclosed ? -1 : static_cast<int>(leadCount));
    Claim(record);
    return true;
  };
  if (archive_->FindExact(key, record, TrieDirection::kForward)) {
    set_.RecordMatch(range, 100);
    return found(false);
  }
  if (Adapt(key, record, style)) return found(true);
  record = TMARecord();
  if (archive_->FindExact(key, record, TrieDirection::kBackward)) {
    set_.RecordMatch(range, 100);
    return found(false);
  }
  if (Adapt(key, record, style)) return found(true);
  return false;
}

bool TBEDictionary::LookUpSimilar(std::string& sentence, std::vector<TMARecord>& records, std::vector<uint32_t>& seen,
                                  uint32_t threshold, uint32_t style) {
  // A separate record, so that a failed trimmed look-up adds nothing to the caller's list.
  TMARecord scratch;
  if (LookUpTrimmed(sentence, scratch, style)) {
    records.push_back(scratch);
    return true;
  }
  if (!archive_) return false;
  // Each direction gets its own copy, so whatever one search does to its key reaches neither the
  // other search nor the caller's sentence.
  std::string forwardKey = sentence, backwardKey = sentence;
  bool any = FindSimilar(*archive_, set_, forwardKey, records, seen, threshold, TrieDirection::kForward);
  // The call stands to the left of the ||, so the backward trie is searched even when the forward
  // one has found something.
  any = FindSimilar(*archive_, set_, backwardKey, records, seen, threshold, TrieDirection::kBackward) || any;
  if (!any) {
    set_.resultKind = TranslationMemoryResult::kNone;
    return false;
  }
  set_.resultKind = TranslationMemoryResult::kApproximate;
  // New records stand at the end, still without a dictionary; the walk back stops at the first
  // claimed one, so the hits of other dictionaries keep their owner.
  for (auto it = records.rbegin(); it != records.rend() && it->dictionary == nullptr; ++it) Claim(*it);
  return true;
}

// The base is built before the two members, so it may only store their addresses; Open is called
// in the body, when both exist. On destruction the members go first, so closing the archive must
// not call them.
TBE_Archive::MyTBEDictionary::MyTBEDictionary(const std::string& path, uint32_t number)
    : TBEDictionary(&busyIndicator_, &helper_, number) {
  Open(path, true, 1);
}

TBE_Archive::TBE_Archive(const std::string& path, uint32_t number) : rep_(new MyTBEDictionary(path, number)) {}
