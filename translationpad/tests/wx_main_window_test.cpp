// The pad's window on a display: typing translated after the pause, the marks of a selected word
// in both panes, drops refused on the translation pane, the translation pane alone, the hover
// over a word, the status bar with the chooser, and screenshots and dumps of the window and its
// context menu in the three interface languages, the panes' undo, and the dictionary look-up
// reaching a workbench.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/popupwin.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>

#include "appframework/tests/wx_test_support.h"
#include "client/ui_language.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/tests/fake_workbench.h"
#include "translationpad/tests/pad_window_test_support.h"
#include "translationpad/tests/shots_folder.h"
#include "translationpad/wx_pad_menu.h"
#include "translationpad/wx_main_window.h"
#include "translationpad/wx_status_bar.h"
#include "platform/com/com_error.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/window_dump.h"
#include "platform/ui/x11_window_stack.h"

namespace glanceword {

namespace {

using namespace std::chrono_literals;

// Runs the toolkit's event loop itself (as the program does) for a while.
void RunEventLoopFor(int milliseconds) {
  // The timer is armed before Run blocks; its event is delivered by this very loop, and Exit then
  // makes Run return. The time is a lower target, not a limit: a busy machine may return later
  // than asked.
  wxEventLoop loop;
  wxTimer stop;
  stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
  stop.StartOnce(milliseconds);
  loop.Run();
}

// Pixels of a pane as drawn on the screen that are clearly red.
int RedPixels(wxWindow* pane) {
  // Reads what is really on the screen, not the styles the pane holds, so a word scrolled out of
  // view adds nothing to the count.
  const wxSize size = pane->GetClientSize();
  wxBitmap bitmap(size);
  {
    // The inner scope ends both device contexts first: a bitmap must no longer be selected into a
    // wxMemoryDC when it is converted to an image.
    wxClientDC screen(pane);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
  }
  wxImage image = bitmap.ConvertToImage();
  int red = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80) ++red;
  return red;
}

// Writes the items as a JSON array, calling itself for submenus. The opening bracket alone has
// size 1, so a longer string means an item is already there and a comma is due. An item without a
// submenu gets no "popup" key at all.
std::string MenuJson(const std::vector<PadMenuItem>& items) {
  std::string json = "[";
  for (const PadMenuItem& item : items) {
    if (json.size() > 1) json += ",";
    json += "{\"command\":" + std::to_string(item.command) + ",\"text\":\"" + zr::ui::JsonEscape(item.text) +
            "\",\"enabled\":" + (item.enabled ? "true" : "false");
    if (!item.popup.empty()) json += ",\"popup\":" + MenuJson(item.popup);
    json += "}";
  }
  return json + "]";
}

// Each test gets a fresh fixture: SetUp makes the engine, Open or the test itself makes the
// window, and TearDown destroys it. The window is not opened in SetUp because some tests choose
// the language or another engine first, or build a MainWindow of their own.
class PadWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here keeps the test body from running, but TearDown still runs, with window_ still
    // null.
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    engine_ = pad_testing::ImmediateEngine();
  }
  void TearDown() override {
    pad_testing::DestroyWindow(window_);
    // The interface language is state of the whole process, so it goes back to language 0 for the
    // tests that follow.
    UILanguageState::Instance().Change(0);
  }
  // The reference is good only until DestroyWindow is called on window_, which a test may do
  // before TearDown.
  MainWindow& Open() {
    window_ = pad_testing::OpenWindow(engine_.Get(), wxRect(40, 40, 520, 360));
    return *window_;
  }
  // Translates a text given as an automation client gives it.
  void Translate(const std::u16string& text) {
    // Needs an open window. The wait asks for both a text and an idle engine, since a text may be
    // there before the status has settled. A fatal failure here ends only this helper; the calling
    // test runs on.
    window_->SetSourceText(text);
    ASSERT_TRUE(zr::ui::SettleUntil(
        [&] { return !window_->GetTranslatedText().empty() && window_->Translation().Status() == kEngineIdle; }, 5s,
        "the translation, its translating over"));
  }

  // Declared first, so it is constructed before the engine and destroyed after it.
  zr::TemporaryRegistry registry_;
  zr::ComPtr<fake_pad::Engine> engine_;
  // A plain pointer, not an owner: the window goes by pad_testing::DestroyWindow and not with the
  // fixture.
  MainWindow* window_ = nullptr;
};

