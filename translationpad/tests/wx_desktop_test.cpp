// The pad's window on a desktop of its own (openbox): a floating window kept above the others,
// the window brought back from an icon to the front, and the whole frame as a user sees it (the
// status bar included) in the three interface languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "appframework/tests/wx_test_support.h"
#include "client/ui_language.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pad_texts.h"
#include "translationpad/tests/in_process_grabwatch.h"
#include "translationpad/tests/pad_window_test_support.h"
#include "translationpad/wx_main_window.h"
#include "translationpad/wx_status_bar.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_window_stack.h"

namespace glanceword {

namespace {

using namespace std::chrono_literals;

class PadDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    engine_ = pad_testing::ImmediateEngine();
  }
  void TearDown() override {
    pad_testing::DestroyWindow(window_);
    UILanguageState::Instance().Change(0);
  }
  MainWindow& Open() {
    window_ = pad_testing::OpenWindow(engine_.Get());
    return *window_;
  }

  zr::TemporaryRegistry registry_;
  zr::ComPtr<fake_pad::Engine> engine_;
  MainWindow* window_ = nullptr;
};

TEST_F(PadDesktopTest, AFloatingWindowStaysAboveAndComesBackToTheFront) {
  MainWindow& window = Open();
  auto connection = zr::ui::X11Connection::Open();
  ASSERT_NE(connection, nullptr);
  zr::ui::X11WindowStack stack(connection);
  ASSERT_TRUE(stack.HasWindowManager());
  const zr::ui::WindowId id = zr::ui::X11WindowOf(&window);
  auto above = [&] { return stack.Describe(id) && stack.Describe(id)->above; };
  window.SetOption(PadOption::kAppFloats, true);
  window.ApplySettings();
  EXPECT_TRUE(zr::ui::SettleUntil(above, 5s, "the window kept above"));
  window.SetOption(PadOption::kAppFloats, false);
  window.ApplySettings();
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return !above(); }, 5s, "the window no longer above"));
  window.Iconize(true);
  EXPECT_TRUE(
      zr::ui::SettleUntil([&] { return stack.Describe(id) && stack.Describe(id)->hidden; }, 5s, "the window iconized"));
  window.BringToFront(0);
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return !window.IsIconized() && pad_testing::Viewable(&window); }, 5s,
                                  "the window back"));
}

TEST_F(PadDesktopTest, TheProgramsWindowOpensWhereItWasLeft) {
  auto* first = new MainWindow(true);
  ASSERT_TRUE(first->CreateFrame(nullptr));
  first->Show();
  ASSERT_TRUE(pad_testing::SettleUntilViewable(first));
  first->SetSize(120, 90, 500, 340);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return first->GetScreenRect().GetSize() == wxSize(500, 340); }, 5s,
                                  "the window at its new size"));
  const wxRect left = first->GetScreenRect();
  first->Close();
  EXPECT_TRUE(pad_testing::SettleUntilUnmapped(first)) << "closing hides the window";
  EXPECT_FALSE(first->IsShown());
  pad_testing::DestroyWindow(first);
  window_ = new MainWindow(true);
  ASSERT_TRUE(window_->CreateFrame(nullptr));
  window_->Show();
  ASSERT_TRUE(pad_testing::SettleUntilViewable(window_));
  EXPECT_EQ(window_->CreatedRect(), left);
  EXPECT_EQ(window_->GetScreenRect().GetSize(), left.GetSize());
  DWORD hotKey = 1, clipboard = 1;
  GlancewordPrefFile prefs;
  EXPECT_TRUE(prefs.GetDWORDValue("UseHotKey", hotKey) && hotKey == 0);
  EXPECT_TRUE(prefs.GetDWORDValue("SrcFromClipboard", clipboard) && clipboard == 0);
}

// The window stack of the display, noting the last window the pad asked the window manager to
// activate.
class NotingStack : public zr::ui::WindowStack {
 public:
  explicit NotingStack(std::shared_ptr<zr::ui::X11Connection> connection) : real_(std::move(connection)) {}
  std::vector<zr::ui::TopLevelWindow> ListTopFirst() override { return real_.ListTopFirst(); }
  zr::ui::WindowId ActiveWindow() override { return real_.ActiveWindow(); }
  bool ActivateWindow(zr::ui::WindowId window, unsigned long time) override {
    asked = window;
    return real_.ActivateWindow(window, time);
  }
  bool SetKeepAbove(zr::ui::WindowId window, bool on) override { return real_.SetKeepAbove(window, on); }
  bool SetTransientFor(zr::ui::WindowId window, zr::ui::WindowId owner) override {
    return real_.SetTransientFor(window, owner);
  }
  std::optional<zr::ui::TopLevelWindow> Describe(zr::ui::WindowId window) override { return real_.Describe(window); }

  zr::ui::WindowId asked = 0;

 private:
  zr::ui::X11WindowStack real_;
};

