// Tests of cutting tip texts.
#include "appframework/tool_tip_text.h"

#include <gtest/gtest.h>

namespace {

// Cuts UTF-8 tip texts to a number of characters, not bytes: 79 kana take 237 bytes and still fit
// a limit of 79.
TEST(CutTipText, KeepsWholeCharacters) {
  const std::string ascii80(80, 'a');
  const std::string kana79 = [] {
    std::string s;
    for (int i = 0; i < 79; ++i) s += "翻";
    return s;
  }();
  // The four-byte case is written as two literals because a hex escape would otherwise take the
  // "c" as another digit.
  const struct {
    std::string text;
    size_t characters;
    std::string cut;
  } cases[] = {
      {ascii80, 79, std::string(79, 'a')},
      {std::string(79, 'a'), 79, std::string(79, 'a')},
      {kana79 + "訳", 79, kana79},
      {"ab翻訳", 3, "ab翻"},
      {"ab\xF0\x9F\x98\x80"
       "c",
       3, "ab\xF0\x9F\x98\x80"},  // a four-byte character stays whole
      {"", 79, ""},
      {"abc", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutTipText(c.text, c.characters), c.cut) << c.text;
}

}  // namespace
