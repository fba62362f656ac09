// The program's own window over the engine program itself, on a desktop of its own, as a new
// user meets it: typed English comes back in Japanese after the pause, the selected word is
// marked in both panes, the status bar shows the engine's state and pair, and the screen is kept
// for a look in each interface language.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <signal.h>

#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/dataobj.h>
#include <wx/uiaction.h>

#include "platform/ui/wx_hover_popup.h"

#include "appframework/alerts.h"
#include "appframework/options_editor.h"
#include "appframework/pair_pictures.h"
#include "appframework/tests/wx_framework_test_app.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_engine_chooser_button.h"
#include "client/alerts.h"
#include "client/engine_recovery.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/tests/wx_settle.h"
#include "platform/ui/window_dump.h"
#include "platform/ui/tests/wx_timed_steps.h"
#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "appframework/tests/wx_real_engine_fixture.h"
#include "idl/browsing.idl.h"
#include "idl/lexiscope.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "translationpad/pad_menus.h"
#include "translationpad/wx_pad_menu.h"
#include "translationpad/pad_texts.h"
#include "platform/ui/x11_clipboard_watcher.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_hot_key_service.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/tests/in_process_grabwatch.h"
#include "translationpad/tests/pad_window_test_support.h"
#include "translationpad/wx_pad_desktop.h"
#include "translationpad/wx_status_bar.h"

namespace glanceword {

namespace {

using namespace std::chrono_literals;

class PadRealEngineWindowTest : public RealEngineWindowTest {
 protected:
  void TearDown() override {
    if (HaveDisplay()) pad_testing::DestroyWindow(window_);
    RealEngineWindowTest::TearDown();
  }

  // A new window, shown, with `english` typed in and translated up to `last`; the caret is put
  // before the translation's first 見 (the verb "saw"), whose place is answered (npos: none).
  size_t TranslateAndPutTheCaretOnTheVerb(const std::u16string& english, const std::u16string& last) {
    window_ = new MainWindow(true);
    if (!window_->CreateFrame(nullptr)) return std::u16string::npos;
    window_->Show();
    window_->Raise();
    if (!pad_testing::SettleUntilViewable(window_)) return std::u16string::npos;
    window_->SetSourceText(english);
    if (!TranslatedUpTo(last)) return std::u16string::npos;
    const size_t verb = window_->GetTranslatedText().find(u"見");
    if (verb != std::u16string::npos) SelectInTranslation(verb);
    return verb;
  }
  void SelectInTranslation(size_t at) {
    MainWindowEditView* translation = window_->GetTranslationView();
    translation->SetFocus();
    translation->SelectUnits(static_cast<uint32_t>(at), static_cast<uint32_t>(at));
    EXPECT_TRUE(pad_testing::SettleUntilFocused(translation));
    EXPECT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(translation), 5s, "the caret drawn"));
  }
  // Waits until the translation holds `last` and the engine is done with it.
  bool TranslatedUpTo(const std::u16string& last) {
    return zr::ui::SettleUntil(
        [&] {
          return window_->GetTranslatedText().find(last) != std::u16string::npos &&
                 window_->Translation().Status() == kEngineIdle;
        },
        60s, "the translation");
  }

  MainWindow* window_ = nullptr;
};

TEST_F(PadRealEngineWindowTest, TypedEnglishComesBackInJapaneseWithTheWordMarked) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    window_ = new MainWindow(true);
    ASSERT_TRUE(window_->CreateFrame(nullptr));
    window_->Show();
    window_->Raise();
    ASSERT_TRUE(pad_testing::SettleUntilViewable(window_));
    EXPECT_EQ(window_->GetTitle(), "Glanceword");
    MainWindowEditView* source = window_->GetSourceView();
    source->SetFocus();
    ASSERT_TRUE(pad_testing::SettleUntilFocused(source));
    wxUIActionSimulator().Text("I saw a man.");
    ASSERT_TRUE(TranslatedUpTo(u"。"));
    const std::u16string japanese = window_->GetTranslatedText();
    EXPECT_NE(japanese.find(u"男"), std::u16string::npos);
    source->SelectUnits(8, 11);
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return window_->GetTranslationView()->Marks().word != PaneRange{}; }, 5s,
                                    "the word marked in the translation"));
    ASSERT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(window_->GetTranslationView()), 5s, "the marks drawn"));
    const PaneRange word = window_->GetTranslationView()->Marks().word;
    EXPECT_EQ(japanese.substr(word.start, word.end - word.start), u"男");
    EXPECT_EQ(window_->GetEngineStatusBar()->GetStatusText(MainWindow::kEngineStatusPane).utf8_string(),
              EngineStatusText(kEngineIdle, false, language));
    const std::string shot = std::string(ZR_SHOTS_DIR) + "/program-window-lang" + std::to_string(language) + ".png";
    EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);
    pad_testing::DestroyWindow(window_);
  }
}

