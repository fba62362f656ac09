// The code page of a text for translation and the charset names of the web.
#include "client/input_code_page.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>

#include "client/code_types.h"
#include "platform/kernel/code_pages.h"

namespace {

// The bytes the decision looks at: a long text is judged by its beginning.
constexpr size_t kProbe = size_t{1} << 20;
// Browsers look for a declared charset in this many bytes.
constexpr size_t kMetaScan = 1024;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

struct Charset {
  const char* name;
  UINT codePage;
};
constexpr Charset kCharsets[] = {
    {"utf-8", CP_UTF8},
    {"utf8", CP_UTF8},
    {"unicode-1-1-utf-8", CP_UTF8},
    {"utf-16", 1200},
    {"utf-16le", 1200},
    {"utf-16be", 1201},
    {"shift_jis", 932},
    {"shift-jis", 932},
    {"sjis", 932},
    {"x-sjis", 932},
    {"ms_kanji", 932},
    {"csshiftjis", 932},
    {"windows-31j", 932},
    {"cp932", 932},
    {"euc-jp", 51932},
    {"x-euc-jp", 51932},
    {"cseucpkdfmtjapanese", 51932},
    {"iso-2022-jp", 50220},
    {"csiso2022jp", 50220},
    {"windows-1250", 1250},
    {"windows-1251", 1251},
    {"windows-1252", 1252},
    {"windows-1253", 1253},
    {"windows-1254", 1254},
    {"windows-1255", 1255},
    {"windows-1256", 1256},
    {"windows-1257", 1257},
    {"windows-1258", 1258},
    {"cp1252", 1252},
    {"x-cp1252", 1252},
    {"iso-8859-1", 1252},
    {"iso8859-1", 1252},
    {"iso_8859-1", 1252},
    {"latin1", 1252},
    {"l1", 1252},
    {"cp819", 1252},
    {"ibm819", 1252},
    {"iso-ir-100", 1252},
    {"us-ascii", 1252},
    {"ascii", 1252},
    {"ansi_x3.4-1968", 1252},
};

bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool IsKana(char16_t c) { return c >= 0x3041 && c <= 0x30FF; }
bool IsHalfWidthKatakana(char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

// Characters beyond ASCII that the Japanese character sets hold and Japanese text uses: their
// symbols, Greek and Cyrillic rows, box drawing, CJK punctuation, kana, kanji, full-width and
// half-width forms.
bool IsJapaneseTextCharacter(char16_t c) {
  return c == 0x00A5 || c == 0x00A7 || c == 0x00A8 || c == 0x00B0 || c == 0x00B1 || c == 0x00B4 || c == 0x00B6 ||
         c == 0x00D7 || c == 0x00F7 || (c >= 0x0391 && c <= 0x03C9) || (c >= 0x0401 && c <= 0x0451) ||
         (c >= 0x2010 && c <= 0x2312) || (c >= 0x2460 && c <= 0x24FF) || (c >= 0x2500 && c <= 0x266F) ||
         (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3190 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFFEF);
}

// The length of `bytes` that ends where no character of an ASCII-based double-byte encoding can
// be cut: after the last byte below 0x40, which is neither a lead nor a trail byte of one.
size_t WholeCharacters(const unsigned char* bytes, size_t length) {
  for (size_t i = length; i > 0; --i)
    if (bytes[i - 1] < 0x40) return i;
  return 0;
}

bool HasHighByte(const unsigned char* bytes, size_t length) {
  return std::any_of(bytes, bytes + length, [](unsigned char b) { return b >= 0x80; });
}

bool IsValidUtf8(const unsigned char* bytes, size_t length, bool cut) {
  if (cut) {
    // Drops an incomplete last sequence: at most three bytes after its lead byte.
    size_t lead = length;
    while (lead > 0 && length - lead < 4 && (bytes[lead - 1] & 0xC0) == 0x80) --lead;
    if (lead > 0 && bytes[lead - 1] >= 0xC0) length = lead - 1;
  }
  if (length == 0 || length > INT_MAX) return false;
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes),
                             static_cast<int>(length), nullptr, 0) > 0;
}

