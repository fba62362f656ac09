// The pop-up window on a display of its own (Xvfb and openbox) over stand-ins of the desktop and
// the engine: the hot key opens it under the caret, Enter shows the translation and Enter again
// types it into the program in front, the window's own menus and dialogs never make it leave,
// Escape starts again, a pinned window fits its text, a long paste is cut and said so, an engine
// that falls silent is given up and told, a hot key held by another program is reported once, and
// automation clients place and fill their windows. Every wait is for what the test then looks at;
// layout is checked as relations (inside the work area, not overlapping, the text not cut).
// Screenshots and dumps of both modes go to the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <source_location>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_menu_tidying.h"
#include "appframework/wx_notifying_text_field.h"
#include "client/alerts.h"
#include "client/ui_language.h"
#include "platform/com/activation.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/tests/wx_settle.h"
#include "platform/ui/window_dump.h"
#include "platform/ui/wx_hot_key_ctrl.h"
#include "popuptranslator/keyglint_menus.h"
#include "popuptranslator/tests/fake_engine.h"
#include "popuptranslator/wx_alt_word_dialog.h"
#include "popuptranslator/wx_config_dialog.h"
#include "popuptranslator/wx_icon_bar.h"
#include "popuptranslator/wx_keyglint_application.h"
#include "popuptranslator/wx_main_window_edit_view.h"

namespace keyglint {

namespace {

using namespace std::chrono_literals;
using zr::ui::DrawnAgain;
using zr::ui::SettleUntil;

void Record(wxWindow* window, const std::string& name) {
  std::filesystem::create_directories(ZR_SHOTS_DIR);
  const std::string base = std::string(ZR_SHOTS_DIR) + "/" + name + "-lang" + std::to_string(CurrentUILanguage());
  std::ofstream(base + ".json") << zr::ui::DumpWindowJson(window);
  zr::ui::SaveWindowScreenshot(window, base + ".png");
}

// Compares a dump with the checked-in one of that name (rewritten instead when ZR_UPDATE_EXPECTED
// is set); the dump also goes to the shots folder.
void ExpectDump(const std::string& dump, const std::string& name) {
  std::filesystem::create_directories(ZR_SHOTS_DIR);
  std::ofstream(std::string(ZR_SHOTS_DIR) + "/" + name + ".json") << dump << "\n";
  const std::string expected = std::string(ZR_EXPECTED_DIR) + "/" + name + ".json";
  if (std::getenv("ZR_UPDATE_EXPECTED")) {
    std::ofstream(expected) << dump << "\n";
    return;
  }
  std::ifstream in(expected);
  const std::string wanted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(dump + "\n", wanted) << name;
}

// A window's dump without the ids the toolkit gives controls that have none (they depend on what
// the process made before).
std::string StableDump(wxWindow* window) {
  std::string dump = zr::ui::DumpWindowJson(window);
  for (size_t at = dump.find("\"id\": -"); at != std::string::npos; at = dump.find("\"id\": -", at + 1))
    dump.replace(at, dump.find(',', at) - at, "\"id\": -1");
  return dump;
}

// The work area of the display the window is on.
wxRect WorkAreaOf(wxWindow* window) {
  const int display = wxDisplay::GetFromWindow(window);
  return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

// The rows the pane shows its text in, wrapped as it wraps it.
int ShownRows(MainWindowEditView* pane) {
  int rows = 0;
  for (int line = 0; line < pane->GetLineCount(); ++line) rows += pane->WrapCount(line);
  return rows;
}

// Whether every row of the pane's text stands inside the pane: none scrolled away or cut below.
bool ShowsAllItsText(MainWindowEditView* pane) {
  return pane->GetFirstVisibleLine() == 0 && ShownRows(pane) * pane->TextHeight(0) <= pane->GetClientSize().y;
}

// Whether the frame's parts keep apart and inside it: the icon bar's buttons one after another in
// the bar, the pane beside the bar, both inside the window.
void ExpectLaidOut(PopupFrame* frame) {
  const wxRect bar = frame->Bar()->GetScreenRect();
  const wxRect pane = frame->Pane()->GetScreenRect();
  const wxRect window = frame->GetScreenRect();
  EXPECT_TRUE(window.Contains(bar) && window.Contains(pane)) << "bar, pane and window";
  EXPECT_FALSE(bar.Intersects(pane)) << "the bar overlaps the pane";
  EXPECT_LE(bar.GetRight(), pane.GetLeft());
  int right = bar.GetLeft();
  for (wxWindow* button :
       {static_cast<wxWindow*>(frame->Bar()->Pushpin()), static_cast<wxWindow*>(frame->Bar()->Engine()),
        static_cast<wxWindow*>(frame->Bar()->Menu())}) {
    if (!button->IsShown()) continue;
    const wxRect rect = button->GetScreenRect();
    EXPECT_TRUE(bar.Contains(rect)) << button->GetId();
    EXPECT_GT(rect.GetLeft(), right) << "buttons in order, apart";
    right = rect.GetRight();
  }
}

// Whether the top-level windows still hold a pop-up frame (one goes at the loop's next turn).
bool AnyPopupFrame() {
  for (wxWindow* window : wxTopLevelWindows)
    if (dynamic_cast<PopupFrame*>(window)) return true;
  return false;
}

// The program's pop-up menus as they open and close (a submenu is no menu of its own here).
class OpenMenus : public wxEventFilter {
 public:
  OpenMenus() { wxEvtHandler::AddFilter(this); }
  ~OpenMenus() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU_OPEN || type == wxEVT_MENU_CLOSE) {
      wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu();
      if (menu && !menu->GetParent()) {
        open = type == wxEVT_MENU_OPEN ? menu : nullptr;
        if (open) ++opened;
      }
    }
    return Event_Skip;
  }
  wxMenu* open = nullptr;
  int opened = 0;
};

// Runs `step` every 20 ms, also inside a menu's or a dialog's own loop, until it answers true.
// When it has not within `timeout`, the test fails and `giveUp` ends what the step waited in.
class Ticker {
 public:
  Ticker(std::function<bool()> step, std::function<void()> giveUp, std::chrono::milliseconds timeout = 30s,
         std::source_location caller = std::source_location::current())
      : step_(std::move(step)), giveUp_(std::move(giveUp)) {
    timer_.Bind(wxEVT_TIMER, [this, timeout, caller](wxTimerEvent&) {
      if (step_()) {
        timer_.Stop();
      } else if (watch_.Time() > timeout.count()) {
        timer_.Stop();
        ADD_FAILURE_AT(caller.file_name(), static_cast<int>(caller.line())) << "waited in vain";
        if (giveUp_) giveUp_();
      }
    });
    timer_.Start(20);
  }