TEST_F(PadRealEngineWindowTest, TheContextMenuListsAWordsAlternativesAndAChoiceRewritesItsSentence) {
  const size_t saw = TranslateAndPutTheCaretOnTheVerb(u"I saw a man. The dog ran.", u"走");
  const std::u16string before = window_ ? window_->GetTranslatedText() : std::u16string();
  ASSERT_NE(saw, std::u16string::npos) << zr::Utf16ToUtf8(before);
  MainWindowEditView* translation = window_->GetTranslationView();

  const std::vector<PadMenuItem> menu = window_->BuildPaneContextMenu();
  ASSERT_FALSE(menu.back().popup.empty()) << "the word at the caret has alternatives";
  const std::vector<PadMenuItem>& alternatives = menu.back().popup;
  // The engine offers the word's other renderings in their dictionary form (見る, 会う, ...); one
  // whose first character the translation does not hold yet shows the choice arriving.
  int other = -1;
  for (size_t i = 0; i < alternatives.size(); ++i) {
    EXPECT_EQ(alternatives[i].command, kCommandFirstAlternative + static_cast<int>(i));
    const std::u16string text = zr::Utf8ToUtf16(alternatives[i].text);
    if (other < 0 && !text.empty() && before.find(text[0]) == std::u16string::npos) other = static_cast<int>(i);
  }
  ASSERT_GE(other, 0) << "another rendering is offered";

  window_->ChooseAlternative(other);
  const std::u16string after = window_->GetTranslatedText();
  const std::u16string chosen = zr::Utf8ToUtf16(alternatives[static_cast<size_t>(other)].text);
  EXPECT_NE(after.find(chosen[0]), std::u16string::npos) << zr::Utf16ToUtf8(after);
  EXPECT_NE(after.find(u"走"), std::u16string::npos) << "the second sentence stays";
  const uint32_t start = translation->SelectionStartUnits(), end = translation->SelectionEndUnits();
  ASSERT_LT(start, end) << "the word's new translation is selected";
  EXPECT_EQ(after.substr(start, 1), chosen.substr(0, 1)) << zr::Utf16ToUtf8(after);
  // The records follow the new text: the second sentence's words are still found.
  const SentenceLookup ran = window_->GetSentenceRecords().Find(
      PaneSide::kTranslation, translation->OffsetMap().ToEngine(static_cast<uint32_t>(after.find(u"走"))));
  EXPECT_EQ(ran.sentence, 1);
}

