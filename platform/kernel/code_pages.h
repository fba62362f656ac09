// Conversions between code pages and UTF-16 with Windows' semantics, and code page information.
//
// Supported pages: 932 (Windows Shift-JIS with its NEC and IBM rows), 936, 949, 950, 1250-1258,
// 51932 (EUC-JP), 50220 (ISO-2022-JP), 20127 (US-ASCII), 28591 (Latin-1), 65001 (UTF-8),
// 1200/1201 (UTF-16 little/big endian, bytes on the multibyte side). CP_ACP, CP_OEMCP and
// CP_THREAD_ACP name the ANSI code page (GetACP).
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_MACCP = 2;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF7 = 65000;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_COMPOSITE = 0x00000002;
constexpr DWORD MB_USEGLYPHCHARS = 0x00000004;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

constexpr DWORD WC_DISCARDNS = 0x00000010;
constexpr DWORD WC_SEPCHARS = 0x00000020;
constexpr DWORD WC_DEFAULTCHAR = 0x00000040;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;
constexpr DWORD WC_COMPOSITECHECK = 0x00000200;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

constexpr UINT MAX_LEADBYTES = 12;
constexpr UINT MAX_DEFAULTCHAR = 2;

struct CPINFO {
  UINT MaxCharSize;                   // bytes of the longest character
  BYTE DefaultChar[MAX_DEFAULTCHAR];  // what WideCharToMultiByte writes for an unmappable character
  BYTE LeadByte[MAX_LEADBYTES];       // lead-byte ranges as pairs (first, last), ended by 0, 0
};
using LPCPINFO = CPINFO*;

// Converts srcLength bytes (-1: up to and including the terminating 0, which is then converted
// too) to UTF-16. With dstLength 0 returns the number of UTF-16 units needed and writes nothing.
// Otherwise returns the units written, or 0 with ERROR_INSUFFICIENT_BUFFER when they do not fit
// (the buffer's contents are then unspecified). A byte sequence that is not a character (an
// unassigned code, a lead byte without a valid trail byte, a lone lead byte at the end, bad
// UTF-8) becomes the page's replacement character, U+30FB for 932 and U+FFFD for the others,
// or with MB_ERR_INVALID_CHARS the whole call fails with ERROR_NO_UNICODE_TRANSLATION. The
// bytes of 125x pages that the page leaves undefined map to the C1 control of the same value. Unknown code pages and
// bad arguments fail with ERROR_INVALID_PARAMETER; flags other than MB_* with ERROR_INVALID_FLAGS.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLength, LPWSTR dst, int dstLength);

// Converts srcLength UTF-16 units (-1: through the terminating 0) to the code page. Characters
// the page cannot hold become defaultChar (a null-terminated string of 1 or 2 bytes; null: the
// page's own default, '?') and set *usedDefaultChar to TRUE (it is set to FALSE otherwise);
// there is no best-fit mapping (WC_NO_BEST_FIT_CHARS is therefore always in effect). Both
// defaultChar and usedDefaultChar must be null for CP_UTF8 and 1200/1201 (else
// ERROR_INVALID_PARAMETER). A lone surrogate becomes U+FFFD for UTF-8, or with
// WC_ERR_INVALID_CHARS fails the call with ERROR_NO_UNICODE_TRANSLATION. Sizes and failures as
// MultiByteToWideChar.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLength, LPSTR dst, int dstLength,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

// The ANSI code page: 932 unless the environment variable ZR_ANSI_CODEPAGE names another
// supported page (read once).
UINT GetACP();
// The OEM code page, the same as the ANSI one.
UINT GetOEMCP();
BOOL IsValidCodePage(UINT codePage);
// FALSE with ERROR_INVALID_PARAMETER for an unsupported page.
BOOL GetCPInfo(UINT codePage, LPCPINFO info);
// Whether the byte starts a two-byte character in the ANSI code page / the given page.
BOOL IsDBCSLeadByte(BYTE testChar);
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);

namespace zr {

// Whole-string conversions for our own code; unconvertible input becomes U+FFFD (to UTF-16)
// or the page's default character (from UTF-16). An unsupported page gives an empty result.
std::u16string ToUtf16(std::string_view text, UINT codePage);
std::string FromUtf16(std::u16string_view text, UINT codePage);

inline std::u16string Utf8ToUtf16(std::string_view text) { return ToUtf16(text, CP_UTF8); }
inline std::string Utf16ToUtf8(std::u16string_view text) { return FromUtf16(text, CP_UTF8); }

}  // namespace zr