 private:
  std::function<bool()> step_;
  std::function<void()> giveUp_;
  wxStopWatch watch_;
  wxTimer timer_;
};

// The colour of the pixel at (x, y) of a PNG file.
std::optional<wxColour> PixelOf(const std::string& png, int x, int y) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage image;
  if (!image.LoadFile(png, wxBITMAP_TYPE_PNG)) return std::nullopt;
  x = std::clamp(x, 0, image.GetWidth() - 1);
  y = std::clamp(y, 0, image.GetHeight() - 1);
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Destroys a top-level window the test made and waits until it has gone (the toolkit deletes it
// at the loop's next turn).
void DestroyAndWait(wxWindow* window) {
  window->Destroy();
  SettleUntil([&] { return !wxTopLevelWindows.Find(window); }, 10s, "the window to go");
}

const zr::ui::HotKeyChord kCtrlAltT{zr::ui::MOD_CONTROL | zr::ui::MOD_ALT, 'T'};

class PopupWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    config_ = std::filesystem::temp_directory_path() / ("keyglint-ui-" + std::to_string(getpid()));
    std::filesystem::create_directories(config_);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    SetAlertSink(&alerts_);
    InstallClientAlertHook();
    AddKeyglintIcons();
    target_.id = 77;
    target_.title = "Editor";
    target_.className = target_.instanceName = "Gedit";
    target_.mapped = true;
    windows_.windows = {target_};
    windows_.active = target_.id;
    caret_.caret = RECT{300, 200, 301, 216};
    KeyglintDesktop& desktop = Desktop();
    desktop.hotKeys = &hotKeys_;
    desktop.tray = &tray_;
    desktop.windows = &windows_;
    desktop.caret = &caret_;
    desktop.windowIdOf = [](wxWindow*) { return zr::ui::WindowId(1); };
    desktop.present = [this](wxWindow* window, unsigned long time) {
      window->Show();
      window->Raise();
      windows_.active = 1;
      presentedAt_ = time;
    };
    desktop.typeText = [this](const std::u16string& text) {
      typed_.push_back(text);
      return true;
    };
  }
  void TearDown() override {
    if (!HaveDisplay()) return;
    Close();
    Desktop() = KeyglintDesktop();
    SetAlertHook({});
    SetAlertSink(nullptr);
    UILanguageState::Instance().Change(0);
    CoUninitialize();
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config_);
  }

  // The program's own window, hidden as after a start with "Startup", with the fake engine.
  PopupWindow& Open() {
    application_ = zr::MakeObject<KeyglintApplication>(true);
    application_->SetParentWindow(nullptr);
    EXPECT_EQ(application_->SetEngineEtc(engine_.Get(), preferences_.Get(), nullptr), S_OK);
    return application_->Window();
  }
  // The window shown, on the screen and holding the keyboard, as after the hot key.
  PopupWindow& OpenShown() {
    PopupWindow& window = Open();
    window.Select();
    EXPECT_TRUE(SettleUntil([&] { return window.Frame()->IsShownOnScreen() && window.Frame()->IsActive(); }, 20s,
                            "the window to be shown and active"));
    return window;
  }
  // Disable ends the window's hold on its object; the next window of the test finds the hot key
  // switched on again.
  void Close() {
    if (!application_) return;
    application_->Window().Disable();
    application_ = nullptr;
    SettleUntil([] { return KeyglintApplication::LiveObjects() == 0 && !AnyPopupFrame(); }, 10s,
                "the window and its object to go");
    KeyglintPrefFile().DeleteValue("UseHotKey");
  }
  // After Disable: the object goes with its window, no hot key, no start entry.
  void ExpectDisabled() {
    application_ = nullptr;
    ASSERT_TRUE(SettleUntil([] { return KeyglintApplication::LiveObjects() == 0; }, 10s, "the object to go"));
    DWORD useHotKey = 1;
    EXPECT_TRUE(KeyglintPrefFile().GetDWORDValue("UseHotKey", useHotKey));
    EXPECT_EQ(useHotKey, 0u);
    EXPECT_FALSE(std::filesystem::exists(config_ / "autostart" / "keyglint.desktop"));
  }
  void PressEnter(PopupWindow& window) {
    wxCommandEvent enter(wxEVT_MENU, kTranslateCommand);
    window.Frame()->GetEventHandler()->ProcessEvent(enter);
  }
  // Types the text, Enter, and the engine's translation shown: the window in translation mode.
  void ShowTranslation(PopupWindow& window, const char* text, const std::u16string& translation) {
    window.Frame()->Pane()->AddText(text);
    PressEnter(window);
    ASSERT_FALSE(engine_->started.empty());
    Finish(engine_->started.back(), translation);
    ASSERT_TRUE(SettleUntil([&] { return window.Driver().IsShowingTranslation(); }, 10s, "the translation"));
  }

  zr::TemporaryRegistry registry_;
  std::filesystem::path config_;
  zr::ui::RecordingAlertSink alerts_;
  zr::ui::FakeHotKeyService hotKeys_{[](int, unsigned long time) {
    if (KeyglintApplication* program = KeyglintApplication::ProgramObject()) program->Window().OnHotKey(time);
  }};
  zr::ui::FakeTrayIcon tray_;
  zr::ui::FakeWindowStack windows_;
  zr::ui::FakeCaretLocator caret_;
  zr::ui::TopLevelWindow target_;
  std::vector<std::u16string> typed_;
  unsigned long presentedAt_ = 0;
  zr::ComPtr<Engine3> engine_ = zr::MakeObject<Engine3>();
  zr::ComPtr<FakePreferences> preferences_ = zr::MakeObject<FakePreferences>();
  zr::ComPtr<KeyglintApplication> application_;
};

}  // namespace

TEST_F(PopupWindowTest, HotKeyOpensTheWindowUnderTheCaretAndEnterTwiceTypesTheTranslation) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    KeyglintPrefFile().SetDWORDValue("WindowPinned", 0);
    PopupWindow& window = Open();
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(hotKeys_.registered().at(kHotKeyId), kCtrlAltT);
    EXPECT_TRUE(tray_.IsShown());
    EXPECT_EQ(tray_.tip(), "Zorvander Keyglint");

    ASSERT_TRUE(hotKeys_.Press(kCtrlAltT, 4242));
    PopupFrame* frame = window.Frame();
    MainWindowEditView* pane = frame->Pane();
    // The pane's corner stands 18 pixels below the caret's top.
    auto underTheCaret = [&] {
      const wxPoint corner = pane->GetScreenPosition();
      return std::abs(corner.x - 300) <= 2 && std::abs(corner.y - 218) <= 2;
    };
    ASSERT_TRUE(SettleUntil([&] { return frame->IsShownOnScreen() && underTheCaret(); }, 20s,
                            "the window shown under the caret"));
    EXPECT_EQ(presentedAt_, 4242u);
    EXPECT_EQ(frame->GetTitle(), "Zorvander Keyglint");

    // One row of text: the pane fits it on one row, narrower than its widest.
    pane->AddText("The cat sat on the mat.");
    ASSERT_TRUE(SettleUntil(DrawnAgain(pane), 10s, "the typed text drawn"));
    // The window takes its new size from the window manager a moment after the pane has the text.
    EXPECT_TRUE(SettleUntil([&] { return ShownRows(pane) == 1 && ShowsAllItsText(pane); }, 5s,
                            "the typed text in one row, whole"))
        << ShownRows(pane) << " rows";
    EXPECT_LT(pane->GetClientSize().x, kPaneMaxWidth);
    EXPECT_GE(pane->GetClientSize().x, pane->TextWidth(wxSTC_STYLE_DEFAULT, "The cat sat on the mat."));
    ExpectLaidOut(frame);
    EXPECT_TRUE(WorkAreaOf(frame).Contains(frame->GetScreenRect()));
    Record(frame, "source");

    PressEnter(window);
    ASSERT_EQ(engine_->started.size(), 1u);
    EXPECT_EQ(engine_->started[0].source, u"The cat sat on the mat.");
    EXPECT_EQ(preferences_->values[u"HTML"], u"0");
    EXPECT_EQ(preferences_->values[u"SGML"], u"0");
    Finish(engine_->started[0], u"猫はマットの上に座った。");
    ASSERT_TRUE(SettleUntil([&] { return window.Driver().IsShowingTranslation(); }, 10s, "the translation"));
    EXPECT_EQ(pane->GetFieldText(), u"猫はマットの上に座った。");
    ASSERT_TRUE(SettleUntil(DrawnAgain(pane), 10s, "the translation drawn"));
    EXPECT_TRUE(ShowsAllItsText(pane));
    Record(frame, "translation");

    window.SetLastInputTime(4343);
    PressEnter(window);
    EXPECT_EQ(typed_, (std::vector<std::u16string>{u"猫はマットの上に座った。"}));
    EXPECT_EQ(windows_.active, target_.id);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(pane->GetFieldText(), u"");
    Close();
    engine_->started.clear();
    typed_.clear();
  }
}

void PressKey(wxWindow* window, int key) {
  wxKeyEvent press(wxEVT_KEY_DOWN);
  press.m_keyCode = key;
  window->GetEventHandler()->ProcessEvent(press);
}

AltWordDialog* OpenChooser() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<AltWordDialog*>(window); dialog && dialog->IsShown()) return dialog;
  return nullptr;
}

