// The user-dictionary entry record: stored form, clean-up, checks and order.
#include "engine/userdict/ud_entry.h"

#include <algorithm>
#include <atomic>

#include "engine/dictionary/lexical_strings.h"
#include "engine/dictionary/translation_inflection.h"
#include "engine/dictionary/user_semantics.h"
#include "engine/common/sjis_text.h"
#include "platform/kernel/file_errors.h"
#include "engine/userdict/multi_stream_file.h"
#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_grammar_codes.h"

namespace {

// One switch for the whole process. Relaxed access is enough because no other data depends on the
// moment it changes.
std::atomic<bool> automaticInUnusedSlots{false};

// Counts per part of speech and per verb subtype.
struct SubtypeCounts {
  int semanticSlots;
  int postpositions;
  int trailingWords;
};

// Indexed by part of speech, 1 to 7: code 4 has five forms, code 3 has two and the others have
// one. Place 0 is filler.
constexpr int kInflectionCounts[8] = {0, 1, 1, 2, 5, 1, 1, 1};
// Indexed by subtype, with a row of zeros for subtype 0. Verb subtype 4, for example, takes 3
// semantic slots, 2 postpositions and 2 trailing words.
constexpr SubtypeCounts kVerbCounts[10] = {{0, 0, 0}, {2, 1, 0}, {3, 2, 1}, {3, 1, 1}, {3, 2, 2},
                                           {1, 0, 0}, {2, 1, 1}, {1, 0, 0}, {2, 1, 2}, {1, 1, 0}};
constexpr SubtypeCounts kAdjectiveCounts[3] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 1}};

// Unknown codes give zeros instead of reading past a table, so the counts can be asked of a record
// that has not passed Validate.
SubtypeCounts CountsOf(int32_t pos, int32_t verbSubtype, int32_t adjectiveSubtype) {
  switch (pos) {
    case 1:
      return adjectiveSubtype >= 1 && adjectiveSubtype <= 2 ? kAdjectiveCounts[adjectiveSubtype] : kAdjectiveCounts[0];
    case 4: return verbSubtype >= 1 && verbSubtype <= 9 ? kVerbCounts[verbSubtype] : kVerbCounts[0];
    case 3:
    case 6: return {1, 0, 0};
    default: return {0, 0, 0};
  }
}

// Validate rejects a pattern on the other parts of speech, and Normalize clears it.
bool HasPattern(int32_t pos) { return pos == 1 || pos == 4 || pos == 7; }

// Only a to z change; accented and full-width letters keep their case.
char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

int Sign(int value) { return (value > 0) - (value < 0); }

int CompareExactly(std::u16string_view a, std::u16string_view b) { return Sign(a.compare(b)); }

// Caseless, then exact.
int CompareTwice(std::u16string_view a, std::u16string_view b) {
  // The caseless pass decides first, so "apple" comes before "Zoo", which an exact comparison
  // would reverse. The exact pass then separates "March" from "march", so 0 means identical text.
  int result = CompareIgnoringAsciiCase(a, b);
  return result != 0 ? result : CompareExactly(a, b);
}

// An empty text sorts first.
int CompareOptional(std::u16string_view a, std::u16string_view b) {
  // Two empty texts are equal. If only `a` is empty the result is 0 - 1 = -1.
  if (a.empty() || b.empty()) return Sign(static_cast<int>(!a.empty()) - static_cast<int>(!b.empty()));
  return CompareExactly(a, b);
}

void AppendUtf8(std::string& out, std::u16string_view text) {
  // Each UTF-16 unit is encoded by itself: U+3042 becomes E3 81 82. The halves of a surrogate pair
  // become three bytes each, and DecodeUtf8 turns them back into the same two units.
  for (char16_t unit : text) {
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
      out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
  }
  // The terminator is written for an empty text too, because Read tells the twelve texts apart
  // only by counting zeros.
  out.push_back('\0');
}