// The caret as the accessibility bus gives it: that of the focused text of the active window, so
// another program's caret only until the pad has been brought to the front.
class ActiveWindowCaret : public zr::ui::CaretLocator {
 public:
  ActiveWindowCaret(NotingStack& stack, zr::ui::WindowId pad) : stack_(stack), pad_(pad) {}
  std::optional<RECT> LocateCaret() override {
    if (stack_.asked == pad_) return std::nullopt;
    return caret;
  }
  RECT caret{};

 private:
  NotingStack& stack_;
  zr::ui::WindowId pad_;
};

// The pad already shown behind another program's window comes to that program's caret on the hot
// key, whatever the window manager activated first, and stays wholly on the work area when the
// caret is near its edge.
TEST_F(PadDesktopTest, TheHotKeyBringsTheShownWindowToTheCaretOfTheWindowThatHadTheFocus) {
  auto connection = zr::ui::X11Connection::Open();
  ASSERT_NE(connection, nullptr);
  NotingStack stack(connection);
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  std::optional<pad_testing::InProcessGrabwatch> grabwatch(std::in_place, u"The cat sat.");
  MainWindow& window = Open();
  const zr::ui::WindowId pad = zr::ui::X11WindowOf(&window);
  ActiveWindowCaret caret(stack, pad);
  PadDesktop& desktop = PadDesktopServices();
  desktop.windows = &stack;
  desktop.caret = &caret;
  desktop.windowIdOf = [](wxWindow* top) { return zr::ui::X11WindowOf(top); };
  // The other program: a window in front of the pad, with the focus.
  auto* editor = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(500, 300), wxSize(360, 240));
  editor->Show();
  ASSERT_TRUE(pad_testing::SettleUntilViewable(editor));
  const zr::ui::WindowId other = zr::ui::X11WindowOf(editor);
  const wxRect area = wxDisplay(0u).GetClientArea();
  const struct {
    const char* name;
    RECT caret;
    bool nearTheEdge;
  } cases[] = {
      {"in the middle: 38 px below the caret's top, at its left", {300, 200, 308, 216}, false},
      {"near the bottom right: kept on the work area",
       {area.GetRight() - 10, area.GetBottom() - 30, area.GetRight() - 2, area.GetBottom() - 14},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    caret.caret = c.caret;
    // The person clicks into the editor (where the pad, moved there before, does not cover it), which
    // the window manager then activates.
    wxUIActionSimulator mouse;
    const wxPoint into =
        editor->ClientToScreen(wxPoint(editor->GetClientSize().x - 30, editor->GetClientSize().y - 20));
    mouse.MouseMove(into);
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return wxGetMousePosition() == into; }, 5s, "the pointer on the editor"));
    mouse.MouseClick();
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return stack.ActiveWindow() == other; }, 5s, "the editor active"));
    stack.asked = 0;
    window.OnHotKey(0);
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return stack.ActiveWindow() == pad; }, 5s, "the pad active"));
    const wxRect placed(window.GetPosition(), window.GetSize());
    EXPECT_TRUE(area.Contains(placed)) << "the whole window on the work area";
    if (!c.nearTheEdge) {
      EXPECT_EQ(placed.GetLeft(), c.caret.left);
      EXPECT_EQ(placed.GetTop(), c.caret.top + 38);
    } else {
      EXPECT_EQ(placed.GetRight(), area.GetRight()) << "moved left just enough";
      EXPECT_EQ(placed.GetBottom(), area.GetBottom()) << "moved up just enough";
    }
    EXPECT_EQ(window.GetSourceText(), u"The cat sat.");
  }
  PadDesktopServices() = PadDesktop();
  editor->Destroy();
  grabwatch.reset();
  CoUninitialize();
}

TEST_F(PadDesktopTest, TheWholeFrameInEachLanguage) {
  std::filesystem::create_directories(ZR_SHOTS_DIR);
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open();
    window.SetSourceText(u"I saw a man.\nThe dog ran after the cat.");
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return !window.GetTranslatedText().empty(); }, 5s, "the translation"));
    window.GetSourceView()->SelectUnits(8, 11);
    ASSERT_TRUE(zr::ui::SettleUntil(
        [&] {
          return window.GetSourceView()->Marks().word == PaneRange{8, 11};
        },
        5s, "the word marked"));
    ASSERT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(window.GetTranslationView()), 5s, "the marks drawn"));
    EXPECT_EQ(window.GetEngineStatusBar()->GetStatusText(MainWindow::kEngineStatusPane).utf8_string(),
              EngineStatusText(kEngineIdle, false, language));
    // The screen with the frame as the window manager placed it, its status bar included.
    const std::string shot = std::string(ZR_SHOTS_DIR) + "/frame-lang" + std::to_string(language) + ".png";
    EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);
    pad_testing::DestroyWindow(window_);
  }
}

}  // namespace

}  // namespace glanceword

int main(int argc, char** argv) {
  using namespace glanceword;
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
