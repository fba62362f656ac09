// The code page of a text handed in for translation when nobody said which it is: a byte-order
// mark, an HTML page's declared charset, UTF-8, the Japanese encodings when the bytes read as
// Japanese, else the Western 8-bit page; and the charset names that web pages and servers use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/kernel/types.h"

// The Windows code page of a charset name as web pages and HTTP headers give it (case ignored):
// UTF-8, UTF-16 (LE and BE), Shift-JIS and its aliases, EUC-JP, ISO-2022-JP, windows-1250 to 1258,
// and the names browsers read as windows-1252 (iso-8859-1, latin1, us-ascii …). 0 for any other.
UINT CodePageOfCharsetName(std::string_view name);

// The charset a page declares in its first 1024 bytes, by the meta tags browsers honour
// (<meta charset=…> and <meta http-equiv="Content-Type" content="…; charset=…">), as a code page:
// 0 when none is declared or the name is unknown. A declared UTF-16 counts as UTF-8: a page whose
// bytes hold that ASCII tag is not UTF-16.
UINT DeclaredHtmlCodePage(const unsigned char* bytes, size_t length);

// How Japanese the bytes read in the code page (932 or 51932), or -1 when they are not Japanese
// text: they must decode without error, every character beyond ASCII must be one that Japanese
// text uses (kana, kanji, the symbols and full-width and half-width forms of the Japanese
// character sets), and the text must hold kana or keep its Japanese characters apart from Latin
// letters and digits. Western 8-bit text fails: its accented letters decode, if at all, to
// characters inside Latin words. The score counts kana twice, other Japanese characters once and
// half-width katakana not at all. `cut` allows the bytes to end inside a character.
int JapaneseTextScore(const unsigned char* bytes, size_t length, UINT codePage, bool cut);

// The code page of a text for translation, from its first mebibyte (`cut`: the bytes given may
// end inside a character, as a probe of a longer text does):
// 1. a byte-order mark: 1200, 1201 or 65001;
// 2. with `markup`, the charset the page declares (DeclaredHtmlCodePage);
// 3. UTF-8 when the text is valid UTF-8 holding a byte of 0x80 or above;
// 4. for a language whose code page is neither 932 nor the Western one, that page (as the
//    language's text is in it);
// 5. 7-bit JIS (50220) by its escapes;
// 6. Shift-JIS (932) or EUC-JP (51932), whichever reads as the more Japanese text
//    (JapaneseTextScore; the code-type scan decides a tie);
// 7. windows-1252 when the text holds a byte of 0x80 or above, else the ANSI code page (plain
//    ASCII reads the same in either).
// Throws CodePageNotInstalledException when the page found is not installed.
UINT DetectInputCodePage(const unsigned char* bytes, size_t length, const std::string& languageName, bool markup,
                         bool cut = false);
