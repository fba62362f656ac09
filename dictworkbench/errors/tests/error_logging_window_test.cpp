// The Errors window's merging, opening, actions and the error sink that feeds it.
#include "dictworkbench/errors/error_logging_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/ui_language.h"
#include "dictworkbench/errors/tests/error_fakes.h"

namespace workbench {
namespace {

using testing::FakeDetails;
using testing::FakeOwner;
using testing::FakeUDEntry;
using testing::FakeView;

// One error about entry `entry` (-1: no entry) as the sink would hand it over in list mode.
struct Logged {
  int entry;
  int32_t severity;
  int32_t code;
  const char* message;
};

// A window over fake neighbours, with errors fed in directly rather than through a sink.
class ErrorWindowTest : public ::testing::Test {
 protected:
  ErrorWindowTest() {
    // The order matters, as `Logged` refers to entries by index: 0 is "run", 1 is "walk" and 2 is
    // "broken", whose texts cannot be read.
    for (const char16_t* word : {u"run", u"walk", u"broken"})
      entries.push_back(zr::ComPtr<FakeUDEntry>::Adopt(new FakeUDEntry(word)));
  }

  // Goes through the entry interface, the path FakeOwner casts back along.
  IDispatch* Entry(int i) { return static_cast<IDictionaryLookupResultEntry_UDEntry*>(entries[i].Get()); }

  // Fills the fields the sink would fill, with "mine" as the dictionary. Texts for display are
  // left empty, since NoteError builds them.
  LoggedError Record(const Logged& l, bool listMode = true) {
    LoggedError e;
    e.severity = l.severity;
    e.errorCode = l.code;
    e.active = true;
    e.fromListMode = listMode;
    e.severityName = GetSeverityName(l.severity);
    e.message = l.message;
    e.context = u"mine";
    // A new details object for each record, so rows can merge only by the entry named, not by the
    // details pointer.
    if (l.entry >= 0) e.details = zr::ComPtr<IDispatch>::Adopt(new FakeDetails(Entry(l.entry)));
    return e;
  }

  // The boundary empties the list first, so each call starts from no rows.
  void Log(std::initializer_list<Logged> logged) {
    window.LoggingBoundary(true);
    for (const Logged& l : logged) window.NoteError(Record(l));
  }