TEST_F(PopupWindowTest, ArrowsStepThroughTheTranslatedWordsAndTheChooserSwapsOne) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    auto engine = zr::MakeObject<AlternatesEngine>();
    application_ = zr::MakeObject<KeyglintApplication>(true);
    application_->SetParentWindow(nullptr);
    ASSERT_EQ(application_->SetEngineEtc(engine->Dispatch(), preferences_.Get(), nullptr), S_OK);
    PopupWindow& window = application_->Window();
    window.Select();
    PopupFrame* frame = window.Frame();
    ASSERT_TRUE(SettleUntil([&] { return frame->IsShownOnScreen(); }, 20s, "the window shown"));
    frame->Pane()->AddText("I saw a man.");
    PressEnter(window);
    ASSERT_EQ(engine->started.size(), 1u);
    WriteSentence(engine->started[0], {Word({0, 1}, {0, 1}), Word({8, 3}, {2, 1}), Word({2, 3}, {4, 2})}, 12,
                  u"私は男を見た。");
    zr::QueryAs<ISimpleTranslationProgress>(engine->started[0].callbacks.Get())->Done(1);
    ASSERT_TRUE(
        SettleUntil([&] { return frame->Pane()->GetFieldText() == u"私は男を見た。"; }, 10s, "the translation shown"));
    // The first word is selected; Right and Left step by words and stop at the ends.
    const std::vector<std::pair<int, std::pair<uint32_t, uint32_t>>> steps = {
        {0, {0, 1}},        {WXK_RIGHT, {2, 3}}, {WXK_RIGHT, {4, 6}}, {WXK_RIGHT, {4, 6}}, {WXK_LEFT, {2, 3}},
        {WXK_LEFT, {0, 1}}, {WXK_LEFT, {0, 1}},  {WXK_RIGHT, {2, 3}}, {WXK_RIGHT, {4, 6}}};
    for (const auto& [key, selection] : steps) {
      if (key) PressKey(frame->Pane(), key);
      EXPECT_EQ(frame->SelectionStart(), selection.first) << key;
      EXPECT_EQ(frame->SelectionEnd(), selection.second) << key;
    }

    // Down opens the chooser at 見た with it highlighted; the second row and Enter swap it in.
    bool sawChooser = false;
    std::shared_ptr<std::function<bool()>> drawn;
    Ticker ticker(
        [&] {
          AltWordDialog* chooser = OpenChooser();
          if (!chooser || !chooser->IsShownOnScreen()) return false;
          if (!drawn) drawn = std::make_shared<std::function<bool()>>(DrawnAgain(chooser->List()));
          if (!(*drawn)()) return false;
          sawChooser = true;
          EXPECT_EQ(chooser->List()->GetSelection(), 0);
          EXPECT_EQ(chooser->List()->Count(), 2u);
          // Dialog 101 gives the list its place; the chooser then fits its two rows, well inside the
          // template's 100 by 100 dialog units, the list with its line round it filling it.
          EXPECT_NE(chooser->List()->GetParent(), chooser) << "the list stands in the template's place";
          EXPECT_LT(chooser->GetClientSize().y, chooser->ConvertDialogToPixels(wxSize(100, 100)).y);
          EXPECT_EQ(chooser->List()->GetSize(), chooser->GetClientSize());
          EXPECT_TRUE(WorkAreaOf(chooser).Contains(chooser->GetScreenRect()));
          const wxPoint word =
              frame->Pane()->ClientToScreen(frame->Pane()->PointFromPosition(frame->Pane()->GetSelectionStart()));
          // Now and then the toolkit never hears where the window manager put the dialog (it stays
          // at 0 however long one waits); where it does, the chooser stands at the word. Its placing
          // itself is checked without a window in the chooser's own tests.
          if (chooser->GetScreenPosition().x != 0) {
            EXPECT_NEAR(chooser->GetScreenPosition().x, word.x - 2, 3);
          }
          Record(chooser, "chooser");
          // A line goes round the list: its edges are not the list's own background.
          const std::string shot =
              std::string(ZR_SHOTS_DIR) + "/chooser-lang" + std::to_string(CurrentUILanguage()) + ".png";
          const wxColour background = chooser->List()->GetBackgroundColour();
          const wxSize size = chooser->GetClientSize();
          for (const wxPoint edge : {wxPoint(0, size.y - 2), wxPoint(size.x / 3, size.y - 1)}) {
            const std::optional<wxColour> pixel = PixelOf(shot, edge.x, edge.y);
            EXPECT_TRUE(pixel && *pixel != background) << "no line round the list at " << edge.x << ", " << edge.y;
          }
          chooser->List()->SetSelection(1);
          PressKey(chooser->List(), WXK_RETURN);
          return true;
        },
        [] {
          if (AltWordDialog* chooser = OpenChooser()) PressKey(chooser->List(), WXK_ESCAPE);
        });
    PressKey(frame->Pane(), WXK_DOWN);
    EXPECT_TRUE(sawChooser);
    ASSERT_TRUE(
        SettleUntil([&] { return frame->Pane()->GetFieldText() == u"私は男を会った。"; }, 10s, "the alternate put in"));
    EXPECT_EQ(frame->SelectionStart(), 4u);
    EXPECT_EQ(frame->SelectionEnd(), 7u);
    EXPECT_EQ(engine->alternates->learned, std::vector<LONG>{1});
    ASSERT_TRUE(SettleUntil(DrawnAgain(frame), 10s, "the window drawn again"));
    Record(frame, "alternate-applied");
    Close();
  }
}

TEST_F(PopupWindowTest, IconBarShowsItsButtonsWithTipsAndThePushpinPins) {
  const char* tips[3][3] = {{"Keep Visible", "Menu", "Choose Translation Engine"},
                            {"常に表示", "メニュー", "翻訳エンジンを選択します"},
                            {"Mantener visible", "Menú", "Elegir máquina de traducción"}};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    KeyglintPrefFile().SetDWORDValue("WindowPinned", 0);
    PopupWindow& window = Open();
    window.Select();
    window.Frame()->Pane()->AddText("The cat sat on the mat.");
    ASSERT_TRUE(SettleUntil(DrawnAgain(window.Frame()), 20s, "the window drawn"));
    IconBar* bar = window.Frame()->Bar();
    ExpectLaidOut(window.Frame());
    EXPECT_TRUE(bar->Pushpin()->IsShown() && bar->Engine()->IsShown() && bar->Menu()->IsShown());
    EXPECT_EQ(bar->Pushpin()->ToolTipText(), tips[language][0]);
    EXPECT_EQ(bar->Menu()->ToolTipText(), tips[language][1]);
    EXPECT_EQ(bar->Engine()->GetToolTipText().utf8_string(), tips[language][2]);
    Record(window.Frame(), "icon-bar");

    // A click on the pushpin pins the window (and says so in the preferences); another unpins it.
    EXPECT_FALSE(bar->Pushpin()->IsPinned());
    for (bool pinned : {true, false}) {
      wxCommandEvent click(wxEVT_BUTTON, kPushpinId);
      bar->Pushpin()->ProcessWindowEvent(click);
      EXPECT_EQ(window.IsPinned(), pinned);
      EXPECT_EQ(bar->Pushpin()->IsPinned(), pinned);
      DWORD stored = 9;
      EXPECT_TRUE(KeyglintPrefFile().GetDWORDValue("WindowPinned", stored));
      EXPECT_EQ(stored, pinned ? 1u : 0u);
    }

    // Without the pushpin the other two move left and the pane follows, nearer the window's edge.
    const int paneBefore = window.Frame()->Pane()->GetPosition().x;
    KeyglintPrefFile().SetDWORDValue("Show Pushpin", 0);
    window.ApplySettings();
    EXPECT_FALSE(bar->Pushpin()->IsShown());
    EXPECT_LT(window.Frame()->Pane()->GetPosition().x, paneBefore);
    ExpectLaidOut(window.Frame());
    KeyglintPrefFile().DeleteValue("Show Pushpin");
    Close();
  }
}

// A menu as JSON: each item's id, text, and whether it is checked; pop-ups with their items.
std::string MenuJson(wxMenu* menu) {
  std::string out = "[";
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (out.size() > 1) out += ",";
    if (item->IsSeparator()) {
      out += "\"-\"";
      continue;
    }
    std::string text = item->GetItemLabel().utf8_string();
    for (size_t at = 0; (at = text.find('\t', at)) != std::string::npos; at += 2) text.replace(at, 1, "\\t");
    // A pop-up's own id is the toolkit's, given as it is made: 0 stands for it.
    const int id = item->IsSubMenu() ? 0 : MenuItemCommand(item->GetId());
    out += "{\"id\":" + std::to_string(id) + ",\"text\":\"" + text + "\"";
    if (item->IsCheckable() && item->IsChecked()) out += ",\"checked\":true";
    if (item->IsSubMenu()) out += ",\"items\":" + MenuJson(item->GetSubMenu());
    out += "}";
  }
  return out + "]";
}