// The value after "charset" and '=' at `at` (blanks and one quote allowed around it).
std::string CharsetValueAt(const std::string& tag, size_t at) {
  at = tag.find_first_not_of(" \t\r\n", at);
  if (at == std::string::npos || tag[at] != '=') return {};
  at = tag.find_first_not_of(" \t\r\n\"'", at + 1);
  if (at == std::string::npos) return {};
  const size_t end = tag.find_first_of(" \t\r\n\"';>/", at);
  return tag.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

UINT CodePageOfCharsetName(std::string_view name) {
  const std::string lower = Lower(name);
  for (const Charset& known : kCharsets)
    if (lower == known.name) return known.codePage;
  return 0;
}

UINT DeclaredHtmlCodePage(const unsigned char* bytes, size_t length) {
  const std::string head = Lower(std::string_view(reinterpret_cast<const char*>(bytes), std::min(length, kMetaScan)));
  for (size_t meta = head.find("<meta"); meta != std::string::npos; meta = head.find("<meta", meta + 5)) {
    const size_t end = head.find('>', meta);
    const std::string tag = head.substr(meta, end == std::string::npos ? std::string::npos : end - meta);
    for (size_t at = tag.find("charset"); at != std::string::npos; at = tag.find("charset", at + 7)) {
      const UINT page = CodePageOfCharsetName(CharsetValueAt(tag, at + 7));
      if (page == 1200 || page == 1201) return CP_UTF8;
      if (page != 0) return page;
    }
  }
  return 0;
}

int JapaneseTextScore(const unsigned char* bytes, size_t length, UINT codePage, bool cut) {
  if (cut) length = WholeCharacters(bytes, length);
  if (length == 0 || length > INT_MAX) return -1;
  const int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes),
                                       static_cast<int>(length), nullptr, 0);
  if (size <= 0) return -1;
  std::u16string text(static_cast<size_t>(size), u'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes), static_cast<int>(length),
                      text.data(), size);
  bool kana = false, touchesLatin = false, any = false;
  int score = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) continue;
    if (!IsJapaneseTextCharacter(c)) return -1;
    any = true;
    if (IsKana(c)) {
      kana = true;
      score += 2;
    } else if (!IsHalfWidthKatakana(c)) {
      ++score;
    }
    if ((i > 0 && IsAsciiLetterOrDigit(text[i - 1])) || (i + 1 < text.size() && IsAsciiLetterOrDigit(text[i + 1])))
      touchesLatin = true;
  }
  return any && (kana || !touchesLatin) ? score : -1;
}

UINT DetectInputCodePage(const unsigned char* bytes, size_t length, const std::string& languageName, bool markup,
                         bool cut) {
  if (length >= 2) {
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) return 1200;
    if (bytes[0] == 0xFE && bytes[1] == 0xFF) return 1201;
  }
  if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return CP_UTF8;
  auto installed = [](UINT page) {
    if (!IsCodePageInstalled(page)) throw CodePageNotInstalledException(page);
    return page;
  };
  if (markup) {
    if (const UINT declared = DeclaredHtmlCodePage(bytes, length)) return installed(declared);
  }
  if (length > kProbe) {
    length = kProbe;
    cut = true;
  }
  if (!HasHighByte(bytes, length)) {
    // Nothing beyond ASCII, unless 7-bit JIS escapes say otherwise.
    const int type = DetectJapaneseCodeType(bytes, length);
    if (type == kCodeTypeJisAt || type == kCodeTypeJisB) return installed(50220);
    const bool western = languageName.empty() || languageName == "English";
    return installed(western ? GetACP() : CodePageFromLanguageName(languageName));
  }
  if (IsValidUtf8(bytes, length, cut)) return CP_UTF8;
  if (!languageName.empty() && languageName != "English") {
    const UINT page = CodePageFromLanguageName(languageName);
    if (page != 932 && page != 1252) return installed(page);
  }
  const int type = DetectJapaneseCodeType(bytes, length);
  if (type == kCodeTypeJisAt || type == kCodeTypeJisB) return installed(50220);
  // Both Japanese encodings are tried; the one whose reading is the more Japanese wins (kana count
  // most, half-width katakana not at all), the code-type scan's choice on a tie.
  const UINT first = type == kCodeTypeEuc ? 51932 : 932;
  UINT best = 0;
  int bestScore = -1;
  for (UINT page : {first, first == 932 ? 51932u : 932u}) {
    if (!IsCodePageInstalled(page)) continue;
    const int score = JapaneseTextScore(bytes, length, page, cut);
    if (score > bestScore) best = page, bestScore = score;
  }
  return best != 0 ? best : installed(1252);
}
