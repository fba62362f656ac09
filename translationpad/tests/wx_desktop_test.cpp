// The pad's window on a desktop of its own (openbox): a floating window kept above the others,
// the window brought back from an icon to the front, and the whole frame as a user sees it (the
// status bar included) in the three interface languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <wx/app.h>

#include "appframework/tests/wx_test_support.h"
#include "client/ui_language.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pad_texts.h"
#include "translationpad/tests/pad_window_test_support.h"
#include "translationpad/wx_main_window.h"
#include "translationpad/wx_status_bar.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_window_stack.h"

namespace {

using pad_testing::Settle;
using pad_testing::SettleUntil;

class PadDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    engine_ = pad_testing::ImmediateEngine();
  }
  void TearDown() override {
    if (window_) window_->Destroy();
    Settle(100);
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
  EXPECT_TRUE(SettleUntil(3000, above));
  window.SetOption(PadOption::kAppFloats, false);
  window.ApplySettings();
  EXPECT_TRUE(SettleUntil(3000, [&] { return !above(); }));
  window.Iconize(true);
  Settle(300);
  window.BringToFront(0);
  EXPECT_TRUE(SettleUntil(3000, [&] { return !window.IsIconized() && window.IsShownOnScreen(); }));
}

TEST_F(PadDesktopTest, TheProgramsWindowOpensWhereItWasLeft) {
  auto* first = new MainWindow(true);
  ASSERT_TRUE(first->CreateFrame(nullptr));
  first->Show();
  Settle(500);
  first->SetSize(120, 90, 500, 340);
  Settle(500);
  const wxRect left = first->GetScreenRect();
  first->Close();
  Settle(200);
  EXPECT_FALSE(first->IsShown()) << "closing hides the window";
  first->Destroy();
  Settle(200);
  window_ = new MainWindow(true);
  ASSERT_TRUE(window_->CreateFrame(nullptr));
  window_->Show();
  Settle(500);
  EXPECT_EQ(window_->CreatedRect(), left);
  EXPECT_EQ(window_->GetScreenRect().GetSize(), left.GetSize());
  DWORD hotKey = 1, clipboard = 1;
  GlancewordPrefFile prefs;
  EXPECT_TRUE(prefs.GetDWORDValue("UseHotKey", hotKey) && hotKey == 0);
  EXPECT_TRUE(prefs.GetDWORDValue("SrcFromClipboard", clipboard) && clipboard == 0);
}

TEST_F(PadDesktopTest, TheWholeFrameInEachLanguage) {
  std::filesystem::create_directories(ZR_SHOTS_DIR);
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open();
    window.SetSourceText(u"I saw a man.\nThe dog ran after the cat.");
    ASSERT_TRUE(SettleUntil(3000, [&] { return !window.GetTranslatedText().empty(); }));
    window.GetSourceView()->SelectUnits(8, 11);
    Settle(500);
    EXPECT_EQ(window.GetEngineStatusBar()->GetStatusText(MainWindow::kEngineStatusPane).utf8_string(),
              EngineStatusText(kEngineIdle, false, language));
    // The screen with the frame as the window manager placed it, its status bar included.
    const std::string shot = std::string(ZR_SHOTS_DIR) + "/frame-lang" + std::to_string(language) + ".png";
    EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);
    window.Destroy();
    window_ = nullptr;
    Settle(200);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