// Resting the mouse on "saw" shows its translation and, below a line, the other translations the
// engine offers for it: the same list the context menu gives for the word. The context menu is
// kept on screen with the alternatives open, in each interface language.
TEST_F(PadRealEngineWindowTest, RestingOnAWordShowsTheEnginesAlternativesAsTheContextMenuDoes) {
  std::filesystem::create_directories(ZR_SHOTS_DIR);
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    const size_t seen = TranslateAndPutTheCaretOnTheVerb(u"I saw a man.", u"。");
    const std::u16string japanese = window_ ? window_->GetTranslatedText() : std::u16string();
    ASSERT_NE(seen, std::u16string::npos) << zr::Utf16ToUtf8(japanese);

    // The context menu's list for the verb, asked from the translation pane.
    MainWindowEditView* translation = window_->GetTranslationView();
    const std::vector<PadMenuItem> menu = window_->BuildPaneContextMenu();
    ASSERT_FALSE(menu.back().popup.empty()) << "the verb has alternatives";
    std::vector<std::u16string> offered;
    for (const PadMenuItem& item : menu.back().popup) offered.push_back(zr::Utf8ToUtf16(item.text));

    // The hover over "saw" in the source pane, after the mouse rests there.
    MainWindowEditView* source = window_->GetSourceView();
    source->SetFocus();
    window_->Raise();
    const wxPoint away = source->GetScreenRect().GetBottomRight() - wxPoint(5, 5);
    const wxPoint saw = source->ClientToScreen(source->PointFromPosition(source->ToControl(3)) + wxPoint(2, 4));
    wxUIActionSimulator sim;
    sim.MouseMove(away);
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return wxGetMousePosition() == away; }, 5s, "the pointer away"));
    sim.MouseMove(saw);
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return window_->HoverWindow() && window_->HoverWindow()->IsShown(); }, 5s,
                                    "the hover over the verb"));
    ASSERT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(window_->HoverWindow()), 5s, "the hover drawn"));
    const std::vector<std::u16string> lines = window_->HoverWindow()->Lines();
    ASSERT_GE(lines.size(), 3u) << "the translation, a line, and at least one other";
    EXPECT_EQ(japanese.find(lines[0]), seen) << "first the verb's translation: " << zr::Utf16ToUtf8(lines[0]);
    EXPECT_EQ(lines[1], u"-------");
    // The hover leaves out what its first line says already; the menu lists every alternative.
    std::vector<std::u16string> others = offered;
    others.erase(std::remove(others.begin(), others.end(), lines[0]), others.end());
    EXPECT_EQ(std::vector<std::u16string>(lines.begin() + 2, lines.end()), others);
    const std::string hover =
        std::string(ZR_SHOTS_DIR) + "/hover-alternatives-lang" + std::to_string(language) + ".png";
    EXPECT_EQ(std::system(("import -window root '" + hover + "'").c_str()), 0);
    sim.MouseMove(away);
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return !window_->HoverWindow(); }, 5s, "the hover gone"));

    // The menu as the user opens it, its last item (the alternatives) opened by the keys, kept on
    // screen: the keys go once the menu shows, the picture is taken once the alternatives show.
    SelectInTranslation(seen);
    const std::string shot =
        std::string(ZR_SHOTS_DIR) + "/context-menu-alternatives-lang" + std::to_string(language) + ".png";
    int menusShown = 0;
    auto user = [&](wxMenuEvent& event) {
      event.Skip();
      if (++menusShown == 1) {
        translation->CallAfter([] { std::system("xdotool key Up Right"); });
      } else if (menusShown == 2) {
        translation->CallAfter([shot] {
          std::system(("import -window root '" + shot + "'").c_str());
          std::system("xdotool key Escape Escape");
        });
      }
    };
    translation->Bind(wxEVT_MENU_OPEN, user);
    window_->ShowPaneContextMenu(translation, translation->ClientToScreen(wxPoint(20, 10)));
    translation->Unbind(wxEVT_MENU_OPEN, user);
    EXPECT_EQ(menusShown, 2) << "the menu, then its alternatives";
    EXPECT_TRUE(std::filesystem::exists(shot));
    pad_testing::DestroyWindow(window_);
  }
}

// A window made for an automation client finds no engine by itself: it translates with the one
// its client hands over, with no preferences given (the engine's own then serve).
TEST_F(PadRealEngineWindowTest, AClientsWindowTranslatesWithTheEngineItsClientHandsOver) {
  window_ = new MainWindow(false);
  ASSERT_TRUE(window_->CreateFrame(nullptr));
  window_->Show();
  ASSERT_TRUE(pad_testing::SettleUntilViewable(window_));
  zr::ComPtr<ITranslationEngine2> engine = CreateEngine();
  ASSERT_TRUE(engine);
  window_->SetEngineObjects(engine.Get(), nullptr, nullptr);
  window_->SetSourceText(u"I saw a man.");
  EXPECT_TRUE(TranslatedUpTo(u"。")) << zr::Utf16ToUtf8(window_->GetTranslatedText());
  EXPECT_NE(window_->GetTranslatedText().find(u"男"), std::u16string::npos);
}

