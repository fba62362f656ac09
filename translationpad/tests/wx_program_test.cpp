// The pad program's window on a desktop of its own over stand-ins of the desktop services and of
// the selection-capture server: the capture hot key, its registration, the clipboard observer,
// the tray icon and its menu, the menu bar, the options sheet with its hot-key page, and the
// automation object; screenshots and dumps in the three interface languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/menu.h>

#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_hot_key_page.h"
#include "client/ui_language.h"
#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/window_dump.h"
#include "platform/ui/wx_hot_key_ctrl.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pad_resident.h"
#include "translationpad/tests/in_process_grabwatch.h"
#include "translationpad/tests/pad_window_test_support.h"
#include "translationpad/tests/shots_folder.h"
#include "translationpad/wx_config_dialog.h"
#include "translationpad/wx_glanceword_application.h"
#include "translationpad/wx_main_window.h"

namespace glanceword {

namespace {

using namespace std::chrono_literals;

constexpr zr::ui::WindowId kPadId = 7;
constexpr zr::ui::WindowId kEditorId = 3;

// The program's name, as the pad's application gives it to the shared pages.
class PadInfo : public ApplicationInfo {
 public:
  // This name ends up in shared texts, such as the engine page's "Glanceword &Only Translation
  // Options".
  std::string GetApplicationName() override { return kGlancewordName; }
};

class PadProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CoInitialize(nullptr);
    AddGlancewordIcons();
    // Alerts are recorded and answered from a list instead of waiting for a person.
    SetAlertSink(&alerts_);
    SetApplicationInfo(&info_);
    // Held by reference, so the assignments below change the services the window itself uses.
    PadDesktop& desktop = PadDesktopServices();
    desktop.hotKeys = &hotKeys_;
    desktop.clipboard = &clipboard_;
    desktop.tray = &tray_;
    desktop.windows = &stack_;
    desktop.caret = &caret_;
    // Whatever window is asked about gets the pad's id, which ties the real window to its entry in
    // stack_.
    desktop.windowIdOf = [](wxWindow*) { return kPadId; };
    stack_.windows = {Window(kPadId, "Glanceword"), Window(kEditorId, "editor")};
    // The editor starts as the active window, so the pad is not in front when a test begins.
    stack_.active = kEditorId;
  }
  void TearDown() override {
    pad_testing::DestroyWindow(window_);
    grabwatch_.reset();
    PadDesktopServices() = PadDesktop();
    SetApplicationInfo(nullptr);
    SetAlertSink(nullptr);
    UILanguageState::Instance().Change(0);
    CoUninitialize();
  }
  static zr::ui::TopLevelWindow Window(zr::ui::WindowId id, const char* title) {
    zr::ui::TopLevelWindow window;
    window.id = id;
    window.title = title;
    window.mapped = true;
    return window;
  }
  // The program's own window, shown at (60, 60).
  MainWindow& OpenProgramWindow() {
    // True makes it the program's own window, which takes the hot key; false makes a window for an
    // automation client.
    window_ = new MainWindow(true);
    EXPECT_TRUE(window_->CreateFrame(nullptr));
    window_->SetSize(60, 60, 400, 300);
    window_->Show();
    EXPECT_TRUE(pad_testing::SettleUntilViewable(window_));
    return *window_;
  }

  zr::TemporaryRegistry registry_;
  zr::ui::RecordingAlertSink alerts_;
  PadInfo info_;
  // The callback looks at window_ at the time of the press, so the service can be built before
  // there is a window and outlast several of them.
  zr::ui::FakeHotKeyService hotKeys_{[this](int, unsigned long time) {
    if (window_) window_->OnHotKey(time);
  }};
  zr::ui::FakeClipboardWatcher clipboard_;
  zr::ui::FakeTrayIcon tray_;
  zr::ui::FakeWindowStack stack_;
  zr::ui::FakeCaretLocator caret_;
  // Optional, because a test row without a capture server needs it absent.
  std::optional<pad_testing::InProcessGrabwatch> grabwatch_;
  MainWindow* window_ = nullptr;
};

