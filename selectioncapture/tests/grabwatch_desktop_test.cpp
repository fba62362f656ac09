// The grabwatch server on a desktop of its own (Xvfb and openbox), registered in a private
// registry and called through zcom as the translation pad calls it: a GTK window's selection
// comes through the clipboard, an xterm's through PRIMARY without its job ever getting an
// interrupt, no window gives "", an input method's window on top is passed over, a window set to
// "none" gets no key, and a window that never copies gives "" without waiting for it.
// The test framework before the X headers, whose macros clash with it.
#include "platform/ui/tests/desktop_test_support.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"
#include "selectioncapture/copy_tables.h"

namespace grabwatch {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What a shell command wrote to its standard output.
std::string Shell(const std::string& command) { return zr::ui::desktop_test::Output({"sh", "-c", command}); }

// Polls `condition` until it holds, for `limit` at most; answers whether it held.
template <class Condition>
bool Until(Condition condition, Clock::duration limit = 10s) {
  const auto end = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class GrabwatchDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under scripts/desktop-display";
    char pattern[] = "/tmp/zr-grab-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    runtime_ = pattern;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    ASSERT_EQ(std::system(ZR_GRABWATCH " -RegServer"), 0);
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    for (pid_t pid : children_) kill(pid, SIGTERM);
    for (pid_t pid : children_) waitpid(pid, nullptr, 0);
    if (display_) XCloseDisplay(display_);
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
  }

  // Starts a program in the background; it ends with the test.
  void Start(const std::vector<std::string>& arguments) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    children_.push_back(pid);
  }

  // The window whose title is exactly `title`, once shown; 0 when none comes within 10 s.
  unsigned long WaitForWindow(const std::string& title) {
    const std::string id = Shell("timeout 10 xdotool search --sync --onlyvisible --name " + Quoted("^" + title + "$") +
                                 " 2>/dev/null | head -n 1");
    return std::strtoul(id.c_str(), nullptr, 10);
  }

  // A GTK window holding the text, made active, its whole text selected by the keyboard.
  void ShowSelectedText(const std::string& title, const std::string& text) {
    Start({ZR_TEST_WINDOW, title, text});
    const unsigned long window = WaitForWindow(title);
    ASSERT_NE(window, 0u) << "the test window did not come up";
    ASSERT_EQ(std::system(("timeout 10 xdotool windowactivate --sync " + std::to_string(window) +
                           " key --clearmodifiers ctrl+a")
                              .c_str()),
              0);
    // The selection is the window's PRIMARY once it holds it.
    const Atom primary = XInternAtom(display_, "PRIMARY", False);
    ASSERT_TRUE(Until([&] { return XGetSelectionOwner(display_, primary) != None; }, 2s)) << "nothing was selected";
  }

  // A top-level window of this process, which never reads its events (so never copies).
  Window ShowSilentWindow(const std::string& title) {
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 50, 50, 300, 100, 0, 0, 0xffffff);
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XStoreName(display_, window, title.c_str());
    XMapRaised(display_, window);
    XSync(display_, False);
    WaitForWindow(title);
    std::system(("timeout 10 xdotool windowactivate --sync " + std::to_string(window) + " >/dev/null 2>&1").c_str());
    return window;
  }

  // The server's answer through zcom, as the translation pad asks it.
  std::string Grab() {
    const auto start = Clock::now();
    std::string out = Shell("timeout 20 " ZR_ZCOM " call ZRGrabwatch.Application GetFrontmostWindowSelection");
    lastCall = Clock::now() - start;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  std::string ClipboardText() { return Shell("timeout 5 xclip -o -selection clipboard 2>/dev/null"); }

  zr::TemporaryRegistry registry;
  Display* display_ = nullptr;
  Clock::duration lastCall{};

 private:
  std::string runtime_;
  std::vector<pid_t> children_;
};

TEST_F(GrabwatchDesktopTest, AGtkWindowsSelectionComesThroughTheClipboard) {
  ShowSelectedText("Capture source", "The quick brown fox — ü");
  EXPECT_EQ(Grab(), "The quick brown fox — ü");
  EXPECT_EQ(ClipboardText(), "The quick brown fox — ü") << "the copied text stays on the clipboard";
}

