// MultiByteToWideChar, WideCharToMultiByte and the code page queries, over the codecs of each page.
#include "platform/kernel/code_pages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/japanese_codecs.h"
#include "platform/kernel/table_codecs.h"
#include "platform/kernel/unicode_codecs.h"

namespace zr {
namespace {

// Finds a codec by code page number and applies the Windows calling rules for sizes, flags and
// last errors around it. A conversion call has its arguments checked by ConversionCodec, which
// gets the codec from CodecFor; it then converts the whole text and only afterwards decides
// whether the result is an error or fits the caller's buffer. CodecFor replaces aliases such as
// CP_ACP with the page that GetACP keeps, because ResolvedCodec knows no aliases. Codecs sit in
// function-level statics, built on first request and shared as const objects by later calls.
const Codec* Table(const TableCodec::Layout& layout) {
  auto* codec = new TableCodec(layout);  // lives as long as the process, like every codec
  // The callers keep this result in a static, null included, so a page whose table is not usable
  // stays unsupported until the process ends.
  return codec->Usable() ? codec : nullptr;
}

// The page number is a template parameter so that each page gets its own static; in a plain
// function the first page requested would be returned for all of them.
template <UINT CodePage>
const Codec* WindowsSingleByte(const char* iconvName) {
  static const Codec* codec = Table({CodePage, iconvName, {}, {}, u'\uFFFD', true, {}});
  return codec;
}

// Takes the number literally: 0, 1 and 3 end in the default case and give null, so aliases must be
// replaced before the call.
const Codec* ResolvedCodec(UINT codePage) {
  switch (codePage) {
    case 932: return &ShiftJis();
    case 936: {
      static const Codec* codec =
          Table({936, "CP936", {{0x81, 0xFE}}, {{0x40, 0x7E}, {0x80, 0xFE}}, u'\uFFFD', false, {}});
      return codec;
    }
    case 949: {
      static const Codec* codec =
          Table({949, "CP949", {{0x81, 0xFE}}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}, u'\uFFFD', false, {}});
      return codec;
    }
    case 950: {
      static const Codec* codec =
          Table({950, "CP950", {{0x81, 0xFE}}, {{0x40, 0x7E}, {0xA1, 0xFE}}, u'\uFFFD', false, {}});
      return codec;
    }
    case 1250: return WindowsSingleByte<1250>("CP1250");
    case 1251: return WindowsSingleByte<1251>("CP1251");
    case 1252: return WindowsSingleByte<1252>("CP1252");
    case 1253: return WindowsSingleByte<1253>("CP1253");
    case 1254: return WindowsSingleByte<1254>("CP1254");
    case 1255: return WindowsSingleByte<1255>("CP1255");
    case 1256: return WindowsSingleByte<1256>("CP1256");
    case 1257: return WindowsSingleByte<1257>("CP1257");
    case 1258: return WindowsSingleByte<1258>("CP1258");
    case 20127: {
      static const Codec* codec = Table({20127, "ASCII", {}, {}, u'\uFFFD', false, {}});
      return codec;
    }
    case 28591: {
      static const Codec* codec = Table({28591, "ISO-8859-1", {}, {}, u'\uFFFD', false, {}});
      return codec;
    }
    case 51932: {
      // Calling ShiftJis() here builds the 932 codec first if nothing has used it yet.
      static const EucJpCodec codec(ShiftJis());
      return &codec;
    }
    case 50220: {
      static const Iso2022JpCodec codec(ShiftJis());
      return &codec;
    }
    case CP_UTF8: {
      static const Utf8Codec codec;
      return &codec;
    }
    case 1200: {
      static const Utf16Codec codec(false);
      return &codec;
    }
    case 1201: {
      static const Utf16Codec codec(true);
      return &codec;
    }
    default: return nullptr;
  }
}

// Runs inside the initialiser of GetACP's static, so it must not call GetACP again. It therefore
// asks ResolvedCodec and not CodecFor. A setting that is refused falls back to 932 without an
// error.
UINT ReadAnsiCodePage() {
  const char* setting = std::getenv("ZR_ANSI_CODEPAGE");
  if (setting != nullptr && *setting != 0) {
    char* end = nullptr;
    // The whole setting must be a number: "1252" leaves end at the terminator, while "1252x"
    // leaves it at the x and is refused. The upper limit is tested before the cast to UINT, which
    // could otherwise cut a larger value down to a supported page.
    unsigned long value = std::strtoul(setting, &end, 10);
    // UTF-16 carries no text in single bytes, so it cannot be an ANSI code page.
    if (*end == 0 && value > CP_THREAD_ACP && value != 1200 && value != 1201 && value <= 0xFFFF &&
        ResolvedCodec(static_cast<UINT>(value)) != nullptr) {
      return static_cast<UINT>(value);
    }
  }
  return 932;
}

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// Whether a result of `produced` units can be returned to a buffer of dstLength (0: a size
// query); sets the last error when not.
bool ResultFits(size_t produced, int dstLength) {
  // Tested first because the callers return the count as an int. With 5 units produced, dstLength
  // 4 fails and dstLength 0 passes, so that the caller can report 5.
  if (produced > static_cast<size_t>(INT32_MAX)) return Fail(ERROR_ARITHMETIC_OVERFLOW);
  if (dstLength > 0 && produced > static_cast<size_t>(dstLength)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return true;
}

// The codec for a conversion call after checking its arguments; null with the last error set
// when they are bad.
const Codec* ConversionCodec(UINT codePage, DWORD flags, DWORD knownFlags, const void* src, int srcLength,
                             const void* dst, int dstLength) {
  // The order decides which error is reported: a bad pointer or length wins over an unknown flag,
  // and that over an unsupported page. A null dst passes only with dstLength 0, and -1 is the one
  // negative srcLength allowed.
  if (src == nullptr || srcLength == 0 || srcLength < -1 || dstLength < 0 || (dst == nullptr && dstLength > 0) ||
      (dst != nullptr && dst == src)) {
    Fail(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if ((flags & ~knownFlags) != 0) {
    Fail(ERROR_INVALID_FLAGS);
    return nullptr;
  }
  const Codec* codec = CodecFor(codePage);
  if (codec == nullptr) Fail(ERROR_INVALID_PARAMETER);
  return codec;
}

}  // namespace

const ShiftJisCodec& ShiftJis() {
  // Never deleted, so the reference stays valid for the codecs built on it even while statics are
  // destroyed at exit.
  static const ShiftJisCodec* codec = new ShiftJisCodec;
  return *codec;
}

const Codec* CodecFor(UINT codePage) {
  if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP) codePage = GetACP();
  return ResolvedCodec(codePage);
}

std::u16string ToUtf16(std::string_view text, UINT codePage) {
  const Codec* codec = CodecFor(codePage);
  if (codec == nullptr) return std::u16string();
  // Decode is promised one unit more than the source has bytes. The string is cut to the count
  // returned, and the invalid flag is ignored because the replacement characters are already in
  // the text.
  std::u16string result(text.size() + 1, u'\0');
  bool invalid = false;
  result.resize(codec->Decode(reinterpret_cast<const BYTE*>(text.data()), text.size(), result.data(), &invalid));
  return result;
}

std::string FromUtf16(std::u16string_view text, UINT codePage) {
  const Codec* codec = CodecFor(codePage);
  if (codec == nullptr) return std::string();
  DefaultBytes fallback{{codec->Info().DefaultChar[0], 0}, 1};
  bool used = false;
  bool invalid = false;
  // A long text in UTF-8 goes out in pieces, never parting a surrogate pair (the encoder keeps no
  // other state between units), into a buffer of the size the units need (a surrogate counted as
  // three bytes, two more than a pair takes): a buffer for the worst case, three bytes a unit,
  // would hold three times the bytes of a text that is mostly ASCII, all of them touched.
  constexpr size_t kPiece = 64 * 1024;
  if (codePage == CP_UTF8 && text.size() >= kPiece) {
    size_t needed = 0;
    for (char16_t unit : text) needed += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    std::string result;
    result.reserve(needed);
    std::vector<BYTE> piece(kPiece * 3 + 8);
    for (size_t at = 0; at < text.size();) {
      size_t n = std::min(kPiece, text.size() - at);
      // Steps back one unit when a piece would end in a high surrogate and more text follows. If
      // unit 65535 is one, the first piece has 65535 units and the next starts with the pair. The
      // final piece is never shortened, so the loop always advances.
      if (at + n < text.size() && text[at + n - 1] >= 0xD800 && text[at + n - 1] <= 0xDBFF) --n;
      const size_t made = codec->Encode(text.data() + at, n, piece.data(), fallback, &used, &invalid);
      result.append(reinterpret_cast<const char*>(piece.data()), made);
      at += n;
    }
    return result;
  }
  std::string result(text.size() * codec->MaxBytesPerUnit() + 8, '\0');
  result.resize(
      codec->Encode(text.data(), text.size(), reinterpret_cast<BYTE*>(result.data()), fallback, &used, &invalid));
  return result;
}

}  // namespace zr

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLength, LPWSTR dst, int dstLength) {
  constexpr DWORD kKnownFlags = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
  const zr::Codec* codec = zr::ConversionCodec(codePage, flags, kKnownFlags, src, srcLength, dst, dstLength);
  if (codec == nullptr) return 0;
  size_t length = srcLength == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
  const BYTE* bytes = reinterpret_cast<const BYTE*>(src);
  bool invalid = false;
  size_t produced;
  std::vector<char16_t> scratch;
  // Decode may need length + 1 units, so only a buffer that large is written directly. Five bytes
  // with dstLength 5 go through scratch, as does a size query, and the real count is compared
  // afterwards.
  if (static_cast<size_t>(dstLength) >= length + 1) {
    produced = codec->Decode(bytes, length, dst, &invalid);  // fits whatever the text holds
  } else {
    scratch.resize(length + 1);
    produced = codec->Decode(bytes, length, scratch.data(), &invalid);
  }
  // Comes before the size test, so invalid input is reported even when the buffer is also too
  // small.
  if (invalid && (flags & MB_ERR_INVALID_CHARS)) {
    zr::Fail(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (!zr::ResultFits(produced, dstLength)) return 0;
  if (dstLength > 0 && !scratch.empty()) std::memcpy(dst, scratch.data(), produced * sizeof(char16_t));
  return static_cast<int>(produced);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLength, LPSTR dst, int dstLength,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  constexpr DWORD kKnownFlags =
      WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_ERR_INVALID_CHARS | WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS;
  const zr::Codec* codec = zr::ConversionCodec(codePage, flags, kKnownFlags, src, srcLength, dst, dstLength);
  if (codec == nullptr) return 0;
  // A page that takes no default character refuses even a request for the used flag. An empty
  // default string is refused too, which also makes reading defaultChar[1] below valid.
  if ((!codec->TakesDefaultChar() && (defaultChar != nullptr || usedDefaultChar != nullptr)) ||
      (defaultChar != nullptr && defaultChar[0] == 0)) {
    zr::Fail(ERROR_INVALID_PARAMETER);
    return 0;
  }
  zr::DefaultBytes fallback{{codec->Info().DefaultChar[0], codec->Info().DefaultChar[1]},
                            codec->Info().DefaultChar[1] == 0 ? 1u : 2u};
  if (defaultChar != nullptr) {
    fallback.bytes[0] = static_cast<BYTE>(defaultChar[0]);
    fallback.bytes[1] = static_cast<BYTE>(defaultChar[1]);
    fallback.length = defaultChar[1] == 0 ? 1 : 2;
  }
  size_t length = srcLength == -1 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<size_t>(srcLength);
  // The worst case promised to Encode: 10 units at 3 bytes each give 38, so a 30-byte buffer is
  // filled by way of scratch.
  size_t bound = length * codec->MaxBytesPerUnit() + 8;
  bool used = false;
  bool invalid = false;
  size_t produced;
  BYTE* out = reinterpret_cast<BYTE*>(dst);
  std::vector<BYTE> scratch;
  if (static_cast<size_t>(dstLength) >= bound) {
    produced = codec->Encode(src, length, out, fallback, &used, &invalid);
  } else {
    scratch.resize(bound);
    produced = codec->Encode(src, length, scratch.data(), fallback, &used, &invalid);
  }
  if (invalid && (flags & WC_ERR_INVALID_CHARS)) {
    zr::Fail(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  // Set before the size test, so a size query or a buffer that is too small still reports it; the
  // earlier failures leave it untouched.
  if (usedDefaultChar != nullptr) *usedDefaultChar = used ? TRUE : FALSE;
  if (!zr::ResultFits(produced, dstLength)) return 0;
  if (dstLength > 0 && !scratch.empty()) std::memcpy(out, scratch.data(), produced);
  return static_cast<int>(produced);
}

UINT GetACP() {
  static const UINT codePage = zr::ReadAnsiCodePage();
  return codePage;
}

UINT GetOEMCP() { return GetACP(); }

BOOL IsValidCodePage(UINT codePage) {
  // The aliases 0 to 3 are not valid pages here, although CodecFor accepts three of them.
  return codePage > CP_THREAD_ACP && zr::ResolvedCodec(codePage) != nullptr ? TRUE : FALSE;
}

BOOL GetCPInfo(UINT codePage, LPCPINFO info) {
  const zr::Codec* codec = zr::CodecFor(codePage);
  if (codec == nullptr || info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *info = codec->Info();
  return TRUE;
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
  const zr::Codec* codec = zr::CodecFor(codePage);
  if (codec == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const BYTE* ranges = codec->Info().LeadByte;
  // Walks (first, last) pairs until a zero first byte. With 0x81, 0xFE, 0, 0 the byte 0x90
  // matches, while 0x41 reaches the zero and gives FALSE, as does any byte when the list is empty.
  for (size_t i = 0; i + 1 < MAX_LEADBYTES && ranges[i] != 0; i += 2) {
    if (testChar >= ranges[i] && testChar <= ranges[i + 1]) return TRUE;
  }
  return FALSE;
}

BOOL IsDBCSLeadByte(BYTE testChar) { return IsDBCSLeadByteEx(CP_ACP, testChar); }
