// The caret of another program found through the accessibility bus, on a desktop of its own with
// the bus running: a GTK text field's caret within 2 px of where the field itself puts it, at a
// character and at the end of the text; no caret for a window without an accessible text or
// from a program that stopped answering.
// The test framework before the X headers, whose macros clash with it.
#include "platform/ui/tests/desktop_test_support.h"
#include "platform/ui/atspi_caret_locator.h"
#include "platform/ui/x11_window_stack.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace zr::ui;

class AtspiCaretLocatorTest : public desktop_test::DesktopTest {
 protected:
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGCONT);
      kill(child_, SIGTERM);
      waitpid(child_, nullptr, 0);
    }
    if (report_) std::fclose(report_);
  }

  // Starts the caret test window with its caret at `offset`; the caret's place by the window's
  // own metrics, once it reports it (within 20 s).
  bool StartCaretWindow(int offset, int& left, int& top, int& height) {
    int out[2];
    if (pipe(out) != 0) return false;
    child_ = fork();
    if (child_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      const std::string text = std::to_string(offset);
      execl(ZR_CARET_TEST_WINDOW, ZR_CARET_TEST_WINDOW, text.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    report_ = fdopen(out[0], "r");
    bool reported = false;
    // The loop serves our connection meanwhile; the read itself waits on the program.
    PumpUntil(
        [&] {
          pollfd ready{out[0], POLLIN, 0};
          if (poll(&ready, 1, 0) <= 0) return false;
          reported = std::fscanf(report_, "%d %d %d", &left, &top, &height) == 3;
          return true;
        },
        20000);
    return reported;
  }

  std::optional<RECT> LocateWhenRegistered(AtspiCaretLocator& locator) {
    // The program registers with the bus in its own time after showing its window.
    std::optional<RECT> caret;
    PumpUntil([&] { return (caret = locator.LocateCaret()).has_value(); }, 10000);
    return caret;
  }

  pid_t child_ = 0;
  FILE* report_ = nullptr;
};

TEST_F(AtspiCaretLocatorTest, FindsAGtkFieldsCaretWhereTheFieldPutsIt) {
  X11WindowStack stack(connection);
  AtspiCaretLocator locator(stack);
  int left = 0, top = 0, height = 0;
  ASSERT_TRUE(StartCaretWindow(15, left, top, height)) << "the caret test window did not report";
  const auto caret = LocateWhenRegistered(locator);
  ASSERT_TRUE(caret) << "no caret found through the accessibility bus";
  EXPECT_NEAR(caret->left, left, 2);
  EXPECT_NEAR(caret->top, top, 2);
  EXPECT_GT(caret->bottom - caret->top, height / 2);
}

TEST_F(AtspiCaretLocatorTest, FindsTheCaretAtTheEndOfTheText) {
  X11WindowStack stack(connection);
  AtspiCaretLocator locator(stack);
  int left = 0, top = 0, height = 0;
  const int end = static_cast<int>(std::string("first line\nthe second line").size());
  ASSERT_TRUE(StartCaretWindow(end, left, top, height));
  const auto caret = LocateWhenRegistered(locator);
  ASSERT_TRUE(caret);
  EXPECT_NEAR(caret->left, left, 2);
  EXPECT_NEAR(caret->top, top, 2);
}

TEST_F(AtspiCaretLocatorTest, AProgramThatStopsAnsweringGivesNoCaret) {
  X11WindowStack stack(connection);
  AtspiCaretLocator locator(stack);
  int left = 0, top = 0, height = 0;
  ASSERT_TRUE(StartCaretWindow(3, left, top, height));
  ASSERT_TRUE(LocateWhenRegistered(locator));
  kill(child_, SIGSTOP);
  EXPECT_FALSE(locator.LocateCaret()) << "the bus calls time out";
  kill(child_, SIGCONT);
}

TEST_F(AtspiCaretLocatorTest, AWindowWithoutAccessibleTextHasNoCaret) {
  X11WindowStack stack(connection);
  AtspiCaretLocator locator(stack);
  desktop_test::ForeignWindow plain(connection->display(), "Plain window", "", "plain", "Plain");
  ASSERT_TRUE(PumpUntil([&] {
    stack.ActivateWindow(plain.window(), desktop_test::ServerTime(connection->display(), plain.window()));
    return stack.ActiveWindow() == plain.window();
  }));
  EXPECT_FALSE(locator.LocateCaret());
}

}  // namespace
