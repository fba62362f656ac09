// Tests of the Japanese code-type detection, the EUC and JIS converters, the streaming converter
// and the code-page choices.
#include "client/code_types.h"

#include <gtest/gtest.h>

namespace {

// Checks how Japanese text of unknown encoding is recognised and brought to Shift-JIS or UTF-16.
// The tests build raw byte strings and go from the bare detector through the one-way converters
// and the streaming mapper to the code-page choice and the final decoding. One character recurs
// throughout: 30 21 in JIS, B0 A1 in EUC, 88 9F in Shift-JIS and U+4E9C in Unicode.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

int Detect(const std::string& s) {
  return DetectJapaneseCodeType(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

// The expected numbers are the detector's results: 1 for text with nothing Japanese decided, 2, 5
// and 6 for the escape-sequence forms, 3 for EUC, 4 for Shift-JIS, and 7 for bytes that fit both
// EUC and Shift-JIS. A single byte can tip the balance: B0 A1 stays at 7, while B0 F1 gives 3.
TEST(CodeTypeTest, DetectionTellsTheCodeTypesApart) {
  struct Case {
    const char* what;
    std::string bytes;
    int type;
  } cases[] = {
      {"plain ASCII", "Hello, world.\n", 1},
      {"empty", "", 1},
      {"NEC JIS", Bytes({'a', 0x1B, 'K', 0x30, 0x21}), 2},
      {"JIS ESC $ B", Bytes({0x1B, '$', 'B', 0x30, 0x21, 0x1B, '(', 'B'}), 5},
      {"JIS ESC $ @", Bytes({0x1B, '$', '@', 0x30, 0x21}), 6},
      {"ESC of something else", Bytes({0x1B, '(', 'B', 'x'}), 1},
      {"Shift-JIS lead 0x88", Bytes({'x', 0x88, 0x9F}), 4},
      {"EUC byte 0xF0 and above", Bytes({0xF0, 0xA1}), 3},
      {"EUC pair with a high second byte", Bytes({0xB0, 0xF1}), 3},
      {"half-width kana then ASCII in Shift-JIS", Bytes({0xB1, 0x41}), 4},
      {"two kana-range bytes stay open", Bytes({0xB0, 0xA1}), 7},
      {"0x8E then a Shift-JIS trail", Bytes({0x8E, 0x40}), 4},
      {"0x8E then half-width kana stays open", Bytes({0x8E, 0xB1}), 7},
      {"E0 lead with a Shift-JIS trail", Bytes({0xE0, 0x40}), 4},
      {"E0 lead with an EUC-only trail", Bytes({0xE0, 0xFD}), 3},
      {"after A1 E0, a later Shift-JIS lead decides", Bytes({0xB0, 0xE0, 0xE1, 0x85}), 4},
      {"0xFF ends the scan", Bytes({0xFF, 0x88, 0x9F}), 1},
      // Multi-byte sequences cut by the end of the buffer decide nothing and read nothing beyond.
      {"ESC at the end", Bytes({'a', 0x1B}), 1},
      {"ESC $ at the end", Bytes({'a', 0x1B, '$'}), 1},
      {"0x8E at the end", Bytes({'a', 0x8E}), 1},
      {"kana-range lead at the end", Bytes({'a', 0xB0}), 1},
      {"E0 lead at the end", Bytes({'a', 0xE5}), 1},
      {"kana pair at the end stays open", Bytes({0xA4, 0xA2}), 7},
  };
  for (const Case& c : cases) EXPECT_EQ(Detect(c.bytes), c.type) << c.what;
}

TEST(CodeTypeTest, EucAndJisConvertToShiftJis) {
  EUCToShiftJISConvertor euc;
  std::string out;
  const std::string eucText = Bytes({'A', 0xB0, 0xA1, 0x8E, 0xB1, 'z'});
  euc.Convert(out, reinterpret_cast<const unsigned char*>(eucText.data()), eucText.size());
  // The EUC pair B0 A1 becomes 88 9F. The prefix 8E is dropped and its kana byte B1 kept, so six
  // bytes become five.
  EXPECT_EQ(out, Bytes({'A', 0x88, 0x9F, 0xB1, 'z'}));

  // A pair split between two calls converts the same.
  EUCToShiftJISConvertor split;
  out.clear();
  const unsigned char first[] = {0xB0}, second[] = {0xA1};
  // The lead byte has to be remembered inside the converter between calls, so one text needs one
  // converter object from start to end.
  split.Convert(out, first, 1);
  split.Convert(out, second, 1);
  EXPECT_EQ(out, Bytes({0x88, 0x9F}));

  SevenToShiftJISConvertor jis;
  out.clear();
  const std::string jisText = Bytes({'a', 0x1B, '$', 'B', 0x30, 0x21, 0x1B, '(', 'B', 'b', '\n'});
  jis.Convert(out, reinterpret_cast<const unsigned char*>(jisText.data()), jisText.size());
  // The escape sequences switch the mode and leave no output: eleven bytes go in and five come
  // out.
  EXPECT_EQ(out, Bytes({'a', 0x88, 0x9F, 'b', '\n'}));
}

std::string Drain(CharsetMapper2SJIS& mapper) {
  std::string out(mapper.GetAvailableLength(), '\0');
  // The buffer is sized from the announced length and then cut to what was really read, so an
  // empty result means that nothing is ready yet.
  out.resize(mapper.ReadOutput(out.data(), out.size()));
  return out;
}

TEST(CodeTypeTest, TheStreamingConverterHoldsBackUndecidedText) {
  CharsetMapper2SJIS mapper;
  const std::string start = Bytes({'H', 'i', ' ', 0xB0});
  mapper.AddInput(reinterpret_cast<const unsigned char*>(start.data()), start.size());
  EXPECT_EQ(Drain(mapper), "Hi ");  // the ASCII reads the same in every code type
  // The held-back B0 is not counted as available, since its meaning depends on the bytes still to
  // come.
  EXPECT_EQ(mapper.GetAvailableLength(), 0u);
  const std::string rest = Bytes({0xA1, 0xB0, 0xF1, '!'});  // 0xF1 decides EUC
  mapper.AddInput(reinterpret_cast<const unsigned char*>(rest.data()), rest.size());
  // The B0 kept from the first input joins the A1 that opens the second, giving 88 9F; B0 F1 then
  // gives 88 EF.
  EXPECT_EQ(Drain(mapper), Bytes({0x88, 0x9F, 0x88, 0xEF, '!'}));
  mapper.EndInput();
  EXPECT_TRUE(mapper.IsExhausted());

  // Half-width katakana followed by ASCII is Shift-JIS and passes unchanged.
  CharsetMapper2SJIS kana;
  const std::string sjis = Bytes({0xB1, 'A'});
  kana.AddInput(reinterpret_cast<const unsigned char*>(sjis.data()), sjis.size());
  // The text comes out before EndInput, because 41 cannot be the second byte of an EUC pair and so
  // settles the question at once.
  EXPECT_EQ(Drain(kana), sjis);

  // Undecided text at the end of the input passes through unchanged.
  CharsetMapper2SJIS open;
  const std::string undecided = Bytes({'a', 0xA4, 0xA2});
  open.AddInput(reinterpret_cast<const unsigned char*>(undecided.data()), undecided.size());
  // A4 A2 could be one EUC character or two half-width kana, so it waits until EndInput rules out
  // further evidence.
  EXPECT_EQ(Drain(open), "a");
  open.EndInput();
  EXPECT_EQ(Drain(open), Bytes({0xA4, 0xA2}));
  EXPECT_TRUE(open.IsExhausted());
}

TEST(CodeTypeTest, CodePagesFollowLanguagesCharacterSetsAndMarks) {
  EXPECT_EQ(CharSetFromLanguageName("Japanese"), 128);
  EXPECT_EQ(CodePageFromLanguageName("Japanese"), 932u);
  // Language names are matched with regard to case; a name that does not match falls back to
  // character set 0 and page 1252.
  EXPECT_EQ(CharSetFromLanguageName("japanese"), 0);
  EXPECT_EQ(CodePageFromLanguageName("japanese"), 1252u);
  EXPECT_EQ(CodePageFromCharSet(204), 1251u);
  EXPECT_TRUE(IsCodePageInstalled(932));
  EXPECT_TRUE(IsCodePageInstalled(51932));
  EXPECT_FALSE(IsCodePageInstalled(12345));

  auto detect = [](const std::string& s, const std::string& language) {
    return DetectTextCodePage(reinterpret_cast<const unsigned char*>(s.data()), s.size(), language);
  };
  // A byte order mark settles the page by itself, with no language given.
  EXPECT_EQ(detect(Bytes({0xFF, 0xFE, 'a', 0}), ""), 1200u);
  EXPECT_EQ(detect(Bytes({0xFE, 0xFF, 0, 'a'}), ""), 1201u);
  EXPECT_EQ(detect(Bytes({0xEF, 0xBB, 0xBF, 'a'}), ""), 65001u);
  // Both escape forms, which the detector tells apart as 6 and 5, lead to the same page.
  EXPECT_EQ(detect(Bytes({0x1B, '$', '@', 0x30, 0x21}), ""), 50220u);
  EXPECT_EQ(detect(Bytes({0x1B, '$', 'B', 0x30, 0x21}), ""), 50220u);
  EXPECT_EQ(detect(Bytes({0xB0, 0xF1}), ""), 51932u);
  EXPECT_EQ(detect(Bytes({0xB0, 0xA1}), ""), 932u);  // undecided: the language's page
  EXPECT_EQ(detect(Bytes({0x88, 0x9F}), "Japanese"), 932u);
  // Plain ASCII says nothing about the encoding, so the language's page is used.
  EXPECT_EQ(detect("plain", "Russian"), 1251u);
}

TEST(CodeTypeTest, DecodingDropsMarksAndGoesThroughShiftJis) {
  auto decode = [](const std::string& s, UINT page) {
    return DecodeTextToWide(reinterpret_cast<const unsigned char*>(s.data()), s.size(), page);
  };
  EXPECT_EQ(decode(Bytes({0xFF, 0xFE, 'a', 0, 0x9C, 0x4E}), 1200), u"a\u4E9C");
  // The mark outranks the page the caller names: 932 is passed, yet the text is read as big-endian
  // UTF-16.
  EXPECT_EQ(decode(Bytes({0xFE, 0xFF, 0, 'a', 0x4E, 0x9C}), 932), u"a\u4E9C");
  EXPECT_EQ(decode(Bytes({0xEF, 0xBB, 0xBF, 'a'}), 65001), u"a");
  // An EUC text too short for the detector to decide was passed through as Shift-JIS (two
  // half-width kana) although the caller named EUC.
  EXPECT_EQ(decode(Bytes({'a', 0xB0, 0xA1}), 51932), u"a\u4E9C");
  EXPECT_EQ(decode(Bytes({0x1B, '$', 'B', 0x30, 0x21, 0x1B, '(', 'B'}), 50220), u"\u4E9C");
  EXPECT_EQ(decode(Bytes({0x88, 0x9F}), 932), u"\u4E9C");
}

}  // namespace
