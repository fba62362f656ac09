// Typing into another program through lent keycodes: the text arrives whole, also when the
// program takes its keys long after they were pressed.
#include "platform/ui/x11_text_injector.h"

#include <stdio.h>

#include <string>

#include "platform/kernel/code_pages.h"
#include "platform/ui/tests/desktop_test_support.h"

namespace zr::ui {
namespace {

using desktop_test::DesktopTest;

// Reads one line of the program's output; empty at its end.
std::string ReadLine(FILE* pipe) {
  std::string line;
  int c;
  while ((c = fgetc(pipe)) != EOF && c != '\n') line += static_cast<char>(c);
  return line;
}

// A text with far more characters the keyboard lacks than there are keycodes to lend, so that
// every lent keycode is bound many times over, with plain keys and a line break among them.
std::u16string ManyKanji() {
  std::u16string text = u"a1 ";
  for (char16_t i = 0; i < 120; ++i) {
    text += static_cast<char16_t>(0x4E00 + 37 * i);
    if (i == 60) text += u"\nx";
  }
  return text;
}

class TextInjectorTest : public DesktopTest, public ::testing::WithParamInterface<int> {};

TEST_P(TextInjectorTest, TextArrivesWholeHoweverLateTheProgramTakesItsKeys) {
  const std::string command = std::string(ZR_TYPING_TEST_WINDOW) + " " + std::to_string(GetParam());
  FILE* target = popen(command.c_str(), "r");
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(ReadLine(target), "READY");
  TextInjector injector(connection);
  ASSERT_TRUE(injector.IsAvailable());
  const std::u16string text = ManyKanji();
  EXPECT_TRUE(injector.TypeText(text));
  std::string expected = Utf16ToUtf8(text);
  expected.replace(expected.find('\n'), 1, "\\n");
  EXPECT_EQ(ReadLine(target), "TEXT " + expected);
  pclose(target);
}

TEST_F(DesktopTest, TypingStopsWithAFailureWhenTheProgramStopsAnswering) {
  // The program sleeps eight seconds on the first key: longer than the typing waits for it.
  FILE* target = popen((std::string(ZR_TYPING_TEST_WINDOW) + " 0 8000").c_str(), "r");
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(ReadLine(target), "READY");
  TextInjector injector(connection);
  EXPECT_FALSE(injector.TypeText(ManyKanji()));
  // What it got is the start of the text at most: no key was read with a later binding.
  const std::string got = ReadLine(target);
  const std::string whole = "TEXT " + Utf16ToUtf8(ManyKanji());
  EXPECT_LT(got.size(), whole.size());
  EXPECT_EQ(whole.substr(0, got.size()), got);
  pclose(target);
}

// Milliseconds the program sleeps on each key press: none, and enough that it falls seconds
// behind the keys sent.
INSTANTIATE_TEST_SUITE_P(Delays, TextInjectorTest, ::testing::Values(0, 40));

}  // namespace
}  // namespace zr::ui
