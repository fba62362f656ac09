// Tests of line breaking with a measure of one unit a character: English breaks at spaces only,
// Japanese between characters but never before closing punctuation or small kana, nor after an
// opening bracket.
#include "platform/ui/line_breaks.h"

#include <gtest/gtest.h>

namespace {

int Characters(const std::u32string& text) { return static_cast<int>(text.size()); }

TEST(LineBreaksTest, LinesBreakWhereTheRulesAllowAndNoWiderThanTheWidth) {
  struct Case {
    const char* what;
    std::u32string text;
    int width;
    std::vector<std::u32string> lines;
  } cases[] = {
      {"fits whole", U"The cat sat.", 12, {U"The cat sat."}},
      {"at spaces, which the break drops", U"aaa bbb  ccc ", 7, {U"aaa bbb", U"ccc "}},
      {"a word wider than a line stands alone", U"abcdefgh ij k", 4, {U"abcdefgh", U"ij k"}},
      {"no break anywhere", U"abcdefgh", 3, {U"abcdefgh"}},
      {"between kana", U"あいうえおかきくけこ", 4, {U"あいうえ", U"おかきく", U"けこ"}},
      {"never before a full stop", U"あいうえ。かきく", 4, {U"あいう", U"え。かき", U"く"}},
      {"never before a small kana", U"あいうっか", 3, {U"あい", U"うっか"}},
      {"never after an opening bracket, nor before a closing one", U"あい「うえ」お", 3, {U"あい", U"「う", U"え」お"}},
      {"Latin words inside Japanese stay whole",
       U"ホットキー Ctrl + Alt + T を設定できません",
       16,
       {U"ホットキー Ctrl + Alt", U"+ T を設定できません"}},
      {"the text's own line feeds are kept", U"ab\n\ncd ef", 2, {U"ab", U"", U"cd", U"ef"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(zr::ui::BreakLines(c.text, c.width, Characters), c.lines);
  }
}

}  // namespace