// Ctrl+Alt+Q pressed on the display (the X server delivers the grabbed chord) brings the
// captured sentence into the pad and its Japanese into the translation pane, press after press.
// The time from the press to the translation in the pane is reported as a figure: the median of
// 20 presses, captures alternating between two sentences so that each press is a new text.
TEST_F(PadRealEngineWindowTest, TheHotKeyBringsTheCapturedSentenceInTranslated) {
  GlancewordPrefFile prefs;
  prefs.SetDWORDValue("UseHotKey", 1);
  prefs.SetBoolValue("TaskBarIcon", false);
  const struct {
    const char16_t* english;
    const char16_t* word;
  } sentences[] = {{u"I saw a man.", u"男"}, {u"The dog ran.", u"走"}};
  pad_testing::InProcessGrabwatch grabwatch(sentences[0].english);
  std::shared_ptr<zr::ui::X11Connection> connection = zr::ui::X11Connection::Open();
  ASSERT_TRUE(connection);
  zr::ui::X11HotKeyService hotKeys(connection, [this](int, unsigned long time) {
    if (window_) window_->OnHotKey(time);
  });
  PadDesktopServices().hotKeys = &hotKeys;
  window_ = new MainWindow(true);
  ASSERT_TRUE(window_->CreateFrame(nullptr));
  window_->Show();
  ASSERT_TRUE(pad_testing::SettleUntilViewable(window_));

  std::vector<double> milliseconds;
  for (int press = 0; press < 20; ++press) {
    const auto& sentence = sentences[press % 2];
    grabwatch.Offer(sentence.english);
    const auto pressed = std::chrono::steady_clock::now();
    wxUIActionSimulator().Char('q', wxMOD_CONTROL | wxMOD_ALT);
    const bool translated = zr::ui::SettleUntil(
        [&] {
          const std::u16string japanese = window_->GetTranslatedText();
          return japanese.find(sentence.word) != std::u16string::npos && japanese.find(u"。") != std::u16string::npos;
        },
        60s, "the captured sentence in Japanese");
    ASSERT_TRUE(translated) << "press " << press << ": " << zr::Utf16ToUtf8(window_->GetTranslatedText());
    milliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count());
    EXPECT_EQ(window_->GetSourceText(), sentence.english);
    EXPECT_TRUE(zr::ui::SettleUntil([&] { return window_->Translation().Status() == kEngineIdle; }, 60s,
                                    "the translating over"));
  }
  pad_testing::DestroyWindow(window_);
  PadDesktopServices() = PadDesktop();

  std::sort(milliseconds.begin(), milliseconds.end());
  const double median = (milliseconds[9] + milliseconds[10]) / 2;
  std::printf("hot key to translation shown: median %.0f ms of 20 (fastest %.0f, slowest %.0f)\n", median,
              milliseconds.front(), milliseconds.back());
  RecordProperty("hot_key_to_translation_median_ms", static_cast<int>(median));
}

// The engine's process killed while a long text translates: the person is told once, in words,
// that the translation engine stopped (no "Translating..." for ever, no "Error" after), and the
// next text starts a new engine and comes back in Japanese. Killed while the shown window waits,
// the engine's end is told at once; choosing the engine again then translates with a new one.
TEST_F(PadRealEngineWindowTest, AKilledEngineIsToldOnceAndTheNextTextStartsANewOne) {
  zr::ui::RecordingAlertSink alerts;
  SetAlertSink(&alerts);
  window_ = new MainWindow(true);
  ASSERT_TRUE(window_->CreateFrame(nullptr));
  window_->Show();
  ASSERT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(window_->GetSourceView()), 10s, "the window drawn"));
  auto status = [&] {
    return window_->GetEngineStatusBar()->GetStatusText(MainWindow::kEngineStatusPane).utf8_string();
  };
  std::u16string longText;
  for (int i = 0; i < 300; ++i) longText += u"I saw a man in the park with the dog that ran after the cat. ";
  window_->SetSourceText(longText);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return !window_->GetTranslatedText().empty(); }, 60s,
                                  "the first sentences of the long text translated"));
  ASSERT_EQ(status(), EngineStatusText(kEngineTranslating, false, 0));
  const std::vector<pid_t> first = ServerPids();
  ASSERT_FALSE(first.empty());
  for (pid_t pid : first) ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return !alerts.shown.empty(); }, 30s, "the person told"));
  EXPECT_EQ(alerts.shown[0].text, EngineLossText(EngineLoss::kStopped, 0));
  EXPECT_EQ(status(), EngineStatusText(kNoEngine, false, 0));

  window_->SetSourceText(u"The dog ran.");
  EXPECT_TRUE(TranslatedUpTo(u"走")) << "by a new engine: " << zr::Utf16ToUtf8(window_->GetTranslatedText());
  EXPECT_EQ(alerts.shown.size(), 1u) << "told once";
  const std::vector<pid_t> second = ServerPids();
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second, first);
  // The text may show before the engine says it is done.
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return status() == EngineStatusText(kEngineIdle, false, 0); }, 30s,
                                  "the new engine idle"))
      << status();

  for (pid_t pid : second) ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return alerts.shown.size() == 2; }, 30s, "the idle engine's end told"));
  wxCommandEvent choose(wxEVT_MENU, ToolkitCommand(kCommandFirstEngine));
  window_->ProcessWindowEvent(choose);
  window_->SetSourceText(u"I saw a man.");
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return window_->GetTranslatedText().find(u"男") != std::u16string::npos; }, 60s,
                                  "the text translated after the engine was chosen again"));
  EXPECT_EQ(alerts.shown.size(), 2u);
  SetAlertSink(nullptr);
}