TEST_F(PadWindowTest, TypedTextIsTranslatedOnceTheTypingPauses) {
  MainWindow& window = Open();
  // Simulated keys go to whatever holds the keyboard focus, so the typing must wait until the
  // source pane really has it.
  window.GetSourceView()->SetFocus();
  ASSERT_TRUE(pad_testing::SettleUntilFocused(window.GetSourceView()));
  wxUIActionSimulator sim;
  sim.Text("I saw a man.");
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return window.GetSourceText() == u"I saw a man."; }, 5s, "the typed text"));
  // The pause as the program's own event loop spends it: the processor time it takes is
  // reported, not asserted, beside that of the same window idle with nothing to translate (what
  // the toolkit spends anyway).
  auto cpuPercentOver = [](int milliseconds) {
    // clock() counts processor time of the process, not time passed. 10 ms of it over a 500 ms
    // loop gives 100 * 0.01 / 0.5 = 2 %. The divisor is the time asked for, so a loop that ends
    // late shifts the figure a little.
    const std::clock_t before = std::clock();
    RunEventLoopFor(milliseconds);
    return 100.0 * (std::clock() - before) / CLOCKS_PER_SEC / (milliseconds / 1000.0);
  };
  // Taken before the 500 ms loop, so the time compared below includes it.
  const auto seen = std::chrono::steady_clock::now();
  const double pending = cpuPercentOver(500);
  EXPECT_EQ(window.GetSourceText(), u"I saw a man.");
  // The wait itself is tested on a fake clock. Here the translation must not have started early,
  // which can be told only while clearly less than the wait has passed since the text was seen
  // whole: a loaded machine may see it, or end the loop above, late.
  constexpr auto kWait = std::chrono::milliseconds(PadTranslation::kDelayMilliseconds);
  // As the loop alone takes about 500 ms, this check is made only if the delay is above some 700
  // ms; otherwise the test relies on the checks that follow.
  if (std::chrono::steady_clock::now() - seen < kWait - 200ms) {
    EXPECT_EQ(engine_->starts, 0) << "still within the pause";
  }
  // The start count is asked along with the status, so that an idle status from before the
  // translation began cannot end the wait.
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return engine_->starts > 0 && window.Translation().Status() == kEngineIdle; },
                                  5s, "the translation started and over"));
  // Lets the work that follows a translation die down before the idle measurement. It also gives
  // an unwanted second start time to show in the count below.
  RunEventLoopFor(500);
  const double idle = cpuPercentOver(500);
  RecordProperty("cpu_percent_while_pending", std::to_string(pending));
  RecordProperty("cpu_percent_idle", std::to_string(idle));
  std::printf("processor time while the translation waits: %.2f %%, idle afterwards: %.2f %%\n", pending, idle);
  // Twelve characters were typed, yet the engine was started once: each key puts the translation
  // off instead of starting one.
  EXPECT_EQ(engine_->starts, 1);
  EXPECT_EQ(window.GetTranslatedText(), u"「[I][saw][a][man]」");
  EXPECT_TRUE(window.GetTranslationView()->GetReadOnly());
}

TEST_F(PadWindowTest, ASelectedWordIsRedInBothPanesAndTheOtherPaneScrolls) {
  MainWindow& window = Open();
  std::u16string text;
  // Forty lines are more than the panes can show, so the last sentence is out of sight until
  // something scrolls to it.
  for (int i = 0; i < 40; ++i) text += u"The dog ran.\n";
  text += u"I saw a man.";
  Translate(text);
  MainWindowEditView* source = window.GetSourceView();
  MainWindowEditView* target = window.GetTranslationView();
  // With no red before the selection, red found later can come only from the marks.
  EXPECT_EQ(RedPixels(source), 0);
  EXPECT_EQ(RedPixels(target), 0);
  // Puts the translation pane back at its top, so that a first visible line above 0 later proves
  // it was scrolled for the word.
  target->ScrollToLine(0);
  // Offsets count UTF-16 units: forty lines of 13 units make 520, and "man" starts 8 units into
  // the last sentence, at 528. ToControl turns such offsets into the control's own positions.
  const uint32_t man = static_cast<uint32_t>(text.find(u"man"));
  source->SetFocus();
  source->SelectUnits(man, man + 3);
  // RedPixels sees only what is on the screen, so the test brings the source word into view
  // itself; the translation pane has to follow without help.
  source->ScrollRange(source->ToControl(man), source->ToControl(man));
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return RedPixels(source) > 20 && RedPixels(target) > 20; }, 5s,
                                  "the word drawn red in both panes"));
  EXPECT_EQ(source->Marks().word, (PaneRange{man, man + 3}));
  // Searched from the end, because the selected word belongs to the last sentence.
  const uint32_t targetMan = static_cast<uint32_t>(window.GetTranslatedText().rfind(u"man"));
  EXPECT_EQ(target->Marks().word, (PaneRange{targetMan, targetMan + 3}));
  EXPECT_GT(target->GetFirstVisibleLine(), 0) << "the translation pane scrolled to the word";
  // Two words: the sentence only.
  source->SelectUnits(man - 2, man + 3);
  // The selection now starts two units earlier, at the "a", and covers "a man". With more than one
  // word selected the word mark is empty in both panes while the sentence mark stays.
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return RedPixels(target) == 0; }, 5s, "no red word in the translation"));
  EXPECT_EQ(source->Marks().word, PaneRange{});
  EXPECT_NE(source->Marks().sentence, PaneRange{});
}