  std::vector<zr::ComPtr<FakeUDEntry>> entries;
  FakeOwner owner;
  FakeView view;
  // Declared after `owner` and `view`, to which it holds references: it is made after them and
  // destroyed before them.
  ErrorLoggingWindow window{owner, view};
};

TEST_F(ErrorWindowTest, ErrorsAboutOneEntryMergeIntoOneRow) {
  struct Case {
    const char* name;
    std::vector<Logged> logged;
    std::vector<int32_t> severities;
    std::vector<std::u16string> texts;
  };
  // In the first case the row stands at severity 3. Code 153 at 3 and code 9999 at 2 are not above
  // it, so both vanish. In the second, 9999 at 4 is above 2, so it raises the row and its message
  // is appended.
  const Case cases[] = {
      {"unspecific codes under an equal row are dropped",
       {{0, 3, 120, "Bad inflection."}, {0, 3, 153, "Unknown save."}, {0, 2, 9999, "Unknown engine."}},
       {3},
       {u"Error\nBad inflection."}},
      {"a more severe unspecific code raises the row",
       {{0, 2, 120, "Bad inflection."}, {0, 4, 9999, "Unknown engine."}},
       {4},
       {u"Severe Error\nBad inflection. Unknown engine."}},
      {"severities merge and both messages stay",
       {{0, 4, 120, "Bad inflection."}, {0, 2, 121, "Odd gender."}},
       {4},
       {u"Severe Error\nBad inflection. Odd gender."}},
      {"the same message is not repeated",
       {{0, 2, 120, "Bad inflection."}, {0, 3, 120, "Bad inflection."}},
       {3},
       {u"Error\nBad inflection."}},
      {"other entries and errors naming none stay apart",
       {{0, 3, 120, "A."}, {1, 3, 120, "B."}, {-1, 2, 7, "C."}, {-1, 2, 7, "D."}},
       {3, 3, 2, 2},
       {u"Error\nA.", u"Error\nB.", u"Warning\nC.", u"Warning\nD."}},
  };
  // One window serves all the cases; the boundary drops the rows of the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.LoggingBoundary(true);
    for (const Logged& l : c.logged) window.NoteError(Record(l));
    // Asserted, not just expected, because the loop below indexes the rows by the expected count.
    ASSERT_EQ(window.Errors().size(), c.severities.size());
    for (size_t i = 0; i < c.severities.size(); ++i) {
      EXPECT_EQ(window.Errors()[i].severity, c.severities[i]);
      EXPECT_EQ(window.Errors()[i].displayText, c.texts[i]);
    }
  }
}

TEST_F(ErrorWindowTest, RowTextsNameTheEntry) {
  // Entry 2 makes the owner throw, while the last error has no details at all. Both must end in
  // the same fallback text.
  Log({{0, 3, 1, "x"}, {2, 3, 1, "y"}, {-1, 3, 1, "z"}});
  ASSERT_EQ(window.Errors().size(), 3u);
  EXPECT_EQ(window.Errors()[0].listText, u"run (vt) [=runs]");
  EXPECT_EQ(window.Errors()[1].listText, u"Error");  // reading its texts failed
  EXPECT_EQ(window.Errors()[2].listText, u"Error");
  // The row text of an error naming no entry is the same English word in every interface
  // language; the severity names beside it are translated.
  for (int language : {1, 2}) {
    UILanguageState::Instance().Change(language);
    // An error without an entry never merges, so it is appended and back() is the row just made.
    window.NoteError(Record({-1, 4, 1, "w"}));
    EXPECT_EQ(window.Errors().back().listText, u"Error") << language;
    EXPECT_NE(window.Errors().back().severityName, "Severe Error") << language;
  }
  // The language is shared by the whole process, so it is put back for the tests that follow.
  UILanguageState::Instance().Change(0);
}

TEST_F(ErrorWindowTest, TheIdlePassOpensTheWindowOrTheEntry) {
  struct Case {
    const char* name;
    std::vector<Logged> logged;
    bool armed;
    bool shown;
    std::vector<std::u16string> opened;
  };
  const Case cases[] = {
      {"one severe editable error opens its entry instead", {{0, 4, 120, "Bad."}}, true, false, {u"run@mine"}},
      {"one error naming no entry opens the window", {{-1, 3, 120, "Bad."}}, true, true, {}},
      {"one note opens the window", {{0, 1, 5, "Note."}}, true, true, {}},
      {"not armed: one active error keeps it hidden", {{0, 1, 5, "Note."}}, false, false, {}},
      {"not armed: two open it", {{0, 1, 5, "Note."}, {1, 2, 6, "Warn."}}, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh objects for each case, because the arming is state of the window and a new one starts
    // armed.
    FakeOwner o;
    FakeView v;
    ErrorLoggingWindow w(o, v);
    if (!c.armed) {  // a pass over an empty list disarms
      // The boundary marks the state dirty. Without it the pass would return early and leave the
      // window armed.
      w.LoggingBoundary(true);
      w.UpdateOnIdle();
    }
    w.LoggingBoundary(true);
    for (const Logged& l : c.logged) w.NoteError(Record(l));
    w.UpdateOnIdle();
    EXPECT_EQ(v.shown, c.shown);
    EXPECT_EQ(o.opened, c.opened);
    // In list mode only EditCurrent puts an error into the pane, so the pane shows one exactly
    // when an entry was opened.
    EXPECT_EQ(o.pane.IsShowingError(), !c.opened.empty());
  }
}

TEST_F(ErrorWindowTest, RefreshArmsTheOpeningAgain) {
  window.LoggingBoundary(true);
  window.UpdateOnIdle();
  // The pass above used up the arming, so this single note counts as 1 - 1 = 0 and the window
  // stays hidden. Refresh arms it again, and a note of severity 1 is too mild to be edited, so the
  // window opens.
  Log({{0, 1, 5, "Note."}});
  window.UpdateOnIdle();
  EXPECT_FALSE(view.shown);
  window.Refresh();
  EXPECT_TRUE(view.shown);
}

TEST_F(ErrorWindowTest, ClearReadsOkWhileOneRowIsLeft) {
  Log({{0, 1, 5, "a"}, {1, 1, 5, "b"}});
  window.UpdateOnIdle();
  EXPECT_EQ(view.clearLabel, u"Clear");
  // The pass selects row 0 by itself when nothing is selected, which gives ClearSelected a row to
  // remove.
  EXPECT_EQ(window.Selection(), 0);
  window.ClearSelected();
  // The label is set in the idle pass, not by ClearSelected, so it changes only after this call.
  window.UpdateOnIdle();
  EXPECT_EQ(view.clearLabel, u"OK");
  ASSERT_EQ(window.Errors().size(), 1u);
  EXPECT_EQ(window.Errors()[0].message, "b");

  UILanguageState::Instance().Change(kUILanguageSpanish);
  Log({{0, 1, 5, "a"}, {1, 1, 5, "b"}});
  window.UpdateOnIdle();
  // Changed back before the check: the view already holds the label picked during the pass.
  UILanguageState::Instance().Change(kUILanguageEnglish);
  EXPECT_EQ(view.clearLabel, u"Borrar");
}

TEST_F(ErrorWindowTest, EditIsOfferedOnlyForOpenableErrors) {
  struct Case {
    const char* name;
    Logged logged;
    bool editable;
  };
  const Case cases[] = {
      {"error about an entry", {0, 3, 1, "e"}, true},
      {"severe error", {0, 4, 1, "e"}, true},
      {"warning", {0, 2, 1, "w"}, false},
      {"note", {0, 1, 1, "n"}, false},
      {"no entry", {-1, 4, 1, "e"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.LoggingBoundary(true);
    window.NoteError(Record(c.logged));
    // A lone error of severity 3 or 4 would be opened by the idle pass and then no longer be
    // editable. With two active rows the pass only selects row 0.
    window.NoteError(Record({-1, 1, 2, "filler"}));  // two rows: the window opens, nothing is edited
    window.UpdateOnIdle();
    EXPECT_EQ(window.Selection(), 0);
    EXPECT_EQ(window.CanEditCurrent(), c.editable);
    EXPECT_EQ(view.editEnabled, c.editable);
  }
  // Two errors that could both be edited: the pass opens neither, so the single entry in
  // owner.opened comes from the EditCurrent call below.
  window.LoggingBoundary(true);
  window.NoteError(Record({0, 3, 1, "e"}));
  window.NoteError(Record({1, 3, 1, "f"}));
  window.UpdateOnIdle();
  window.EditCurrent();
  EXPECT_EQ(owner.opened, std::vector<std::u16string>{u"run@mine"});
  // The mark is set on the row as well as on the shown copy, so selecting the row again would not
  // offer Edit a second time.
  EXPECT_TRUE(window.Errors()[0].opened);
  EXPECT_FALSE(window.CanEditCurrent());  // opened once
  EXPECT_EQ(owner.pane.text, u"Error\ne");
}

TEST_F(ErrorWindowTest, SavingAnEntryRemovesItsRowsAndInactiveOnes) {
  // The fourth error is about entry 0 again and merges into the first row, hence three rows and
  // not four.
  Log({{0, 3, 1, "a"}, {1, 3, 1, "b"}, {-1, 3, 1, "c"}, {0, 1, 2, "merged"}});
  window.UpdateOnIdle();
  ASSERT_EQ(window.Errors().size(), 3u);
  // Row 0 is selected and about this entry, so its text is hidden and the selection dropped, while
  // the rows of "walk" and of no entry move up.
  window.RemoveErrorsForEntry(Entry(0));
  ASSERT_EQ(window.Errors().size(), 2u);
  EXPECT_EQ(window.Errors()[0].message, "b");
  EXPECT_EQ(window.Errors()[1].message, "c");
  EXPECT_EQ(window.Selection(), -1);  // the shown error was about the saved entry
  EXPECT_EQ(view.detail, u"");
  window.RemoveErrorsForEntry(nullptr);  // names nothing: rows naming no entry stay
  EXPECT_EQ(window.Errors().size(), 2u);
}

TEST_F(ErrorWindowTest, ANewImportOrClosingEmptiesTheList) {
  Log({{0, 3, 1, "a"}, {1, 3, 1, "b"}});
  window.UpdateOnIdle();
  EXPECT_TRUE(view.shown);
  window.Close();
  EXPECT_TRUE(window.Errors().empty());
  EXPECT_FALSE(view.shown);
  // A single note shows that closing armed the window: unarmed, it would have stayed hidden.
  Log({{0, 1, 1, "a"}});
  window.UpdateOnIdle();
  EXPECT_TRUE(view.shown);  // armed again by closing
  // Stands for the start of the next import.
  window.LoggingBoundary(true);
  EXPECT_TRUE(window.Errors().empty());
}

TEST_F(ErrorWindowTest, PaneModeErrorsGoToTheErrorPane) {
  // Nothing has been shown yet, so the height is 0 and not the bare margin of 10.
  EXPECT_EQ(owner.pane.GetNeededHeight(100), 0);
  window.NoteError(Record({0, 3, 120, "Bad inflection."}, false));
  EXPECT_TRUE(window.Errors().empty());
  EXPECT_TRUE(owner.pane.IsShowingError());
  EXPECT_EQ(owner.pane.text, u"Error\nBad inflection.");
  EXPECT_EQ(owner.adjusted, 1);
  // The fake measures 21 at width 100, so the needed height is 31.
  EXPECT_GT(owner.pane.GetNeededHeight(100), 10);
  window.NoteError(Record({0, 1, 121, "Second."}, false));
  EXPECT_EQ(owner.pane.text, u"Note\nSecond.");  // replaces the one before
  // Hiding clears both the active flag and the text, which brings the height back to 0.
  owner.pane.HideError();
  EXPECT_EQ(owner.pane.GetNeededHeight(100), 0);
  EXPECT_EQ(owner.pane.text, u"");
}

// Records what the sink hands over.
class RecordingReceiver : public UDTranslationErrorHelperClass::ErrorCallback {
 public:
  void NoteError(const LoggedError& error) override { errors.push_back(error); }
  void LoggingBoundary(bool listMode) override { boundaries.push_back(listMode); }
  std::vector<LoggedError> errors;
  std::vector<bool> boundaries;
};

// Runs the real sink with a receiver that only records, covering an error with details, one
// without, and a sink with no receiver.
TEST(ErrorSinkTest, EveryLoggedErrorReachesTheReceiverBetweenTwoBoundaries) {
  RecordingReceiver receiver;
  auto entry = zr::ComPtr<FakeUDEntry>::Adopt(new FakeUDEntry(u"run"));
  auto details =
      zr::ComPtr<FakeDetails>::Adopt(new FakeDetails(static_cast<IDictionaryLookupResultEntry_UDEntry*>(entry.Get())));
  {
    auto sink = zr::ComPtr<UDTranslationErrorHelperClass>::Adopt(
        new UDTranslationErrorHelperClass(true, u"My Words", &receiver));
    // The constructor alone sends the first boundary, before an error is logged.
    EXPECT_EQ(receiver.boundaries, std::vector<bool>{true});
    VARIANT arg1, empty;
    VariantInit(&arg1);
    VariantInit(&empty);
    arg1.vt = VT_DISPATCH;
    // The variant only borrows the pointer. It is never cleared, and `details` outlives this
    // scope, so the reference count stays right.
    arg1.pdispVal = static_cast<IUDValidationErrorDetails*>(details.Get());
    EXPECT_EQ(sink->LogError(4, 153, arg1, empty, empty, empty, nullptr), S_OK);
    EXPECT_EQ(sink->LogError(1, 9999, empty, empty, empty, empty, nullptr), S_OK);
  }
  // Leaving the scope released the last reference, and the destructor sent the second boundary.
  EXPECT_EQ(receiver.boundaries, (std::vector<bool>{true, true}));
  ASSERT_EQ(receiver.errors.size(), 2u);
  const LoggedError& first = receiver.errors[0];
  EXPECT_TRUE(first.active);
  EXPECT_TRUE(first.fromListMode);
  EXPECT_EQ(first.severityName, "Severe Error");
  EXPECT_EQ(first.context, u"My Words");
  EXPECT_FALSE(first.message.empty());
  EXPECT_EQ(EntryNamedBy(first.details.Get()).Get(), static_cast<IDictionaryLookupResultEntry_UDEntry*>(entry.Get()));
  EXPECT_EQ(receiver.errors[1].severityName, "Note");
  // Its first argument was an empty variant and not VT_DISPATCH, so no details were kept.
  EXPECT_EQ(receiver.errors[1].details, nullptr);

  // With a null receiver the constructor, LogError and the destructor must all pass quietly.
  auto silent =
      zr::ComPtr<UDTranslationErrorHelperClass>::Adopt(new UDTranslationErrorHelperClass(false, u"", nullptr));
  VARIANT empty;
  VariantInit(&empty);
  EXPECT_EQ(silent->LogError(3, 1, empty, empty, empty, empty, nullptr), S_OK);
}

// A sink an engine call still holds after its receiver went (the window closed during an
// import) hands nothing over, neither the engine's later errors nor its closing boundary.
TEST(ErrorSinkTest, AReceiverThatWentGetsNothingMore) {
  auto receiver = std::make_unique<RecordingReceiver>();
  // Its value does not matter; only its lifetime does, which the sink watches through the weak
  // pointer.
  auto alive = std::make_shared<int>(0);
  VARIANT empty;
  VariantInit(&empty);
  auto sink = zr::ComPtr<UDTranslationErrorHelperClass>::Adopt(
      new UDTranslationErrorHelperClass(true, u"Mine", receiver.get(), std::weak_ptr<const void>(alive)));
  EXPECT_EQ(sink->LogError(3, 7, empty, empty, empty, empty, nullptr), S_OK);
  EXPECT_EQ(receiver->errors.size(), 1u);
  EXPECT_EQ(receiver->boundaries.size(), 1u);
  // Expires before the receiver is destroyed, the order an owner must keep so that the sink never
  // sees a live token beside a dead receiver.
  alive.reset();
  receiver.reset();  // under ASan, any later call into it fails
  EXPECT_EQ(sink->LogError(3, 8, empty, empty, empty, empty, nullptr), S_OK);
  // Releases the sink here, so its destructor runs with the receiver gone and must leave out the
  // closing boundary.
  sink = nullptr;
}

TEST(ErrorSinkTest, SeverityNamesFollowTheInterfaceLanguage) {
  struct Case {
    int language;
    int32_t severity;
    const char* name;  // UTF-8
  };
  // Severities 0 and 5 lie just outside the named range and must give an empty name.
  const Case cases[] = {{kUILanguageEnglish, 2, "Warning"},
                        {kUILanguageSpanish, 4, "Error grave"},
                        {kUILanguageJapanese, 3, "エラー"},
                        {kUILanguageEnglish, 0, ""},
                        {kUILanguageEnglish, 5, ""}};
  for (const Case& c : cases) {
    UILanguageState::Instance().Change(c.language);
    // The same name is passed for each language, so PickUIText returns the expected one whichever
    // language is set.
    EXPECT_EQ(GetSeverityName(c.severity), PickUIText(c.language, c.name, c.name, c.name)) << c.severity;
  }
  // Puts the shared language back to English for later tests.
  UILanguageState::Instance().Change(kUILanguageEnglish);
}

}  // namespace
}  // namespace workbench
