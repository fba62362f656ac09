// The pop-up window on a display over stand-ins of the desktop and the engine: the hot key opens
// it under the caret, Enter shows the translation and Enter again types it into the program in
// front, a hot key held by another program is reported once, and automation clients place and
// fill their windows. Screenshots and dumps of both modes go to the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/timer.h>

#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_menu_tidying.h"
#include "appframework/wx_notifying_text_field.h"
#include "platform/kernel/code_pages.h"
#include "popuptranslator/wx_main_window_edit_view.h"
#include <wx/menu.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include "client/ui_language.h"
#include "platform/com/activation.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/window_dump.h"
#include "platform/ui/tests/wx_settle.h"
#include "popuptranslator/tests/fake_engine.h"
#include "popuptranslator/keyglint_menus.h"
#include "platform/ui/wx_hot_key_ctrl.h"
#include "popuptranslator/wx_alt_word_dialog.h"
#include "popuptranslator/wx_config_dialog.h"
#include "popuptranslator/wx_icon_bar.h"
#include "popuptranslator/wx_keyglint_application.h"

namespace {

void Settle(int milliseconds = 300) { zr::ui::PumpFor(std::chrono::milliseconds(milliseconds)); }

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
    Settle(100);
    return application_->Window();
  }
  // Disable ends the window's hold on its object; the next window of the test finds the hot key
  // switched on again.
  void Close() {
    if (!application_) return;
    application_->Window().Disable();
    Settle(100);
    application_ = nullptr;
    Settle(100);
    KeyglintPrefFile().DeleteValue("UseHotKey");
  }
  // After Disable: the object goes with its window, no hot key, no start entry.
  void ExpectDisabled() {
    application_ = nullptr;
    Settle(100);
    DWORD useHotKey = 1;
    EXPECT_TRUE(KeyglintPrefFile().GetDWORDValue("UseHotKey", useHotKey));
    EXPECT_EQ(useHotKey, 0u);
    EXPECT_FALSE(std::filesystem::exists(config_ / "autostart" / "keyglint.desktop"));
    EXPECT_EQ(KeyglintApplication::LiveObjects(), 0);
  }
  void PressEnter(PopupWindow& window) {
    wxCommandEvent enter(wxEVT_MENU, kTranslateCommand);
    window.Frame()->GetEventHandler()->ProcessEvent(enter);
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
    Settle();
    ASSERT_TRUE(window.IsVisible());
    EXPECT_EQ(presentedAt_, 4242u);
    // The pane's corner stands 18 pixels below the caret's top.
    const wxPoint pane = window.Frame()->Pane()->GetScreenPosition();
    EXPECT_NEAR(pane.x, 300, 2);
    EXPECT_NEAR(pane.y, 218, 2);
    EXPECT_EQ(window.Frame()->GetTitle(), "Zorvander Keyglint");

    window.Frame()->Pane()->AddText("The cat sat on the mat.");
    Settle(100);
    const int oneRowWidth = window.Frame()->Pane()->GetClientSize().x;
    EXPECT_GT(oneRowWidth, 50);
    EXPECT_LT(oneRowWidth, 300);
    Record(window.Frame(), "source");

    PressEnter(window);
    ASSERT_EQ(engine_->started.size(), 1u);
    EXPECT_EQ(engine_->started[0].source, u"The cat sat on the mat.");
    EXPECT_EQ(preferences_->values[u"HTML"], u"0");
    EXPECT_EQ(preferences_->values[u"SGML"], u"0");
    Finish(engine_->started[0], u"猫はマットの上に座った。");
    Settle();
    EXPECT_EQ(window.Frame()->Pane()->GetFieldText(), u"猫はマットの上に座った。");
    EXPECT_TRUE(window.Driver().IsShowingTranslation());
    Record(window.Frame(), "translation");

    window.SetLastInputTime(4343);
    PressEnter(window);
    Settle();
    EXPECT_EQ(typed_, (std::vector<std::u16string>{u"猫はマットの上に座った。"}));
    EXPECT_EQ(windows_.active, target_.id);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(window.Frame()->Pane()->GetFieldText(), u"");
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
    Settle(100);
    PopupFrame* frame = window.Frame();
    frame->Pane()->AddText("I saw a man.");
    PressEnter(window);
    ASSERT_EQ(engine->started.size(), 1u);
    WriteSentence(engine->started[0], {Word({0, 1}, {0, 1}), Word({8, 3}, {2, 1}), Word({2, 3}, {4, 2})}, 12,
                  u"私は男を見た。");
    zr::QueryAs<ISimpleTranslationProgress>(engine->started[0].callbacks.Get())->Done(1);
    Settle();
    ASSERT_EQ(frame->Pane()->GetFieldText(), u"私は男を見た。");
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
    int waits = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      AltWordDialog* chooser = OpenChooser();
      // Until it is placed on the screen (late on a loaded machine), the chooser stands at 0.
      if (!chooser || (chooser->GetScreenPosition().x == 0 && ++waits < 25)) {
        timer.StartOnce(200);
        return;
      }
      sawChooser = true;
      EXPECT_EQ(chooser->List()->GetSelection(), 0);
      EXPECT_EQ(chooser->List()->Count(), 2u);
      // Dialog 101 gives the list its place; the chooser then fits its two rows, well inside the
      // template's 100 by 100 dialog units.
      EXPECT_NE(chooser->List()->GetParent(), chooser) << "the list stands in the template's place";
      EXPECT_LT(chooser->GetClientSize().y, chooser->ConvertDialogToPixels(wxSize(100, 100)).y);
      EXPECT_EQ(chooser->List()->GetSize().y, chooser->GetClientSize().y);
      const wxPoint word =
          frame->Pane()->ClientToScreen(frame->Pane()->PointFromPosition(frame->Pane()->GetSelectionStart()));
      // Now and then the toolkit never hears where the window manager put the dialog (it stays
      // at 0 however long one waits); where it does, the chooser stands at the word. Its placing
      // itself is checked without a window in the chooser's own tests.
      if (chooser->GetScreenPosition().x != 0) {
        EXPECT_NEAR(chooser->GetScreenPosition().x, word.x - 2, 3);
      }
      Record(chooser, "chooser");
      chooser->List()->SetSelection(1);
      PressKey(chooser->List(), WXK_RETURN);
    });
    timer.StartOnce(700);
    PressKey(frame->Pane(), WXK_DOWN);
    Settle(100);
    EXPECT_TRUE(sawChooser);
    EXPECT_EQ(frame->Pane()->GetFieldText(), u"私は男を会った。");
    EXPECT_EQ(frame->SelectionStart(), 4u);
    EXPECT_EQ(frame->SelectionEnd(), 7u);
    EXPECT_EQ(engine->alternates->learned, std::vector<LONG>{1});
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
    Settle(100);
    window.Frame()->Pane()->AddText("The cat sat on the mat.");
    Settle(100);
    IconBar* bar = window.Frame()->Bar();
    EXPECT_EQ(bar->GetSize().x, 74);
    EXPECT_EQ(bar->Pushpin()->GetPosition().x, 5);
    EXPECT_EQ(bar->Engine()->GetPosition().x, 23);
    EXPECT_EQ(bar->Menu()->GetPosition().x, 53);
    EXPECT_EQ(window.Frame()->Pane()->GetPosition().x, 74);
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

    // Without the pushpin the other two move left and the pane follows.
    KeyglintPrefFile().SetDWORDValue("Show Pushpin", 0);
    window.ApplySettings();
    Settle(100);
    EXPECT_FALSE(bar->Pushpin()->IsShown());
    EXPECT_EQ(bar->Engine()->GetPosition().x, 5);
    EXPECT_EQ(bar->Menu()->GetPosition().x, 35);
    EXPECT_EQ(window.Frame()->Pane()->GetPosition().x, 56);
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
  const char* hide[3] = {"H&ide", "非表示(&I)", "&Ocultar"};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    PopupWindow& window = Open();
    window.Select();
    Settle(100);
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
    frame->Pane()->AddText("The cat sat.");
    PressEnter(window);
    Finish(engine_->started[0], u"猫が座った。");
    Settle();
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

