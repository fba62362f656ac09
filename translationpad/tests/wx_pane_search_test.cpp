// The panes' search commands on the pad's window over the fake engine: the Find and Replace
// dialogs answered as a user would, F3 on a pane, and the not-found notice that turns into a beep;
// the dialogs' controls dumped and their pictures saved in the three interface languages.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "appframework/tests/wx_test_support.h"
#include "client/ui_language.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/window_dump.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pane_search.h"
#include "translationpad/tests/pad_window_test_support.h"
#include "translationpad/tests/shots_folder.h"
#include "translationpad/wx_pane_search.h"

namespace glanceword {

namespace {

using namespace std::chrono_literals;

// Answers modal dialogs from inside the search commands that open them. A command blocks in its
// dialog's modal loop, so a test first queues its answer with WhenDialogOpens; the queued call
// runs within that loop, finds the dialog through ModalDialog, and works its controls by numeric
// id with Type and Press. The answer has to end the dialog, or RunPaneSearchCommand does not come
// back. Afterwards the test reads the pane's selection and text, and the settings loaded afresh
// from the preferences. The fixture starts from a translated text with the caret at 0, on which
// the expected offsets rest.
wxDialog* ModalDialog() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) return dialog;
  return nullptr;
}

// Runs `answer` on the dialog once the command has opened it (from inside its modal loop).
void WhenDialogOpens(std::function<void(wxDialog&)> answer) {
  // Must be called before the command, which blocks once its dialog is up. The answer is copied
  // into the queued call, but what it captures by reference has to live until the call has run.
  wxTheApp->CallAfter([answer] {
    wxDialog* dialog = ModalDialog();
    if (!dialog) {
      ADD_FAILURE() << "no dialog opened";
      return;
    }
    answer(*dialog);
  });
}

void Press(wxDialog& dialog, int id) {
  // The event goes straight to the dialog and is handled before Press returns. The button's
  // enabled state plays no part, so a test that cares about it must ask IsEnabled itself.
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(dialog.FindWindow(id));
  dialog.GetEventHandler()->ProcessEvent(click);
}

void Type(wxDialog& dialog, int id, const wxString& text) {
  auto* field = wxDynamicCast(dialog.FindWindow(id), wxTextCtrl);
  // A failed assertion returns from Type alone; the calling answer carries on with its next step.
  ASSERT_NE(field, nullptr);
  field->SetValue(text);  // sends the change, as typing does
}

class PaneSearchWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    engine_ = pad_testing::ImmediateEngine();
    window_ = pad_testing::OpenWindow(engine_.Get(), wxRect(40, 40, 520, 360));
    // The searches count on these offsets: "dog" starts at 4 and 15, "Dogs" at 24.
    window_->SetSourceText(u"The dog ran. A dog sat. Dogs bark.");
    // Both conditions are needed: translated text can show before the engine is idle again.
    ASSERT_TRUE(zr::ui::SettleUntil(
        [&] { return !window_->GetTranslatedText().empty() && window_->Translation().Status() == kEngineIdle; }, 5s,
        "the translation"));
    source_ = window_->GetSourceView();
    source_->SelectUnits(0, 0);
  }
  void TearDown() override {
    pad_testing::DestroyWindow(window_);
    // The language is shared by the whole process, so it is put back for the tests that follow.
    UILanguageState::Instance().Change(0);
  }
  FindSettings Stored() { return FindSettings::Load(prefs_); }

  // Declared before prefs_, so it is constructed first and destroyed after it.
  zr::TemporaryRegistry registry_;
  GlancewordPrefFile prefs_;
  zr::ComPtr<fake_pad::Engine> engine_;
  MainWindow* window_ = nullptr;
  MainWindowEditView* source_ = nullptr;
};

