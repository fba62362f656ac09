// Number-word merging on the number texts.
#include "engine/generation/number_words.h"

#include <gtest/gtest.h>

#include "engine/common/sjis_text.h"

namespace zr {
namespace {

// Shift-JIS from a text where the units are written 'k' 千, 'm' 万, 'o' 億, 'c' 兆 and digits
// are full width.
std::string Sjis(const std::string& spec) {
  std::string out;
  for (char c : spec) {
    switch (c) {
      case 'k': out += "\x90\xE7"; break;
      case 'm': out += "\x96\x9C"; break;
      case 'o': out += "\x89\xAD"; break;
      case 'c': out += "\x92\x9B"; break;
      case ',': out += "\x81\x41"; break;
      case '.': out += "."; break;
      default: out += DigitsToFullWidth(std::string(1, c).c_str());
    }
  }
  return out;
}

TEST(MergeNumberTexts, WritesJapaneseUnits) {
  struct Case {
    const char* english;
    const char* text;  // the number node's text before
    const char* multiplier;
    bool merged;
    const char* expected;
  };
  const Case cases[] = {
      {"1,500", "1,500", "thousand", true, "150m"},
      {"1.5", "1.5", "million", true, "150m"},
      {"3", "3", "billion", true, "30o"},
      {"2.25", "2.25", "billion", true, "22.5o"},
      {"120000", "120000", "thousand", true, "1o2000m"},
      {"20", "20", "thousand", true, "2m"},
      {"5", "5", "trillion", false, "5"},
      {"5", "5", "dozen", false, "5"},
      {"123456789012345678901", "1", "million", false, "1"},
  };
  for (const Case& c : cases) {
    std::string text = Sjis(c.text);
    EXPECT_EQ(MergeNumberTexts(text, c.english, c.multiplier), c.merged) << c.english << " " << c.multiplier;
    EXPECT_EQ(text, Sjis(c.expected)) << c.english << " " << c.multiplier;
  }
}

TEST(ShiftDecimalDigits, PadsTrimsAndKeepsTheRest) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"1.5", 2, "150"}, {"0.05", 1, "0.5"}, {"007", 1, "70"}, {"2.25", 1, "22.5"}, {"0", 2, "0"}};
  for (const auto& [english, places, expected] : cases) {
    EXPECT_EQ(ShiftDecimalDigits(english, places), Sjis(expected)) << english;
  }
}

}  // namespace
}  // namespace zr