// Whether an item carries a wx stock id (4999-5999), which GTK gives a stock accelerator and the
// focused text pane its own update handler.
bool HasStockId(wxMenu* menu) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSubMenu() && HasStockId(item->GetSubMenu())) return true;
    if (!item->IsSeparator() && item->GetId() >= wxID_LOWEST && item->GetId() <= wxID_HIGHEST) return true;
  }
  return false;
}

// Records each tray menu and chooses its item `choose` (0: none).
class ChoosingTray : public zr::ui::FakeTrayIcon {
 public:
  bool PopupMenu(wxMenu* menu) override {
    shown.push_back(MenuJson(menu));
    if (choose) {
      wxCommandEvent command(wxEVT_MENU, MenuItemId(choose));
      menu->ProcessEvent(command);
    }
    return true;
  }
  std::vector<std::string> shown;
  int choose = 0;
};

TEST_F(PopupWindowTest, MenusAreTheirLanguagesAndShowOnlyWhatCanBeDoneNow) {
  const char* translate[3] = {"Translate", "翻訳", "Traducir"};
  const char* commit[3] = {"Commit", "確定", "Insertar"};
  const char* hide[3] = {"H&ide", "非表示(&I)", "Oc&ultar"};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    PopupWindow& window = Open();
    window.Select();
    PopupFrame* frame = window.Frame();
    EngineChooser engines;
    // Empty: Translate, Hide with ESC; nothing to edit; pinned.
    const std::string empty = MenuJson(frame->BuildMainPopupMenu(kWindowMenu, engines).get());
    EXPECT_NE(empty.find(std::string("{\"id\":5004,\"text\":\"") + translate[language] + "\\tEnter\"}"),
              std::string::npos)
        << empty;
    EXPECT_NE(empty.find(std::string("{\"id\":5008,\"text\":\"") + hide[language] + "\\tESC\"}"), std::string::npos)
        << empty;
    EXPECT_NE(empty.find("{\"id\":5009,"), std::string::npos);
    EXPECT_NE(empty.find("\"checked\":true"), std::string::npos);
    EXPECT_EQ(empty.find("57634"), std::string::npos);  // nothing selected to copy
    EXPECT_NE(empty.find("{\"id\":5002,"), std::string::npos);
    ExpectDump(empty, "menu-4122-empty-lang" + std::to_string(language));

    // A shown translation with a selection: Commit, Hide without ESC, Copy and Select All there.
    ShowTranslation(window, "The cat sat.", u"猫が座った。");
    frame->Pane()->SelectAll();
    const std::string shown = MenuJson(frame->BuildMainPopupMenu(kWindowMenu, engines).get());
    EXPECT_NE(shown.find(std::string("{\"id\":5004,\"text\":\"") + commit[language] + "\\tEnter\"}"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find(std::string("{\"id\":5008,\"text\":\"") + hide[language] + "\"}"), std::string::npos);
    EXPECT_NE(shown.find("{\"id\":57634,"), std::string::npos);
    EXPECT_NE(shown.find("{\"id\":57642,"), std::string::npos);
    ExpectDump(shown, "menu-4122-translation-lang" + std::to_string(language));
    const std::string tray = MenuJson(frame->BuildMainPopupMenu(kTrayMenu, engines).get());
    EXPECT_EQ(tray.find("5004"), std::string::npos);
    EXPECT_EQ(tray.find("5012"), std::string::npos);
    EXPECT_NE(tray.find("{\"id\":5013,"), std::string::npos);
    ExpectDump(tray, "menu-4124-lang" + std::to_string(language));
    EXPECT_FALSE(HasStockId(frame->BuildMainPopupMenu(kWindowMenu, engines).get()));
    EXPECT_FALSE(HasStockId(frame->BuildMainPopupMenu(kTrayMenu, engines).get()));
    Close();
    engine_->started.clear();
  }
}

// The unpinned window hides when the person turns to another program, but its own menus (opened
// by a real right click in the pane and a real click on the menu button) take the focus without
// hiding it, and the menu's Commit, chosen with the keyboard, then puts the translation into the
// program in front, which is activated under the time of that choice.
TEST_F(PopupWindowTest, UnpinnedWindowStaysWhileItsOwnMenuIsOpenAndTheMenusCommitWorks) {
  KeyglintPrefFile().SetDWORDValue("WindowPinned", 0);
  PopupWindow& window = OpenShown();
  PopupFrame* frame = window.Frame();
  ShowTranslation(window, "The cat sat.", u"猫が座った。");
  bool active = true;
  frame->Bind(wxEVT_ACTIVATE, [&](wxActivateEvent& event) {
    active = event.GetActive();
    event.Skip();
  });
  wxUIActionSimulator sim;
  OpenMenus menus;
  // Opens a menu with `open` and, once the window has given the focus to it, notes whether the
  // window is still up and presses `keys` in the menu.
  auto whileMenuIsOpen = [&](const char* name, std::function<void()> open, std::vector<int> keys) {
    SCOPED_TRACE(name);
    const int before = menus.opened;
    bool stayed = false, done = false;
    Ticker ticker(
        [&] {
          if (!menus.open || menus.opened == before || active) return false;
          stayed = window.IsVisible() && frame->IsShownOnScreen();
          for (int key : keys) sim.Char(key);
          done = true;
          return true;
        },
        [&] { sim.Char(WXK_ESCAPE); });
    open();
    EXPECT_TRUE(SettleUntil([&] { return done && !menus.open; }, 20s, "the menu to open, lose the focus and close"));
    EXPECT_TRUE(stayed) << "the window hid while its own menu was open";
  };
  whileMenuIsOpen("a right click in the pane",
                  [&] {
                    sim.MouseMove(frame->Pane()->GetScreenRect().GetPosition() + wxPoint(10, 8));
                    sim.MouseClick(wxMOUSE_BTN_RIGHT);
                  },
                  {WXK_ESCAPE});
  ASSERT_TRUE(SettleUntil([&] { return active; }, 10s, "the window active again"));
  EXPECT_TRUE(window.IsVisible());
  EXPECT_TRUE(typed_.empty());
  // The menu button's menu; Commit is chosen in it with the arrow keys and Enter.
  std::vector<int> toCommit;
  EngineChooser engines;
  const std::unique_ptr<wxMenu> menu = frame->BuildMainPopupMenu(kWindowMenu, engines);
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator()) continue;
    toCommit.push_back(WXK_DOWN);
    if (MenuItemCommand(item->GetId()) == kTranslateCommand) break;
  }
  toCommit.push_back(WXK_RETURN);
  whileMenuIsOpen(
      "the menu button",
      [&] {
        sim.MouseMove(frame->Bar()->Menu()->GetScreenRect().GetPosition() + wxPoint(6, 6));
        sim.MouseClick();
      },
      toCommit);
  ASSERT_TRUE(SettleUntil([&] { return !typed_.empty(); }, 10s, "the translation put into the program in front"));
  EXPECT_EQ(typed_, (std::vector<std::u16string>{u"猫が座った。"}));
  EXPECT_FALSE(window.IsVisible());
}

// The strip right of the pane drags the window, by real pointer input, twice in quick succession:
// the second press, at the same spot of the moved window, is a double click to the toolkit (made
// so here by a long double-click time, however slow the machine) and moves the window as well.
TEST_F(PopupWindowTest, TheDragStripMovesTheWindowOnASecondQuickDragToo) {
  DoubleClickTime longDoubleClicks(60000);
  ASSERT_TRUE(longDoubleClicks.Changed());
  KeyglintPrefFile().SetDWORDValue("WindowPinned", 1);
  PopupWindow& window = OpenShown();
  PopupFrame* frame = window.Frame();
  frame->Pane()->AddText("The cat sat on the mat.");
  ASSERT_TRUE(SettleUntil(DrawnAgain(frame), 20s, "the window drawn"));
  wxUIActionSimulator sim;
  const wxPoint step(40, 30);
  for (int drag = 1; drag <= 2; ++drag) {
    SCOPED_TRACE(drag == 1 ? "the first drag" : "the second drag");
    const wxPoint before = frame->GetScreenPosition();
    const wxRect pane = frame->Pane()->GetScreenRect();
    const wxPoint grip(pane.GetRight() + 2, pane.GetTop() + pane.GetHeight() / 2);
    sim.MouseMove(grip);
    ASSERT_TRUE(SettleUntil([&] { return wxGetMousePosition() == grip; }, 5s, "the pointer on the strip"));
    sim.MouseDown();
    sim.MouseMove(grip + step);
    EXPECT_TRUE(SettleUntil([&] { return frame->GetScreenPosition() == before + step; }, 10s,
                            "the window following the pointer"))
        << "at " << frame->GetScreenPosition().x << "," << frame->GetScreenPosition().y << ", was at " << before.x
        << "," << before.y;
    sim.MouseUp();
    ASSERT_TRUE(SettleUntil([] { return wxWindow::GetCapture() == nullptr; }, 5s, "the drag ended"));
  }
}