TEST_F(PaneSearchWindowTest, FindSelectsTheNextOccurrenceAndF3GoesOn) {
  bool findEnabledWhenEmpty = true;
  WhenDialogOpens([&](wxDialog& dialog) {
    Type(dialog, 1006, "");
    findEnabledWhenEmpty = dialog.FindWindow(1)->IsEnabled();
    Type(dialog, 1006, "dog");
    // SetValue on a check box sends no event, unlike the text field's, so the dialog has to read
    // the box when Find is pressed.
    wxDynamicCast(dialog.FindWindow(1004), wxCheckBox)->SetValue(true);  // whole words: not "Dogs"
    Press(dialog, 1);
  });
  ASSERT_TRUE(RunPaneSearchCommand(*source_, kCommandFind));
  EXPECT_FALSE(findEnabledWhenEmpty) << "Find waits for a text";
  EXPECT_EQ(source_->SelectionStartUnits(), 4u);
  EXPECT_EQ(source_->SelectionEndUnits(), 7u);
  EXPECT_EQ(Stored().text, u"dog");
  EXPECT_TRUE(Stored().wholeWordsOnly);

  // The dialog is gone by now, so F3 works from the stored text: from the selection's end at 7 the
  // next whole word "dog" is at 15.
  wxKeyEvent f3(wxEVT_KEY_DOWN);
  f3.m_keyCode = WXK_F3;
  source_->GetEventHandler()->ProcessEvent(f3);
  EXPECT_EQ(source_->SelectionStartUnits(), 15u);
}