// A right click in either pane opens the pad's context menu there (the caret put on the word
// clicked), and the menu's commands act on that pane: Select All, chosen by its key in the menu
// as soon as the menu shows.
TEST_F(PadWindowTest, ARightClickInEitherPaneOpensItsContextMenu) {
  MainWindow& window = Open();
  Translate(u"I saw a man.");
  wxUIActionSimulator sim;
  for (MainWindowEditView* pane : {window.GetSourceView(), window.GetTranslationView()}) {
    SCOPED_TRACE(pane->IsSourcePane() ? "source pane" : "translation pane");
    // Starts from an empty selection, so the whole text being selected later can only be the
    // menu's work.
    pane->SelectUnits(0, 0);
    int menus = 0;
    auto chooseSelectAll = [&](wxMenuEvent& event) {
      ++menus;
      // The key is sent after the open event has been handled, when the menu can take it. Sent
      // from inside the handler it could come too early; an "a" that missed the menu would land in
      // the source text, which the last check of the round looks for.
      pane->CallAfter([&sim] { sim.Char('a'); });
      event.Skip();
    };
    pane->Bind(wxEVT_MENU_OPEN, chooseSelectAll);
    // Unit 3 of the source text lies inside "saw". The small offset moves the point from the
    // character's corner to within it.
    const wxPoint word = pane->ClientToScreen(pane->PointFromPosition(pane->ToControl(3)) + wxPoint(2, 4));
    sim.MouseMove(word);
    // The display server moves the pointer in its own time, and a click sent too soon would land
    // at the old place.
    ASSERT_TRUE(zr::ui::SettleUntil([&] { return wxGetMousePosition() == word; }, 5s, "the pointer on the word"));
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    const uint32_t length = static_cast<uint32_t>(pane->PaneText().size());
    EXPECT_TRUE(
        zr::ui::SettleUntil([&] { return pane->SelectionStartUnits() == 0 && pane->SelectionEndUnits() == length; }, 5s,
                            "the pane's text selected by the menu's Select All"));
    // The handler refers to variables of this round of the loop, so it must go before they do.
    // Unbind needs the same lambda object that was bound, which is why it has a name.
    pane->Unbind(wxEVT_MENU_OPEN, chooseSelectAll);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(window.GetSourceText(), u"I saw a man.") << "nothing was typed into the text";
  }
}

TEST_F(PadWindowTest, WithTheHighlightSwitchOffNoMarkChanges) {
  MainWindow& window = Open();
  Translate(u"I saw a man.");
  window.SetHighlightEnabled(false);
  // Units 8 to 11 are "man", a selection that would be marked if the switch were on.
  window.GetSourceView()->SelectUnits(8, 11);
  // The pane tells of its new selection before it draws it.
  ASSERT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(window.GetSourceView()), 5s, "the selection drawn"));
  EXPECT_EQ(window.GetSourceView()->Marks(), PaneHighlight{});
  EXPECT_EQ(window.GetTranslationView()->Marks(), PaneHighlight{});
  window.SetHighlightEnabled(true);
  // Selecting only "ma", units 8 to 10, is enough: the mark grows to the whole word, 8 to 11.
  window.GetSourceView()->SelectUnits(8, 10);
  EXPECT_TRUE(zr::ui::SettleUntil(
      [&] {
        return window.GetSourceView()->Marks().word == PaneRange{8, 11};
      },
      5s, "the word marked"));
}

TEST_F(PadWindowTest, AWindowForAnAutomationClientKeepsItsOptionsInMemory) {
  // With false the options start switched off and are not taken from the settings file.
  MainWindow window(false);
  for (PadOption option : {PadOption::kSrcFromClipboard, PadOption::kShowStatusBar, PadOption::kTranslationPaneOnly,
                           PadOption::kShowMenuBar, PadOption::kAppFloats})
    EXPECT_FALSE(window.GetOption(option));
  EXPECT_FALSE(window.HighlightEnabled());
  window.SetOption(PadOption::kAppFloats, true);
  EXPECT_TRUE(window.GetOption(PadOption::kAppFloats));
  // The option set above reads back from the window, yet no "AppFloats" value has reached the
  // file.
  DWORD stored = 0;
  EXPECT_FALSE(GlancewordPrefFile().GetDWORDValue("AppFloats", stored));
  // The program's own window reads the settings file, with its defaults.
  MainWindow own(true);
  EXPECT_TRUE(own.GetOption(PadOption::kShowStatusBar));
  EXPECT_FALSE(own.GetOption(PadOption::kTranslationPaneOnly));
  // The stored value has the opposite sense to the option: ShowSrcWindow 0 means translation pane
  // only. The window was constructed before this write, so the option must follow the file and not
  // a copy made at the start.
  GlancewordPrefFile().SetDWORDValue("ShowSrcWindow", 0);
  EXPECT_TRUE(own.GetOption(PadOption::kTranslationPaneOnly));
}

