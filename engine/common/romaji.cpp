// Conversions between romanised Japanese and Shift-JIS kana.
#include "engine/common/romaji.h"

#include <cstring>

#include "engine/common/sjis_text.h"

namespace zr {

namespace {

constexpr char kDoubleBar[] = "\x81\x61";  // "∥"

bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
// Letters that wait for more letters before the pending romaji is looked up.
bool IsWaitingConsonant(char c) { return c != '\0' && std::strchr("kgsztdnhbpmrwy", c) != nullptr; }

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

void RomajiReader::Flush(std::string& out, bool hyphen) {
  if (pendingLength_ == 0) return;
  std::string romaji(pending_, static_cast<size_t>(pendingLength_));
  if (hyphen && romaji == "wo") romaji = "o";
  const char* kana = KanaOfRomaji(romaji);
  out += kana ? kana : romaji;
  pendingLength_ = 0;
}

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
    if (length == 2 || c >= 0x80) {
      Flush(out, hyphen);
      out.append(p, length);
      hyphen = false;
      p += length;
      continue;
    }
    if (c == ' ') {
      ++p;
      continue;
    }
    if (c == '-') {
      if (pendingLength_ > 0) hyphen = true;
      ++p;
      continue;
    }
    if (c == '{') {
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
    if (!IsWaitingConsonant(static_cast<char>(c)) || pendingLength_ >= 3) Flush(out, hyphen);
    hyphen = false;
    ++p;
  }
  return AppendText(out.c_str());
}

size_t RomajiReader::AppendText(const char* text) {
  const char* p = text;
  if (output_.empty() && skipLeadingSpaces_) {
    while (IsAsciiSpace(static_cast<unsigned char>(*p))) ++p;
  }
  const char* q = p;
  while (IsAsciiSpace(static_cast<unsigned char>(*q))) ++q;
  if (std::strncmp(q, "zxj", 3) == 0) return 0;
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

}  // namespace zr