TEST_F(PadProgramTest, TheHotKeyBringsTheSelectionInFrontBesideItsCaret) {
  struct Case {
    const char* name;
    bool grabwatch, pinned, caret;
    const char16_t* source;
    bool alert;
  };
  const Case cases[] = {
      {"pinned: the window stays", true, true, true, u"The cat sat.", false},
      {"unpinned: below the caret", true, false, true, u"The cat sat.", false},
      {"unpinned without caret: below the pointer", true, false, false, u"The cat sat.", false},
      {"no capture server: an alert after the window", false, false, true, u"", true},
  };
  GlancewordPrefFile prefs;
  // No chord is stored, so the default one, Ctrl+Alt+Q, is what the window registers and the press
  // below uses.
  prefs.SetDWORDValue("UseHotKey", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the window opens, so the new window starts with it.
    prefs.SetBoolValue("WindowPinned", c.pinned);
    if (c.grabwatch) grabwatch_.emplace(u"The cat sat.");
    if (c.caret) caret_.caret = RECT{300, 200, 308, 216};
    MainWindow& window = OpenProgramWindow();
    // Taken while the window is still shown: this is the place a pinned window must come back to.
    const wxPoint before = window.GetPosition();
    window.Hide();
    ASSERT_TRUE(pad_testing::SettleUntilUnmapped(&window));
    const wxPoint pointer = wxGetMousePosition();
    // Press also tells whether the chord was registered, so a window that did not take the key
    // fails here.
    ASSERT_TRUE(hotKeys_.Press({zr::ui::MOD_CONTROL | zr::ui::MOD_ALT, 'Q'}, 0));
    // Without a capture server the window keeps its place even when unpinned. Beside a caret it
    // takes the caret's left edge, 300, and goes 22 below its bottom: 216 + 22 = 238. With no
    // caret it goes 20 below the pointer.
    const wxPoint expected = c.pinned || !c.grabwatch ? before
                             : c.caret                ? wxPoint(300, 238)
                                                      : wxPoint(pointer.x, pointer.y + 20);
    EXPECT_TRUE(pad_testing::SettleUntilViewable(&window));
    EXPECT_TRUE(zr::ui::SettleUntil(
        [&] {
          // The move arrives some time after the request, so the place is polled, with two pixels
          // allowed either way.
          const wxPoint at = window.GetPosition();
          return std::abs(at.x - expected.x) <= 2 && std::abs(at.y - expected.y) <= 2;
        },
        5s, "the window at its place"))
        << "at " << window.GetPosition().x << ", " << window.GetPosition().y;
    EXPECT_EQ(window.GetSourceText(), c.source);
    ASSERT_EQ(alerts_.shown.size(), c.alert ? 1u : 0u);
    if (c.alert) {
      EXPECT_EQ(alerts_.shown[0].alert, 304);
      EXPECT_EQ(alerts_.shown[0].text, "The Grabwatch application was not found.");
    }
    alerts_.shown.clear();
    caret_.caret.reset();
    grabwatch_.reset();
    pad_testing::DestroyWindow(window_);
  }
}