// The option sheet the window runs modally, once it is up.
ConfigDialog* ShownSheet() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* sheet = dynamic_cast<ConfigDialog*>(window); sheet && sheet->IsModal()) return sheet;
  return nullptr;
}

// Gives menu command `command` to the window; `user` acts on the sheet it opens, which is then
// cancelled unless `user` closed it. False when no sheet came up.
bool WithSheet(PopupWindow& window, int command, std::function<void(ConfigDialog&)> user) {
  bool ran = false;
  std::function<void()> act = [&] {
    ConfigDialog* sheet = ShownSheet();
    if (!sheet) {
      wxTheApp->CallAfter(act);
      return;
    }
    ran = true;
    user(*sheet);
    if (sheet->IsModal()) sheet->PressCancel();
  };
  wxTheApp->CallAfter(act);
  window.Frame()->RunMenuCommand(command);
  return ran;
}

TEST_F(PopupWindowTest, OptionSheetOpensOnTheAskedPageInEachLanguage) {
  const char* titles[][3] = {{"Miscellaneous", "Hot Key", "Translation Engine"},
                             {"全般", "ホットキー", "翻訳エンジン"},
                             {"Varios", "Tecla de acceso rápido", "Máquina de traducción"}};
  const char* captions[] = {"Settings for Zorvander Keyglint", "Zorvander Keyglint の環境設定",
                            "Preferencias para Zorvander Keyglint "};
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
    Settle(100);
    // The hot-key item opens the hot key's page; the sheet keeps the window up.
    EXPECT_TRUE(WithSheet(window, kHotKeyPageCommand, [&](ConfigDialog& sheet) {
      EXPECT_EQ(sheet.ActivePageIndex(), ConfigDialog::kHotKeyPage);
      EXPECT_EQ(sheet.GetTitle().utf8_string(), captions[language]);
      // Laid out once shown: on a loaded machine that has taken more than 5 s.
      for (int i = 0; i < 300 && sheet.GetClientSize().x < 100; ++i) Settle(100);
      Settle(300);
      for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(sheet.SelectPage(page));
        EXPECT_EQ(sheet.Page(page)->Title(), titles[language][page]);
        Settle(300);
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
    Settle(100);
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
  Settle(100);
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
  Settle(100);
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
  Settle();
  ASSERT_EQ(tray.shown.size(), 1u);
  EXPECT_NE(tray.shown[0].find("&Máquina de Traducción"), std::string::npos) << tray.shown[0];
  ExpectDisabled();
  Desktop().tray = &tray_;
}

TEST_F(PopupWindowTest, LongTextWidensThePaneToItsLimit) {
  KeyglintPrefFile().SetDWORDValue("WindowPinned", 0);
  PopupWindow& window = Open();
  ASSERT_TRUE(hotKeys_.Press(kCtrlAltT, 1));
  Settle();
  window.Frame()->Pane()->AddText("A long sentence that cannot stand in one row of three hundred pixels at all.");
  Settle(100);
  EXPECT_EQ(window.Frame()->Pane()->GetClientSize().x, 300);
  EXPECT_GT(window.Frame()->Pane()->GetClientSize().y, 20);
  // Escape with text keeps the window; Enter on an emptied pane hides it.
  window.Frame()->Pane()->SetFieldText(u"");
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
    Settle();
    ASSERT_EQ(alerts_.shown.size(), 1u);
    EXPECT_EQ(alerts_.shown[0].alert, 304);
    EXPECT_NE(alerts_.shown[0].text.find(expected[language]), std::string::npos) << alerts_.shown[0].text;
    EXPECT_NE(alerts_.shown[0].text.find("Ctrl + Alt + T"), std::string::npos);
    std::ofstream(std::string(ZR_SHOTS_DIR) + "/hotkey-alert-lang" + std::to_string(language) + ".txt")
        << alerts_.shown[0].caption << "\n"
        << alerts_.shown[0].text << "\n";
    EXPECT_TRUE(hotKeys_.registered().empty());
    window.ApplySettings();
    Settle();
    EXPECT_EQ(alerts_.shown.size(), 2u);
    Close();
  }
}

TEST_F(PopupWindowTest, DisableLeavesNoHotKeyNoStartEntry) {
  Open();
  EXPECT_TRUE(std::filesystem::exists(config_ / "autostart" / "keyglint.desktop"));
  application_->Window().Disable();
  Settle(100);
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
  Settle();
  EXPECT_EQ(itf->get_WindowVisible(&visible), S_OK);
  EXPECT_EQ(visible, 1);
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
  Settle(100);
  window.Disable();
  Settle(100);
  client = nullptr;
  Settle(100);
  EXPECT_EQ(KeyglintApplication::LiveObjects(), 0);
}

TEST_F(PopupWindowTest, PaneMeasuresItsRowsForAnyWidth) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Rows", wxPoint(50, 50), wxSize(200, 100));
  auto* pane = new MainWindowEditView(frame, 11);
  frame->Show();
  Settle(100);
  auto width = [&](const char* text) { return pane->TextWidth(wxSTC_STYLE_DEFAULT, wxString::FromUTF8(text)); };
  const int row = pane->TextHeight(0);
  // Widths in the pane's own font, so that each case knows where its rows must break.
  const int sixLetters = width("abcdef");
  const struct {
    const char* text;
    int width;
    int rows;
    const char* firstRow;  // the first row's text, whose width the layout gives
  } cases[] = {
      {"", 300, 1, ""},
      {"abc def", 1000, 1, "abc def"},
      {"abc\ndef", 1000, 2, "abc"},
      {"abc\n\ndef\n", 1000, 4, "abc"},
      {"abcdef abcdef", sixLetters + width(" ") + 1, 2, "abcdef "},  // broken after the space
      {"abcdefabcdef", sixLetters, 2, "abcdef"},                     // no space: between letters
      {"\u65e5\u672c\u8a9e\u65e5\u672c", width("\u65e5\u672c\u8a9e"), 2, "\u65e5\u672c\u8a9e"},
  };
  for (const auto& c : cases) {
    pane->SetFieldText(zr::Utf8ToUtf16(c.text));
    const TextMeasurer::Layout layout = pane->MeasureRows(c.width);
    EXPECT_EQ(layout.rows, c.rows) << c.text;
    EXPECT_EQ(layout.firstRowWidth, *c.firstRow ? width(c.firstRow) : 0) << c.text;
    EXPECT_EQ(layout.height, c.rows * row) << c.text;
  }
  frame->Destroy();
  Settle(100);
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
  Settle(300);
  first->SetFocus();
  Settle(200);
  heard.clear();
  // Two typed characters: two changes; text the program sets: none.
  first->AddText("a");
  first->AddText("b");
  first->SetFieldText(u"set by the program");
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{11, kEditChange}, {11, kEditChange}}));
  heard.clear();
  // The field that loses the focus is heard of before the one that gains it.
  second->SetFocus();
  Settle(200);
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{11, kEditKillFocus}, {12, kEditSetFocus}}));
  frame->Destroy();
  Settle(100);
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

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