TEST_F(PadWindowTest, ValidatedPreferencesTranslatePlainTextAndClearTheFailure) {
  MainWindow window(false);
  auto preferences = zr::MakeObject<fake_pad::Preferences>();
  // HTML starts as "1" so that the "0" found at the end proves it was overwritten; SGML starts
  // absent, so its value proves it was added.
  preferences->values.emplace(u"HTML", u"1");
  window.Translation().SetFailed(true);
  preferences->validateResult = E_FAIL;
  // When the engine refuses the preferences, the error reaches the caller as a ComError and the
  // failure mark stays. Only a successful validation clears it.
  EXPECT_THROW(window.ValidateEnginePreferences(static_cast<IDispatch*>(preferences.Get())), zr::ComError);
  EXPECT_TRUE(window.Translation().Failed());
  preferences->validateResult = S_OK;
  window.ValidateEnginePreferences(static_cast<IDispatch*>(preferences.Get()));
  EXPECT_FALSE(window.Translation().Failed());
  EXPECT_EQ(preferences->values[u"HTML"], u"0");
  EXPECT_EQ(preferences->values[u"SGML"], u"0");
}

TEST_F(PadWindowTest, OnlyTheSourcePaneTakesDrops) {
  MainWindow& window = Open();
  for (MainWindowEditView* pane : {window.GetSourceView(), window.GetTranslationView()}) {
    // The events are made by hand and given straight to the pane's handlers, with no real drag.
    // Both panes begin with wxDragCopy, so a different result is the pane's own doing.
    wxStyledTextEvent over(wxEVT_STC_DRAG_OVER, pane->GetId());
    over.SetEventObject(pane);
    over.SetDragResult(wxDragCopy);
    pane->GetEventHandler()->ProcessEvent(over);
    EXPECT_EQ(over.GetDragResult(), pane->IsSourcePane() ? wxDragCopy : wxDragNone);
    wxStyledTextEvent drop(wxEVT_STC_DO_DROP, pane->GetId());
    drop.SetEventObject(pane);
    drop.SetString("dropped");
    drop.SetDragResult(wxDragCopy);
    pane->GetEventHandler()->ProcessEvent(drop);
    // The control inserts the event's string once the handlers are done, so the translation pane
    // refuses a drop by emptying it.
    EXPECT_EQ(drop.GetString().empty(), !pane->IsSourcePane());
  }
}

TEST_F(PadWindowTest, SmartCutAndPasteKeepTheSpacesBetweenWords) {
  MainWindow& window = Open();
  MainWindowEditView* source = window.GetSourceView();
  source->SetFocus();
  Translate(u"I saw man.");
  ASSERT_TRUE(wxTheClipboard->Open());
  // The clipboard takes ownership of the data object, so it is not deleted here.
  wxTheClipboard->SetData(new wxTextDataObject("a"));
  wxTheClipboard->Close();
  // Sends the menu command directly to the pane, as if chosen from a menu, without depending on
  // focus or on accelerator keys.
  auto command = [&](int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(source);
    source->GetEventHandler()->ProcessEvent(event);
  };
  source->SelectUnits(6, 6);
  command(wxID_PASTE);
  EXPECT_EQ(source->PaneText(), u"I saw a man.");
  // Cutting the "a" alone would leave two spaces between "saw" and "man"; the smart cut takes one
  // of them too.
  source->SelectUnits(6, 7);
  command(wxID_CUT);
  EXPECT_EQ(source->PaneText(), u"I saw man.");
}

