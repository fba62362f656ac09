// Translation-memory records and the key text operations.
#include "engine/userdict/tma_record.h"

#include <algorithm>
#include <bit>

// Makes texts comparable as keys and compares keys bit by bit in the two trie orders. Normalising
// and trimming both walk forward character by character, so the second byte of a double-byte
// character is never read as a space or a letter. KeyBit and FirstDifferingBit number the bits
// alike, so a position returned by one can be passed to the other. No state is kept between calls.
bool IsShiftJisLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

namespace {

bool IsAsciiSpace(unsigned char byte) { return byte == ' ' || (byte >= 0x09 && byte <= 0x0D); }

// The length of the whitespace character at `i` (1 or 2), or 0 when there is none.
size_t WhitespaceAt(const std::string& text, size_t i) {
  if (IsAsciiSpace(static_cast<unsigned char>(text[i]))) return 1;
  return IsIdeographicSpaceAt(text, i) ? 2 : 0;
}

}  // namespace

bool IsIdeographicSpaceAt(const std::string& text, size_t position) {
  return position + 1 < text.size() && static_cast<unsigned char>(text[position]) == 0x81 &&
         static_cast<unsigned char>(text[position + 1]) == 0x40;
}

NormaliseResult NormaliseText(std::string& text, bool upperCase) {
  NormaliseResult result;
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  size_t i = 0;
  while (i < text.size()) {
    if (size_t space = WhitespaceAt(text, i)) {
      if (out.empty()) result.leadingWhitespace = true;
      pendingSpace = true;
      i += space;
      continue;
    }
    // A space is written only once another character follows, so outer runs vanish and inner runs
    // shrink to one: "  ab   c " becomes "ab c", with both flags set.
    if (pendingSpace && !out.empty()) out += ' ';
    pendingSpace = false;
    auto byte = static_cast<unsigned char>(text[i]);
    // The second byte can lie in the range a to z, so the pair is copied whole and escapes
    // upper-casing. A lead byte at the very end has no partner and is copied alone.
    if (IsShiftJisLeadByte(byte) && i + 1 < text.size()) {
      out.append(text, i, 2);
      i += 2;
      continue;
    }
    out += upperCase && byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : static_cast<char>(byte);
    ++i;
  }
  // Text of whitespace alone becomes empty and reports leading whitespace only.
  result.trailingWhitespace = pendingSpace && !out.empty();
  text = std::move(out);
  return result;
}

void TrimText(std::string& text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t space = WhitespaceAt(text, begin);
    if (space == 0) break;
    begin += space;
  }
  // The end is found walking forward, so that a trail byte is never taken for a lead byte.
  size_t end = begin, i = begin;
  while (i < text.size()) {
    if (size_t space = WhitespaceAt(text, i)) {
      i += space;
      continue;
    }
    i += IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    // Moves only past characters that are not whitespace, so it ends up behind the last of them.
    // For text of whitespace alone it stays at `begin` and the result is empty.
    end = i;
  }
  text = text.substr(begin, end - begin);
}

int KeyBit(const std::string& key, uint32_t index, TrieDirection direction) {
  size_t byteIndex = index / 8;
  if (byteIndex >= key.size()) return 0;
  if (direction == TrieDirection::kForward) {
    // Index 9 reads the 0x40 bit of the second byte; in the backward order below it reads the 0x02
    // bit of the last byte but one.
    return (static_cast<unsigned char>(key[byteIndex]) >> (7 - index % 8)) & 1;
  }
  return (static_cast<unsigned char>(key[key.size() - 1 - byteIndex]) >> (index % 8)) & 1;
}

int64_t FirstDifferingBit(const std::string& a, const std::string& b, TrieDirection direction) {
  size_t length = std::max(a.size(), b.size());
  for (size_t i = 0; i < length; ++i) {
    unsigned char x, y;
    if (direction == TrieDirection::kForward) {
      x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
      y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    } else {
      x = i < a.size() ? static_cast<unsigned char>(a[a.size() - 1 - i]) : 0;
      y = i < b.size() ? static_cast<unsigned char>(b[b.size() - 1 - i]) : 0;
    }
    unsigned difference = x ^ y;
    if (difference == 0) continue;
    // The 8-bit cast keeps the leading zeros of a wider integer out of the count. For "A" and "C"
    // the difference is 0x02, which gives bit 6 forward and bit 1 backward.
    int bit = direction == TrieDirection::kForward ? std::countl_zero(static_cast<uint8_t>(difference))
                                                   : std::countr_zero(difference);
    return static_cast<int64_t>(8 * i) + bit;
  }
  // Missing bytes count as 0, so this is also reached in the forward order when the longer key
  // only adds zero bytes at its end.
  return -1;
}