TEST_F(PadProgramTest, OnlyTheProgramsWindowTakesTheHotKeyAndATakenChordIsReportedOncePerApply) {
  GlancewordPrefFile prefs;
  MainWindow& window = OpenProgramWindow();
  // The hot key is off until UseHotKey is set, so opening the window registers nothing.
  EXPECT_TRUE(hotKeys_.registered().empty());
  prefs.SetDWORDValue("UseHotKey", 1);
  prefs.SetDWORDValue("HotKey", 0x0151);  // Shift+Q
  window.ApplySettings();
  ASSERT_EQ(hotKeys_.registered().count(5006), 1u);
  // The stored value holds the modifiers in its high byte and the key in its low byte: 0x0151 is
  // 0x01 for Shift and 0x51 for Q.
  EXPECT_EQ(hotKeys_.registered().at(5006), (zr::ui::HotKeyChord{zr::ui::MOD_SHIFT, 'Q'}));

  // From here on the chord counts as held by another program, so registering it fails.
  hotKeys_.HoldElsewhere({zr::ui::MOD_CONTROL | zr::ui::MOD_ALT, 'Q'});
  prefs.SetDWORDValue("HotKey", 0x0651);
  window.ApplySettings();
  // The earlier Shift+Q is given up as well: after the refusal the window holds no chord at all.
  EXPECT_EQ(hotKeys_.registered().count(5006), 0u);
  ASSERT_EQ(alerts_.shown.size(), 1u);
  EXPECT_NE(alerts_.shown[0].text.find("Ctrl + Alt + Q"), std::string::npos) << alerts_.shown[0].text;
  // A window for an automation client reads the same settings but leaves the grab alone.
  prefs.SetDWORDValue("HotKey", 0x0151);
  auto* client = new MainWindow(false);
  ASSERT_TRUE(client->CreateFrame(nullptr));
  // Shift+Q is free again, so the zero count below means the client's window did not register it,
  // not that it was refused.
  client->ApplySettings();
  EXPECT_EQ(hotKeys_.registered().count(5006), 0u);
  // TearDown knows only window_, so this second window has to be destroyed here.
  pad_testing::DestroyWindow(client);
}

TEST_F(PadProgramTest, TheClipboardObserverTakesOtherProgramsCopiesButNotThePadsOwn) {
  // Set before the window observes anything, to show that switching on takes in what is already
  // there.
  clipboard_.SetText(u"Already there.");
  GlancewordPrefFile prefs;
  prefs.SetBoolValue("BringAppToFrontWhenXlateCompletes", false);
  MainWindow& window = OpenProgramWindow();
  PadResidency residency([] {}, [] {}, "/opt/zr/bin/glanceword");
  // The third hook passes the window's wish to stay resident on to residency, which keeps the
  // log-in entry checked below.
  window.SetOwnerHooks({nullptr, nullptr, [&](bool resident, bool onlyWhenChanged) {
                          residency.SetResident(resident, onlyWhenChanged);
                        }});
  EXPECT_TRUE(window.AcceptsDrop());
  // SetOption alone does not start the observing; ApplySettings puts the new value into effect.
  window.SetOption(PadOption::kSrcFromClipboard, true);
  window.ApplySettings();
  // Switched on, the clipboard as it is becomes the source text.
  EXPECT_EQ(window.GetSourceText(), u"Already there.");
  // While the clipboard supplies the source, the pane takes neither typing nor dropped text.
  EXPECT_TRUE(window.GetSourceView()->GetReadOnly());
  EXPECT_FALSE(window.AcceptsDrop());
  // Observing keeps the program resident.
  EXPECT_TRUE(PadRunEntryExists());

  window.GetSourceView()->SelectAll();
  // Must come before the clipboard changes. The note covers one change: "Already" is passed over,
  // and "The dog ran." right after it is taken.
  window.NoteOwnClipboardCopy();
  clipboard_.SetText(u"Already");
  EXPECT_EQ(window.GetSourceText(), u"Already there.");
  clipboard_.SetText(u"The dog ran.");
  EXPECT_EQ(window.GetSourceText(), u"The dog ran.");

  window.SetOption(PadOption::kSrcFromClipboard, false);
  window.ApplySettings();
  // Switching off undoes all of it: the watch, the read-only pane and the log-in entry.
  EXPECT_FALSE(clipboard_.IsWatching());
  clipboard_.SetText(u"Ignored now.");
  EXPECT_EQ(window.GetSourceText(), u"The dog ran.");
  EXPECT_FALSE(window.GetSourceView()->GetReadOnly());
  EXPECT_FALSE(PadRunEntryExists());
}