TEST_F(PadWindowTest, TranslationPaneOnlyKeepsTheText) {
  MainWindow& window = Open();
  Translate(u"I saw a man.");
  const std::u16string translated = window.GetTranslatedText();
  window.SetOption(PadOption::kTranslationPaneOnly, true);
  // SetOption only records the choice; the panes are rearranged by ApplySettings.
  window.ApplySettings();
  EXPECT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(window.GetTranslationView()), 5s, "the pane alone drawn"));
  EXPECT_FALSE(window.Splitter()->IsShown());
  // The translation view must have left the splitter, which is hidden: as its child the view could
  // not be seen either.
  EXPECT_NE(window.GetTranslationView()->GetParent(), window.Splitter());
  EXPECT_EQ(window.GetTranslatedText(), translated);
  EXPECT_TRUE(window.GetTranslationView()->IsShownOnScreen());
  window.SetOption(PadOption::kTranslationPaneOnly, false);
  window.ApplySettings();
  EXPECT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(window.GetTranslationView()), 5s, "both panes drawn"));
  EXPECT_TRUE(window.Splitter()->IsShown());
  EXPECT_EQ(window.GetTranslationView()->GetParent(), window.Splitter());
  EXPECT_EQ(window.GetTranslatedText(), translated);
}

TEST_F(PadWindowTest, TheHoverShowsAWordsTranslationAfterTheMouseRests) {
  MainWindow& window = Open();
  Translate(u"I saw a man.");
  MainWindowEditView* source = window.GetSourceView();
  source->SetFocus();
  const wxPoint word = source->ClientToScreen(source->PointFromPosition(source->ToControl(8)) + wxPoint(4, 4));
  wxUIActionSimulator sim;
  // A corner of the pane, 5 pixels in, where this short text has no word. Resting there first
  // makes the move onto the word a real movement.
  const wxPoint away = source->GetScreenRect().GetBottomRight() - wxPoint(5, 5);
  sim.MouseMove(away);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return wxGetMousePosition() == away; }, 5s, "the pointer away"));
  sim.MouseMove(word);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return wxGetMousePosition() == word; }, 5s, "the pointer on the word"));
  // Looked at as soon as the pointer has arrived, before the hover's delay can have run out.
  EXPECT_EQ(window.HoverWindow(), nullptr) << "not before the delay";
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return window.HoverWindow() && window.HoverWindow()->IsShown(); }, 5s,
                                  "the hover after the delay"));
  // HoverRect is in screen coordinates, like the pointer's position.
  EXPECT_TRUE(window.HoverRect().Contains(word));
  EXPECT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(window.HoverWindow()), 5s, "the hover drawn"));
  zr::ui::SaveWindowScreenshot(window.HoverWindow(), ShotsFolder() + "/hover.png");
  // Leaving the word removes it.
  sim.MouseMove(away);
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return window.HoverWindow() == nullptr; }, 5s, "the hover gone"));
}

// The hover over a word goes when the pointer leaves the window, when a dialog of the program
// takes the focus, and when a menu opens, and it does not come back while the menu is open.
TEST_F(PadWindowTest, TheHoverNeverStaysOverAMenuADialogOrOutsideTheWindow) {
  MainWindow& window = Open();
  Translate(u"I saw a man.");
  MainWindowEditView* source = window.GetSourceView();
  source->SetFocus();
  const wxPoint word = source->ClientToScreen(source->PointFromPosition(source->ToControl(8)) + wxPoint(4, 4));
  const wxPoint inside = source->GetScreenRect().GetBottomRight() - wxPoint(5, 5);
  wxUIActionSimulator sim;
  auto hoverShown = [&] { return window.HoverWindow() && window.HoverWindow()->IsShown(); };
  // Each of the three scenes starts here: moving off the words first removes any hover left over,
  // so the one awaited afterwards is new. The result is returned for the caller to assert, since a
  // scene without a hover would prove nothing.
  auto restOnTheWord = [&] {
    sim.MouseMove(inside);
    EXPECT_TRUE(zr::ui::SettleUntil([&] { return !hoverShown(); }, 5s, "no hover away from the words"));
    sim.MouseMove(word);
    return zr::ui::SettleUntil(hoverShown, 5s, "the hover over the resting pointer");
  };

  ASSERT_TRUE(restOnTheWord());
  sim.MouseMove(window.GetScreenRect().GetBottomRight() + wxPoint(40, 40));
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return !window.HoverWindow(); }, 5s, "the hover gone with the pointer"));

  ASSERT_TRUE(restOnTheWord());
  // Placed 20 pixels up and left of the pointer, so the dialog opens over the word and right under
  // the hover.
  auto* dialog = new wxDialog(&window, wxID_ANY, "Alert", word - wxPoint(20, 20), wxSize(200, 120));
  dialog->Show();
  dialog->SetFocus();
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return !window.HoverWindow(); }, 5s, "the hover gone under the dialog"));
  dialog->Destroy();
  // Hands the focus back to the pane, so that the next scene begins like the first two.
  window.Raise();
  source->SetFocus();

  ASSERT_TRUE(restOnTheWord());
  // The menu stays open twice the hover's delay, then Escape closes it.
  bool hoverWithTheMenu = true;
  // The flag starts true because a timer not yet started also counts as not running: without it
  // the wait below would succeed before the menu had opened. It turns false only when the timer
  // has looked and found no hover.
  wxTimer look;
  look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    hoverWithTheMenu = window.HoverWindow() != nullptr;
    sim.Char(WXK_ESCAPE);
  });
  auto onOpen = [&](wxMenuEvent& event) {
    // Counted from the menu's opening; twice the delay leaves a hover that wrongly came back
    // enough time to show.
    look.StartOnce(2 * MainWindow::kHoverDelay);
    event.Skip();
  };
  source->Bind(wxEVT_MENU_OPEN, onOpen);
  sim.MouseClick(wxMOUSE_BTN_RIGHT);
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return !look.IsRunning() && !hoverWithTheMenu; }, 10s,
                                  "the menu open without the hover, then closed"));
  source->Unbind(wxEVT_MENU_OPEN, onOpen);
}