// Every command that names Translation Options opens the engine's options editor over the window,
// titled for the store in use: the Options menu's Translation Options (5002), Show List Of
// Dictionaries (5005), the pair button's own item, and Add Word to UD with no user dictionary
// (after its alert). Each dialog is closed with Cancel as the user would.
TEST_F(PadRealEngineWindowTest, EveryCommandThatNamesTranslationOptionsOpensTheEditor) {
  DWORD cookie = 0;
  ASSERT_EQ(RegisterOptionsEditorClass(&cookie), S_OK);
  zr::ui::RecordingAlertSink alerts;
  SetAlertSink(&alerts);
  InstallClientAlertHook();
  window_ = new MainWindow(true);
  ASSERT_TRUE(window_->CreateFrame(nullptr));
  window_->Show();
  window_->SetSourceText(u"I saw a man.");
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return window_->GetTranslatedText().find(u"男") != std::u16string::npos; }, 60s,
                                  "the translation"));
  window_->GetSourceView()->SetFocus();
  window_->GetSourceView()->SelectUnits(9, 9);
  auto command = [&](int id) {
    return [this, id] {
      wxCommandEvent event(wxEVT_MENU, ToolkitCommand(id));
      window_->ProcessWindowEvent(event);
    };
  };
  const struct {
    const char* name;
    std::function<void()> run;
    size_t alerts;
  } cases[] = {
      {"Translation Options (5002)", command(kCommandTranslationOptions), 0},
      {"Show List Of Dictionaries (5005)", command(kCommandDictionariesOptions), 0},
      {"the pair button's Translation Options",
       [this] {
         wxCommandEvent event(wxEVT_MENU, kChooserOptionsCommand);
         window_->GetEngineStatusBar()->ChooserButton()->ProcessWindowEvent(event);
       },
       0},
      {"Add Word to UD without a user dictionary", command(kCommandFirstUserDictionary), 1},
  };
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    alerts.shown.clear();
    std::string title;
    wxWindow* parent = nullptr;
    RunSteps({[&] {
      for (wxWindow* top : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsShown()) {
          title = dialog->GetTitle().utf8_string();
          parent = dialog->GetParent();
          Click(dialog->FindWindow(wxID_CANCEL));
        }
    }});
    c.run();
    EXPECT_EQ(title, "Zorvander Shared Translation Options");
    EXPECT_EQ(parent, window_);
    EXPECT_EQ(alerts.shown.size(), c.alerts);
  }
  SetAlertSink(nullptr);
  SetAlertHook({});
  CoRevokeClassObject(cookie);
}

// The pair chooser in the status bar shows the pair's picture on a button as large as the picture
// with the face around it, wholly inside its pane and the bar (nothing of its border cut).
TEST_F(PadRealEngineWindowTest, ThePairButtonShowsWhollyInsideTheStatusBar) {
  AddPairPictures(zr::ui::ResourceTable::Program());
  window_ = new MainWindow(true);
  ASSERT_TRUE(window_->CreateFrame(nullptr));
  window_->Show();
  ASSERT_TRUE(pad_testing::SettleUntilViewable(window_));
  EngineChooserStatusBar* bar = window_->GetEngineStatusBar();
  EngineChooserButton_SupportEngineOptions* button = bar->ChooserButton();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(bar), 10s, "the status bar drawn"));
  EXPECT_TRUE(button->GetLabel().empty()) << "the pair's picture, not its name";
  const wxRect placed = button->GetRect();
  wxRect pane;
  ASSERT_TRUE(bar->GetFieldRect(MainWindow::kChooserPane, pane));
  EXPECT_GE(placed.height, button->GetMinSize().y) << "the picture and its face";
  EXPECT_GE(placed.width, button->GetMinSize().x);
  EXPECT_TRUE(pane.Contains(placed)) << "pane " << pane.x << "," << pane.y << " " << pane.width << "x" << pane.height
                                     << ", button " << placed.x << "," << placed.y << " " << placed.width << "x"
                                     << placed.height;
  EXPECT_TRUE(wxRect(bar->GetClientSize()).Contains(placed));
  zr::ui::SaveWindowScreenshot(bar, std::string(ZR_SHOTS_DIR) + "/status-bar.png");
}