TEST_F(PadProgramTest, TheTrayIconShowsTheWindowAndItsMenu) {
  GlancewordPrefFile prefs;
  MainWindow& window = OpenProgramWindow();
  ASSERT_TRUE(tray_.IsShown());
  EXPECT_EQ(tray_.tip(), "Glanceword");
  // The picture's content is not checked; it just has to differ once automatic translation is off.
  const std::string translating = tray_.xpm();
  prefs.SetBoolValue("AutoTranslate", false);
  window.ApplySettings();
  EXPECT_NE(tray_.xpm(), translating);

  window.Hide();
  ASSERT_TRUE(pad_testing::SettleUntilUnmapped(&window));
  // The left button brings the window back without a menu; the right button, further down, brings
  // both.
  ASSERT_TRUE(tray_.Click(zr::ui::kTrayLeftButtonDown));
  EXPECT_TRUE(pad_testing::SettleUntilViewable(&window));
  EXPECT_TRUE(tray_.menusShown().empty());
  window.Hide();
  ASSERT_TRUE(pad_testing::SettleUntilUnmapped(&window));
  ASSERT_TRUE(tray_.Click(zr::ui::kTrayRightButtonDown));
  EXPECT_TRUE(pad_testing::SettleUntilViewable(&window));
  // The menu may come after the window is already visible, so it is waited for.
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return tray_.menusShown().size() == 1; }, 5s, "the tray menu"));

  prefs.SetBoolValue("TaskBarIcon", false);
  window.ApplySettings();
  EXPECT_FALSE(tray_.IsShown());
}

TEST_F(PadProgramTest, TheMenuBarFollowsItsOptionsInEachLanguage) {
  GlancewordPrefFile prefs;
  const char* translation[] = {"&Translation", "翻訳(&T)", "&Traducción"};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    // The previous round left both options off; they are set again before the window opens so that
    // it starts with four menus.
    prefs.SetBoolValue("AutoTranslate", true);
    prefs.SetBoolValue("ShowMenuBar", true);
    MainWindow& window = OpenProgramWindow();
    ASSERT_NE(window.GetMenuBar(), nullptr);
    EXPECT_EQ(window.GetMenuBar()->GetMenuCount(), 4u);
    prefs.SetBoolValue("AutoTranslate", false);
    window.ApplySettings();
    // With automatic translation off a fifth menu joins the bar, the Translation menu at index 2.
    ASSERT_EQ(window.GetMenuBar()->GetMenuCount(), 5u);
    EXPECT_EQ(window.GetMenuBar()->GetMenuLabel(2).utf8_string(), translation[language]);
    EXPECT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(window.GetSourceView()), 5s, "the window drawn"));
    const std::string base = ShotsFolder() + "/program-lang" + std::to_string(language);
    std::ofstream(base + ".json") << zr::ui::DumpWindowJson(&window);
    EXPECT_TRUE(zr::ui::SaveWindowScreenshot(&window, base + ".png"));
    prefs.SetBoolValue("ShowMenuBar", false);
    window.ApplySettings();
    // Switching the bar off removes it from the frame, so there is no hidden bar left to ask.
    EXPECT_EQ(window.GetMenuBar(), nullptr);
    pad_testing::DestroyWindow(window_);
  }
}

// The options sheet run modally with `user` acting once it is up.
int RunSheet(ConfigDialog& sheet, std::function<void()> user) {
  // The user's steps are queued from the initialisation event, so they run once DoModal has its
  // loop going. They must end by closing the sheet, or DoModal does not return. Skip lets the
  // sheet's own initialisation go ahead.
  sheet.Bind(wxEVT_INIT_DIALOG, [&sheet, user](wxInitDialogEvent& event) {
    event.Skip();
    sheet.CallAfter(user);
  });
  return sheet.DoModal();
}