// Escape with text starts a new translation (the window stays, empty, for the next text); on the
// empty window it hides it.
TEST_F(PopupWindowTest, EscapeStartsANewTranslationAndThenHides) {
  KeyglintPrefFile().SetDWORDValue("WindowPinned", 0);
  PopupWindow& window = OpenShown();
  MainWindowEditView* pane = window.Frame()->Pane();
  ShowTranslation(window, "The cat sat.", u"猫が座った。");
  wxUIActionSimulator sim;
  ASSERT_TRUE(SettleUntil([&] { return HoldsFocusInItsWindow(pane); }, 10s, "the pane holding the keys"));
  sim.Char(WXK_ESCAPE);
  ASSERT_TRUE(SettleUntil([&] { return pane->GetFieldText().empty(); }, 10s, "the pane emptied"));
  EXPECT_FALSE(window.Driver().IsShowingTranslation());
  EXPECT_FALSE(window.Driver().HasText());
  EXPECT_TRUE(window.IsVisible());
  // A new text is translated as a new one.
  pane->AddText("The dog ran.");
  PressEnter(window);
  ASSERT_EQ(engine_->started.size(), 2u);
  EXPECT_EQ(engine_->started[1].source, u"The dog ran.");
  window.Driver().NewTranslation();
  sim.Char(WXK_ESCAPE);
  ASSERT_TRUE(SettleUntil([&] { return !window.IsVisible(); }, 10s, "the empty window hidden"));
  EXPECT_TRUE(typed_.empty());
}

// Pinned at a place near the screen's corner with the stored narrow width: typed text stands on
// one row, the translation is shown whole, and the window stays on the work area.
TEST_F(PopupWindowTest, PinnedWindowIsSizedToItsTextOnTheWorkArea) {
  const wxRect area = wxDisplay(0u).GetClientArea();
  KeyglintPrefFile prefs;
  prefs.SetDWORDValue("WindowPinned", 1);
  prefs.SetDWORDValue("MainWindowLeft", static_cast<DWORD>(area.GetRight() - 120));
  prefs.SetDWORDValue("MainWindowTop", static_cast<DWORD>(area.GetBottom() - 30));
  prefs.SetDWORDValue("MainWindowWidth", 100);
  PopupWindow& window = OpenShown();
  PopupFrame* frame = window.Frame();
  MainWindowEditView* pane = frame->Pane();
  wxUIActionSimulator sim;
  ASSERT_TRUE(SettleUntil([&] { return HoldsFocusInItsWindow(pane); }, 10s, "the pane holding the keys"));
  sim.Text("The cat sat on the mat.");
  ASSERT_TRUE(SettleUntil([&] { return pane->GetFieldText() == u"The cat sat on the mat."; }, 20s, "the typed text"));
  ASSERT_TRUE(SettleUntil(DrawnAgain(pane), 10s, "the typed text drawn"));
  // The window takes its new size from the window manager a moment after the pane has the text.
  EXPECT_TRUE(SettleUntil([&] { return ShownRows(pane) == 1 && ShowsAllItsText(pane); }, 5s,
                          "the typed text in one row, whole"))
      << ShownRows(pane) << " rows: the typed words wrapped";
  EXPECT_TRUE(area.Contains(frame->GetScreenRect())) << "the window left the work area";
  ExpectLaidOut(frame);
  PressEnter(window);
  ASSERT_EQ(engine_->started.size(), 1u);
  const std::u16string translation = u"猫はマットの上に座った。猫はござの上に座っていた。猫は眠そうだった。";
  Finish(engine_->started[0], translation);
  ASSERT_TRUE(SettleUntil([&] { return window.Driver().IsShowingTranslation(); }, 10s, "the translation"));
  ASSERT_TRUE(SettleUntil(DrawnAgain(pane), 10s, "the translation drawn"));
  EXPECT_EQ(pane->GetFieldText(), translation);
  // The window takes its new size from the window manager a moment after the pane has the text.
  EXPECT_TRUE(SettleUntil([&] { return ShowsAllItsText(pane); }, 5s, "the translation shown whole"))
      << ShownRows(pane) << " rows of " << pane->TextHeight(0) << " pixels in " << pane->GetClientSize().y
      << ", from row " << pane->GetFirstVisibleLine();
  EXPECT_TRUE(area.Contains(frame->GetScreenRect())) << "the window left the work area";
  ExpectLaidOut(frame);
  Record(frame, "pinned-translation");
}

// More text than the pane takes is cut at its limit and the person is told; the window keeps to
// its limits and answers at once.
TEST_F(PopupWindowTest, LongPasteIsCutAndSaidSo) {
  KeyglintPrefFile().SetDWORDValue("WindowPinned", 0);
  PopupWindow& window = OpenShown();
  MainWindowEditView* pane = window.Frame()->Pane();
  // The limit falls inside a word.
  std::string text = "A ";
  while (text.size() < kMaxPaneText + 50000) text += "The cat sat on the mat. ";
  ASSERT_NE(text[kMaxPaneText - 1], ' ');
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
  wxTheClipboard->Close();
  wxUIActionSimulator sim;
  ASSERT_TRUE(SettleUntil([&] { return HoldsFocusInItsWindow(pane); }, 10s, "the pane holding the keys"));
  sim.Char('V', wxMOD_CONTROL);
  ASSERT_TRUE(SettleUntil([&] { return !alerts_.shown.empty(); }, 30s, "the note that the text was cut"));
  // Cut after the last blank before the limit, as the pad cuts: no word is left in half.
  const size_t cut = text.rfind(' ', kMaxPaneText - 1) + 1;
  EXPECT_EQ(pane->GetFieldText(), zr::Utf8ToUtf16(text.substr(0, cut)));
  ASSERT_EQ(alerts_.shown.size(), 1u);
  EXPECT_EQ(alerts_.shown[0].alert, 302);
  EXPECT_NE(alerts_.shown[0].text.find("200,000"), std::string::npos) << alerts_.shown[0].text;
  EXPECT_TRUE(window.IsVisible());
  EXPECT_LE(pane->GetClientSize().x, kPaneMaxWidth);
  EXPECT_LE(pane->GetClientSize().y, kPaneMaxHeight);
  EXPECT_TRUE(WorkAreaOf(window.Frame()).Contains(window.Frame()->GetScreenRect()));
  // Pasted again, what is left of the room is filled and the note comes again.
  sim.Char('V', wxMOD_CONTROL);
  ASSERT_TRUE(SettleUntil([&] { return alerts_.shown.size() == 2; }, 30s, "the note again"));
  EXPECT_GT(pane->GetFieldText().size(), cut);
  EXPECT_LE(pane->GetFieldText().size(), kMaxPaneText);
}

// An engine that starts the translation and then says nothing: after the call time limit the
// person is told in words, the typed text stays to be translated again, and the window is free.
TEST_F(PopupWindowTest, SilentEngineIsGivenUpWithTheTimeOutAlert) {
  ScopedCallTimeLimit limit(400);
  PopupWindow& window = OpenShown();
  window.Frame()->Pane()->AddText("The cat sat.");
  PressEnter(window);
  ASSERT_EQ(engine_->started.size(), 1u);
  ASSERT_TRUE(SettleUntil([&] { return !alerts_.shown.empty(); }, 20s, "the alert of the silent engine"));
  EXPECT_EQ(alerts_.shown[0].alert, 304);
  EXPECT_NE(alerts_.shown[0].text.find("did not answer"), std::string::npos) << alerts_.shown[0].text;
  EXPECT_FALSE(window.Driver().IsTranslating());
  EXPECT_EQ(window.Frame()->Pane()->GetFieldText(), u"The cat sat.");
  EXPECT_FALSE(window.Driver().IsShowingTranslation());
  EXPECT_TRUE(window.IsVisible());
  // Told once: the engine's late words reach nothing and nothing more is said.
  Finish(engine_->started[0], u"遅すぎる。");
  zr::ui::PumpFor(500ms);
  EXPECT_EQ(alerts_.shown.size(), 1u);
  EXPECT_EQ(window.Frame()->Pane()->GetFieldText(), u"The cat sat.");
}