// Decodes one stored text (its bytes without the terminating 0).
std::u16string DecodeUtf8(const std::string& bytes) {
  std::u16string out;
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = static_cast<uint8_t>(bytes[i]);
    // The lead byte tells how many continuation bytes follow. A stray continuation byte (0x80 to
    // 0xBF) gets 0 and so passes through as a character of its own value.
    int extra = lead >= 0xFC ? 5 : lead >= 0xF8 ? 4 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0xFE) extra = 0;
    // The mask keeps the payload bits of the lead byte: 0x1F with one continuation byte, 0x0F with
    // two.
    uint32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    size_t j = 1;
    for (; j <= static_cast<size_t>(extra); ++j) {
      if (i + j >= bytes.size()) break;  // cut short by the end of the text
      const uint8_t next = static_cast<uint8_t>(bytes[i + j]);
      if ((next & 0xC0) != 0x80) break;
      value = (value << 6) | (next & 0x3F);
    }
    if (j <= static_cast<size_t>(extra)) {
      // A last character cut short by the end of the text is dropped.
      if (i + j >= bytes.size()) break;
      // A lead byte without its continuation bytes stands for itself.
      out.push_back(static_cast<char16_t>(lead));
      // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh: C3
      // 41 gives U+00C3 and then "A".
      ++i;
      continue;
    }
    // A value above 0xFFFF doesn't fit one unit and becomes the replacement character.
    out.push_back(value > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(value));
    i += j;
  }
  return out;
}

// The Shift-JIS form of a text for the character and word checks.
std::string ToSJIS(const std::u16string& text) { return WCharsToSJISString(text.c_str()); }

// The search returns the end of the range when it finds no invalid character.
bool IsMalformed(const std::string& sjis) {
  return zr::FindInvalidSJISChar(sjis.data(), sjis.data() + sjis.size()) != sjis.data() + sjis.size();
}