// The clipboard's text as this process reads it (the toolkit answers a copy of our own itself;
// another program asked for it would wait on this thread).
std::string ClipboardText() {
  wxTextDataObject text;
  if (!wxTheClipboard->Open()) return "";
  const bool got = wxTheClipboard->GetData(text);
  wxTheClipboard->Close();
  return got ? text.GetText().utf8_string() : "";
}

// With the clipboard observer on, what another program copies (xclip) comes into the source
// pane and is translated; the pad's own copy of its translation (Ctrl+C) is left alone.
TEST_F(PadRealEngineWindowTest, CopiesOfOtherProgramsAreTranslatedButNotThePadsOwn) {
  GlancewordPrefFile prefs;
  prefs.SetBoolValue("SrcFromClipboard", true);
  prefs.SetBoolValue("TaskBarIcon", false);
  std::shared_ptr<zr::ui::X11Connection> connection = zr::ui::X11Connection::Open();
  ASSERT_TRUE(connection);
  zr::ui::X11ClipboardWatcher clipboard(connection);
  PadDesktopServices().clipboard = &clipboard;
  window_ = new MainWindow(true);
  ASSERT_TRUE(window_->CreateFrame(nullptr));
  window_->Show();
  window_->Raise();
  ASSERT_TRUE(pad_testing::SettleUntilViewable(window_));
  EXPECT_TRUE(clipboard.IsWatching());

  ASSERT_EQ(std::system("printf 'I saw a man.' | xclip -selection clipboard"), 0);
  ASSERT_TRUE(TranslatedUpTo(u"男")) << zr::Utf16ToUtf8(window_->GetSourceText());
  const std::u16string japanese = window_->GetTranslatedText();

  MainWindowEditView* translation = window_->GetTranslationView();
  translation->SetFocus();
  translation->SelectAll();
  ASSERT_TRUE(pad_testing::SettleUntilFocused(translation));
  wxUIActionSimulator().Char('c', wxMOD_CONTROL);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return ClipboardText() == zr::Utf16ToUtf8(japanese); }, 10s,
                                  "the pad's copy on the clipboard"));
  // The notice of the pad's own copy comes and is passed over.
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return !window_->IgnoreNextClipboardChange(); }, 10s,
                                  "the notice of the pad's own copy"));
  EXPECT_EQ(window_->GetSourceText(), u"I saw a man.") << "the pad's own copy is not taken as source";

  ASSERT_EQ(std::system("printf 'The dog ran.' | xclip -selection clipboard"), 0);
  EXPECT_TRUE(TranslatedUpTo(u"走")) << zr::Utf16ToUtf8(window_->GetSourceText());
  pad_testing::DestroyWindow(window_);
  PadDesktopServices() = PadDesktop();
}

#ifdef ZR_LEXISCOPE
// Counts the entries a look-up of the browsing service answers, by dictionary.
class EntryCounter : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingLookupResultCallback>> {
 public:
  HRESULT LookupResult(IDispatch* item) override {
    std::lock_guard hold(lock_);
    if (!item) {
      ended_ = true;
      return S_OK;
    }
    zr::ComPtr<IDictionaryLookupResultEntry> entry = zr::QueryAs<IDictionaryLookupResultEntry>(item);
    zr::Bstr name;
    if (entry) entry->get_dictionaryName(name.ReleaseAndGetAddressOf());
    dictionaries_.push_back(name.Text());
    return S_OK;
  }
  bool Ended() {
    std::lock_guard hold(lock_);
    return ended_;
  }
  std::vector<std::u16string> Dictionaries() {
    std::lock_guard hold(lock_);
    return dictionaries_;
  }