TEST_F(PadWindowTest, StatusBarAndContextMenuInEachLanguage) {
  // Both lists are indexed by language number: 0 English, 1 Japanese, 2 Spanish.
  const char* idle[] = {"Idle", "待機中", "Inactivo"};
  const char* noAlternates[] = {"No alternates available", "別訳語がありません", "Ninguna palabra alterna disponible"};
  for (int language = 0; language < 3; ++language) {
    // The language changes before the window is opened, so the window and its menu are built in it
    // from the start.
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open();
    Translate(u"I saw a man. The dog ran.");
    window.GetSourceView()->SelectUnits(8, 11);
    ASSERT_TRUE(zr::ui::SettleUntil(
        [&] {
          return window.GetSourceView()->Marks().word == PaneRange{8, 11};
        },
        5s, "the word marked"));
    EngineChooserStatusBar* bar = window.GetEngineStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetStatusText(MainWindow::kEngineStatusPane).utf8_string(), idle[language]);
    ASSERT_NE(bar->ChooserButton(), nullptr);
    EXPECT_EQ(bar->ChooserButton()->GetId(), EngineChooserStatusBar::kChooserButtonId);
    EXPECT_EQ(bar->ChooserButton()->GetSize(),
              wxSize(EngineChooserStatusBar::kButtonWidth, EngineChooserStatusBar::kButtonHeight));
    wxRect statusPane;
    ASSERT_TRUE(bar->GetFieldRect(MainWindow::kEngineStatusPane, statusPane));
    // The pane must be wide enough for its text in this language, whose length differs: "Inactivo"
    // needs more room than "Idle".
    EXPECT_GE(statusPane.width, bar->GetTextExtent(wxString::FromUTF8(idle[language])).x);
    std::vector<PadMenuItem> menu = window.BuildPaneContextMenu();
    // With no alternates for the word, the menu ends in a greyed line saying so.
    EXPECT_EQ(menu.back().text, noAlternates[language]);
    EXPECT_FALSE(menu.back().enabled);
    const std::string base = ShotsFolder() + "/pad-lang" + std::to_string(language);
    // The temporary stream is closed at the end of the statement, so the file is complete at once.
    std::ofstream(base + ".json") << zr::ui::DumpWindowJson(&window);
    std::ofstream(base + "-menu4123.json") << MenuJson(menu);
    EXPECT_TRUE(zr::ui::SaveWindowScreenshot(&window, base + ".png"));
    // Closed inside the loop because the next round opens another window into the same window_.
    pad_testing::DestroyWindow(window_);
  }
}

