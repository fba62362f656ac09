// Turning the bytes of an imported file, a clipboard block or a dropped block into UTF-16 text:
// the code page of a tab-separated file, the exchange document's own encodings and the private
// clipboard format's checked reading.
#pragma once

#include <cstddef>
#include <string>

#include "platform/kernel/types.h"

// The largest text taken from the clipboard or a drop, in UTF-16 characters (the engine's cap).
inline constexpr size_t kMaxTransferCharacters = size_t{64} << 20;

// True when the bytes are well-formed UTF-8 holding at least one multi-byte sequence (a text of
// plain ASCII bytes says nothing about its code page).
bool IsMultiByteUtf8(const unsigned char* bytes, size_t length);

// The code page of a tab-separated file: a byte-order mark decides; BOM-less well-formed UTF-8
// with a multi-byte sequence is UTF-8 (65001) whatever the language; otherwise the language's
// code page with the Japanese scan (Shift-JIS, EUC, JIS). Throws CodePageNotInstalledException.
UINT TabTextCodePage(const unsigned char* bytes, size_t length, const std::string& languageName);

// The working text of a tab-separated file: decoded in its code page, cut at the first zero
// character (the reader's two trailing zero bytes), a DOS end-of-file mark (0x1A) at the very end
// dropped, and every CR LF pair and lone CR made a single LF.
std::u16string DecodeTabText(const unsigned char* bytes, size_t length, const std::string& languageName);

// Every CR LF pair and every lone CR replaced by LF.
std::u16string NormalizeLineEnds(std::u16string_view text);

// An exchange document read from a file: a byte-order mark decides (UTF-16 LE, UTF-16 BE,
// UTF-8); without one, a first byte "<" followed by a non-zero byte is UTF-8, anything else
// UTF-16 little-endian. The text stops at its first zero character.
std::u16string DecodeExchangeDocument(const unsigned char* bytes, size_t length);

// The private clipboard format's data (UTF-16 LE ended by a zero character) from any program:
// one leading byte-order mark skipped, an odd last byte dropped, the text ended by its first zero
// character or the block's end. Empty when the block would give more than
// kMaxTransferCharacters characters.
std::u16string DecodeTransferBlock(const unsigned char* bytes, size_t length);
