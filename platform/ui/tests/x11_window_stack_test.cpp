// The window stack on a desktop of its own, against what xprop and xwininfo report, and asking
// openbox to activate windows, keep them above and give them owners.
// The test framework before the X headers, whose macros clash with it.
#include "platform/ui/tests/desktop_test_support.h"
#include "platform/ui/x11_window_stack.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace {

using namespace zr::ui;
using desktop_test::ForeignWindow;
using desktop_test::Output;

// Gives an id in the lower-case form xprop prints, so the result serves both as an `-id` argument
// and as text to search for in its output: 4194305 becomes "0x400001".
std::string Hex(unsigned long id) {
  char text[32];
  snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

// The ids that xprop lists for a root property holding windows, in its order.
std::vector<unsigned long> RootWindows(const char* property) {
  const std::string out = Output({"xprop", "-root", property});
  std::vector<unsigned long> ids;
  // stoul accepts the 0x prefix in base 16 and stops at the comma after the id, so "0x400001,
  // 0x600003" gives two ids. The search resumes two characters on, past the prefix just found.
  for (size_t at = out.find("0x"); at != std::string::npos; at = out.find("0x", at + 2))
    ids.push_back(std::stoul(out.substr(at), nullptr, 16));
  return ids;
}

class X11WindowStackTest : public desktop_test::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // asked for here.
    if (IsSkipped() || HasFatalFailure()) return;
    other = XOpenDisplay(nullptr);
    ASSERT_TRUE(other);
    stack = std::make_unique<X11WindowStack>(connection);
  }
  void TearDown() override {
    // The windows were made over `other`, so they go while it is still open; left to the fixture's
    // own destruction, they would outlive it.
    windows.clear();
    if (other) XCloseDisplay(other);
  }
  // The reference stays good when later calls grow the vector, because each window sits behind its
  // own pointer. The wait is an EXPECT since ASSERT cannot be used in a function that returns a
  // value.
  ForeignWindow& Open(const std::string& utf8Title, const std::string& latin1Title, const std::string& instance,
                      const std::string& className) {
    windows.push_back(std::make_unique<ForeignWindow>(other, utf8Title, latin1Title, instance, className));
    EXPECT_TRUE(desktop_test::WaitUntilManaged(other, windows.back()->window()));
    return *windows.back();
  }
  // Looks for `state` anywhere in the output, which also holds the property's own name: pass a
  // full state name, as "_NET_WM_STATE" alone would match every time.
  bool StateHas(Window window, const char* state) {
    return Output({"xprop", "-id", Hex(window), "_NET_WM_STATE"}).find(state) != std::string::npos;
  }
  Display* other = nullptr;
  std::unique_ptr<X11WindowStack> stack;
  std::vector<std::unique_ptr<ForeignWindow>> windows;
};

TEST_F(X11WindowStackTest, ListsTheClientsAsXpropAndXwininfoSeeThem) {
  EXPECT_TRUE(stack->HasWindowManager());
  Open("Übersetzung — 翻訳", "", "editor", "Editor");
  Open("", "Caf\xE9", "term", "XTerm");  // a Latin-1 WM_NAME only
  Open("Mode", "", "ime", "Ime");
  const std::vector<TopLevelWindow> listed = stack->ListTopFirst();
  std::vector<unsigned long> expected = RootWindows("_NET_CLIENT_LIST_STACKING");
  // The window manager keeps this list bottom to top, the reverse of ListTopFirst.
  std::reverse(expected.begin(), expected.end());
  std::vector<unsigned long> ids;
  for (const TopLevelWindow& window : listed) ids.push_back(window.id);
  EXPECT_EQ(ids, expected);
  ASSERT_EQ(listed.size(), 3u);
  // Each window was managed before the next was opened, so the last one opened is on top.
  EXPECT_EQ(listed[0].title, "Mode");
  EXPECT_EQ(listed[1].title, "Caf\xC3\xA9") << "converted from Latin-1";
  EXPECT_EQ(listed[2].title, "Übersetzung — 翻訳");
  for (const TopLevelWindow& window : listed) {
    const std::string xprop = Output({"xprop", "-id", Hex(window.id), "WM_CLASS", "_NET_WM_PID"});
    EXPECT_NE(xprop.find("WM_CLASS(STRING) = \"" + window.instanceName + "\", \"" + window.className + "\""),
              std::string::npos)
        << xprop;
    EXPECT_NE(xprop.find("_NET_WM_PID(CARDINAL) = " + std::to_string(window.pid)), std::string::npos) << xprop;
    EXPECT_NE(Output({"xwininfo", "-id", Hex(window.id)}).find("IsViewable"), std::string::npos);
    EXPECT_TRUE(window.mapped);
    EXPECT_FALSE(window.above || window.hidden || window.dock || window.desktop);
  }
  EXPECT_EQ(listed[2].instanceName, "editor");
  EXPECT_EQ(listed[2].className, "Editor");
}