bool HasDoubleByteChar(const std::string& sjis) {
  return std::any_of(sjis.begin(), sjis.end(), [](char c) {
    const uint8_t b = static_cast<uint8_t>(c);
    // These are the Shift-JIS lead byte ranges. Half-width katakana, 0xA1 to 0xDF, take a single
    // byte and don't count.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  });
}

std::vector<std::string> Words(const std::string& sjis) {
  std::vector<std::string> words;
  const char* cursor = sjis.c_str();
  // NextWhitespaceToken moves the cursor on, and an empty token means that no word is left.
  for (std::string word = zr::NextWhitespaceToken(cursor); !word.empty(); word = zr::NextWhitespaceToken(cursor))
    words.push_back(std::move(word));
  return words;
}

bool IsAsciiSpaceOrIdeographic(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\u3000';
}

// Only the ends are trimmed, including the ideographic space; blanks inside stay. A text of
// nothing but blanks becomes empty.
std::u16string TrimJapaneseBlanks(const std::u16string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsAsciiSpaceOrIdeographic(text[begin])) ++begin;
  while (end > begin && IsAsciiSpaceOrIdeographic(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::u16string UpperCaseAsciiLetters(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = UpperAscii(c);
  return out;
}

int CompareIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Folding goes to upper case, which also fixes where the signs between the cases sort: "_"
    // (0x5F) comes after every letter. Code that searches in this order must fold the same way.
    char16_t x = UpperAscii(a[i]), y = UpperAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // When one text is the start of the other, the shorter one sorts first.
  return Sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

void UDEntryInOSS_EX::SetPartOfSpeech(int32_t value) { partOfSpeech_ = value, Changed(); }
void UDEntryInOSS_EX::SetVerbSubtype(int32_t value) { verbSubtype_ = value, Changed(); }
void UDEntryInOSS_EX::SetPrepositionSubtype(int32_t value) { prepositionSubtype_ = value, Changed(); }
void UDEntryInOSS_EX::SetAdjectiveSubtype(int32_t value) { adjectiveSubtype_ = value, Changed(); }
void UDEntryInOSS_EX::SetPreferredPOS(int32_t value) { preferredPOS_ = value, Changed(); }
void UDEntryInOSS_EX::SetInflectionWeight(int i, int32_t value) { inflectionWeights_[i] = value, Changed(); }
void UDEntryInOSS_EX::SetInflectionWeightFlags(int i, int32_t value) { inflectionWeightFlags_[i] = value, Changed(); }
void UDEntryInOSS_EX::SetSemanticSlot(int i, std::u16string_view text) { semanticSlots_[i] = text, Changed(); }
void UDEntryInOSS_EX::SetTranslation(std::u16string_view text) { translation_ = text, Changed(); }
void UDEntryInOSS_EX::SetTranslationPattern(std::u16string_view text) { translationPattern_ = text, Changed(); }
void UDEntryInOSS_EX::SetPostposition(int i, std::u16string_view text) { postpositions_[i] = text, Changed(); }

void UDEntryInOSS_EX::SetSourceInflection(int i, std::u16string_view text) {
  sourceInflections_[i] = text;
  // Filling or emptying a form can move the headword: with text only in form 2 the index is 2, and
  // setting form 0 makes it 0.
  headwordIndexKnown_ = false;
  Changed();
}

int UDEntryInOSS_EX::InflectionCount() const {
  return partOfSpeech_ >= 1 && partOfSpeech_ <= 7 ? kInflectionCounts[partOfSpeech_] : 0;
}

int UDEntryInOSS_EX::SemanticSlotCount() const {
  return CountsOf(partOfSpeech_, verbSubtype_, adjectiveSubtype_).semanticSlots;
}

int UDEntryInOSS_EX::PostpositionCount() const {
  return CountsOf(partOfSpeech_, verbSubtype_, adjectiveSubtype_).postpositions;
}

int UDEntryInOSS_EX::TrailingWordCount() const {
  return CountsOf(partOfSpeech_, verbSubtype_, adjectiveSubtype_).trailingWords;
}

int UDEntryInOSS_EX::HeadwordIndex() const {
  // The index is worked out on first use and kept, so this const call may write to the record. A
  // record without any form text answers 0.
  if (!headwordIndexKnown_) {
    headwordIndex_ = 0;
    for (int i = 0; i < kInflections; ++i) {
      if (!sourceInflections_[i].empty()) {
        headwordIndex_ = i;
        break;
      }
    }
    headwordIndexKnown_ = true;
  }
  return headwordIndex_;
}

std::u16string UDEntryInOSS_EX::KeyText(int i) const {
  std::u16string_view text = sourceInflections_[i];
  size_t end = text.size();
  // With one trailing word "take care of" gives "take care", with two it gives "take". A text with
  // too few words keeps its first word. Only plain spaces separate words here, which Normalize
  // provides for.
  for (int n = TrailingWordCount(); n > 0; --n) {
    // Without this stop, `end - 1` would wrap round and the search would start again from the end
    // of the text.
    if (end == 0) break;
    size_t blank = text.rfind(u' ', end - 1);
    if (blank == std::u16string_view::npos) break;
    end = blank;
  }
  return std::u16string(text.substr(0, end));
}

void UDEntryInOSS_EX::Read(MultiStreamFile& file) {
  uint8_t fixed[kFixedSize];
  // A record that ends too early, here or inside a text, is a format error; values out of range
  // are reported as a corrupt file.
  if (file.Read(fixed, sizeof fixed) != sizeof fixed) throw UDEntryBadFormatException("");
  auto int32At = [&](size_t offset) {
    // Little-endian: 01 08 00 00 gives 2049. The top byte is widened to unsigned first, so that
    // shifting it can't run into the sign bit of an int.
    return static_cast<int32_t>(fixed[offset] | (fixed[offset + 1] << 8) | (fixed[offset + 2] << 16) |
                                (static_cast<uint32_t>(fixed[offset + 3]) << 24));
  };
  // Everything is read into a separate record and moved over at the end, so an exception leaves
  // this one unchanged, though the file position has advanced.
  UDEntryInOSS_EX entry;
  entry.partOfSpeech_ = fixed[44];
  // One byte serves all three subtypes, and the part of speech decides which it is. Subtype 0 is
  // let through here, while Validate reports it for these parts of speech.
  const uint8_t subtype = fixed[45];
  if (entry.partOfSpeech_ < 1 || entry.partOfSpeech_ > 7) throw CorruptUDFile();
  if (entry.partOfSpeech_ == 4) {
    if (subtype > 9) throw CorruptUDFile();
    entry.verbSubtype_ = subtype;
  } else if (entry.partOfSpeech_ == 6) {
    if (subtype > 2) throw CorruptUDFile();
    entry.prepositionSubtype_ = subtype;
  } else if (entry.partOfSpeech_ == 1) {
    if (subtype > 2) throw CorruptUDFile();
    entry.adjectiveSubtype_ = subtype;
  }
  entry.preferredPOS_ = int32At(40);
  // The unsigned cast turns negative values into large ones, so one comparison covers both ends of
  // 0 to 2.
  if (static_cast<uint32_t>(entry.preferredPOS_) > 2) throw CorruptUDFile();
  for (int i = 0; i < kInflections; ++i) {
    // Five weights fill bytes 0 to 19 and their five flags bytes 20 to 39; Serialize uses the same
    // offsets.
    entry.inflectionWeights_[i] = int32At(4 * i);
    entry.inflectionWeightFlags_[i] = int32At(20 + 4 * i);
  }
  // The order here is the order in the file and has to match Serialize. The texts carry no label,
  // so a swap would put them in the wrong fields without an error.
  std::u16string* texts[12] = {&entry.sourceInflections_[0], &entry.sourceInflections_[1], &entry.sourceInflections_[2],
                               &entry.sourceInflections_[3], &entry.sourceInflections_[4], &entry.semanticSlots_[0],
                               &entry.semanticSlots_[1],     &entry.semanticSlots_[2],     &entry.translation_,
                               &entry.translationPattern_,   &entry.postpositions_[0],     &entry.postpositions_[1]};
  std::string bytes;
  for (std::u16string* text : texts) {
    bytes.clear();
    for (char c;;) {
      if (file.Read(&c, 1) != 1) throw UDEntryBadFormatException("");
      if (c == '\0') break;
      bytes.push_back(c);
    }
    *text = DecodeUtf8(bytes);
  }
  *this = std::move(entry);
}

std::string UDEntryInOSS_EX::Serialize() const {
  std::string out(kFixedSize, '\0');
  auto put32 = [&](size_t offset, int32_t value) {
    // The lowest byte goes first, whatever the byte order of the machine. The shift is on an
    // unsigned value, so negative numbers keep their bit pattern.
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
  };
  for (int i = 0; i < kInflections; ++i) {
    put32(4 * i, inflectionWeights_[i]);
    put32(20 + 4 * i, inflectionWeightFlags_[i]);
  }
  put32(40, preferredPOS_);
  out[44] = static_cast<char>(partOfSpeech_);
  // Only the subtype that belongs to the part of speech is stored; others that are still set are
  // lost in the file.
  out[45] = static_cast<char>(partOfSpeech_ == 1   ? adjectiveSubtype_
                              : partOfSpeech_ == 4 ? verbSubtype_
                              : partOfSpeech_ == 6 ? prepositionSubtype_
                                                   : 0);
  for (const auto& text : sourceInflections_) AppendUtf8(out, text);
  for (const auto& text : semanticSlots_) AppendUtf8(out, text);
  AppendUtf8(out, translation_);
  AppendUtf8(out, translationPattern_);
  for (const auto& text : postpositions_) AppendUtf8(out, text);
  return out;
}

void UDEntryInOSS_EX::Write(MultiStreamFile& file) const {
  std::string bytes = Serialize();
  file.Write(bytes.data(), bytes.size());
}

void UDEntryInOSS_EX::Normalize() {
  for (int i = 0; i < kInflections; ++i) {
    if (i < InflectionCount()) {
      // Runs of whitespace are collapsed so that one blank separates two words, which KeyText
      // counts on.
      sourceInflections_[i] =
          zr::TrimTrailingWhitespaceW(zr::TrimLeadingWhitespaceW(zr::CollapseWhitespaceW(sourceInflections_[i])));
    } else {
      sourceInflections_[i].clear();
      // A form that the part of speech lacks loses its learned weight along with its text.
      inflectionWeights_[i] = inflectionWeightFlags_[i] = 0;
    }
  }
  headwordIndexKnown_ = false;
  translation_ = TrimJapaneseBlanks(translation_);
  translationPattern_ = TrimJapaneseBlanks(translationPattern_);
  if (partOfSpeech_ == 4)
    prepositionSubtype_ = 0;
  else
    verbSubtype_ = 0;
  // Fields beyond the counts are emptied, as Validate would report them. Verb subtype 1 has 2
  // slots and 1 postposition, so the third slot and the second postposition are cleared.
  for (int k = SemanticSlotCount(); k < kSemanticSlots; ++k) semanticSlots_[k].clear();
  if (!HasPattern(partOfSpeech_)) translationPattern_.clear();
  for (int k = PostpositionCount(); k < kPostpositions; ++k) postpositions_[k].clear();
  Changed();
}

void UDEntryInOSS_EX::FillInPattern() {
  if (!HasPattern(partOfSpeech_)) return;
  // The literal text "Unknown" counts as no pattern, so it isn't passed on as the present choice.
  if (translationPattern_ == u"Unknown") translationPattern_.clear();
  const int kind = LookupUDGrammarCode(partOfSpeech_, verbSubtype_, prepositionSubtype_, adjectiveSubtype_);
  std::string chosen;
  // The pattern is replaced only when the call returns zero; otherwise it stays as it is, apart
  // from a cleared "Unknown".
  if (!zr::ChooseDefaultBaseForm(kind, ToSJIS(translation_).c_str(), ToSJIS(translationPattern_).c_str(), chosen))
    translationPattern_ = SJISToWString(chosen.c_str());
  Changed();
}

void UDEntryInOSS_EX::CheckPhrasalWords(ErrorCallback* callback, bool& ok) const {
  auto report = [&](int error, int index) {
    ok = false;
    if (callback) callback->ReportError(kFieldSourceInflections, error, index, nullptr);
  };
  if (partOfSpeech_ == 1 && adjectiveSubtype_ == 2) {
    // An adjective of subtype 2 needs at least two words in its single form.
    if (Words(ToSJIS(sourceInflections_[0])).size() < 2) report(1, 0);
    return;
  }
  if (partOfSpeech_ != 4) return;
  const size_t n = TrailingWordCount();
  if (n == 0) return;
  int first = -1;
  std::vector<std::string> firstWords;
  // The first form with text sets the pattern and the others must end in the same words. With one
  // trailing word, "take off" and "took off" agree, while "took of" gets error 2.
  for (int i = 0; i < kInflections; ++i) {
    if (sourceInflections_[i].empty()) continue;
    std::vector<std::string> words = Words(ToSJIS(sourceInflections_[i]));
    if (first < 0) {
      // A form needs one word besides its trailing words. If the first form is too short there is
      // nothing to compare with, so the check ends; a later short form is reported and skipped.
      if (words.size() < n + 1) {
        report(3, i);
        return;
      }
      first = i;
      firstWords = std::move(words);
      continue;
    }
    if (words.size() < n + 1) {
      report(2, i);
      continue;
    }
    // Words are counted from the end, because the part before them may differ in length between
    // forms. Each differing word is reported, so one form can give several errors.
    for (size_t k = 1; k <= n; ++k)
      if (words[words.size() - k] != firstWords[firstWords.size() - k]) report(2, i);
  }
}

bool UDEntryInOSS_EX::Validate(ErrorCallback* callback) {
  // Only a good result is reused. An invalid record is checked again on each call, so every
  // caller's callback gets the errors.
  if (validated_ && valid_) return true;
  bool ok = true;
  // An error doesn't stop the checks, so one call reports all of them. Without a callback only the
  // result is left.
  auto report = [&](int field, int error, int index = 0, const char* text = nullptr) {
    ok = false;
    if (callback) callback->ReportError(field, error, index, text);
  };
  if (partOfSpeech_ < 1 || partOfSpeech_ > 7) report(kFieldPartOfSpeech, 11);
  if (partOfSpeech_ == 4) {
    if (verbSubtype_ < 1 || verbSubtype_ > 9) report(kFieldVerbSubtype, 11);
  } else if (verbSubtype_ != 0) {
    report(kFieldVerbSubtype, 15);
  }
  const int postpositionCount = PostpositionCount();
  for (int i = 0; i < kPostpositions; ++i) {
    // A postposition within the count must be there (12) and be well formed (4); one beyond it
    // must be empty (14).
    const std::string text = ToSJIS(postpositions_[i]);
    if (i < postpositionCount && text.empty())
      report(kFieldPostpositions, 12, i);
    else if (i < postpositionCount && IsMalformed(text))
      report(kFieldPostpositions, 4, i);
    else if (i >= postpositionCount && !text.empty())
      report(kFieldPostpositions, 14, i);
  }
  if (partOfSpeech_ == 6) {
    if (prepositionSubtype_ != 1 && prepositionSubtype_ != 2) report(kFieldPrepositionSubtype, 11);
  } else if (prepositionSubtype_ != 0) {
    report(kFieldPrepositionSubtype, 16);
  }
  if (partOfSpeech_ == 1) {
    if (adjectiveSubtype_ != 1 && adjectiveSubtype_ != 2) report(kFieldAdjectiveSubtype, 11);
  } else if (adjectiveSubtype_ != 0) {
    report(kFieldAdjectiveSubtype, 17);
  }
  if (preferredPOS_ < 0 || preferredPOS_ > 2) report(kFieldPreferredPOS, 11);

  const int inflectionCount = InflectionCount();
  int headword = -1;
  // Only forms that the part of speech has can be the headword here, while HeadwordIndex looks at
  // all five. Text in a surplus form doesn't help and gets error 18 below.
  for (int i = 0; i < inflectionCount && headword < 0; ++i)
    if (!sourceInflections_[i].empty()) headword = i;
  if (headword < 0) {
    report(kFieldSourceInflections, 7, 0);
  } else {
    const std::string text = ToSJIS(sourceInflections_[headword]);
    // The headword may hold single-byte characters only. The other forms don't go through this
    // test.
    if (IsMalformed(text) || HasDoubleByteChar(text)) report(kFieldSourceInflections, 4, headword);
    std::vector<std::string> words = Words(text);
    // A word may have up to 80 bytes and a headword up to 255 words.
    if (std::any_of(words.begin(), words.end(), [](const std::string& w) { return w.size() > 80; }))
      report(kFieldSourceInflections, 5, headword);
    if (words.size() > 255) report(kFieldSourceInflections, 6, headword);
  }

  const std::string translation = ToSJIS(translation_);
  if (translation_.empty()) report(kFieldTranslation, 8);
  // The length is counted in UTF-16 units, not in Shift-JIS bytes, so 1023 Japanese characters
  // still pass.
  if (translation_.size() > 1023) report(kFieldTranslation, 9);
  if (IsMalformed(translation)) report(kFieldTranslation, 4);

  for (int i = inflectionCount; i < kInflections; ++i)
    if (!sourceInflections_[i].empty()) report(kFieldSourceInflections, 18, i);
  const int slotCount = SemanticSlotCount();
  // The switch is read once, so all slots of this record are judged alike even if another thread
  // changes it.
  const bool automaticAllowed = automaticInUnusedSlots.load(std::memory_order_relaxed);
  for (int k = slotCount; k < kSemanticSlots; ++k)
    if (!semanticSlots_[k].empty() && !(automaticAllowed && semanticSlots_[k] == u"automatic"))
      report(kFieldSemanticSlots, 19, k);
  for (int k = 0; k < slotCount; ++k) {
    ::SemanticSlot slot;
    bool tooMany = false;
    try {
      // A bad label arrives as an exception, caught per slot so that the remaining slots are still
      // checked. Too many labels are reported through `tooMany` instead.
      UserSemantics::ParseSemanticLabels(slot, ToSJIS(semanticSlots_[k]), true, &tooMany);
      if (tooMany) report(kFieldSemanticSlots, 21, k, "8");
    } catch (const UserSemantics::InvalidSemanticLabel& e) {
      report(kFieldSemanticSlots, 20, k, e.Label().c_str());
    }
  }

  const std::string pattern = ToSJIS(translationPattern_);
  if (!HasPattern(partOfSpeech_) && !translationPattern_.empty()) report(kFieldTranslationPattern, 22);
  if (IsMalformed(pattern)) report(kFieldTranslationPattern, 4);
  if (translationPattern_.size() > 1039) report(kFieldTranslationPattern, 9);

  CheckPhrasalWords(callback, ok);

  const int kind = LookupUDGrammarCode(partOfSpeech_, verbSubtype_, prepositionSubtype_, adjectiveSubtype_);
  int ambiguity = 0;
  // The pattern is compared with the translation only when an inflection kind was found for the
  // translation, so a record gets error 10 or 23, not both.
  if (!zr::LookupInflectionKind(&ambiguity, kind, translation.c_str()))
    report(kFieldTranslation, 10);
  else if (!zr::IsInflectedFormOf(kind, translation.c_str(), pattern.c_str()))
    report(kFieldTranslationPattern, 23);

  validated_ = true;
  valid_ = ok;
  return ok;
}

// Learned weights, their flags and the preferred part of speech are left out: records that differ
// only there are equal.
bool UDEntryInOSS_EX::Equals(const UDEntryInOSS_EX& other) const {
  if (partOfSpeech_ != other.partOfSpeech_ || verbSubtype_ != other.verbSubtype_ ||
      prepositionSubtype_ != other.prepositionSubtype_ || adjectiveSubtype_ != other.adjectiveSubtype_)
    return false;
  return std::equal(std::begin(sourceInflections_), std::end(sourceInflections_),
                    std::begin(other.sourceInflections_)) &&
         std::equal(std::begin(semanticSlots_), std::end(semanticSlots_), std::begin(other.semanticSlots_)) &&
         translation_ == other.translation_ && translationPattern_ == other.translationPattern_ &&
         std::equal(std::begin(postpositions_), std::end(postpositions_), std::begin(other.postpositions_));
}

// Records that already passed Validate keep that result, so a change here shows only when a record
// is checked anew.
void AllowAutomaticInUnusedSemanticSlots(bool allow) { automaticInUnusedSlots.store(allow, std::memory_order_relaxed); }

int CompareEntries(const UDEntryInOSS_EX& a, const UDEntryInOSS_EX& b) {
  // The headword decides first and caselessly, which keeps groups of one headword together;
  // SeekGroup depends on that when it stops at the first different headword.
  if (int r = CompareTwice(a.SourceInflection(a.HeadwordIndex()), b.SourceInflection(b.HeadwordIndex()))) return r;
  if (a.PartOfSpeech() != b.PartOfSpeech()) return a.PartOfSpeech() < b.PartOfSpeech() ? -1 : 1;
  for (int i = 0; i < UDEntryInOSS_EX::kInflections; ++i)
    if (int r = CompareTwice(a.SourceInflection(i), b.SourceInflection(i))) return r;
  if (int r = CompareExactly(a.Translation(), b.Translation())) return r;
  const int32_t codesA[3] = {a.VerbSubtype(), a.PrepositionSubtype(), a.AdjectiveSubtype()};
  const int32_t codesB[3] = {b.VerbSubtype(), b.PrepositionSubtype(), b.AdjectiveSubtype()};
  // The subtypes have to be settled before the slots are compared: once they and the part of
  // speech are equal, the slot count of `a` holds for `b` as well.
  for (int i = 0; i < 3; ++i)
    if (codesA[i] != codesB[i]) return codesA[i] < codesB[i] ? -1 : 1;
  for (int k = 0; k < a.SemanticSlotCount(); ++k)
    if (int r = CompareOptional(a.SemanticSlot(k), b.SemanticSlot(k))) return r;
  if (int r = CompareOptional(a.Translation(), b.Translation())) return r;
  if (int r = CompareOptional(a.TranslationPattern(), b.TranslationPattern())) return r;
  for (int k = 0; k < UDEntryInOSS_EX::kPostpositions; ++k)
    if (int r = CompareOptional(a.Postposition(k), b.Postposition(k))) return r;
  return 0;
}