TEST_F(GrabwatchDesktopTest, AnXtermGivesItsSelectionAndItsJobIsNeverInterrupted) {
  const std::string mark = ::testing::TempDir() + "interrupted";
  const std::string written = ::testing::TempDir() + "line-written";
  std::filesystem::remove(mark);
  std::filesystem::remove(written);
  Start({"xterm", "-geometry", "60x8+0+0", "-title", "Term source", "-e", "sh", "-c",
         "trap 'echo INT >> \"$0\"' INT; echo selectme; : > \"$1\"; while :; do sleep 1; done", mark, written});
  const unsigned long window = WaitForWindow("Term source");
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(Until([&] { return std::filesystem::exists(written); })) << "the job did not write its line";
  // A triple click selects the first line, which the job wrote.
  ASSERT_EQ(std::system(("timeout 10 xdotool windowactivate --sync " + std::to_string(window) + " mousemove --window " +
                         std::to_string(window) + " 10 8 click --repeat 3 --delay 80 1")
                            .c_str()),
            0);
  ASSERT_TRUE(Until([&] { return Shell("timeout 5 xclip -o -selection primary 2>/dev/null").starts_with("selectme"); }))
      << "the click selected nothing";
  EXPECT_EQ(Grab(), "selectme\n") << "a whole line, with its end";
  // An absence: an interrupt, had a key sent one, is written at once; a moment shows none came.
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(std::filesystem::exists(mark)) << "the terminal's job got an interrupt";
  EXPECT_EQ(ClipboardText(), "") << "no key went to the terminal";
}

TEST_F(GrabwatchDesktopTest, NoWindowGivesEmpty) { EXPECT_EQ(Grab(), ""); }

TEST_F(GrabwatchDesktopTest, AnInputMethodWindowOnTopIsPassedOver) {
  ShowSelectedText("Capture source", "under the mode window");
  ShowSilentWindow("Mode");
  EXPECT_EQ(Grab(), "under the mode window");
}

TEST_F(GrabwatchDesktopTest, AWindowSetToNoneGetsNoKeyAndGivesItsPrimarySelection) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Software\\Zorvander\\Grabwatch\\WindowNameCopyChords", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char row[] = "Quiet source:none";
  RegSetValueExA(key, "CopyChord0", 0, REG_SZ, reinterpret_cast<const BYTE*>(row), sizeof row);
  RegCloseKey(key);
  ShowSelectedText("Quiet source", "only selected");
  EXPECT_EQ(Grab(), "only selected");
  EXPECT_EQ(ClipboardText(), "") << "the window was sent no copy key";
}

TEST_F(GrabwatchDesktopTest, AModifierHeldPastTheWaitSendsNoKeyButPrimaryIsRead) {
  ShowSelectedText("Capture source", "held control");
  // The user still holds Ctrl of the hot key: the server must not press or release keys.
  Display* keyboard = XOpenDisplay(nullptr);
  const KeyCode control = XKeysymToKeycode(keyboard, XStringToKeysym("Control_L"));
  XTestFakeKeyEvent(keyboard, control, True, CurrentTime);
  XSync(keyboard, False);
  EXPECT_EQ(Grab(), "held control");
  EXPECT_EQ(ClipboardText(), "") << "no copy key was sent";
  char keys[32];
  XQueryKeymap(keyboard, keys);
  EXPECT_TRUE(keys[control / 8] & (1 << (control % 8))) << "the held key is still down";
  XTestFakeKeyEvent(keyboard, control, False, CurrentTime);
  XCloseDisplay(keyboard);
}

TEST_F(GrabwatchDesktopTest, AWindowThatNeverCopiesGivesEmptyWithoutWaitingForIt) {
  ShowSelectedText("Capture source", "another program's selection");
  ShowSilentWindow("Silent source");
  EXPECT_EQ(Grab(), "") << "the other window's PRIMARY is not the front window's";
  // Bounded: the server's own limit is under 3 s; the rest is the programs' start.
  EXPECT_LT(lastCall, 10s);
}

}  // namespace
}  // namespace grabwatch