// The option sheet the window runs modally, once it is up.
ConfigDialog* ShownSheet() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* sheet = dynamic_cast<ConfigDialog*>(window); sheet && sheet->IsModal()) return sheet;
  return nullptr;
}

// Gives menu command `command` to the window; `user` acts on the sheet it opens, once it is on
// the screen, which is then cancelled unless `user` closed it. False when no sheet came up.
bool WithSheet(PopupWindow& window, int command, std::function<void(ConfigDialog&)> user) {
  bool ran = false;
  Ticker ticker(
      [&] {
        ConfigDialog* sheet = ShownSheet();
        if (!sheet || !sheet->IsShownOnScreen()) return false;
        ran = true;
        user(*sheet);
        if (sheet->IsModal()) sheet->PressCancel();
        return true;
      },
      [] {
        if (ConfigDialog* sheet = ShownSheet()) sheet->PressCancel();
      });
  window.Frame()->RunMenuCommand(command);
  return ran;
}

TEST_F(PopupWindowTest, OptionSheetOpensOnTheAskedPageInEachLanguage) {
  const char* titles[][3] = {{"Miscellaneous", "Hot Key", "Translation Engine"},
                             {"全般", "ホットキー", "翻訳エンジン"},
                             {"Varios", "Tecla de acceso rápido", "Máquina de traducción"}};
  const char* captions[] = {"Settings for Zorvander Keyglint", "Zorvander Keyglint の環境設定",
                            "Preferencias para Zorvander Keyglint"};  // no blank at the end
  // The page a sheet was closed on is remembered under the program's name.
  struct Info : ApplicationInfo {
    std::string GetApplicationName() override { return kKeyglintProductName; }
  } info;
  SetApplicationInfo(&info);
  for (int language = 0; language < 3; ++language) {
    SCOPED_TRACE(language);
    UILanguageState::Instance().Change(language);
    PopupWindow& window = Open();
    window.Select();
    // The hot-key item opens the hot key's page; the sheet keeps the window up.
    EXPECT_TRUE(WithSheet(window, kHotKeyPageCommand, [&](ConfigDialog& sheet) {
      EXPECT_EQ(sheet.ActivePageIndex(), ConfigDialog::kHotKeyPage);
      EXPECT_EQ(sheet.GetTitle().utf8_string(), captions[language]);
      // Laid out and drawn once shown: on a loaded machine that has taken more than 5 s.
      ASSERT_TRUE(SettleUntil([&] { return sheet.GetClientSize().x >= 100; }, 60s, "the sheet laid out"));
      ASSERT_TRUE(SettleUntil(DrawnAgain(sheet.Page(ConfigDialog::kHotKeyPage)), 20s, "the first page drawn"));
      for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(sheet.SelectPage(page));
        EXPECT_EQ(sheet.Page(page)->Title(), titles[language][page]);
        ASSERT_TRUE(SettleUntil(DrawnAgain(sheet.Page(page)), 20s, "the page drawn"));
        const std::string name = "options-page" + std::to_string(page) + "-lang" + std::to_string(language);
        ExpectDump(StableDump(&sheet), name);
        EXPECT_TRUE(zr::ui::SaveWindowScreenshot(&sheet, std::string(ZR_SHOTS_DIR) + "/" + name + ".png"));
      }
      EXPECT_TRUE(window.DialogOpen());
      EXPECT_TRUE(window.IsVisible());
    }));
    EXPECT_FALSE(window.DialogOpen());
    // Options opens the page the sheet was closed on.
    EXPECT_TRUE(WithSheet(window, kOptionsCommand, [](ConfigDialog& sheet) { EXPECT_EQ(sheet.ActivePageIndex(), 2); }));
    Close();
  }
  SetApplicationInfo(nullptr);
}