TEST_F(PadProgramTest, TheOptionsSheetShowsItsPagesInEachLanguage) {
  MainWindow& window = OpenProgramWindow();
  const char* titles[][4] = {{"Miscellaneous", "Source", "Hot Key", "Translation Engine"},
                             {"全般", "入力", "ホットキー", "翻訳エンジン"},
                             {"Varios", "Texto de origen", "Tecla de acceso rápido", "Máquina de traducción"}};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    // Built after the language change, so its pages take their texts in that language.
    ConfigDialog sheet(&window, "Settings", window.EnginePageOwner(), 0);
    RunSheet(sheet, [&] {
      for (int page = 0; page < 4; ++page) {
        ASSERT_TRUE(sheet.SelectPage(page));
        EXPECT_EQ(sheet.Page(page)->Title(), titles[language][page]);
        EXPECT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(sheet.Page(page)), 5s, "the page drawn"));
        const std::string base =
            ShotsFolder() + "/options-lang" + std::to_string(language) + "-page" + std::to_string(page);
        std::ofstream(base + ".json") << zr::ui::DumpWindowJson(&sheet);
        EXPECT_TRUE(zr::ui::SaveWindowScreenshot(&sheet, base + ".png"));
      }
      // The engine page's own-options choice names the program.
      const char* ownOptions[] = {"Glanceword &Only Translation Options", "Glanceword 専用翻訳設定(&O)",
                                  "&Sólo opciones de traducción de Glanceword"};
      EXPECT_EQ(sheet.Page(3)->FindWindow(1103)->GetLabel().utf8_string(), ownOptions[language]);
      // First run defaults: float off, fixed place on; clipboard off, source pane on.
      sheet.SelectPage(0);
      // The ids 1101 and 1102 occur on more than one page, so the search starts at the page and
      // not at the sheet.
      EXPECT_FALSE(static_cast<wxCheckBox*>(sheet.Page(0)->FindWindow(1101))->GetValue());
      EXPECT_TRUE(static_cast<wxCheckBox*>(sheet.Page(0)->FindWindow(1102))->GetValue());
      sheet.SelectPage(1);
      EXPECT_FALSE(static_cast<wxCheckBox*>(sheet.Page(1)->FindWindow(1101))->GetValue());
      EXPECT_TRUE(static_cast<wxCheckBox*>(sheet.Page(1)->FindWindow(1102))->GetValue());
      // Cancel rather than OK, so the next language finds the first-run defaults again.
      sheet.PressCancel();
    });
  }
}

TEST_F(PadProgramTest, TheHotKeyPageAddsAltOrSwitchesTheHotKeyOff) {
  MainWindow& window = OpenProgramWindow();
  struct Case {
    const char* name;
    WORD key;
    int answer;
    DWORD use, stored;
    int alert;
  };
  // Ctrl+Q is 0x0251; the answer Yes adds 0x04 for Alt to the high byte, giving 0x0651, which is
  // 1617. Any other answer, or no key at all, switches the hot key off. The stored value is
  // compared only in rows that leave it on.
  const Case cases[] = {
      {"Ctrl+Q, Yes: Alt added", 0x0251, IDYES, 1, 1617, 310},
      {"Ctrl+Q, No: off", 0x0251, IDCANCEL, 0, 0, 310},
      {"no key: off", 0x0000, IDOK, 0, 0, 304},
      {"Ctrl+Alt+W as it is", 0x0657, IDOK, 1, 0x0657, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      GlancewordPrefFile prefs;
      // Each row starts as on a first run: the box cleared and the control showing the default
      // chord, 1617.
      prefs.DeleteValue("UseHotKey");
      prefs.DeleteValue("HotKey");
    }
    alerts_.shown.clear();
    // Queued before the sheet runs, since the alert comes up while OK is being handled.
    alerts_.answers = {c.answer};
    ConfigDialog sheet(&window, "Settings", window.EnginePageOwner(), 2);
    RunSheet(sheet, [&] {
      auto* page = static_cast<HotKeyOptionsPage*>(sheet.Page(2));
      EXPECT_EQ(sheet.ActivePageIndex(), 2);
      EXPECT_EQ(page->KeyControl()->GetHotKey(), 1617);
      EXPECT_FALSE(page->KeyControl()->IsEnabled());
      page->UseBox()->SetValue(true);
      // SetValue ticks the box without an event, so the click is sent by hand; the page enables
      // the key control in response to it.
      wxCommandEvent click(wxEVT_CHECKBOX, page->UseBox()->GetId());
      click.SetEventObject(page->UseBox());
      page->UseBox()->ProcessWindowEvent(click);
      EXPECT_TRUE(page->KeyControl()->IsEnabled());
      page->KeyControl()->SetHotKey(c.key);
      sheet.PressOK();
      // A refused chord keeps the sheet open with the box cleared; OK then closes it.
      if (sheet.IsModal()) {
        EXPECT_FALSE(page->UseBox()->GetValue());
        sheet.PressOK();
      }
    });
    GlancewordPrefFile prefs;
    // The fallback 7 is neither on nor off, so a value that was not written fails in every row.
    EXPECT_EQ(prefs.ReadDWORD("UseHotKey", 7), c.use);
    if (c.use) {
      EXPECT_EQ(prefs.ReadDWORD("HotKey", kPadDefaultHotKey), c.stored);
    }
    ASSERT_EQ(alerts_.shown.size(), c.alert ? 1u : 0u);
    if (c.alert) {
      EXPECT_EQ(alerts_.shown[0].alert, c.alert);
    }
  }
}

