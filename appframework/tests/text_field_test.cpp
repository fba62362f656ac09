// Tests of the text field's window-free rules.
#include "appframework/text_field.h"

#include <gtest/gtest.h>

#include "appframework/tests/framework_test_support.h"

namespace {

// Checks the text field's rules as plain functions, without creating a window: which characters
// are refused, how the undo and redo items read, which font is used and how far a single line is
// moved. Only the menu texts depend on the interface language, so only that test switches it.
TEST(RefusedCharacterTest, ControlCharactersAndLineBreaks) {
  struct Case {
    const char* what;
    std::u16string text;
    // True means allowed. Line breaks are judged by their own flag and not as control characters,
    // so "a\r\nb" passes with control characters forbidden and line breaks allowed.
    bool control, lineBreaks;
    std::optional<char16_t> refused;
  } cases[] = {
      {"plain text", u"abc 日本", false, false, std::nullopt},
      {"a tab", u"a\tb", false, true, u'\t'},
      {"escape", u"x\x1b", false, true, u'\x1b'},
      {"two lines in a multi-line field", u"a\r\nb", false, true, std::nullopt},
      {"two lines in a single-line field", u"a\r\nb", false, false, u'\r'},
      {"control characters allowed", u"a\tb", true, true, std::nullopt},
      {"a tab after a line break: the control character is found first", u"a\nb\t", false, false, u'\t'},
      {"DEL is not a control character here", u"\x7f", false, false, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusedCharacter(c.text, c.control, c.lineBreaks), c.refused) << c.what;
}

TEST(UndoMenuTextTest, VerbNameAndAcceleratorInEachLanguage) {
  EXPECT_EQ(BuildUndoMenuItemText(false, EditCommandName(EditCommand::kTyping)), "&Undo Typing\tCtrl+Z");
  // Without a command name the English text keeps the blank after the verb.
  EXPECT_EQ(BuildUndoMenuItemText(true, ""), "Re&do \tCtrl+R");
  {
    ScopedUILanguage japanese(kUILanguageJapanese);
    // In Japanese the command comes before the verb, joined by a particle, and the access key
    // stands in brackets after the text.
    EXPECT_EQ(BuildUndoMenuItemText(false, EditCommandName(EditCommand::kTyping)), "入力を元に戻す (&U)\tCtrl+Z");
    EXPECT_EQ(BuildUndoMenuItemText(false, ""), "元に戻す (&U)\tCtrl+Z") << "no particle without a command";
    EXPECT_EQ(BuildUndoMenuItemText(true, EditCommandName(EditCommand::kPaste)), "貼り付けを繰り返す (&D)\tCtrl+R");
  }
  ScopedUILanguage spanish(kUILanguageSpanish);
  EXPECT_EQ(BuildUndoMenuItemText(false, EditCommandName(EditCommand::kDragAndDrop)),
            "&Deshacer Arrastrar y soltar\tCtrl+Z");
}

TEST(TextFieldFontTest, KeepsTheFaceAndLimitsTheSize) {
  LOGFONTA stored;
  zr::ui::SetFaceName(stored, "IPAGothic");
  // Width, character set and quality get values that differ from the expected ones, so the checks
  // show that they are reset while weight and face are kept.
  stored.lfWidth = 7;
  stored.lfCharSet = SHIFTJIS_CHARSET;
  stored.lfQuality = 3;
  stored.lfWeight = FW_BOLD;
  // The size is the smaller of the two point values, turned into pixels: 1000 * 96 / 72 = 1333.
  // The height is negative because that is how a LOGFONT gives character height instead of cell
  // height.
  LOGFONTA font = TextFieldFont(stored, 2000, 1000, 96);
  EXPECT_EQ(font.lfHeight, -1333) << "2000 points are shown at 1000";
  EXPECT_EQ(font.lfWidth, 0);
  EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(font.lfQuality, 0);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(zr::ui::FaceName(font), "IPAGothic");
  EXPECT_EQ(TextFieldFont(stored, 9, 9, 96).lfHeight, -12);
  EXPECT_EQ(TextFieldFont(stored, 12, 9, 96).lfHeight, -12);
}

// The shift is half the spare height, rounded toward zero: (21 - 16) / 2 = 2 and (99 - 16) / 2 =
// 41. From a height of 100 on the line stays at the top, and a height of 0 gives no shift.
TEST(SingleLineCentringTest, MovesTheLineIntoTheMiddleOfLowFields) {
  EXPECT_EQ(SingleLineCentring(20, 16), 2);
  EXPECT_EQ(SingleLineCentring(21, 16), 2);
  EXPECT_EQ(SingleLineCentring(99, 16), 41);
  EXPECT_EQ(SingleLineCentring(100, 16), 0);
  EXPECT_EQ(SingleLineCentring(0, 16), 0);
  EXPECT_EQ(SingleLineCentring(10, 16), -3) << "a field lower than its font moves the line up";
}

}  // namespace