 private:
  std::mutex lock_;
  bool ended_ = false;
  std::vector<std::u16string> dictionaries_;
};

// The window with the workbench program registered beside the engine, as installed: the engine
// names "ZRLexiscope.Application", which starts lexiscope.
class PadWorkbenchWindowTest : public PadRealEngineWindowTest {
 protected:
  void RegisterServers() override {
    PadRealEngineWindowTest::RegisterServers();
    ASSERT_EQ(RunProgram({ZR_LEXISCOPE, "-RegServer"}), 0);
  }

  // The engine's browsing service over the one dictionary `path`.
  zr::ComPtr<IDispatch> Browsing(const std::u16string& path) {
    zr::ComPtr<ITranslationEngine2> engine = CreateEngine();
    if (!engine) return {};
    zr::ComPtr<IDispatch> preferences;
    EXPECT_EQ(engine->GetDefaultPreferences(preferences.GetAddressOf()), S_OK);
    TranslationPreferencesRef list(preferences.Get());
    list.SetPreferenceW(u"Dictionary_0", path);
    list.SetPreferenceW(u"Dictionary_1", u"");
    zr::ComPtr<IDispatch> browsing;
    EXPECT_EQ(zr::QueryAs<IDictionaryBrowsingFinder>(engine.Get())
                  ->GetDictionaryBrowsingInterface(preferences.Get(), browsing.GetAddressOf()),
              S_OK);
    return browsing;
  }

  // The dictionaries whose entries a look-up of `word` answers, the interface kept running.
  std::vector<std::u16string> LookUp(IDispatch* browsing, const std::u16string& word) {
    auto counter = zr::MakeObject<EntryCounter>();
    zr::Bstr text{word}, on{u"SourceText"}, mode{u"ExactMatch"}, pos{u"AnyPOS"};
    EXPECT_EQ(zr::QueryAs<IDictionaryBrowsing_Lookup>(browsing)->Lookup(text.Get(), on.Get(), mode.Get(), pos.Get(),
                                                                        counter.Get()),
              S_OK);
    EXPECT_TRUE(zr::ui::SettleUntil([&] { return counter->Ended(); }, 20s, "the look-up's end"));
    return counter->Dictionaries();
  }

  // The dictionaries the workbench searches, as its automation object names them.
  static std::vector<std::u16string> SelectedDictionaries() {
    zr::ComPtr<ILexiscopeApplication2> workbench =
        zr::QueryAs<ILexiscopeApplication2>(MainWindow::Workbench().GetWorkbench().Get());
    zr::Variant list;
    if (!workbench || FAILED(workbench->get_SelectedDictionaries(list.ReleaseAndGetAddressOf()))) return {};
    return VariantToWideStringVector(*list.Get());
  }

  // The active window's id, as xdotool writes it.
  static std::string ActiveWindowId() {
    std::string found;
    if (FILE* active = popen("xdotool getactivewindow 2>/dev/null", "r")) {
      char line[64];
      if (std::fgets(line, sizeof line, active)) found = line;
      pclose(active);
    }
    return found.substr(0, found.find('\n'));
  }

  // The workbench's top-level windows, as the desktop lists them.
  static std::string WorkbenchWindows() {
    std::string found;
    if (FILE* list = popen("xdotool search --onlyvisible --name Lexiscope 2>/dev/null", "r")) {
      char line[64];
      while (std::fgets(line, sizeof line, list)) found += line;
      pclose(list);
    }
    return found;
  }
};

