// Clipboard notices on a desktop of its own: another program's copy (xclip) and our own each give
// one notice, a copy marked secret by a password manager gives none.
// The test framework before the X headers, whose macros clash with it.
#include "platform/ui/tests/desktop_test_support.h"
#include "platform/ui/x11_clipboard_watcher.h"

#include <wx/clipbrd.h>
#include <unistd.h>
#include <wx/dataobj.h>

namespace {

using namespace zr::ui;

class X11ClipboardWatcherTest : public desktop_test::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    watcher = std::make_unique<X11ClipboardWatcher>(connection);
  }
  void TearDown() override {
    if (other) XCloseDisplay(other);
  }
  // xclip takes the clipboard with the text (offered as `target`) and serves it in the background.
  // It may go into the background before it owns the clipboard: this waits for the new owner.
  void CopyWithXclip(const std::string& text, const std::string& target = "UTF8_STRING") {
    if (!other) other = XOpenDisplay(nullptr);
    const Atom clipboard = XInternAtom(other, "CLIPBOARD", False);
    const Window before = XGetSelectionOwner(other, clipboard);
    ASSERT_EQ(desktop_test::Run({"sh", "-c", "printf %s \"$0\" | xclip -selection clipboard -t \"$1\"", text, target}),
              0);
    for (int i = 0; i < 500 && XGetSelectionOwner(other, clipboard) == before; ++i) usleep(10000);
    ASSERT_NE(XGetSelectionOwner(other, clipboard), before) << "xclip did not take the clipboard";
  }
  Display* other = nullptr;  // the test's own connection, for its questions
  std::unique_ptr<X11ClipboardWatcher> watcher;
  int notices = 0;
  std::vector<std::u16string> texts;
};

TEST_F(X11ClipboardWatcherTest, EachCopyGivesOneNoticeAndSecretsNone) {
  ASSERT_TRUE(watcher->Start([&] {
    ++notices;
    texts.push_back(watcher->ReadClipboardText());
  }));
  ASSERT_TRUE(PumpUntil([&] { return notices == 1; })) << "one notice when started";
  EXPECT_EQ(texts[0], u"") << "nothing copied yet";

  CopyWithXclip("from xclip — ok");
  ASSERT_TRUE(PumpUntil([&] { return notices == 2; }));
  EXPECT_EQ(texts[1], u"from xclip — ok");

  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("our own copy")));
  wxTheClipboard->Close();
  ASSERT_TRUE(PumpUntil([&] { return notices == 3; })) << "our own copy notifies like anyone's";
  EXPECT_EQ(texts[2], u"our own copy");

  CopyWithXclip("secret", "x-kde-passwordManagerHint");
  CopyWithXclip("after the password");
  // The notices come in the order of the copies: the one after the password's is the next.
  ASSERT_TRUE(PumpUntil([&] { return notices == 4; }));
  EXPECT_EQ(texts[3], u"after the password") << "the password manager's copy gave no notice";

  watcher->Stop();
  CopyWithXclip("unwatched");
  // What a stopped watcher would have heard by now (a notice takes milliseconds), it did not.
  PumpFor(200);
  EXPECT_EQ(notices, 4);
}

TEST_F(X11ClipboardWatcherTest, StartingWithTextOnTheClipboardReportsItOnce) {
  CopyWithXclip("already there");
  ASSERT_TRUE(watcher->Start([&] { ++notices; }));
  ASSERT_TRUE(PumpUntil([&] { return notices == 1; }));
  EXPECT_EQ(watcher->ReadClipboardText(), u"already there");
  ASSERT_TRUE(watcher->Start([&] { notices += 10; })) << "started again: the new callback, no second notice";
  CopyWithXclip("next");
  ASSERT_TRUE(PumpUntil([&] { return notices >= 11; }));
  EXPECT_EQ(notices, 11);
  // The next copy's notice is the only other one: "next" gave exactly one.
  CopyWithXclip("last");
  ASSERT_TRUE(PumpUntil([&] { return notices >= 21; }));
  EXPECT_EQ(notices, 21);
  EXPECT_EQ(watcher->ReadClipboardText(), u"last");
}

TEST_F(X11ClipboardWatcherTest, AnOwnerThatNeverAnswersGivesNoNoticeAndNoTextWithoutAWait) {
  ASSERT_TRUE(watcher->Start([&] {
    ++notices;
    texts.push_back(watcher->ReadClipboardText());
  }));
  ASSERT_TRUE(PumpUntil([&] { return notices == 1; }));
  // A program that takes the clipboard and then hangs: it never reads the questions it is asked.
  other = XOpenDisplay(nullptr);
  const Window hung = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(other, XInternAtom(other, "CLIPBOARD", False), hung, CurrentTime);
  XSync(other, False);
  ASSERT_TRUE(PumpUntil([&] { return watcher->OwnerUnanswering(); })) << "the question runs out of time";
  EXPECT_EQ(notices, 1);
  // Asked through the toolkit, the hung owner would hold the caller half a minute.
  EXPECT_EQ(watcher->ReadClipboardText(), u"");

  CopyWithXclip("after the hung one");
  ASSERT_TRUE(PumpUntil([&] { return notices == 2; })) << "the next owner is asked afresh";
  EXPECT_EQ(texts[1], u"after the hung one");
  EXPECT_FALSE(watcher->OwnerUnanswering());
}

}  // namespace