TEST_F(PadWindowTest, ThePanesUndoTenChangesNamedThePadsWay) {
  UILanguageState::Instance().Change(2);
  MainWindow& window = Open();
  MainWindowEditView* source = window.GetSourceView();
  source->SetFocus();
  ASSERT_TRUE(pad_testing::SettleUntilFocused(source));
  // Twelve changes: each letter typed at the other end of the text from the one before.
  wxUIActionSimulator sim;
  // Going to the other end between letters keeps them from joining into one undo step. The text
  // grows "a", "ba", "bac", "dbac" and so on, odd letters in front and even ones behind.
  for (int i = 0; i < 12; ++i) {
    sim.Char(i % 2 ? WXK_HOME : WXK_END);
    sim.Char('a' + i);
  }
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return source->PaneText().size() == 12; }, 5s, "twelve letters typed"));
  // Asks the pane for an item's state the way a menu does, by an update event, and returns whether
  // it is enabled and its label. Only the pane itself handles the event; its parents are not
  // asked.
  auto item = [&](int id) {
    wxUpdateUIEvent event(id);
    event.SetEventObject(source);
    source->ProcessWindowEventLocally(event);
    return std::pair(event.GetEnabled(), event.GetText().utf8_string());
  };
  auto command = [&](int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(source);
    source->GetEventHandler()->ProcessEvent(event);
  };
  EXPECT_EQ(item(wxID_UNDO), std::pair(true, std::string("&Deshacer escritura\tCtrl+Z")));
  // Ten undos take twelve letters back to the first two, "ba". After that Undo is disabled and its
  // label names no change.
  for (int i = 0; i < 10; ++i) command(wxID_UNDO);
  EXPECT_EQ(source->PaneText(), u"ba") << "the first two changes stay";
  EXPECT_EQ(item(wxID_UNDO), std::pair(false, std::string("&Deshacer \tCtrl+Z")));
  // The key is seen first by the window (its hook), then handled all the way before the next one.
  int undoKeys = 0;
  // Skip passes the key on to the pane; without it the counter would swallow the very key under
  // test.
  auto countUndoKeys = [&](wxKeyEvent& event) {
    if (event.GetKeyCode() == 'Z' && event.GetModifiers() == wxMOD_CONTROL) ++undoKeys;
    event.Skip();
  };
  window.Bind(wxEVT_CHAR_HOOK, countUndoKeys);
  sim.Char('z', wxMOD_CONTROL);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return undoKeys == 1; }, 5s, "Ctrl+Z handled"));
  window.Unbind(wxEVT_CHAR_HOOK, countUndoKeys);
  EXPECT_EQ(source->PaneText(), u"ba") << "the control's own key goes no further back";
  EXPECT_EQ(item(wxID_REDO), std::pair(true, std::string("Re&hacer escritura\tCtrl+R")));
  command(wxID_REDO);
  EXPECT_EQ(source->PaneText(), u"bac");

  source->SelectAll();
  command(wxID_CLEAR);
  EXPECT_EQ(item(wxID_UNDO).second, "&Deshacer Despejar\tCtrl+Z");
  EXPECT_EQ(item(wxID_REDO).first, false) << "a new change ends what Redo had";
  sim.Char('z', wxMOD_CONTROL);
  ASSERT_TRUE(
      zr::ui::SettleUntil([&] { return source->PaneText() == u"bac"; }, 5s, "Ctrl+Z to undo through the field"));

  // The cut keys are named as the Cut command.
  source->SelectUnits(1, 3);
  // Units 1 to 3 of "bac" are "ac", so the cut leaves "b".
  sim.Char('x', wxMOD_CONTROL);
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return source->PaneText() == u"b"; }, 5s, "Ctrl+X to cut"));
  EXPECT_EQ(item(wxID_UNDO).second, "&Deshacer Cortar\tCtrl+Z");

  // A drag that began in the pane: dropped there it is a move; the text taken out without a
  // drop here went to another window. The control makes the change after these events.
  auto drag = [&](wxEventType type, const char* text) {
    // Only tells the pane about a drag; the text changes by the InsertText or DeleteRange that
    // follows each call, in the control's place.
    wxStyledTextEvent event(type, source->GetId());
    event.SetEventObject(source);
    event.SetString(text);
    event.SetDragText(text);
    source->ProcessWindowEvent(event);
  };
  source->SetText("uno dos");
  drag(wxEVT_STC_START_DRAG, "uno");
  drag(wxEVT_STC_DO_DROP, "uno");
  // "uno dos" is 7 long, so this inserts at its end. Start and drop were both seen in this pane,
  // hence the name for drag and drop.
  source->InsertText(7, " uno");
  EXPECT_EQ(item(wxID_UNDO).second, "&Deshacer Arrastrar y Soltar\tCtrl+Z");
  // The field ends the drop's naming in work it queued for after the drop.
  wxTheApp->ProcessPendingEvents();
  drag(wxEVT_STC_START_DRAG, "dos");
  // The text is now "uno dos uno", and three characters from 4 are "dos". A start without a drop,
  // followed by a removal, is named as a drag only.
  source->DeleteRange(4, 3);
  EXPECT_EQ(item(wxID_UNDO).second, "&Deshacer Arrastrar\tCtrl+Z");
  source->InsertText(0, "y");
  EXPECT_EQ(item(wxID_UNDO).second, "&Deshacer escritura\tCtrl+Z") << "the drag ended with its change";
  // No drag began in the pane this time, so the change is named as a drop alone.
  drag(wxEVT_STC_DO_DROP, "tres");
  source->InsertText(0, "tres");
  EXPECT_EQ(item(wxID_UNDO).second, "&Deshacer Soltar\tCtrl+Z") << "text from elsewhere";
}

// The fake engine naming every word's part of speech.
class WordsEngine : public fake_pad::BasicEngine<zr::DualImpl<IFinePOSInfo>> {
 public:
  // The part of speech asked for is ignored: the answer is "Noun" each time, which makes the last
  // field of the look-up below predictable.
  HRESULT GetHighLevelPOSName(LONG, BSTR* name) override { return zr::PutBstr(name, u"Noun"); }
};

