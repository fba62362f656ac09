// Decoding of imported files and transferred blocks into UTF-16 text.
#include "dictworkbench/conversion/import_decoding.h"

#include "client/code_types.h"

// Finds the encoding of incoming bytes and turns them into UTF-16 text, along three separate
// paths. Tab-separated text goes from the UTF-8 check here through the choice of code page to
// decoding, cutting and line-end repair. Exchange documents are recognized by their first bytes,
// and transferred blocks are read as little-endian UTF-16 under a length cap. The last two share
// Utf16Text, which stops at the first zero character.
bool IsMultiByteUtf8(const unsigned char* bytes, size_t length) {
  bool multiByte = false;
  size_t i = 0;
  while (i < length) {
    const unsigned char c = bytes[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t more = 0;
    char32_t value = 0;
    // 80 to BF can only continue a sequence, C0 and C1 could only begin overlong forms, and F5 and
    // above would pass U+10FFFF, so none of them is accepted as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1, value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2, value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3, value = c & 0x07;
    } else {
      return false;
    }
    // Checked before the following bytes are read: a two-byte lead as the last byte has 1 byte
    // left, and 1 <= 1 rejects it.
    if (length - i <= more) return false;
    for (size_t k = 1; k <= more; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      // Each byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
      value = value << 6 | (bytes[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((more == 2 && value < 0x800) || (more == 3 && (value < 0x10000 || value > 0x10FFFF)) ||
        (value >= 0xD800 && value <= 0xDFFF))
      return false;
    multiByte = true;
    i += more + 1;
  }
  return multiByte;
}

UINT TabTextCodePage(const unsigned char* bytes, size_t length, const std::string& languageName) {
  const bool byteOrderMark =
      length >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF) ||
                      (bytes[0] == 0xEF && bytes[1] == 0xBB));
  // A byte-order mark takes precedence, so marked text skips the UTF-8 check and is left to
  // DetectTextCodePage.
  if (!byteOrderMark && IsMultiByteUtf8(bytes, length)) return 65001;
  return DetectTextCodePage(bytes, length, languageName);
}

std::u16string NormalizeLineEnds(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r') {
      result += text[i];
      continue;
    }
    result += u'\n';
    // The LF of a pair is skipped because the CR has already written one: CR LF CR becomes two
    // LFs.
    if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
  }
  return result;
}

std::u16string DecodeTabText(const unsigned char* bytes, size_t length, const std::string& languageName) {
  std::u16string text = DecodeTextToWide(bytes, length, TabTextCodePage(bytes, length, languageName));
  // The cut has to come first: ReadImportFile appends two zero bytes, and behind them an
  // end-of-file mark would not be the last character.
  if (const size_t zero = text.find(u'\0'); zero != std::u16string::npos) text.resize(zero);
  if (!text.empty() && text.back() == u'\x1A') text.pop_back();
  return NormalizeLineEnds(text);
}

namespace {

// The UTF-16 text of the bytes, up to the first zero character; an odd last byte is left out.
std::u16string Utf16Text(const unsigned char* bytes, size_t length, bool bigEndian) {
  // Halving drops an odd last byte, so the reads of byte pairs below stay inside the block.
  size_t characters = length / 2;
  for (size_t i = 0; i < characters; ++i) {
    if (bytes[2 * i] == 0 && bytes[2 * i + 1] == 0) {
      characters = i;
      break;
    }
  }
  std::u16string text(characters, u'\0');
  for (size_t i = 0; i < characters; ++i) {
    const unsigned first = bytes[2 * i], second = bytes[2 * i + 1];
    text[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  return text;
}

}  // namespace

std::u16string DecodeExchangeDocument(const unsigned char* bytes, size_t length) {
  if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return Utf16Text(bytes + 2, length - 2, false);
  if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return Utf16Text(bytes + 2, length - 2, true);
  size_t skip = 0;
  // In little-endian UTF-16 a "<" is 3C 00, so a non-zero second byte points to a single-byte
  // start and thus to UTF-8.
  if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    skip = 3;
  else if (!(length >= 2 && bytes[0] == '<' && bytes[1] != 0))
    return Utf16Text(bytes, length, false);
  std::u16string text = DecodeTextToWide(bytes + skip, length - skip, 65001);
  if (const size_t zero = text.find(u'\0'); zero != std::u16string::npos) text.resize(zero);
  return text;
}

std::u16string DecodeTransferBlock(const unsigned char* bytes, size_t length) {
  size_t skip = length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE ? 2 : 0;
  const size_t characters = (length - skip) / 2;
  // A block ended by its zero within the cap is taken even when bytes follow the zero.
  const size_t scanned = characters < kMaxTransferCharacters + 1 ? characters : kMaxTransferCharacters + 1;
  std::u16string text = Utf16Text(bytes + skip, scanned * 2, false);
  // One character more than the cap was scanned, so a longer result means that no zero came within
  // the cap. A text of exactly the cap's length is still accepted.
  if (text.size() > kMaxTransferCharacters) return {};
  return text;
}