TEST_F(PadProgramTest, TheAutomationObjectDrivesAWindowOfItsOwn) {
  zr::ComPtr<GlancewordApplication> object = zr::MakeObject<GlancewordApplication>();
  // Starts at a value no expected answer has, so reading 0 shows that the call filled it in.
  LONG value = 7;
  // Visibility can be asked before any owner is set or anything is shown, and the answer is 0.
  EXPECT_EQ(object->get_WindowVisible(&value), S_OK);
  EXPECT_EQ(value, 0);
  ASSERT_EQ(object->put_ParentWindow(0), S_OK);
  ASSERT_NE(object->Window(), nullptr);
  EXPECT_EQ(object->get_ParentWindow(&value), S_OK);
  EXPECT_EQ(value, 0);
  // An owner that is no window of the display is refused.
  ASSERT_EQ(object->put_ParentWindow(0x7fff0001), S_OK);
  EXPECT_EQ(object->get_ParentWindow(&value), S_OK);
  // The return code does not show the refusal, since the call gave S_OK; the owner read back as 0
  // does.
  EXPECT_EQ(value, 0);
  EXPECT_EQ(object->Select(), S_OK);
  EXPECT_TRUE(pad_testing::SettleUntilViewable(object->Window()));
  EXPECT_EQ(object->SetWindowRect(10, 20, 300, 200), S_OK);
  INT width = 0;
  // A new size takes effect some time after the call, so the width is asked for repeatedly.
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return object->get_WindowRectWidth(&width) == S_OK && width == 300; }, 5s,
                                  "the window 300 wide"));
  zr::Bstr text(u"I saw a man.");
  EXPECT_EQ(object->put_SourceText(text.Get()), S_OK);
  zr::Bstr back;
  EXPECT_EQ(object->get_SourceText(back.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(back.Text(), u"I saw a man.");
  // In COM a null string stands for an empty one, so this clears the source text.
  EXPECT_EQ(object->put_SourceText(nullptr), S_OK);
  // The string from the earlier read is freed before its variable receives the new one.
  EXPECT_EQ(object->get_SourceText(back.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(back.Text(), u"");
  EXPECT_EQ(object->put_ShowMenuBar(0), S_OK);
  EXPECT_EQ(object->Window()->GetMenuBar(), nullptr);
  EXPECT_EQ(object->get_ShowMenuBar(&value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(object->Hide(), S_OK);
  EXPECT_EQ(object->get_WindowVisible(&value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(object->InterfaceSupportsErrorInfo(IID_IGlancewordApplication2), S_OK);
  // The object answers S_OK for its own interface and S_FALSE for one it does not report errors
  // for.
  EXPECT_EQ(object->InterfaceSupportsErrorInfo(IID_IGrabwatch), S_FALSE);
  // A client's window never starts the program at log-in.
  EXPECT_FALSE(PadRunEntryExists());
  // Kept because the object is about to go; afterwards the pointer is just looked up in the list
  // of windows and not followed.
  MainWindow* window = object->Window();
  // Letting go of the object takes its window down too, but that finishes in the event loop, hence
  // the wait.
  object = nullptr;
  zr::ui::SettleUntil([&] { return !wxTopLevelWindows.Find(window); }, 5s, "the object's window to go");
}

}  // namespace

}  // namespace glanceword

int main(int argc, char** argv) {
  using namespace glanceword;
  // A function that makes the application is passed, not a finished one, so RunTestsOnDisplay
  // decides when it is created.
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