// Escape pressed in the Find or the Replace dialog closes it as its Close button does: nothing is
// searched. (Should the key not close it, the test closes it itself after ten seconds and fails.)
TEST_F(PaneSearchWindowTest, EscapeClosesTheFindAndReplaceDialogs) {
  for (int command : {kCommandFind, kCommandReplace}) {
    SCOPED_TRACE(command);
    // Lives outside the answer, which returns long before the timer could fire; the dialog's modal
    // loop keeps the timer running.
    wxTimer rescue;
    bool rescued = false;
    WhenDialogOpens([&](wxDialog& dialog) {
      Type(dialog, 1006, "dog");
      // The simulated key goes to whatever has the focus, so the field must have it first.
      dialog.FindWindow(1006)->SetFocus();
      rescue.Bind(wxEVT_TIMER, [&dialog, &rescued](wxTimerEvent&) {
        rescued = true;
        Press(dialog, 2);
      });
      rescue.StartOnce(10000);
      wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    ASSERT_TRUE(RunPaneSearchCommand(*source_, command));
    // The timer's handler holds a reference to the dialog, so it must not fire once the command
    // has returned.
    rescue.Stop();
    EXPECT_FALSE(rescued) << "Escape left the dialog open";
    EXPECT_EQ(source_->SelectionStartUnits(), 0u);
    EXPECT_EQ(source_->SelectionEndUnits(), 0u);
    EXPECT_EQ(source_->PaneText(), u"The dog ran. A dog sat. Dogs bark.");
  }
}

TEST_F(PaneSearchWindowTest, ReplaceAllThenDoneKeepsTheSettings) {
  WhenDialogOpens([&](wxDialog& dialog) {
    Type(dialog, 1006, "dog");
    Type(dialog, 1007, "cat");
    // Replace All leaves the dialog open, so the same answer can go on to press its closing
    // button.
    Press(dialog, 1009);
    Press(dialog, 2);
  });
  ASSERT_TRUE(RunPaneSearchCommand(*source_, kCommandReplace));
  // Whole words are off and case is ignored, so "Dogs" matches too and becomes "cats": the
  // replacement goes in as typed, without the capital.
  EXPECT_EQ(source_->PaneText(), u"The cat ran. A cat sat. cats bark.");
  EXPECT_EQ(Stored().text, u"dog");
  // Replacements run from front to back, so two undos take back "Dogs" and the second "dog" and
  // leave the first "cat".
  source_->Undo();
  source_->Undo();
  EXPECT_EQ(source_->PaneText(), u"The cat ran. A dog sat. Dogs bark.") << "one undo step per replacement";
}

TEST_F(PaneSearchWindowTest, ClearingTheNoticesBoxTurnsLaterNoticesIntoBeeps) {
  FindSettings settings;
  settings.text = u"zebra";
  // Find Next takes its text from the settings, so the word is stored first; "zebra" is not in the
  // pane, which brings up the notice.
  settings.Store(prefs_);
  std::string message;
  WhenDialogOpens([&](wxDialog& dialog) {
    message = wxDynamicCast(dialog.FindWindow(667), wxStaticText)->GetLabel().utf8_string();
    wxDynamicCast(dialog.FindWindow(1001), wxCheckBox)->SetValue(false);
    Press(dialog, 1);
  });
  ASSERT_TRUE(RunPaneSearchCommand(*source_, kCommandFindNext));
  EXPECT_EQ(message, "Cannot find the string 'zebra'");
  // The fallback is true, so reading false shows that the cleared box was really written.
  EXPECT_FALSE(prefs_.ReadBool("FindWordNotFoundAlertNotification", true));
  // Now only a beep: a dialog that opened all the same is closed and noted.
  bool opened = false, looked = false;
  // Not WhenDialogOpens, which would report a failure when no dialog is there. The second flag
  // shows that the look took place; without it, an unset "opened" would prove nothing.
  wxTheApp->CallAfter([&] {
    if (wxDialog* dialog = ModalDialog()) opened = true, Press(*dialog, 2);
    looked = true;
  });
  ASSERT_TRUE(RunPaneSearchCommand(*source_, kCommandFindNext));
  // With no modal loop to run the queued look, it waits for this pumping; it must also finish
  // before the locals it refers to go away.
  ASSERT_TRUE(zr::ui::SettleUntil([&] { return looked; }, 5s, "the look for a dialog"));
  EXPECT_FALSE(opened);
}

TEST_F(PaneSearchWindowTest, DialogsInEachLanguage) {
  const char* findCaptions[] = {"Find", "検索", "Buscar"};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    for (int command : {kCommandFind, kCommandReplace}) {
      std::string title;
      WhenDialogOpens([&](wxDialog& dialog) {
        // Waits for a fresh drawing, so that the picture does not catch a half-painted dialog.
        EXPECT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(&dialog), 5s, "the dialog drawn"));
        title = dialog.GetTitle().utf8_string();
        const std::string base =
            ShotsFolder() + "/search" + std::to_string(command) + "-lang" + std::to_string(language);
        std::ofstream(base + ".json") << zr::ui::DumpWindowJson(&dialog);
        EXPECT_TRUE(zr::ui::SaveWindowScreenshot(&dialog, base + ".png"));
        Press(dialog, 2);
      });
      ASSERT_TRUE(RunPaneSearchCommand(*source_, command));
      if (command == kCommandFind) {
        EXPECT_EQ(title, findCaptions[language]);
      }
    }
    // The notice, with the program's name in its caption.
    FindSettings settings;
    settings.text = u"zebra";
    settings.Store(prefs_);
    std::string title;
    WhenDialogOpens([&](wxDialog& dialog) {
      EXPECT_TRUE(zr::ui::SettleUntil(zr::ui::DrawnAgain(&dialog), 5s, "the notice drawn"));
      title = dialog.GetTitle().utf8_string();
      const std::string base = ShotsFolder() + "/search-notice-lang" + std::to_string(language);
      std::ofstream(base + ".json") << zr::ui::DumpWindowJson(&dialog);
      EXPECT_TRUE(zr::ui::SaveWindowScreenshot(&dialog, base + ".png"));
      // The notices box stays as it was, so the next language gets a dialog again and not a beep.
      Press(dialog, 2);
    });
    ASSERT_TRUE(RunPaneSearchCommand(*source_, kCommandFindNext));
    EXPECT_NE(title.find("Glanceword"), std::string::npos) << title;
  }
}

}  // namespace

}  // namespace glanceword