TEST_F(PadWindowTest, DictionaryLookupHandsTheWorkbenchTheWordAtTheCaret) {
  // The fake workbench keeps its record outside the fixture, so it is emptied before use.
  fake_workbench::calls.clear();
  fake_workbench::madeWorkbenches = 0;
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  // The cookie stands for the registered class object and is needed to revoke it at the end; 0
  // would mean none was registered.
  const DWORD cookie = fake_workbench::RegisterWorkbench();
  ASSERT_NE(cookie, 0u);
  auto preferences = zr::MakeObject<fake_pad::Preferences>();
  // Of the two dictionaries only the second ends in the user suffix ".ud", so it alone should
  // appear as a user dictionary in the menu and in the look-up.
  preferences->values = {{u"Dictionary_0", u"builtin://General.sd"}, {u"Dictionary_1", u"/home/ana/Mío.ud"}};
  preferences->userSuffix = u".ud";
  auto engine = zr::MakeObject<WordsEngine>();
  engine->immediate = true;
  engine->preferences = zr::ComPtr<IDispatch>(static_cast<IDispatch*>(preferences.Get()));
  auto specification = zr::MakeObject<fake_workbench::Specification>(fake_workbench::kWorkbenchProgID);
  // Opened here and not by Open, which would use the fixture's engine and give no specification.
  // It is still kept in window_ so that Translate and TearDown find it.
  window_ =
      pad_testing::OpenWindow(engine.Get(), wxRect(40, 40, 520, 360), static_cast<IDispatch*>(specification.Get()));
  MainWindow& window = *window_;
  Translate(u"I saw a man.");
  MainWindowEditView* source = window.GetSourceView();
  source->SetFocus();
  // Only a caret inside "saw", with nothing selected: the word has to be found around it.
  source->SelectUnits(3, 3);
  EXPECT_TRUE(
      zr::ui::SettleUntil([&] { return window.GetSelectedWord(nullptr) == u"saw"; }, 5s, "the word at the caret"));

  std::vector<PadMenuItem> menu = window.BuildPaneContextMenu();
  // Looks through the menu and one level of submenus. The pointers lead into the menu vector and
  // hold only while it is unchanged.
  auto find = [&](int command) -> const PadMenuItem* {
    for (const PadMenuItem& item : menu) {
      if (item.command == command) return &item;
      for (const PadMenuItem& inner : item.popup)
        if (inner.command == command) return &inner;
    }
    return nullptr;
  };
  ASSERT_NE(find(kCommandDictionaryLookup), nullptr);
  EXPECT_TRUE(find(kCommandDictionaryLookup)->enabled);
  ASSERT_NE(find(kCommandFirstUserDictionary), nullptr);
  EXPECT_EQ(find(kCommandFirstUserDictionary)->text, "/home/ana/Mío.ud\tCtrl+W");
  EXPECT_TRUE(find(kCommandFirstUserDictionary)->enabled) << "an engine that cannot say leaves it offered";
  EXPECT_TRUE(fake_workbench::calls.empty()) << "no workbench before the first look-up";

  // The pad's command numbers differ from the toolkit's identifiers, so the command is converted
  // before it is sent.
  wxCommandEvent lookup(wxEVT_MENU, ToolkitCommand(kCommandDictionaryLookup));
  window.ProcessWindowEvent(lookup);
  // The order counts as well: the workbench is set up and shown before the word is looked up. The
  // prefix "#1" on every call shows that one workbench served them all.
  const std::vector<std::string> expected = {
      "#1 RegistryPath Zorvander\\Glanceword\\Lexiscope Preferences",
      "#1 ParentWindow " + std::to_string(zr::ui::X11WindowOf(wxTheApp->GetTopWindow())),
      "#1 TitleSuffix Glanceword",
      "#1 Preferences",
      "#1 Visible 1",
      "#1 Lookup saw|saw|/home/ana/Mío.ud|Noun"};
  EXPECT_EQ(fake_workbench::calls, expected);

  // The window goes while COM is still running, so it can hide and release the workbench; only
  // then is the class object revoked and COM closed.
  pad_testing::DestroyWindow(window_);
  EXPECT_TRUE(zr::ui::SettleUntil([&] { return fake_workbench::calls.back() == "#1 Visible 0"; }, 5s,
                                  "the window's end to hide and let the workbench go"));
  CoRevokeClassObject(cookie);
  CoUninitialize();
}

}  // namespace

}  // namespace glanceword

int main(int argc, char** argv) {
  using namespace glanceword;
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
