// Tests of the width conversion of digits and Latin letters.
#include "engine/server/digit_converter.h"

#include <gtest/gtest.h>

#include "engine/stream/token_id_allocator.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/code_pages.h"

namespace {

// Sends one token of the given kind through a converter and returns its text afterwards. The
// source and the converter are given the same text table, because the token value is only a key by
// which its text is looked up there.
std::u16string Convert(int mode, BYTE kind, const std::u16string& text) {
  TokenIdAllocator allocator;
  TokenTextTable texts;
  ScriptedProducer source({{kind, text}});
  source.SetContext(&allocator);
  source.SetTokenTextTable(&texts);
  DigitConverter converter(mode);
  converter.SetSource(&source);
  converter.SetTokenTextTable(&texts);
  TokenValue token = 0;
  converter.NextToken(token);
  // The conversion may change the text of a token but must leave its kind as it was.
  EXPECT_EQ(TokenKindOf(token), kind);
  // Copied into a string of its own because the table ends with this function.
  return std::u16string(texts.TextOf(token));
}

// Mode 1 turns wide forms into narrow ones, mode 2 narrow into wide, and mode 0 changes nothing.
// The kind decides first: "7" as a kPeriod token stays narrow in mode 2, although "42" as a
// kNumber becomes wide. Within a converted token punctuation is kept, so "555-1" keeps its narrow
// hyphen and "1.2" its narrow point.
TEST(DigitConverter, ConvertsDigitsAndLettersOfTextKindsOnly) {
  const struct {
    int mode;
    BYTE kind;
    std::u16string in, out;
  } cases[] = {
      {1, kWord, u"ＡＢｃ１", u"ABc1"},
      {2, kWord, u"ＡＢｃ１", u"ＡＢｃ１"},
      {2, kNumber, u"42", u"４２"},
      {1, kNumber, u"42", u"42"},
      {0, kWord, u"ＡＢ", u"ＡＢ"},
      {2, kPhoneNumber, u"555-1", u"５５５-１"},
      {2, kNumberSequence, u"1.2", u"１.２"},
      {2, kWord, u"かな漢字", u"かな漢字"},
      {1, kWord, u"ｶﾅ", u"ｶﾅ"},
      {2, kPeriod, u"7", u"7"},
      {2, kInternetName, u"a.b", u"a.b"},
      // Only digits and cased letters change, each by the system's width mapping; characters
      // without a form of the other width stay.
      {1, kWord, u"Ｔｅｓｔ－１２３", u"Test－123"},
      {2, kWord, u"Test-123", u"Ｔｅｓｔ-１２３"},
      {2, kWord, u"caf\u00e9\u03b1\u0416", u"ｃａｆ\u00e9\u03b1\u0416"},
      {1, kWord, u"\u2460\u00b2\u4e00\u30ac", u"\u2460\u00b2\u4e00\u30ac"},
      {2, kNumber, u"\uff11\uff12", u"\uff11\uff12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Convert(c.mode, c.kind, c.in), c.out) << c.mode << " " << int(c.kind) << " " << zr::Utf16ToUtf8(c.in);
}

}  // namespace
