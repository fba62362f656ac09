// Characters outside code page 932 carried through Shift-JIS sentence texts.
#include "engine/text/carried_characters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/kernel/code_pages.h"

namespace {

using zr::CarryingSJIS;
using zr::FoldedLatinSJIS;
using zr::FromCarryingSJIS;

TEST(CarriedCharacters, EveryScriptAndSymbolComesBack) {
  const char16_t* lines[] = {
      u"plain ASCII: The cat sat. 123 $%&",
      u"Latin-1: Café crème brûlée, naïve façade, ¿qué? ¡sí! ¥£€ ©®° ±×÷ ß ø Å",
      u"Latin Extended: Łódź, Dvořák, Ærø, ő ű ş ğ",
      u"Greek: Αθήνα λόγος",
      u"Cyrillic: Москва — Київ",
      u"Hebrew and Arabic: שלום مرحبا",
      u"Devanagari and Thai: नमस्ते สวัสดี",
      u"Korean and Chinese: 안녕하세요 简体字 繁體",
      u"Japanese kept as it is: 東京タワー、ｶﾀｶﾅ。",
      u"Punctuation: “quotes” ‘single’ – — … • ‰ ′ ″ ™",
      u"Math and arrows: ∀∃∞≠≤≥ ← → ⇒ √ ∑",
      u"Emoji (surrogate pairs): 😀 🎉 👍🏽 𝄞",
      u"Private use and user-defined: \uE000\uE123\uE757\uF8F0",
  };
  for (const char16_t* line : lines) {
    const std::string narrow = CarryingSJIS(line);
    EXPECT_EQ(FromCarryingSJIS(narrow), std::u16string(line)) << zr::Utf16ToUtf8(line);
    // No character became the code page's default '?'.
    EXPECT_EQ(std::count(narrow.begin(), narrow.end(), '?'),
              std::count(line, line + std::char_traits<char16_t>::length(line), u'?'))
        << zr::Utf16ToUtf8(line);
  }
}

TEST(CarriedCharacters, TextTheCodePageHoldsIsPlainShiftJIS) {
  const std::u16string text = u"I ate an apple. 私はりんごを食べた。";
  EXPECT_EQ(CarryingSJIS(text), zr::FromUtf16(text, 932));
}

TEST(CarriedCharacters, CarriersHoldNoAsciiBytes) {
  // Byte-wise case changes and searches for ASCII punctuation never touch a carried character.
  const std::string narrow = CarryingSJIS(u"éŁ😀");
  EXPECT_EQ(narrow.size(), 16u);
  EXPECT_TRUE(std::all_of(narrow.begin(), narrow.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
  std::string lowered = narrow;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return std::tolower(c); });
  EXPECT_EQ(lowered, narrow);
}

TEST(CarriedCharacters, ABrokenCarrierBecomesAReplacementCharacter) {
  const std::string narrow = CarryingSJIS(u"aéb");
  EXPECT_EQ(FromCarryingSJIS(narrow.substr(0, 3)), u"a\uFFFD");
  EXPECT_EQ(FromCarryingSJIS(narrow.substr(0, 1) + narrow.substr(3)), u"a\uFFFDb");
}

// Spelt with and without accents: the text each line folds to follows its arrow.
TEST(CarriedCharacters, AccentedLatinLettersAndCurrencySignsFoldToTheirAsciiSpellings) {
  const std::pair<std::u16string, std::u16string> folds[] = {
      {u"caf\u00e9", u"cafe"},
      {u"na\u00efve r\u00e9sum\u00e9", u"naive resume"},
      {u"\u00c6sop stra\u00dfe \u0152uvre", u"AEsop strasse OEuvre"},
      {u"\u0141\u00f3d\u017a Dvo\u0159\u00e1k \u00ff", u"Lodz Dvorak y"},
      // Currency signs the code page lacks are their currency codes.
      {u"3\u20ac \u00a3550 \u00a5500", u"3EUR GBP550 JPY500"},
      // Letters without an ASCII spelling, symbols, other scripts and Japanese stay.
      {u"\u00fe \u00d7 \u00f7 \u0410 \u03b1 \u65e5\u672c caf", u"\u00fe \u00d7 \u00f7 \u0410 \u03b1 \u65e5\u672c caf"},
  };
  for (const auto& [text, folded] : folds)
    EXPECT_EQ(FromCarryingSJIS(FoldedLatinSJIS(CarryingSJIS(text))), folded) << zr::FromUtf16(text, 65001);
  // A carrier pair cut short is copied as it is.
  const std::string cut = CarryingSJIS(u"\u00e9").substr(0, 2);
  EXPECT_EQ(FoldedLatinSJIS("x" + cut), "x" + cut);
}

}  // namespace
