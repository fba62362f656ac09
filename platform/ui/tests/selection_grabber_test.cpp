// The selection grabber on a desktop of its own, against xclip as the other program: texts of
// both types and a large one sent incrementally, the clipboard emptied by taking it, bounded
// waits when nobody copies, and the same-client test.
// The test framework before the X headers, whose macros clash with it.
#include "platform/ui/tests/desktop_test_support.h"
#include "platform/ui/selection_grabber.h"

#include <X11/extensions/XTest.h>
#include <unistd.h>

namespace {

using namespace zr::ui;
using namespace std::chrono_literals;

// Real selections are filled by xclip and read back through the grabber under test, while `other`,
// a second connection, watches the owners and makes windows as a foreign client would. A test
// writes a file, has CopyWithXclip offer it and wait for the change of owner, then calls Read.
// That order matters: a read before the change would reach the earlier owner. The remaining tests
// use the same fixture for telling clients apart and for held modifier keys.
class SelectionGrabberTest : public desktop_test::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked here before anything needs the desktop.
    if (IsSkipped() || HasFatalFailure()) return;
    grabber = SelectionGrabber::Open();
    ASSERT_TRUE(grabber) << "XTest and XFixes are needed";
    other = XOpenDisplay(nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when `other` is still null.
    if (other) XCloseDisplay(other);
  }
  // xclip takes the selection with the text from the file (offered as `target`) and serves it in
  // the background; this waits until it owns the selection.
  void CopyWithXclip(const std::string& file, const std::string& target, const char* selection = "clipboard") {
    const Atom atom = XInternAtom(other, selection[0] == 'c' ? "CLIPBOARD" : "PRIMARY", False);
    const Window before = XGetSelectionOwner(other, atom);
    ASSERT_EQ(desktop_test::Run({"xclip", "-selection", selection, "-t", target, "-i", file}), 0);
    // The new owner is compared with the earlier one, not with None, because an earlier xclip or
    // the grabber may hold the selection already. The wait ends after 500 * 10 ms, about 5
    // seconds.
    for (int i = 0; i < 500 && XGetSelectionOwner(other, atom) == before; ++i) usleep(10000);
    ASSERT_NE(XGetSelectionOwner(other, atom), before) << "xclip did not take the selection";
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  }
  std::optional<std::string> Read(const char* selection = "CLIPBOARD") {
    // The time is asked anew for each read, since an owner may refuse a request stamped before it
    // took the selection. The last argument is a point in time, not a duration.
    return grabber->ReadSelection(selection, grabber->ServerTime(), SelectionGrabber::Clock::now() + 3s);
  }

  std::unique_ptr<SelectionGrabber> grabber;
  Display* other = nullptr;
};

TEST_F(SelectionGrabberTest, ReadsTextOfEitherTypeAndLargeTextsIncrementally) {
  CopyWithXclip(WriteFile("utf8", "copied — テキスト"), "UTF8_STRING");
  EXPECT_EQ(Read(), "copied — テキスト");

  CopyWithXclip(WriteFile("latin1", "caf\xE9 cr\xE8me"), "STRING");
  EXPECT_EQ(Read(), "café crème") << "an owner offering only STRING: Latin-1";

  // Far beyond one request: xclip sends it in INCR chunks.
  std::string large;
  // Numbered lines make a lost, doubled or swapped chunk change the text, and the two-byte ü can
  // fall across a chunk border.
  for (int i = 0; large.size() < 3 * 1024 * 1024; ++i) large += "line " + std::to_string(i) + " ü\n";
  CopyWithXclip(WriteFile("large", large), "UTF8_STRING");
  const auto read = Read();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), large.size());
  // A plain comparison keeps a mismatch from printing both texts of 3 MB.
  EXPECT_TRUE(*read == large);

  CopyWithXclip(WriteFile("primary", "primary text"), "UTF8_STRING", "primary");
  EXPECT_EQ(Read("PRIMARY"), "primary text") << "the same reader serves PRIMARY";
}

TEST_F(SelectionGrabberTest, TakingTheClipboardEmptiesItAndNobodyCopyingEndsTheWait) {
  CopyWithXclip(WriteFile("before", "held before"), "UTF8_STRING");
  const unsigned long time = grabber->ServerTime();
  // 0 is CurrentTime in X and so no real time stamp.
  ASSERT_NE(time, 0u);
  ASSERT_TRUE(grabber->TakeClipboard(time));
  EXPECT_FALSE(Read()) << "what the clipboard held before is gone";

  const auto start = SelectionGrabber::Clock::now();
  EXPECT_FALSE(grabber->WaitForClipboardOwner(400ms));
  const auto waited = SelectionGrabber::Clock::now() - start;
  // The lower bound shows that the wait did not end early, the upper one that it ends at all, with
  // room for a slow machine.
  EXPECT_GE(waited, 400ms);
  EXPECT_LT(waited, 1500ms);

  CopyWithXclip(WriteFile("after", "copied after"), "UTF8_STRING");
  EXPECT_TRUE(grabber->WaitForClipboardOwner(400ms));
  EXPECT_EQ(Read(), "copied after");
  // In X, clearing a selection with a recent time works whoever owns it, so the release has to
  // leave xclip's ownership alone even with this fresh time.
  grabber->ReleaseClipboard(grabber->ServerTime());
  EXPECT_EQ(XGetSelectionOwner(other, XInternAtom(other, "CLIPBOARD", False)) != None, true)
      << "another owner's clipboard is not given up";
}

TEST_F(SelectionGrabberTest, NoOwnerGivesNothingAndClientsAreToldApart) {
  XSetSelectionOwner(other, XInternAtom(other, "PRIMARY", False), None, CurrentTime);
  // Requests are buffered per connection; without the sync the grabber could still see the old
  // owner.
  XSync(other, False);
  EXPECT_FALSE(Read("PRIMARY"));

  const Window first = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
  const Window second = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
  XSync(other, False);
  EXPECT_TRUE(grabber->SameClient(first, second));
  EXPECT_FALSE(grabber->SameClient(first, connection->root()));
  // A second connection of this same process counts as another client: what is compared is the
  // connection, not the process.
  Display* third = XOpenDisplay(nullptr);
  const Window elsewhere = XCreateSimpleWindow(third, DefaultRootWindow(third), 0, 0, 10, 10, 0, 0, 0);
  XSync(third, False);
  EXPECT_FALSE(grabber->SameClient(first, elsewhere));
  EXPECT_FALSE(grabber->SameClient(first, 0));
  XCloseDisplay(third);
}

TEST_F(SelectionGrabberTest, ModifiersHeldPastTheWaitAreReported) {
  EXPECT_TRUE(grabber->WaitForModifiersReleased(500ms));
  Display* keyboard = XOpenDisplay(nullptr);
  const KeyCode control = XKeysymToKeycode(keyboard, XStringToKeysym("Control_L"));
  // The fake press changes the server's own keyboard state, so the grabber sees it from its own
  // connection.
  XTestFakeKeyEvent(keyboard, control, True, CurrentTime);
  XSync(keyboard, False);
  const auto start = SelectionGrabber::Clock::now();
  EXPECT_FALSE(grabber->WaitForModifiersReleased(300ms));
  EXPECT_LT(SelectionGrabber::Clock::now() - start, 1500ms);
  // Without this release the key would stay down for whatever uses the display next.
  XTestFakeKeyEvent(keyboard, control, False, CurrentTime);
  XSync(keyboard, False);
  EXPECT_TRUE(grabber->WaitForModifiersReleased(500ms));
  XCloseDisplay(keyboard);
}

}  // namespace