TEST_F(X11WindowStackTest, ActivationWithTheUsersTimeChangesTheActiveWindow) {
  ForeignWindow& first = Open("first", "", "a", "A");
  ForeignWindow& second = Open("second", "", "b", "B");
  // Waits until the second window is active, so that the change to the first can only come from
  // the request below.
  ASSERT_TRUE(PumpUntil([&] { return stack->ActiveWindow() == second.window(); }));
  const Time time = desktop_test::ServerTime(other, first.window());
  ASSERT_TRUE(stack->ActivateWindow(first.window(), time));
  ASSERT_TRUE(PumpUntil([&] { return stack->ActiveWindow() == first.window(); }));
  EXPECT_EQ(RootWindows("_NET_ACTIVE_WINDOW"), std::vector<unsigned long>{first.window()});
  EXPECT_EQ(stack->ListTopFirst().front().id, first.window());
  EXPECT_FALSE(stack->ActivateWindow(DefaultRootWindow(other), time)) << "the root is no top-level window";
  // X never gives out ids with any of the top three bits set, so this one names no window.
  EXPECT_FALSE(stack->ActivateWindow(0x7ffffff0, time));
}

TEST_F(X11WindowStackTest, WithoutATimeTheWindowIsRaisedAndAsksForAttention) {
  ForeignWindow& first = Open("first", "", "a", "A");
  ForeignWindow& second = Open("second", "", "b", "B");
  ASSERT_TRUE(PumpUntil([&] { return stack->ActiveWindow() == second.window(); }));
  // Time 0 stands for no user action: the window manager raises the window and marks it, but
  // leaves the focus where it is.
  ASSERT_TRUE(stack->ActivateWindow(first.window(), 0));
  ASSERT_TRUE(PumpUntil([&] { return StateHas(first.window(), "_NET_WM_STATE_DEMANDS_ATTENTION"); }));
  EXPECT_TRUE(PumpUntil([&] { return stack->ListTopFirst().front().id == first.window(); }));
  // Checked last, once the mark and the raise show that the request has been handled; earlier it
  // would hold trivially.
  EXPECT_EQ(stack->ActiveWindow(), second.window());
}

TEST_F(X11WindowStackTest, KeepsAWindowAboveAndGivesItAnOwnerOnlyWhenItExists) {
  ForeignWindow& owner = Open("owner", "", "a", "A");
  ForeignWindow& tool = Open("tool", "", "b", "B");
  ASSERT_TRUE(stack->SetKeepAbove(tool.window(), true));
  ASSERT_TRUE(PumpUntil([&] { return StateHas(tool.window(), "_NET_WM_STATE_ABOVE"); }));
  EXPECT_TRUE(stack->Describe(tool.window())->above);
  ASSERT_TRUE(stack->SetKeepAbove(tool.window(), false));
  ASSERT_TRUE(PumpUntil([&] { return !StateHas(tool.window(), "_NET_WM_STATE_ABOVE"); }));
  EXPECT_FALSE(stack->SetKeepAbove(0x7ffffff0, true));

  ASSERT_TRUE(stack->SetTransientFor(tool.window(), owner.window()));
  // Read without a wait: the property has to be at the server by the time SetTransientFor returns.
  EXPECT_NE(Output({"xprop", "-id", Hex(tool.window()), "WM_TRANSIENT_FOR"}).find(Hex(owner.window())),
            std::string::npos);
  // An automation client may name any number: one that is no top-level window counts as none.
  EXPECT_FALSE(stack->SetTransientFor(tool.window(), 0x7ffffff0));
  // The refused call also took away the owner set before, rather than leaving it in place.
  EXPECT_NE(Output({"xprop", "-id", Hex(tool.window()), "WM_TRANSIENT_FOR"}).find("not found"), std::string::npos);
  EXPECT_FALSE(stack->SetTransientFor(tool.window(), DefaultRootWindow(other)));
  // Owner 0 asks for no owner, which succeeds, unlike an id that is no top-level window.
  EXPECT_TRUE(stack->SetTransientFor(tool.window(), 0));
}

TEST_F(X11WindowStackTest, AnUnmappedWindowKeepsAboveFromItsFirstMapping) {
  Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 50, 50, 0, 0, 0);
  // The stack asks over another connection, so the window must exist at the server before its id
  // is used there.
  XSync(other, False);
  ASSERT_TRUE(stack->SetKeepAbove(window, true));
  XMapWindow(other, window);
  XSync(other, False);
  ASSERT_TRUE(desktop_test::WaitUntilManaged(other, window));
  EXPECT_TRUE(PumpUntil([&] { return stack->Describe(window)->above; }));
  XDestroyWindow(other, window);
  XSync(other, False);
  EXPECT_FALSE(stack->Describe(window)) << "gone";
}

}  // namespace