TEST_F(PopupWindowTest, HotKeyPageAddsAltOrSwitchesTheHotKeyOff) {
  struct Case {
    const char* name;
    WORD key;
    int answer;
    DWORD use, stored;
    int alert;
    const char* item;  // the hot-key item of the menu afterwards
  };
  const Case cases[] = {
      {"Ctrl+T, Yes: Alt added", 0x0254, IDYES, 1, 1620, 310, "Edit Hot &Key..."},
      {"Ctrl+T, No: off", 0x0254, IDCANCEL, 0, 0, 310, "Add Hot &Key..."},
      {"no key: off", 0x0000, IDOK, 0, 0, 304, "Add Hot &Key..."},
      {"Ctrl+Alt+Q as it is", 0x0651, IDOK, 1, 0x0651, 0, "Edit Hot &Key..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupWindow& window = Open();
    window.Select();
    alerts_.shown.clear();
    alerts_.answers = {c.answer};
    EXPECT_TRUE(WithSheet(window, kHotKeyPageCommand, [&](ConfigDialog& sheet) {
      auto* page = static_cast<HotKeyOptionsPage*>(sheet.Page(ConfigDialog::kHotKeyPage));
      // A fresh profile: the hot key on (and written so), Ctrl+Alt+T.
      EXPECT_TRUE(page->UseBox()->GetValue());
      EXPECT_TRUE(page->KeyControl()->IsEnabled());
      EXPECT_EQ(page->KeyControl()->GetHotKey(), 1620);
      // The control takes the place and size of the template's text box.
      EXPECT_GT(page->KeyControl()->GetMinSize().x, 100);
      EXPECT_GT(page->KeyControl()->GetMinSize().y, 10);
      DWORD written = 0;
      EXPECT_TRUE(KeyglintPrefFile().GetDWORDValue("UseHotKey", written));
      page->KeyControl()->SetHotKey(c.key);
      sheet.PressOK();
      // A refused chord keeps the sheet open with the box cleared; OK then closes it.
      if (sheet.IsModal()) {
        EXPECT_FALSE(page->UseBox()->GetValue());
        EXPECT_FALSE(page->KeyControl()->IsEnabled());
        sheet.PressOK();
      }
      EXPECT_FALSE(sheet.IsModal());
    }));
    KeyglintPrefFile prefs;
    DWORD use = 7, stored = kDefaultHotKey;
    prefs.GetDWORDValue("UseHotKey", use);
    EXPECT_EQ(use, c.use);
    if (c.use) {
      prefs.GetDWORDValue("HotKey", stored);
      EXPECT_EQ(stored, c.stored);
      // The settings are applied at once: the new chord is the registered one.
      ASSERT_EQ(hotKeys_.registered().count(kHotKeyId), 1u);
      EXPECT_EQ(hotKeys_.registered().at(kHotKeyId).virtualKey, c.stored & 0xFFu);
    } else {
      EXPECT_EQ(hotKeys_.registered().count(kHotKeyId), 0u);
    }
    ASSERT_EQ(alerts_.shown.size(), c.alert ? 1u : 0u);
    if (c.alert) {
      EXPECT_EQ(alerts_.shown[0].alert, c.alert);
    }
    EngineChooser engines;
    const std::string menu = MenuJson(window.Frame()->BuildMainPopupMenu(kWindowMenu, engines).get());
    EXPECT_NE(menu.find(std::string("{\"id\":5013,\"text\":\"") + c.item + "\"}"), std::string::npos) << menu;
    Close();
    KeyglintPrefFile().DeleteValue("HotKey");
  }
}

TEST_F(PopupWindowTest, MiscellaneousPageChoosesTheIconBarsButtonsAndTheTrayIcon) {
  PopupWindow& window = Open();
  window.Select();
  ASSERT_TRUE(window.Frame()->Bar()->Pushpin()->IsShown());
  ASSERT_TRUE(tray_.IsShown());
  EXPECT_TRUE(WithSheet(window, kOptionsCommand, [&](ConfigDialog& sheet) {
    ASSERT_TRUE(sheet.SelectPage(0));
    // Every box checked on a fresh profile, and the missing values written with their defaults.
    for (int id : {1101, 1102, 1103, 1104, 1105})
      EXPECT_TRUE(static_cast<wxCheckBox*>(sheet.Page(0)->FindWindow(id))->GetValue()) << id;
    DWORD written = 0;
    EXPECT_TRUE(KeyglintPrefFile().GetDWORDValue("Show Engines Icon", written));
    static_cast<wxCheckBox*>(sheet.Page(0)->FindWindow(1102))->SetValue(false);
    static_cast<wxCheckBox*>(sheet.Page(0)->FindWindow(1103))->SetValue(false);
    sheet.PressOK();
  }));
  EXPECT_FALSE(window.Frame()->Bar()->Pushpin()->IsShown());
  EXPECT_FALSE(tray_.IsShown());
  DWORD value = 7;
  EXPECT_TRUE(KeyglintPrefFile().GetDWORDValue("Show Pushpin", value));
  EXPECT_EQ(value, 0u);
  // The tray icon's clicks are ignored while the sheet is open.
  tray_.Show("icon", "tip", [&](unsigned message) { window.OnTrayMouse(message); });
  bool trayIgnored = false;
  window.Frame()->Hide();
  EXPECT_TRUE(WithSheet(window, kOptionsCommand, [&](ConfigDialog&) {
    tray_.Click(zr::ui::kTrayLeftButtonDown);
    trayIgnored = !window.IsVisible();
  }));
  EXPECT_TRUE(trayIgnored);
}

TEST_F(PopupWindowTest, TrayRightClickOpensTheTrayMenuWhoseDisableEndsTheWindow) {
  ChoosingTray tray;
  Desktop().tray = &tray;
  UILanguageState::Instance().Change(2);
  Open();
  ASSERT_TRUE(tray.IsShown());
  tray.choose = 57665;
  ASSERT_TRUE(tray.Click(zr::ui::kTrayRightButtonDown));
  ASSERT_TRUE(SettleUntil([&] { return tray.shown.size() == 1; }, 10s, "the tray menu"));
  EXPECT_NE(tray.shown[0].find("&Máquina de Traducción"), std::string::npos) << tray.shown[0];
  ExpectDisabled();
  Desktop().tray = &tray_;
}

// A translation of several sentences stands whole in the window: the window is as tall as the
// rows the pane breaks the text into, sentences apart by spaces or not, whatever falls at a row's end.
TEST_F(PopupWindowTest, EveryRowOfALongTranslationIsShown) {
  KeyglintPrefFile().SetDWORDValue("WindowPinned", 0);
  PopupWindow& window = OpenShown();
  MainWindowEditView* pane = window.Frame()->Pane();
  const std::u16string translations[] = {
      u"老人は駅に朝に歩いた。 彼は新聞と一杯のコーヒーを買った。 電車を待った間に、彼は新聞を読んだ。 "
      u"電車が着いたとき、彼は窓で席を見つけて白い野原を見た。 彼の娘は小さい町に海の近くに住んでいた。 "
      u"彼女は病院で働いて、毎週彼に手紙を書いた。",
      u"子供たちは川の近くの公園で夕方まで遊んだ。母は台所で夕食を作りながら、窓から子供たちを見ていた。"
      u"父は仕事から帰ると、皆で一緒に食べた。",
      u"The meeting starts at nine. 会議は九時に始まる。 Bring the report and the figures. "
      u"報告書と数字を持って来てください。"};
  for (const std::u16string& translation : translations) {
    SCOPED_TRACE(zr::Utf16ToUtf8(translation));
    ShowTranslation(window, "Some English text.", translation);
    ASSERT_TRUE(SettleUntil(DrawnAgain(pane), 10s, "the translation drawn"));
    EXPECT_TRUE(SettleUntil([&] { return ShowsAllItsText(pane); }, 5s, "the translation shown whole"))
        << ShownRows(pane) << " rows of " << pane->TextHeight(0) << " pixels in " << pane->GetClientSize().y;
    window.Driver().NewTranslation();
  }
}

TEST_F(PopupWindowTest, LongTextWidensThePaneToItsLimit) {
  KeyglintPrefFile().SetDWORDValue("WindowPinned", 0);
  PopupWindow& window = Open();
  ASSERT_TRUE(hotKeys_.Press(kCtrlAltT, 1));
  MainWindowEditView* pane = window.Frame()->Pane();
  ASSERT_TRUE(SettleUntil([&] { return window.Frame()->IsShownOnScreen(); }, 20s, "the window shown"));
  pane->AddText("A long sentence that cannot stand in one row of three hundred pixels at all.");
  ASSERT_TRUE(SettleUntil(DrawnAgain(pane), 10s, "the text drawn"));
  // The window takes its new size after the text is first drawn.
  EXPECT_TRUE(SettleUntil([&] { return pane->GetClientSize().x == kPaneMaxWidth; }, 5s, "the pane at its widest"))
      << pane->GetClientSize().x;
  EXPECT_GT(ShownRows(pane), 1);
  EXPECT_TRUE(ShowsAllItsText(pane));
  EXPECT_TRUE(WorkAreaOf(window.Frame()).Contains(window.Frame()->GetScreenRect()));
  // Enter on an emptied pane hides the window and translates nothing.
  pane->SetFieldText(u"");
  window.Driver().OnPaneTextChanged();
  PressEnter(window);
  EXPECT_FALSE(window.IsVisible());
  EXPECT_TRUE(engine_->started.empty());
}

TEST_F(PopupWindowTest, HotKeyHeldElsewhereIsReportedOncePerSetting) {
  const char* expected[] = {"another program already uses it", "ほかのプログラムが使用しています",
                            "otro programa ya la usa"};
  hotKeys_.HoldElsewhere(kCtrlAltT);
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    alerts_.shown.clear();
    // Made as Open makes it, but looked at before the event loop runs.
    application_ = zr::MakeObject<KeyglintApplication>(true);
    application_->SetParentWindow(nullptr);
    EXPECT_TRUE(alerts_.shown.empty()) << "said from the event loop, after the window is made";
    EXPECT_EQ(application_->SetEngineEtc(engine_.Get(), preferences_.Get(), nullptr), S_OK);
    PopupWindow& window = application_->Window();
    ASSERT_TRUE(SettleUntil([&] { return !alerts_.shown.empty(); }, 10s, "the alert"));
    ASSERT_EQ(alerts_.shown.size(), 1u);
    EXPECT_EQ(alerts_.shown[0].alert, 304);
    EXPECT_NE(alerts_.shown[0].text.find(expected[language]), std::string::npos) << alerts_.shown[0].text;
    EXPECT_NE(alerts_.shown[0].text.find("Ctrl + Alt + T"), std::string::npos);
    std::ofstream(std::string(ZR_SHOTS_DIR) + "/hotkey-alert-lang" + std::to_string(language) + ".txt")
        << alerts_.shown[0].caption << "\n"
        << alerts_.shown[0].text << "\n";
    EXPECT_TRUE(hotKeys_.registered().empty());
    window.ApplySettings();
    ASSERT_TRUE(SettleUntil([&] { return alerts_.shown.size() == 2; }, 10s, "the alert again"));
    // Said once for each time the settings are applied, no more.
    zr::ui::PumpFor(300ms);
    EXPECT_EQ(alerts_.shown.size(), 2u);
    Close();
  }
}

TEST_F(PopupWindowTest, DisableLeavesNoHotKeyNoStartEntry) {
  Open();
  EXPECT_TRUE(std::filesystem::exists(config_ / "autostart" / "keyglint.desktop"));
  application_->Window().Disable();
  ExpectDisabled();
}

