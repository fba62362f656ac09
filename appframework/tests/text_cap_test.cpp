// Tests of cutting a text to what a pane takes.
#include "appframework/text_cap.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/code_pages.h"

namespace {

TEST(CapTextTest, ATextIsCutAfterABlankAndNeverInsideASurrogatePair) {
  const std::u16string words = u"one two three";
  const std::u16string longWord(600, u'x');
  const std::u16string pair = std::u16string(9, u'y') + u"\U0001F600" + u"z";
  // The blank is looked for among the last 256 units before the limit only.
  const std::u16string farBlank = u"a " + std::u16string(300, u'b');
  const std::u16string lines = u"first line\nsecond";
  const struct {
    std::u16string_view text;
    size_t room;
    std::u16string_view taken;
  } cases[] = {
      {words, 13, words},                                             // fits
      {words, 100, words},                                            // fits with room to spare
      {words, 10, u"one two "},                                       // cut after the last blank before the limit
      {words, 8, u"one two "},                                        // the limit falls just after a blank
      {words, 0, u""},                                                // no room at all
      {lines, 14, u"first line\n"},                                   // a line end is a blank
      {longWord, 500, std::u16string_view(longWord).substr(0, 500)},  // no blank within reach
      {farBlank, 258, std::u16string_view(farBlank).substr(0, 258)},  // the blank 257 back is too far
      {farBlank, 257, u"a "},                                         // 256 back is within reach
      {pair, 10, std::u16string_view(pair).substr(0, 9)},             // the limit inside the pair
      {pair, 11, std::u16string_view(pair).substr(0, 11)},            // the pair whole
  };
  for (const auto& c : cases)
    EXPECT_EQ(CapText(c.text, c.room), c.taken) << zr::Utf16ToUtf8(std::u16string(c.text)) << " / " << c.room;
}

}  // namespace