TEST_F(PadWorkbenchWindowTest, LookupShowsTheWordInTheWorkbenchAndAddWordSearchesTheUserDictionaryToo) {
  const std::u16string user = zr::Utf8ToUtf16(runtime_ + "/mine.zruej");
  {
    zr::ComPtr<IDispatch> browsing = Browsing(user);
    ASSERT_TRUE(browsing);
    zr::Bstr name{user};
    ASSERT_EQ(zr::QueryAs<IDictionaryBrowsing_UDEditing>(browsing.Get())->CreateNewUserDictionary(name.Get()), S_OK);
  }
  window_ = new MainWindow(true);
  ASSERT_TRUE(window_->CreateFrame(nullptr));
  window_->SetPosition(wxPoint(0, 0));
  window_->Show();
  ASSERT_TRUE(pad_testing::SettleUntilViewable(window_));
  // The user dictionary joins the pad's dictionaries, after the system dictionary.
  TranslationPreferencesRef preferences(window_->GetCurrentEnginePreferences().Get());
  preferences.SetPreferenceW(u"Dictionary_1", user);
  preferences.SetPreferenceW(u"Dictionary_2", u"");
  window_->SetSourceText(u"I saw a man.");
  ASSERT_TRUE(TranslatedUpTo(u"男"));
  MainWindowEditView* source = window_->GetSourceView();
  source->SetFocus();
  source->SelectUnits(9, 9);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return window_->GetSelectedWord(nullptr) == u"man"; }, 5s, "the word"));

  // Dictionary Lookup: lexiscope starts, shows its window and the word's entries.
  wxCommandEvent lookup(wxEVT_MENU, ToolkitCommand(kCommandDictionaryLookup));
  window_->ProcessWindowEvent(lookup);
  EXPECT_TRUE(MainWindow::Workbench().IsWorkbenchVisible());
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return !WorkbenchWindows().empty(); }, 30s, "the workbench's window"));
  EXPECT_TRUE(zr::ui::SettleUntil(pad_testing::ScreenSteady(), 30s, "the screen steady"));
  const std::string shots = ZR_SHOTS_DIR;
  std::filesystem::create_directories(shots);
  EXPECT_EQ(std::system(("import -window root '" + shots + "/pad-lookup-in-lexiscope.png'").c_str()), 0);

  // Add Word (Ctrl+W, the first user dictionary): the workbench searches the word's dictionary
  // and the user dictionary, then opens the word as a new entry of the user dictionary in its
  // generic editor, with the pad's translation; nothing is written until the user saves there.
  EXPECT_EQ(SelectedDictionaries(), std::vector<std::u16string>{u"builtin://Zorvander E to J Dictionary.sdej"});
  wxCommandEvent add(wxEVT_MENU, ToolkitCommand(kCommandFirstUserDictionary));
  window_->ProcessWindowEvent(add);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return SelectedDictionaries().size() == 2; }, 30s,
                                  "the workbench searching the user dictionary too"));
  EXPECT_EQ(SelectedDictionaries(), (std::vector<std::u16string>{u"builtin://Zorvander E to J Dictionary.sdej", user}));
  EXPECT_TRUE(MainWindow::Workbench().IsWorkbenchVisible());
  EXPECT_TRUE(zr::ui::SettleUntil(pad_testing::ScreenSteady(), 30s, "the screen steady"));
  EXPECT_EQ(std::system(("import -window root '" + shots + "/pad-add-word-in-lexiscope.png'").c_str()), 0);
  EXPECT_TRUE(LookUp(Browsing(user).Get(), u"man").empty());

  // The caret waits in the first empty form (the plural): the user types it and saves with
  // Ctrl+S in the workbench's window. The user dictionary then holds the word.
  const std::string workbench = WorkbenchWindows().substr(0, WorkbenchWindows().find('\n'));
  ASSERT_FALSE(workbench.empty());
  EXPECT_EQ(std::system(("xdotool windowactivate --sync " + workbench + " >/dev/null 2>&1").c_str()), 0);
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return ActiveWindowId() == workbench; }, 10s, "the workbench active"));
  EXPECT_EQ(std::system("xdotool type men; xdotool key --clearmodifiers ctrl+s"), 0);
  std::vector<std::u16string> found;
  zr::ui::PumpUntil(
      [&] {
        found = LookUp(Browsing(user).Get(), u"man");
        return !found.empty();
      },
      30s);
  EXPECT_EQ(found, std::vector<std::u16string>{user}) << "the added word is in the user dictionary";
  EXPECT_TRUE(zr::ui::SettleUntil(pad_testing::ScreenSteady(), 30s, "the screen steady"));
  EXPECT_EQ(std::system(("import -window root '" + shots + "/pad-add-word-saved-in-lexiscope.png'").c_str()), 0);

  pad_testing::DestroyWindow(window_);
  ASSERT_TRUE(
      zr::ui::SettleUntil([&] { return WorkbenchWindows().empty(); }, 10s, "the pad's end to hide the workbench"));
}
#endif

}  // namespace

}  // namespace glanceword

int main(int argc, char** argv) {
  using namespace glanceword;
  // The program's own application base: its options dialog, idle passes and error reports.
  return RunTestsOnDisplay(argc, argv, [] { return new FrameworkTestApp; });
}
