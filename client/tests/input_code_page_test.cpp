// The code page of a text for translation: marks, declared charsets, UTF-8, the Japanese
// encodings when the bytes read as Japanese, and windows-1252 for Western 8-bit text.
#include "client/input_code_page.h"

#include <gtest/gtest.h>

#include "platform/kernel/code_pages.h"

namespace {

UINT PageOf(const std::string& bytes, bool markup = false, const std::string& language = "English") {
  return DetectInputCodePage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), language, markup);
}

// Before, every 8-bit text that was not UTF-8 went to the Japanese scan: "Caf\xE9" came out as
// "Caf" and a katakana, smart quotes as kanji.
TEST(DetectInputCodePageTest, MarksUTF8JapaneseAndWesternTextEachFindTheirPage) {
  struct Case {
    const char* what;
    std::string bytes;
    UINT page;
  } cases[] = {
      {"UTF-8 with a non-ASCII character", "caf\xC3\xA9", CP_UTF8},
      {"UTF-8 mark", "\xEF\xBB\xBFplain", CP_UTF8},
      {"UTF-16LE mark", std::string("\xFF\xFEp\0", 4), 1200},
      {"UTF-16BE mark", std::string("\xFE\xFF\0p", 4), 1201},
      {"EUC-JP kanji between blanks", "Kanji \xc6\xfc\xcb\xdc here.", 51932},
      {"EUC-JP kana", "\xa4\xb3\xa4\xf3\xa4\xcb\xa4\xc1\xa4\xcf", 51932},
      {"Shift-JIS kanji", "\x93\xfa\x96\x7b", 932},
      {"Shift-JIS kana in English", "Say \x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd to them.", 932},
      {"7-bit JIS", "\x1b$BF|K\\\x1b(B", 50220},
      {"ASCII", "plain", GetACP()},
      {"Latin-1 letter before a blank", "Caf\xE9 au lait.", 1252},
      {"Latin-1 letters inside words", "cr\xE8me br\xFBl\xE9\x65", 1252},
      {"Latin-1 capitals", "\xC0 bient\xF4t, \xC9milie.", 1252},
      {"windows-1252 quotes and dash", "\x93Hello\x94 \x96 world", 1252},
      {"a cut UTF-8 character", "caf\xC3", 1252},
  };
  for (const Case& c : cases) EXPECT_EQ(PageOf(c.bytes), c.page) << c.what;
}

TEST(DetectInputCodePageTest, APageDeclaresItsCharsetInItsMetaTags) {
  struct Case {
    const char* what;
    std::string bytes;
    UINT page;
  } cases[] = {
      {"meta charset", "<html><head><meta charset=\"iso-8859-1\"></head><p>Caf\xE9", 1252},
      {"http-equiv", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\"><p>\x82\xa0", 932},
      {"unquoted", "<meta charset=euc-jp><p>x", 51932},
      {"UTF-16 in an ASCII page is UTF-8", "<meta charset=\"utf-16\"><p>caf\xC3\xA9", CP_UTF8},
      {"an unknown name is ignored", "<meta charset=\"klingon\"><p>caf\xC3\xA9", CP_UTF8},
      {"a mark wins over the tag", "\xEF\xBB\xBF<meta charset=\"iso-8859-1\"><p>x", CP_UTF8},
  };
  for (const Case& c : cases) EXPECT_EQ(PageOf(c.bytes, true), c.page) << c.what;
  // Text that is not markup is not searched for tags.
  EXPECT_EQ(PageOf("<meta charset=\"shift_jis\"> Caf\xE9", false), 1252u);
  // Past the first 1024 bytes a declaration counts for nothing, as in browsers.
  EXPECT_EQ(PageOf(std::string(1100, ' ') + "<meta charset=\"shift_jis\"><p>Caf\xE9", true), 1252u);
}

TEST(DetectInputCodePageTest, OtherLanguagesKeepTheirOwnPage) {
  EXPECT_EQ(PageOf("\xB0\xA1\xB0\xA2", false, "Korean"), 949u);
  EXPECT_EQ(PageOf("\x82\xb1\x82\xf1", false, "Japanese"), 932u);
}

TEST(CodePageOfCharsetNameTest, WebNamesMapToWindowsPages) {
  EXPECT_EQ(CodePageOfCharsetName("ISO-8859-1"), 1252u);
  EXPECT_EQ(CodePageOfCharsetName("Windows-31J"), 932u);
  EXPECT_EQ(CodePageOfCharsetName("utf-16be"), 1201u);
  EXPECT_EQ(CodePageOfCharsetName("x-unknown"), 0u);
}

}  // namespace
