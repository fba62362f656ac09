// Conversions between romanised Japanese (the engine's fixed scheme: "si", "ti", "tu", "hu",
// "N", "Q", "-" between morphemes, braces around literal text) and Shift-JIS kana.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// One row of a kana-to-romaji table: a two-byte Shift-JIS kana and its romaji.
struct KanaRomajiRow {
  const char* kana;
  const char* romaji;
};

// One row of the romaji-to-kana table: romaji and its Shift-JIS hiragana (one or two kana).
struct RomajiKanaRow {
  const char* romaji;
  const char* kana;
};

// The conversion tables, looked up from the first row; the first matching row wins.
extern const KanaRomajiRow HiraganaRomajiTable[83];  // characters with lead byte 0x82
extern const KanaRomajiRow KatakanaRomajiTable[87];  // lead bytes 0x83 and 0x81
extern const RomajiKanaRow RomajiKanaTable[116];

// The romaji of a two-byte kana (lead byte 0x82, 0x83 or 0x81), or null when no row has it.
const char* RomajiOfKana(const char* kana);
// The Shift-JIS kana of a romaji syllable, or null when no row has it.
const char* KanaOfRomaji(const std::string& romaji);

// One conversion of romanised text to Japanese in progress. The output only grows; see Feed
// and AppendText for what is accepted into it. Belongs to one caller.
class RomajiReader {
 public:
  explicit RomajiReader(bool skipLeadingSpaces);

  // Converts text (romaji outside braces become kana, braced groups are copied without their
  // braces, other characters are copied) and appends the result through AppendText. Romaji
  // still pending at the end of text stay pending for the next call, whose text joins them as
  // after a hyphen ("w" then "o" is お, not を). Returns the bytes added.
  size_t Feed(const char* text);

  // Appends literal text: leading ASCII white space is dropped while the output is empty and
  // the reader skips leading spaces; a text beginning (after white space) with "zxj" is not
  // appended; a double bar "∥" right after another is not appended. Returns the bytes added.
  size_t AppendText(const char* text);

  // Converts the romaji still pending (as a letter would that forces it out) and appends it, so
  // that the end of a text does not lose its last letters. Returns the bytes added.
  size_t FlushPending();

  // The pending romaji when it is 0 or 1 letters long, otherwise "".
  std::string PendingText() const;

  const std::string& output() const { return output_; }
  uint16_t acceptedBytes() const { return accepted_; }

 private:
  void Flush(std::string& out, bool hyphen);

  std::string output_;
  uint16_t accepted_ = 0;
  char pending_[4] = {};
  int pendingLength_ = 0;
  bool skipLeadingSpaces_;
  bool lastWasDoubleBar_ = false;
};

// Converts romanised text with a fresh reader that keeps leading spaces; with withPending the
// reader's PendingText is appended.
std::string RomajiToJapaneseString(const char* text, bool withPending = false);
// The same as a newly allocated NUL-terminated string; the caller frees it with delete[].
char* RomajiToJapanese(const char* text, bool withPending = false);

// Romanises a Shift-JIS word: hiragana (lead byte 0x82) and katakana or symbols (lead bytes
// 0x83, 0x81) by the tables, every other character copied. When positions is given, one entry
// per output byte is appended: the input offset of the character at the first byte of its
// piece, 0 at the other bytes.
std::string KanaToRomaji(const char* text, std::vector<uint16_t>* positions = nullptr);

// The romanised word and its positions (one per output byte, see KanaToRomaji).
struct RomajiWithPositions {
  std::string romaji;
  std::vector<uint16_t> positions;
};
RomajiWithPositions KanaToRomajiWithPositions(const char* text);

// The Shift-JIS katakana of a name written in Hepburn romaji ("Takeo" タケオ, "Hattori" ハットリ,
// "Kenji" ケンジ, "Shimbashi" シンバシ), or "" when the word is not such a name: it must be a
// capital and lower-case letters, read wholly as Hepburn syllables (with "n" before a consonant or
// at the end, "m" before "b" or "p", a doubled consonant or "tch" as the small tsu). Spellings of other schemes
// ("si", "tu", "hu", "zi") and short words with the English ending of a vowel, one consonant and
// a silent "e" ("Mike", "Kate", "Shane"; "Hakodate" is long enough to be Japanese) are refused, so
// English names stay as they are written.
std::string KatakanaOfRomanisedName(std::string_view word);

}  // namespace zr
