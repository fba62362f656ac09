// Conversions between romanised Japanese and Shift-JIS kana.
#include "engine/common/romaji.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "engine/common/sjis_text.h"

namespace zr {

namespace {

// AppendText compares a whole piece with this, so a bar inside longer text does not count as a
// double bar.
constexpr char kDoubleBar[] = "\x81\x61";  // "∥"

bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Setting bit 0x20 folds capitals onto small letters, so 'A' (0x41) is tested as 'a' (0x61).
bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
// Letters that wait for more letters before the pending romaji is looked up.
bool IsWaitingConsonant(char c) { return c != '\0' && std::strchr("kgsztdnhbpmrwy", c) != nullptr; }

// Taking the array by reference lets the two tables, of different sizes, share one scan. Two bytes
// are compared and no terminator is expected after them, so kana may point into the middle of a
// longer text.
template <size_t N>
const char* FindRomaji(const KanaRomajiRow (&table)[N], const char* kana) {
  for (const KanaRomajiRow& row : table) {
    if (row.kana[0] == kana[0] && row.kana[1] == kana[1]) return row.romaji;
  }
  return nullptr;
}

}  // namespace

const char* RomajiOfKana(const char* kana) {
  unsigned char lead = static_cast<unsigned char>(kana[0]);
  // A lead byte directly before the terminator has no trail byte to look up.
  if (kana[1] == '\0') return nullptr;
  if (lead == 0x82) return FindRomaji(HiraganaRomajiTable, kana);
  if (lead == 0x81 || lead == 0x83) return FindRomaji(KatakanaRomajiTable, kana);
  return nullptr;
}

const char* KanaOfRomaji(const std::string& romaji) {
  for (const RomajiKanaRow& row : RomajiKanaTable) {
    if (romaji == row.romaji) return row.kana;
  }
  return nullptr;
}

RomajiReader::RomajiReader(bool skipLeadingSpaces) : skipLeadingSpaces_(skipLeadingSpaces) {}

// Looks the pending letters up as one unit and empties the buffer. Letters without a table row are
// written out as they are, so they are not lost.
void RomajiReader::Flush(std::string& out, bool hyphen) {
  if (pendingLength_ == 0) return;
  std::string romaji(pending_, static_cast<size_t>(pendingLength_));
  // After a morpheme boundary "wo" is a stem's "w" plus an ending's "o", so it is looked up as
  // "o".
  if (hyphen && romaji == "wo") romaji = "o";
  const char* kana = KanaOfRomaji(romaji);
  out += kana ? kana : romaji;
  pendingLength_ = 0;
}

// Collects the converted pieces in a local string and hands them to AppendText in one call, so the
// "zxj" and double-bar checks see the result of the whole text, not each piece.
size_t RomajiReader::Feed(const char* text) {
  std::string out;
  // Letters still pending from the last text are a verb stem whose ending this text brings (the
  // inflection drops the stem's "-" and writes the ending into the node after the word): the
  // junction reads as a hyphen does, so "{買}w" then "ou" is 買おう, not the particle を.
  bool hyphen = pendingLength_ > 0;
  const char* p = text;
  while (*p != '\0') {
    unsigned char c = static_cast<unsigned char>(*p);
    size_t length = SJISCharLength(p);
    // Single bytes from 0x80 up, such as half-width katakana, are copied like two-byte characters.
    // Pending letters are flushed first so that they keep their place before the character.
    if (length == 2 || c >= 0x80) {
      Flush(out, hyphen);
      out.append(p, length);
      hyphen = false;
      p += length;
      continue;
    }
    // A space is dropped without flushing, so "k a" still reads as "ka".
    if (c == ' ') {
      ++p;
      continue;
    }
    if (c == '-') {
      // The hyphen matters only between letters of one pending syllable, as in "w-o"; elsewhere it
      // is just dropped.
      if (pendingLength_ > 0) hyphen = true;
      ++p;
      continue;
    }
    if (c == '{') {
      // With no closing brace the code falls through and "{" is copied below as an ordinary
      // character. The search steps by character, so a trail byte equal to "}" does not end the
      // group.
      if (const char* close = FindCharDBCS(p + 1, '}')) {
        if (std::strncmp(p + 1, "zxj", 3) != 0) out.append(p + 1, close);
        p = close + 1;
        continue;
      }
    }
    if (!IsAsciiLetter(c)) {
      Flush(out, hyphen);
      out += static_cast<char>(c);
      ++p;
      continue;
    }
    pending_[pendingLength_++] = static_cast<char>(c);
    // Vowels and letters such as "N" and "Q" complete a unit at once, while "s" and "y" of "sya"
    // wait for the "a". The limit of three also keeps pending_, which has four bytes, from
    // overflowing.
    if (!IsWaitingConsonant(static_cast<char>(c)) || pendingLength_ >= 3) Flush(out, hyphen);
    hyphen = false;
    ++p;
  }
  return AppendText(out.c_str());
}

// Decides whether a piece enters the output at all. Feed and FlushPending both end here, so the
// filters hold for converted text as well as literal text.
size_t RomajiReader::AppendText(const char* text) {
  const char* p = text;
  if (output_.empty() && skipLeadingSpaces_) {
    while (IsAsciiSpace(static_cast<unsigned char>(*p))) ++p;
  }
  const char* q = p;
  while (IsAsciiSpace(static_cast<unsigned char>(*q))) ++q;
  // Tested past any white space even when leading spaces are being kept, so " zxj" is refused too.
  if (std::strncmp(q, "zxj", 3) == 0) return 0;
  // Only a piece that is exactly the bar sets the flag. Other non-empty text clears it, and an
  // empty piece leaves it alone, so an empty piece between two bars does not let the second
  // through.
  if (std::strcmp(p, kDoubleBar) == 0) {
    if (lastWasDoubleBar_) return 0;
    lastWasDoubleBar_ = true;
  } else if (*p != '\0') {
    lastWasDoubleBar_ = false;
  }
  size_t length = std::strlen(p);
  output_.append(p, length);
  accepted_ = static_cast<uint16_t>(accepted_ + length);
  return length;
}

size_t RomajiReader::FlushPending() {
  std::string out;
  Flush(out, false);
  return out.empty() ? 0 : AppendText(out.c_str());
}

// Reads the buffer without clearing it: a pending "k" gives "k", while a pending "ky" gives "".
std::string RomajiReader::PendingText() const {
  return pendingLength_ <= 1 ? std::string(pending_, static_cast<size_t>(pendingLength_)) : std::string();
}

std::string RomajiToJapaneseString(const char* text, bool withPending) {
  RomajiReader reader(false);
  reader.Feed(text);
  std::string out = reader.output();
  if (withPending) out += reader.PendingText();
  return out;
}

char* RomajiToJapanese(const char* text, bool withPending) {
  std::string out = RomajiToJapaneseString(text, withPending);
  char* copy = new char[out.size() + 1];
  std::memcpy(copy, out.c_str(), out.size() + 1);
  return copy;
}

std::string KanaToRomaji(const char* text, std::vector<uint16_t>* positions) {
  std::string out;
  // A size hint only; the string still grows when the romaji is longer.
  out.reserve(std::strlen(text) * 2 + 1);
  for (const char* p = text; *p != '\0';) {
    size_t length = SJISCharLength(p);
    const char* romaji = length == 2 ? RomajiOfKana(p) : nullptr;
    size_t before = out.size();
    if (romaji) {
      out += romaji;
    } else {
      out.append(p, length);
    }
    if (positions) {
      // The first output byte of a piece gets the input offset and the rest get 0, which keeps
      // positions in step with the output. For かき the output "kaki" adds 0, 0, 2, 0.
      positions->push_back(static_cast<uint16_t>(p - text));
      positions->resize(positions->size() + (out.size() - before) - 1, 0);
    }
    p += length;
  }
  return out;
}

RomajiWithPositions KanaToRomajiWithPositions(const char* text) {
  RomajiWithPositions result;
  result.romaji = KanaToRomaji(text, &result.positions);
  return result;
}

namespace {

bool IsRomajiVowel(char c) { return c != '\0' && std::strchr("aiueo", c) != nullptr; }

// Hepburn spellings that the romaji table writes in its own scheme.
constexpr std::pair<std::string_view, std::string_view> kHepburnSpellings[] = {
    {"shi", "si"},  {"sha", "sya"}, {"shu", "syu"}, {"sho", "syo"}, {"chi", "ti"}, {"cha", "tya"}, {"chu", "tyu"},
    {"cho", "tyo"}, {"tsu", "tu"},  {"fu", "hu"},   {"ji", "zi"},   {"ja", "zya"}, {"ju", "zyu"},  {"jo", "zyo"}};

// The table's romaji of the plain syllable at the start of rest (a vowel after a consonant and an
// optional "y", or "ya", "yu", "yo", "wa", "wo"), with its length; "" when there is none or when it
// is a spelling Hepburn writes otherwise.
std::string_view PlainSyllable(std::string_view rest, size_t& length) {
  static constexpr std::string_view kNotHepburn[] = {"si", "ti", "tu", "hu", "zi", "di", "du", "wi", "wu", "we"};
  length = 0;
  if (rest.size() < 2 || !std::strchr("kgsztdnhbpmrwy", rest[0])) return {};
  // A "y" after a consonant makes a three-letter syllable, as in "kya", but an initial "y" is
  // itself the consonant, so "ya" has two.
  length = rest[1] == 'y' && rest[0] != 'y' && rest[0] != 'w' ? 3 : 2;
  if (rest.size() < length || !IsRomajiVowel(rest[length - 1])) return {};
  std::string_view syllable = rest.substr(0, length);
  if (std::find(std::begin(kNotHepburn), std::end(kNotHepburn), syllable) != std::end(kNotHepburn)) return {};
  // Refuses "sya", "zya", "tya" and the like, which Hepburn spells "sha", "ja" and "cha".
  if (length == 3 && std::strchr("sztd", rest[0])) return {};
  if (rest[0] == 'y' && (rest[1] == 'i' || rest[1] == 'e')) return {};
  return syllable;
}

// Katakana of a Shift-JIS hiragana text (every character of lead byte 0x82 from ぁ on).
std::string KatakanaOfHiragana(const std::string& hiragana) {
  std::string out;
  for (size_t i = 0; i + 1 < hiragana.size(); i += 2) {
    // Hiragana trail bytes start at 0x9F and katakana ones at 0x40 in the same order: か (0x82
    // 0xA9) gives 0x40 + 0x0A = 0x4A, which is カ (0x83 0x4A).
    unsigned code = 0x40 + (static_cast<unsigned char>(hiragana[i + 1]) - 0x9F);
    // む (trail 0xDE) would land on 0x7F and moves to 0x80, as does everything after it by one.
    if (code >= 0x7F) ++code;  // katakana skip the byte 0x7F
    out += '\x83';
    out += static_cast<char>(code);
  }
  return out;
}

}  // namespace

// Checks the word's shape, then reads it from left to right, turning each Hepburn piece into the
// table's romaji and that into hiragana. "Hattori" is read as "ha", "Q", "to", "ri". The hiragana
// are shifted to katakana in one pass at the end.
std::string KatakanaOfRomanisedName(std::string_view word) {
  if (word.size() < 2 || !std::isupper(static_cast<unsigned char>(word[0]))) return {};
  std::string lower;
  for (size_t i = 0; i < word.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (!IsAsciiLetter(c) || (i > 0 && std::isupper(c))) return {};
    lower += static_cast<char>(std::tolower(c));
  }
  const size_t n = lower.size();
  // Looks at the last three letters: "mike" has the vowel "i", the consonant "k" and a final "e",
  // so it is refused.
  if (n >= 3 && n <= 5 && lower[n - 1] == 'e' && !IsRomajiVowel(lower[n - 2]) && IsRomajiVowel(lower[n - 3])) return {};
  std::string hiragana;
  for (size_t i = 0; i < n;) {
    const std::string_view rest = std::string_view(lower).substr(i);
    std::string_view romaji;
    size_t length = 0;
    if (IsRomajiVowel(rest[0])) {
      romaji = rest.substr(0, 1);
      length = 1;
    } else if ((rest[0] == 'n' && (rest.size() == 1 || (!IsRomajiVowel(rest[1]) && rest[1] != 'y'))) ||
               (rest[0] == 'm' && rest.size() > 1 && (rest[1] == 'b' || rest[1] == 'p'))) {
      romaji = "N";
      length = 1;
    } else if (rest.size() > 2 && ((rest[0] == rest[1] && rest[0] != 'n' && std::strchr("kgsztdhbpmr", rest[0])) ||
                                   rest.starts_with("tch"))) {
      romaji = "Q";
      // Only the first consonant is consumed. The second one, or the "ch" of "tch", starts the
      // next syllable.
      length = 1;
    } else {
      for (const auto& [hepburn, table] : kHepburnSpellings) {
        if (rest.starts_with(hepburn)) {
          romaji = table;
          // The length is that of the Hepburn spelling, not of the table's: "chi" is looked up as
          // "ti" but uses up three letters.
          length = hepburn.size();
          break;
        }
      }
      if (romaji.empty()) romaji = PlainSyllable(rest, length);
    }
    const char* kana = romaji.empty() ? nullptr : KanaOfRomaji(std::string(romaji));
    // One unreadable piece rejects the whole word, so no half-converted name comes out.
    if (!kana) return {};
    hiragana += kana;
    i += length;
  }
  return KatakanaOfHiragana(hiragana);
}

}  // namespace zr