TEST_F(PopupWindowTest, ClientPlacesAndFillsItsWindow) {
  auto client = zr::MakeObject<KeyglintApplication>();
  IKeyglintApplication* itf = client.Get();
  INT value = 0;
  EXPECT_EQ(itf->SetWindowRect(10, 20, 300, 40), S_OK);
  EXPECT_EQ(itf->get_WindowRectWidth(&value), S_OK);
  EXPECT_EQ(value, 300);
  LONG visible = 1;
  EXPECT_EQ(itf->get_WindowVisible(&visible), S_OK);
  EXPECT_EQ(visible, 0);
  zr::Bstr source(u"Good morning.\r\nGood night.");
  EXPECT_EQ(itf->put_SourceText(source.Get()), S_OK);
  zr::Bstr title(u"Pad's helper");
  EXPECT_EQ(itf->put_WindowTitle(title.Get()), S_OK);

  client->SetParentWindow(nullptr);
  PopupWindow& window = client->Window();
  EXPECT_EQ(window.Frame()->GetPosition(), wxPoint(10, 20));
  EXPECT_EQ(window.Frame()->GetSize().x, 300);
  EXPECT_EQ(window.Frame()->GetTitle(), "Pad's helper");
  EXPECT_EQ(window.Frame()->Pane()->GetFieldText(), u"Good morning.\nGood night.");
  EXPECT_EQ(itf->put_WindowVisible(2), S_OK);
  ASSERT_TRUE(SettleUntil([&] { return itf->get_WindowVisible(&visible) == S_OK && visible == 1; }, 10s,
                          "the client's window visible"));
  zr::Bstr text;
  EXPECT_EQ(itf->get_SourceText(text.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(text.Text(), u"Good morning.\nGood night.");
  EXPECT_EQ(itf->get_TranslatedText(text.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_NE(text.Get(), nullptr);
  EXPECT_EQ(text.Text(), u"");
  EXPECT_EQ(itf->SetEngineEtc(engine_.Get(), preferences_.Get(), nullptr), S_OK);
  PressEnter(window);
  ASSERT_EQ(engine_->started.size(), 1u);
  EXPECT_EQ(engine_->started[0].source, u"Good morning.\r\nGood night.");
  zr::ComPtr<IDispatch> engine, prefs, spec;
  EXPECT_EQ(itf->GetEngineEtc(engine.GetAddressOf(), prefs.GetAddressOf(), spec.GetAddressOf()), S_OK);
  EXPECT_EQ(engine.Get(), static_cast<IDispatch*>(engine_.Get()));
  // Making the window again under another parent gives the old window's reference back.
  client->SetParentWindow(nullptr);
  window.Disable();
  client = nullptr;
  EXPECT_TRUE(SettleUntil([] { return KeyglintApplication::LiveObjects() == 0; }, 10s, "the client's object to go"));
}

TEST_F(PopupWindowTest, PaneMeasuresItsRowsForAnyWidth) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Rows", wxPoint(50, 50), wxSize(200, 100));
  auto* pane = new MainWindowEditView(frame, 11);
  frame->Show();
  auto width = [&](const char* text) { return pane->TextWidth(wxSTC_STYLE_DEFAULT, wxString::FromUTF8(text)); };
  const int row = pane->TextHeight(0);
  // Widths in the pane's own font, so that each case knows where its rows must break: the pane
  // wide enough for `text` to end just inside its margins.
  const int margins = pane->GetMarginLeft() + pane->GetMarginRight();
  auto holding = [&](int text) { return text + 1 + margins; };
  const int sixLetters = width("abcdef");
  const struct {
    const char* text;
    int width;
    int rows;
    const char* firstRow;  // the first row's text, whose width the layout gives
    int heightLimit = 640;
  } cases[] = {
      {"", 300, 1, ""},
      {"abc def", 1000, 1, "abc def"},
      {"abc\ndef", 1000, 2, "abc"},
      {"abc\n\ndef\n", 1000, 4, "abc"},
      {"abcdef abcdef", holding(sixLetters + width(" ")), 2, "abcdef "},  // broken after the space
      {"abcdefabcdef", holding(sixLetters), 2, "abcdef"},                 // no space: between letters
      {"abcdefabcdef", holding(sixLetters) - 1, 3, "abcde"},              // the margins are the pane's
      // A word whose following blank does not fit goes to the next row with it.
      {"abc abc abc", holding(width("abc abc")), 2, "abc "},
      {"\u65e5\u672c\u8a9e\u65e5\u672c", holding(width("\u65e5\u672c\u8a9e")), 2, "\u65e5\u672c\u8a9e"},
      // Past the height limit no more rows are laid out: the first one beyond it ends the count.
      {"a\nb\nc\nd\ne\nf", 1000, 3, "a", 2 * row},
      {"abcdef abcdef abcdef abcdef", holding(sixLetters + width(" ")), 2, "abcdef ", row},
  };
  for (const auto& c : cases) {
    pane->SetFieldText(zr::Utf8ToUtf16(c.text));
    const TextMeasurer::Layout layout = pane->MeasureRows(c.width, c.heightLimit);
    EXPECT_EQ(layout.rows, c.rows) << c.text;
    EXPECT_EQ(layout.firstRowWidth, *c.firstRow ? width(c.firstRow) : 0) << c.text;
    EXPECT_EQ(layout.height, c.rows * row) << c.text;
  }
  DestroyAndWait(frame);
}

TEST_F(PopupWindowTest, FieldsTellTheirParentOfFocusAndChangesInOrder) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Fields", wxPoint(50, 50), wxSize(300, 120));
  auto* panel = new wxPanel(frame);
  auto* first = new EditText_LedNotifying(panel, 11, false);
  auto* second = new EditText_LedNotifying(panel, 12, false);
  first->SetSize(0, 0, 280, 40);
  second->SetSize(0, 50, 280, 40);
  std::vector<std::pair<int, int>> heard;  // field id, code
  panel->Bind(EVT_EDIT_NOTIFY, [&](wxCommandEvent& event) { heard.emplace_back(event.GetId(), event.GetInt()); });
  frame->Show();
  frame->Raise();
  ASSERT_TRUE(SettleUntil([&] { return frame->IsActive(); }, 20s, "the frame active"));
  first->SetFocus();
  ASSERT_TRUE(SettleUntil([&] { return HoldsFocusInItsWindow(first); }, 10s, "the first field focused"));
  heard.clear();
  // Two typed characters: two changes; text the program sets: none.
  first->AddText("a");
  first->AddText("b");
  first->SetFieldText(u"set by the program");
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{11, kEditChange}, {11, kEditChange}}));
  heard.clear();
  // The field that loses the focus is heard of before the one that gains it.
  second->SetFocus();
  ASSERT_TRUE(SettleUntil([&] { return heard.size() >= 2; }, 10s, "both fields heard of"));
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{11, kEditKillFocus}, {12, kEditSetFocus}}));
  DestroyAndWait(frame);
}

namespace {

// The menu's items as text: labels, "-" for separators, "[sub]" for submenus.
std::vector<std::string> Items(wxMenu& menu) {
  std::vector<std::string> items;
  for (wxMenuItem* item : menu.GetMenuItems())
    items.push_back(item->IsSeparator() ? "-" : item->GetSubMenu() ? "[sub]" : item->GetItemLabelText().utf8_string());
  return items;
}

}  // namespace

TEST(MenuTidyingTest, DisabledItemsAndNeedlessSeparatorsGo) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  {
    wxMenu menu;
    menu.AppendSeparator();
    menu.Append(1, "A")->Enable(false);
    menu.AppendSeparator();
    menu.Append(2, "B");
    menu.AppendSeparator();
    menu.AppendSeparator();
    RemoveDisabledMenuItems(&menu);
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"B"}));
  }
  {
    wxMenu menu;
    menu.Append(1, "A")->Enable(false);
    menu.AppendSeparator();
    menu.Append(2, "B")->Enable(false);
    RemoveDisabledMenuItems(&menu);
    EXPECT_TRUE(Items(menu).empty());
  }
  {
    // A disabled submenu goes like a command; separators between kept items stay.
    wxMenu menu;
    menu.Append(1, "A");
    menu.AppendSeparator();
    menu.AppendSubMenu(new wxMenu, "Sub")->Enable(false);
    menu.AppendSeparator();
    menu.Append(2, "B");
    RemoveDisabledMenuItems(&menu);
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"A", "-", "B"}));
  }
}

TEST(MenuTidyingTest, SubmenuIsFoundByItsFirstCommand) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  wxMenu menu;
  menu.Append(1, "A");
  EXPECT_EQ(FindSubMenuByFirstItemId(&menu, 1), nullptr);
  auto* engines = new wxMenu;
  engines->Append(5100, "Engine");
  auto* pairs = new wxMenu;
  pairs->Append(5200, "Pair");
  pairs->Append(5100, "Engine again");
  menu.AppendSubMenu(pairs, "Pairs");
  menu.AppendSubMenu(engines, "Engines");
  EXPECT_EQ(FindSubMenuByFirstItemId(&menu, 5100), engines);
  EXPECT_EQ(FindSubMenuByFirstItemId(&menu, 5200), pairs);
  EXPECT_EQ(FindSubMenuByFirstItemId(&menu, 9), nullptr);
}

}  // namespace keyglint

int main(int argc, char** argv) {
  using namespace keyglint;
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
