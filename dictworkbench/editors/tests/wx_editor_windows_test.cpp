// The entry editors' windows: the local editors' COM face over their dialogs, the placeholder
// views, the save question and the Errors window, with their dumps in three languages.
#include <cstdlib>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include "appframework/application_info.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_options_editor.h"
#include "client/ui_language.h"
#include "dictworkbench/editors/editor_texts.h"
#include "dictworkbench/editors/tests/editor_fakes.h"
#include "dictworkbench/editors/wx_entry_editor_panel.h"
#include "dictworkbench/editors/wx_generic_editor.h"
#include "dictworkbench/editors/wx_local_editors.h"
#include "dictworkbench/editors/wx_save_question.h"
#include "dictworkbench/errors/tests/error_fakes.h"
#include "dictworkbench/errors/wx_error_windows.h"
#include "dictworkbench/panes/entry_field_names.h"
#include "dictworkbench/panes/lookup_display_names.h"
#include "dictworkbench/panes/wx_learning_slider.h"
#include "dictworkbench/tests/fake_lookup.h"
#include "platform/com/com_values.h"
#include "platform/ui/tests/wx_settle.h"

namespace {

// The application object that wxWidgets needs before it can make windows; main hands a factory for
// it to RunTestsOnDisplay. OnInit succeeds without calling the base version, which would parse the
// command line itself and stumble over options meant for the test runner.
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Supplies the application name. The save question test expects this same text as its dialog's
// title, so the two must change together.
class TestInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return "Lexiscope"; }
};

// Endings of the dump names, indexed by the interface language number that the loops also pass to
// UILanguageState::Change. The order must follow those numbers: 0 gives "en", 1 "ja" and 2 "es".
const char* const kLanguages[] = {"en", "ja", "es"};

// Holds a window against its stored dump under `name`. The last argument names an environment
// variable, the same one the new-entry test reads to decide whether to take a picture of the
// screen.
void Record(wxWindow* window, const std::string& name) {
  CompareWindowDump(window, name, ZR_EDITORS_EXPECTED, "ZR_EDITOR_SHOTS");
}

class EditorWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves SetUp at once and the test body does not run, but TearDown still does.
    // frame_ is then null, which is why TearDown tests it before destroying the frame.
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
    SetApplicationInfo(&info_);
    frame_ = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(520, 360));
    frame_->Show();
  }
  void TearDown() override {
    // The language is shared by the whole process, and several tests leave it at Japanese or
    // Spanish. Putting English back keeps a test's result independent of which one ran before it.
    UILanguageState::Instance().Change(kUILanguageEnglish);
    if (frame_) frame_->Destroy();
    // The registered pointer leads to info_, a member of this fixture. It has to be cleared before
    // the fixture goes, or it would point at a dead object until the next SetUp.
    SetApplicationInfo(nullptr);
  }

  TestInfo info_;
  wxFrame* frame_ = nullptr;
};

// Asks an editor for its second interface. The QueryInterface result is dropped, so a refusal
// shows only as a null pointer. The pointer returned holds a reference of its own: to let an
// editor go, a test must clear this one as well as the IDispatch it started from.
zr::ComPtr<IDictionaryBrowsingEntryEditor2> Editor2(const zr::ComPtr<IDispatch>& editor) {
  zr::ComPtr<IDictionaryBrowsingEntryEditor2> v2;
  editor->QueryInterface(IDictionaryBrowsingEntryEditor2::iid, v2.ReleaseAndGetVoidAddress());
  return v2;
}

TEST_F(EditorWindowsTest, ALocalEditorIsOneObjectWithTwoInterfaces) {
  zr::ComPtr<IDispatch> view = MakeLocalEditor(new EntryView_Problem("No entry has been found."));
  auto v2 = Editor2(view);
  ASSERT_TRUE(v2);
  zr::ComPtr<IDictionaryBrowsingEntryEditor> v1;
  // Goes from the second interface to the first and back. Ending at the same pointer shows that
  // both faces belong to one object; a separate wrapper made for each request would fail here.
  ASSERT_EQ(v2->QueryInterface(IDictionaryBrowsingEntryEditor::iid, v1.ReleaseAndGetVoidAddress()), S_OK);
  zr::ComPtr<IDictionaryBrowsingEntryEditor2> again;
  ASSERT_EQ(v1->QueryInterface(IDictionaryBrowsingEntryEditor2::iid, again.ReleaseAndGetVoidAddress()), S_OK);
  EXPECT_EQ(again.Get(), v2.Get());

  // Before it has a window: zero and false, and success.
  LONG value = 7;
  // The five getters share one signature, so a list of member pointers can drive them all through
  // the same check. Visible fits in because it is a LONG here, not a bool.
  for (auto get : {&IDictionaryBrowsingEntryEditor2::get_Left, &IDictionaryBrowsingEntryEditor2::get_Top,
                   &IDictionaryBrowsingEntryEditor2::get_Width, &IDictionaryBrowsingEntryEditor2::get_Height,
                   &IDictionaryBrowsingEntryEditor2::get_Visible}) {
    // Set to a value other than zero before each call, so that a getter which reports success
    // without writing its result is caught.
    value = 7;
    EXPECT_EQ((v2.Get()->*get)(&value), S_OK);
    EXPECT_EQ(value, 0);
  }
  EXPECT_EQ(v2->put_ParentWindow(0), S_OK);
  EXPECT_EQ(v2->put_ParentWindow(0x7FFF0000), E_INVALIDARG);  // names no window of this process

  // The owner: kept with a reference, dropped by null.
  auto owner = zr::ComPtr<workbench::testing::FakeDetails>::Adopt(new workbench::testing::FakeDetails(nullptr));
  // The address is fixed once, by way of one named interface, because the check below compares raw
  // pointers. An object with several interfaces can have more than one IDispatch address, and
  // another route could give a different one.
  IDispatch* ownerDispatch = static_cast<IUDValidationErrorDetails*>(owner.Get());
  EXPECT_EQ(v2->put_EditorOwner(ownerDispatch), S_OK);
  zr::ComPtr<IDispatch> got;
  EXPECT_EQ(v2->get_EditorOwner(got.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(got.Get(), ownerDispatch);
  EXPECT_EQ(v2->put_EditorOwner(nullptr), S_OK);
  EXPECT_EQ(v2->get_EditorOwner(got.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(got, nullptr);

  // Entries are not kept by a placeholder.
  EXPECT_EQ(v2->put_Entry(ownerDispatch), S_OK);
  EXPECT_EQ(v2->get_Entry(got.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(got, nullptr);
}

TEST_F(EditorWindowsTest, TheLastReferenceDestroysTheWindow) {
  zr::ComPtr<IDispatch> view = MakeLocalEditor(new EntryView_Problem("x"));
  auto v2 = Editor2(view);
  ASSERT_EQ(v2->put_ParentWindow(WindowHandleOf(frame_)), S_OK);
  // Counted after the editor has its parent, so the number includes the editor's window. Both
  // references must then go, v2 and view, before the window may disappear. No events are pumped in
  // between, so the child has to leave the frame's list at once and not at some later idle time.
  const size_t children = frame_->GetChildren().size();
  v2 = nullptr;
  view = nullptr;
  EXPECT_EQ(frame_->GetChildren().size(), children - 1);
}

TEST_F(EditorWindowsTest, TheFramesShortcutsWorkInsideAnEditorField) {
  auto* menu = new wxMenu;
  // The part after the tab is the accelerator. The second item has none, so Ctrl+S is the only
  // shortcut this menu defines.
  menu->Append(5022, "&Save Entry\tCtrl+S");
  menu->Append(5023, "&Revert Entry");
  auto* bar = new wxMenuBar;
  bar->Append(menu, "&Edit");
  frame_->SetMenuBar(bar);
  int saves = 0;
  frame_->Bind(
      wxEVT_MENU, [&](wxCommandEvent&) { ++saves; }, 5022);
  zr::ComPtr<IDispatch> view = MakeLocalEditor(new EntryView_Problem("x"));
  ASSERT_EQ(Editor2(view)->put_ParentWindow(WindowHandleOf(frame_)), S_OK);
  // The newest child of the frame is the editor's window, since it was attached just above. The
  // field is placed inside it, so a key pressed there starts below the editor and must find its
  // way up to the frame's menu.
  auto* field = new wxTextCtrl(frame_->GetChildren().back(), wxID_ANY);
  struct Case {
    int key;
    bool control;
    int saves;
  };
  // Ctrl+S counts once whichever case the key code has. A plain S must not save, or typing the
  // letter into a field would do so, and Ctrl+Q belongs to no menu item. The counter is cleared
  // for each case, so the expected numbers are per key press and not running totals.
  const Case cases[] = {{'S', true, 1}, {'s', true, 1}, {'S', false, 0}, {'Q', true, 0}};
  for (const Case& c : cases) {
    saves = 0;
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = c.key;
    key.SetControlDown(c.control);
    key.SetEventObject(field);
    // ProcessEvent handles the key before it returns, so the counter can be read on the next line
    // without pumping events.
    field->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(saves, c.saves) << c.key << c.control;
  }
}

// The panel's real placeholder views; the generic editor's place is taken by one more of them.
class LocalMaker : public EditorMaker {
 public:
  zr::ComPtr<IDispatch> MakeProblemView(const std::string& message) override {
    return MakeLocalEditor(new EntryView_Problem(message));
  }
  zr::ComPtr<IDispatch> MakeGenericEditor() override { return MakeLocalEditor(new EntryView_Problem("generic")); }
  // Answers as COM does for a class that is not registered, so no test using this maker can come
  // to depend on an installed engine editor.
  zr::ComPtr<IUnknown> MakeEngineEditor(const std::u16string&) override { throw zr::ComError(REGDB_E_CLASSNOTREG); }
};

// Lets the event loop run for a fifth of a second. Tests call it between an action and its check
// wherever layout, focus or other idle work has to happen first.
void RunIdle() { zr::ui::PumpFor(std::chrono::milliseconds(200)); }

TEST_F(EditorWindowsTest, ThePanelLaysItsEditorOutAndScrollsIt) {
  editors_testing::FakePanelOwner owner;
  // With this set, clearing the panel is expected to give the "No entry has been found." view
  // checked below.
  owner.lookupCriteria = true;
  LocalMaker maker;
  auto* panel = new WxEntryEditorPanel(frame_, wxID_ANY, owner, maker);
  panel->SetSize(0, 0, 400, 250);
  panel->Panel().ClearEntries("");
  RunIdle();
  // Searches for the visible child, because the panel may also have hidden ones. If more than one
  // were shown, the last would be taken.
  wxWindow* shown = nullptr;
  for (wxWindow* child : panel->GetChildren())
    if (child->IsShown()) shown = child;
  ASSERT_NE(shown, nullptr);
  auto* text = wxDynamicCast(shown->FindWindow(1101), wxStaticText);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetLabel(), "No entry has been found.");
  EXPECT_EQ(shown->GetSize(), panel->GetClientSize());

  // Narrower than the view's least width: a horizontal bar, in steps of 4 pixels.
  panel->SetSize(0, 0, 60, 250);
  RunIdle();
  EXPECT_GT(shown->GetSize().x, panel->GetClientSize().x);
  EXPECT_GT(panel->GetScrollRange(wxHORIZONTAL), panel->GetScrollThumb(wxHORIZONTAL));
  // The scroll event is handed straight to the panel, as if the bar's arrow had been clicked once.
  // Position and offset mirror each other: the bar goes from 0 to 4 while the view's left edge
  // goes from 0 to -4.
  wxScrollWinEvent step(wxEVT_SCROLLWIN_LINEDOWN, 0, wxHORIZONTAL);
  panel->GetEventHandler()->ProcessEvent(step);
  EXPECT_EQ(shown->GetPosition().x, -4);
  EXPECT_EQ(panel->GetScrollPos(wxHORIZONTAL), 4);
  // The panel was given owner and maker, which are locals of this test. It is destroyed here
  // because the frame goes only in TearDown, after both have left scope.
  panel->Destroy();
}

TEST_F(EditorWindowsTest, PlaceholderViewsShowTheirMessages) {
  struct Case {
    PlaceholderView view;
    const char* name;
  };
  const Case cases[] = {{PlaceholderView::kEmpty, "empty"},
                        {PlaceholderView::kNoEntry, "no-entry"},
                        {PlaceholderView::kSeveralEntries, "several"},
                        {PlaceholderView::kCannotDisplay, "cannot-display"}};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    for (const Case& c : cases) {
      const std::string message = PlaceholderMessage(c.view, language);
      zr::ComPtr<IDispatch> view = MakeLocalEditor(new EntryView_Problem(message));
      auto v2 = Editor2(view);
      ASSERT_EQ(v2->put_ParentWindow(WindowHandleOf(frame_)), S_OK);
      // Started at -1 so that outputs left unwritten show up: for the blank view the five would
      // add up to -5 instead of the 0 expected below.
      LONG pw = -1, ph = -1, mw = -1, mh = -1, flag = -1;
      ASSERT_EQ(v2->GetSizeInfo(&pw, &ph, &mw, &mh, &flag), S_OK);
      if (message.empty()) {
        EXPECT_EQ(pw + ph + mw + mh + flag, 0);  // the blank view takes no room
      } else {
        EXPECT_GT(pw, mw);
        EXPECT_GT(mh, 0);
      }
      EXPECT_EQ(v2->Move(0, 0, 500, 300), S_OK);
      EXPECT_EQ(v2->put_Visible(1), S_OK);
      LONG visible = 0;
      EXPECT_EQ(v2->get_Visible(&visible), S_OK);
      EXPECT_EQ(visible, 1);
      // The view of the previous round lost its last reference when its loop body ended, so the
      // newest child is the window of this round's message.
      wxWindow* panel = frame_->GetChildren().back();
      auto* text = wxDynamicCast(panel->FindWindow(1101), wxStaticText);
      ASSERT_NE(text, nullptr);
      wxString shown = text->GetLabel();
      shown.Replace("\n", " ");  // wrapped to the view's width
      EXPECT_EQ(std::string(shown.ToUTF8()), message);
      // The view for several entries is dumped in every language, the others in English only. That
      // makes six dumps: four for language 0, then "problem-several-ja" and "problem-several-es".
      if (c.view == PlaceholderView::kSeveralEntries || language == 0)
        Record(panel, std::string("problem-") + c.name + "-" + kLanguages[language]);
      EXPECT_EQ(v2->put_Visible(0), S_OK);
    }
  }
}

TEST_F(EditorWindowsTest, TheSaveQuestionNamesTheReason) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    const std::string reason = SaveReasonText(SaveReason::kNavigating, language);
    wxDialog* dialog = MakeSaveQuestion(frame_, reason);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Lexiscope");
    auto* text = wxDynamicCast(dialog->FindWindow(802), wxStaticText);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text->GetLabel().ToUTF8()).find(reason), std::string::npos);
    // The question's text is a template in which "^0" marks the place of the reason. Finding the
    // reason alone would not show that every mark was replaced, so its absence is checked too.
    EXPECT_EQ(std::string(text->GetLabel().ToUTF8()).find("^0"), std::string::npos);
    for (int id : {kSaveAnswer, kCancelAnswer, kDiscardAnswer}) EXPECT_NE(dialog->FindWindow(id), nullptr) << id;
    // Shown without a modal loop, which would otherwise block the test until somebody answered.
    dialog->Show();
    Record(dialog, std::string("save-question-") + kLanguages[language]);
    dialog->Destroy();
  }
}

TEST_F(EditorWindowsTest, TheErrorsWindowListsMergedRows) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    workbench::testing::FakeOwner owner;
    auto* window = new workbench::WxErrorLoggingWindow(frame_, owner);
    window->SetFieldLanguage();
    auto run = zr::ComPtr<workbench::testing::FakeUDEntry>::Adopt(new workbench::testing::FakeUDEntry(u"run"));
    auto walk = zr::ComPtr<workbench::testing::FakeUDEntry>::Adopt(new workbench::testing::FakeUDEntry(u"walk"));
    workbench::ErrorLoggingWindow& errors = window->Errors();
    errors.LoggingBoundary(true);
    // Builds one logged error about `entry` and passes it to the window's log. The details object
    // carries the entry, and that is how the log can tell which errors belong together. Adopt
    // takes over the reference the new object starts with; adding another would leak it.
    auto note = [&](workbench::testing::FakeUDEntry* entry, int severity, const char* message) {
      workbench::LoggedError e;
      e.severity = severity;
      e.active = true;
      e.fromListMode = true;
      e.severityName = workbench::GetSeverityName(severity);
      e.message = message;
      e.details = zr::ComPtr<IDispatch>::Adopt(
          new workbench::testing::FakeDetails(static_cast<IDictionaryLookupResultEntry_UDEntry*>(entry)));
      errors.NoteError(e);
    };
    note(run.Get(), 3, "The inflection is not valid.");
    note(run.Get(), 2, "The gender is unusual.");
    note(walk.Get(), 1, "The entry exists already.");
    // Called directly in place of waiting for idle time. The test never shows the window itself,
    // so its being visible afterwards is the log's doing. Three errors over two entries leave two
    // rows: both for "run" share one, and "walk" has its own.
    errors.UpdateOnIdle();
    EXPECT_TRUE(window->IsShown());
    ASSERT_EQ(errors.Errors().size(), 2u);
    Record(window, std::string("errors-window-") + kLanguages[language]);
    window->Destroy();
  }
}

// The generic editor's neighbours for one new entry: the panel's record over the entry, the
// schema's table, and the user dictionary the entry goes to.
class NewEntryHost : public GenericEditorHost {
 public:
  // Starts the record as a noun on both sides. A test that begins with another part of speech must
  // change the record before the editor is shown, as the verb test does.
  explicit NewEntryHost(IDispatch* entry) : record_(CachedEntryRef::Make(zr::ComPtr<IDispatch>(entry))) {
    record_->sourcePartOfSpeech = u"Noun";
    record_->translationPartOfSpeech = u"Noun";
    record_->dictionaryDisplayName = u"Zorvander E to J Dictionary";  // where the template came from
    schema_.source[u"Verb"] = {u"Infinitive", u"Past", u"Past Participle", u"3rd Person", u"Present Participle"};
    schema_.translation[u"Verb"] = {u"Verb Base Form", u"Verb Present", u"Past"};
    schema_.source[u"Adverb"] = {u"Adverb Base Form"};
    schema_.translation[u"Adverb"] = {u"Adverb Base Form"};
  }
  // Returned by value, but the reference and record_ are expected to name the same record: the
  // verb test sets the parts of speech by writing through the returned one.
  CachedEntryRef CurrentRecord() override { return record_; }
  SchemaLists& Schema() override { return schema_; }
  // Four are named here while the editor's list is expected to offer three: "Special" is left out,
  // so the list positions are noun 0, verb 1 and adverb 2.
  std::vector<std::u16string> SourcePartsOfSpeech() override { return {u"Noun", u"Special", u"Verb", u"Adverb"}; }
  std::u16string SourceLanguage() override { return u"English"; }
  std::u16string TranslationLanguage() override { return u"Japanese"; }
  std::u16string NewEntryDictionary() override { return u"/home/ana/Términos.zruej"; }
  std::u16string DictionaryDisplayName(const std::u16string& name) override {
    return name == NewEntryDictionary() ? u"Términos" : u"";
  }

 private:
  CachedEntryRef record_;
  lookup_testing::TableSchema schema_;
};

// The engine's editing facet: it takes or refuses the entry and keeps what it was given.
class AddingBrowsing : public zr::ComObject<zr::DualImpl<IDictionaryBrowsing_UDEditing>> {
 public:
  // What the next UpdateEntry call returns. A test changes it between two saves to play first a
  // refusal and then a success.
  HRESULT answer = S_OK;
  int calls = 0;
  std::u16string dictionary;
  // These three are plain addresses without references, kept only to be compared. The test must
  // hold the objects itself for as long as it looks at them.
  IDispatch* original = nullptr;
  IDispatch* added = nullptr;
  IDispatch* logger = nullptr;
  HRESULT UpdateEntry(BSTR name, IDispatch* from, IDispatch* to, IDispatch* errors) override {
    ++calls;
    // Copied into a string of its own, because the BSTR belongs to the caller and may be freed
    // once the call returns.
    dictionary = zr::BstrText(name);
    original = from;
    added = to;
    logger = errors;
    return answer;
  }
};

// A generic editor over `host` showing `entry` as a new entry, moved to 500 × 340 in a panel
// that stands in for the editor panel and fills the frame (also when an earlier panel was there).
struct NewEntryView {
  // A plain pointer beside the counted ones, there to reach the fields and lists directly. It is
  // good only while view or v2 keeps the editor alive.
  EntryView_Generic* generic = nullptr;
  zr::ComPtr<IDispatch> view;
  zr::ComPtr<IDictionaryBrowsingEntryEditor2> v2;
  wxPanel* panel = nullptr;
};
NewEntryView ShowNewEntry(wxFrame* frame, GenericEditorHost& host, IDispatch* entry, IDispatch* browsing) {
  NewEntryView shown;
  shown.generic = new EntryView_Generic(host);
  shown.view = MakeLocalEditor(shown.generic);
  shown.v2 = Editor2(shown.view);
  shown.panel = new wxPanel(frame);
  // The frame had its size before this panel existed, so a size event is sent to make it lay its
  // contents out again and stretch the new panel.
  frame->SendSizeEvent();
  // Failures are recorded with EXPECT because the ASSERT forms return without a value and cannot
  // be used in a function that returns one.
  EXPECT_EQ(shown.v2->put_ParentWindow(WindowHandleOf(shown.panel)), S_OK);
  if (browsing) {
    EXPECT_EQ(shown.v2->put_DictionaryBrowsing(browsing), S_OK);
  }
  // Set before the entry is handed over, so that the editor already knows the entry is new when it
  // fills its fields.
  EXPECT_EQ(shown.v2->put_NewEntry(1), S_OK);
  EXPECT_EQ(shown.v2->put_Entry(entry), S_OK);
  EXPECT_EQ(shown.v2->Move(0, 0, 500, 340), S_OK);
  EXPECT_EQ(shown.v2->put_Visible(1), S_OK);
  return shown;
}

TEST_F(EditorWindowsTest, TheGenericEditorTakesANewEntryAndAddsItToItsUserDictionary) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    auto entry = zr::MakeObject<lookup_testing::FakeUDEntry>();
    entry->source[u"Singular"] = u"zorblat";
    NewEntryHost host(static_cast<IDispatch*>(entry.Get()));
    auto browsing = zr::MakeObject<AddingBrowsing>();
    // The four names refer to the members of one hidden NewEntryView. Setting view and v2 to null
    // at the end of the round therefore drops the real references, and the editor goes before its
    // panel and before the host it was built over.
    auto [generic, view, v2, panel] =
        ShowNewEntry(frame_, host, static_cast<IDispatch*>(entry.Get()), static_cast<IDispatch*>(browsing.Get()));
    frame_->Raise();
    RunIdle();

    // Every form of the part of speech is offered, the given one filled in; the caret waits in
    // the first empty one. Nothing is stored yet, so the entry counts as changed.
    LONG flag = 0;
    EXPECT_EQ(v2->get_NewEntry(&flag), S_OK);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(v2->get_Dirty(&flag), S_OK);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(generic->SourceField(0)->GetFieldText(), u"zorblat");
    for (EditText_Led* field : {generic->SourceField(0), generic->SourceField(1), generic->TranslationField(0)}) {
      EXPECT_TRUE(field->IsShown());
      EXPECT_TRUE(field->IsEditable());
    }
    EXPECT_FALSE(generic->SourceSlider(0)->IsShown());
    EXPECT_TRUE(HoldsFocusInItsWindow(generic->SourceField(1)));
    Record(generic->Window(), std::string("generic-new-entry-") + kLanguages[language]);
    // The screen as the user sees it (the window's own picture leaves out the styled fields).
    if (const char* shots = std::getenv("ZR_EDITOR_SHOTS")) {
      EXPECT_EQ(std::system(("import -window root '" + std::string(shots) + "/generic-new-entry-screen-" +
                             kLanguages[language] + ".png'")
                                .c_str()),
                0);
    }

    generic->SourceField(1)->SetFieldText(u"zorblats");
    generic->TranslationField(0)->SetFieldText(u"ゾルブラット");
    auto logger = zr::MakeObject<lookup_testing::FakeUDEntry>();  // any object stands for the logger
    ASSERT_EQ(v2->put_ErrorLogger(static_cast<IDispatch*>(logger.Get())), S_OK);

    // Refused by the engine: the entry stays, new and changed, for the user to correct.
    browsing->answer = E_INVALIDARG;
    // The engine's own error code has to come back from Save unchanged, not a general failure, and
    // the entry must still be held afterwards.
    EXPECT_EQ(v2->Save(), E_INVALIDARG);
    zr::ComPtr<IDispatch> held;
    EXPECT_EQ(v2->get_Entry(held.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(held.Get(), static_cast<IDispatch*>(entry.Get()));
    EXPECT_EQ(v2->get_NewEntry(&flag), S_OK);
    EXPECT_EQ(flag, 1);

    ASSERT_EQ(v2->put_ErrorLogger(static_cast<IDispatch*>(logger.Get())), S_OK);  // given before each save
    // Taken: the forms typed went into the entry, which went to the user dictionary as an addition
    // with the panel's logger; the editor then holds nothing.
    browsing->answer = S_OK;
    EXPECT_EQ(v2->Save(), S_OK);
    // One call from the refused save and one from the accepted one. The null original checked
    // below is what tells an addition from the change of an existing entry.
    EXPECT_EQ(browsing->calls, 2);
    EXPECT_EQ(browsing->dictionary, u"/home/ana/Términos.zruej");
    EXPECT_EQ(browsing->original, nullptr);
    EXPECT_EQ(browsing->added, static_cast<IDispatch*>(entry.Get()));
    EXPECT_EQ(browsing->logger, static_cast<IDispatch*>(logger.Get()));
    EXPECT_EQ(entry->source[u"Singular"], u"zorblat");
    EXPECT_EQ(entry->source[u"Plural"], u"zorblats");
    EXPECT_EQ(entry->translation[u"Noun Base Form"], u"ゾルブラット");
    EXPECT_EQ(v2->get_Entry(held.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(v2->get_NewEntry(&flag), S_OK);
    EXPECT_EQ(flag, 0);
    // Idle work runs once more before the last check, so that an update arriving late cannot mark
    // the emptied editor as changed unnoticed.
    RunIdle();
    EXPECT_EQ(v2->get_Dirty(&flag), S_OK);
    EXPECT_EQ(flag, 0);
    view = nullptr;
    v2 = nullptr;
    panel->Destroy();
  }
}

// A new user entry that takes its sub-part of speech.
class SubPartEntry : public lookup_testing::FakeUDEntry {
 public:
  HRESULT put_SourceSubPartOfSpeech(BSTR value) override {
    subPos = zr::BstrText(value);
    return S_OK;
  }
};

// Whether two shown windows overlap on the screen.
bool Overlap(wxWindow* a, wxWindow* b) { return a->GetScreenRect().Intersects(b->GetScreenRect()); }

TEST_F(EditorWindowsTest, ANewEntrysPartOfSpeechAndSubPartAreChosenFromLists) {
  UILanguageState::Instance().Change(kUILanguageJapanese);
  auto entry = zr::MakeObject<SubPartEntry>();
  entry->sourcePos = entry->translationPos = u"Noun";
  entry->source[u"Singular"] = u"zorblat";
  NewEntryHost host(static_cast<IDispatch*>(entry.Get()));
  auto browsing = zr::MakeObject<AddingBrowsing>();
  auto [generic, view, v2, panel] =
      ShowNewEntry(frame_, host, static_cast<IDispatch*>(entry.Get()), static_cast<IDispatch*>(browsing.Get()));
  RunIdle();

  // The parts of speech a user entry takes, named in the interface language, the noun chosen;
  // a noun names no sub-part.
  wxChoice* pos = generic->PartOfSpeechChoice();
  wxChoice* sub = generic->SubPartOfSpeechChoice();
  ASSERT_TRUE(pos->IsShown());
  ASSERT_EQ(pos->GetCount(), 3u);
  EXPECT_EQ(pos->GetString(0), wxString::FromUTF8(zr::Utf16ToUtf8(PartOfSpeechDisplayName(u"Noun", 1))));
  EXPECT_EQ(pos->GetString(1), wxString::FromUTF8(zr::Utf16ToUtf8(PartOfSpeechDisplayName(u"Verb", 1))));
  EXPECT_EQ(pos->GetSelection(), 0);
  EXPECT_FALSE(sub->IsShown());

  // A verb: the word and its translation stay as its first forms, every verb form is offered,
  // and the usual sub-part stands until another is chosen.
  generic->TranslationField(0)->SetFieldText(u"ゾルブラットする");
  ChooseListItem(pos, 1);
  RunIdle();
  EXPECT_EQ(entry->sourcePos, u"Verb");
  EXPECT_EQ(entry->translationPos, u"Verb");
  EXPECT_EQ(entry->subPos, u"Transitive");
  ASSERT_EQ(generic->SourceSide().rows.size(), 5u);
  EXPECT_EQ(generic->SourceField(0)->GetFieldText(), u"zorblat");
  // The schema lists three translation forms for a verb, yet one row is offered, the first. On the
  // source side all five listed forms get a row.
  ASSERT_EQ(generic->TranslationSide().rows.size(), 1u);
  EXPECT_EQ(generic->TranslationSide().rows[0].name, u"Verb Base Form");
  EXPECT_EQ(generic->TranslationField(0)->GetFieldText(), u"ゾルブラットする");
  ASSERT_TRUE(sub->IsShown());
  EXPECT_EQ(sub->GetCount(), NewEntrySubPartsOfSpeech(u"Verb").size());
  EXPECT_EQ(sub->GetString(static_cast<unsigned>(sub->GetSelection())),
            wxString::FromUTF8(zr::Utf16ToUtf8(SubPOSDisplayName(u"Transitive", 1))));
  // Position 1 in the verb's list, which the check after saving names as "Intransitive".
  ChooseListItem(sub, 1);
  EXPECT_EQ(entry->subPos, NewEntrySubPartsOfSpeech(u"Verb")[1]);

  // The lists stand on their own line inside the English group, clear of the forms.
  for (wxWindow* list : {static_cast<wxWindow*>(pos), static_cast<wxWindow*>(sub)}) {
    EXPECT_GT(list->GetSize().x, 0);
    for (size_t row = 0; row < generic->SourceSide().rows.size(); ++row)
      EXPECT_FALSE(Overlap(list, generic->SourceField(row))) << "row " << row;
    // Compared in screen coordinates, as in Overlap, because the lists, the fields and the group
    // need not share a parent and their own positions would then not be comparable.
    const wxRect group = generic->Window()->FindWindow(EntryView_Generic::kSourceGroup)->GetScreenRect();
    EXPECT_TRUE(group.Contains(list->GetScreenRect())) << list->GetScreenRect().y << " in " << group.y;
  }
  EXPECT_FALSE(Overlap(pos, sub));
  Record(generic->Window(), "generic-new-verb-ja");

  // Saved: the verb's forms under its names, with the chosen sub-part.
  generic->SourceField(1)->SetFieldText(u"zorblatted");
  EXPECT_EQ(v2->Save(), S_OK);
  EXPECT_EQ(browsing->added, static_cast<IDispatch*>(entry.Get()));
  // The word was given as "Singular" and is now stored under the verb's first form: texts move by
  // position, not by name. "zorblatted", typed in the second field, becomes "Past" in the same
  // way.
  EXPECT_EQ(entry->source[u"Infinitive"], u"zorblat");
  EXPECT_EQ(entry->source[u"Past"], u"zorblatted");
  EXPECT_EQ(entry->translation[u"Verb Base Form"], u"ゾルブラットする");
  EXPECT_EQ(entry->subPos, u"Intransitive");
  view = nullptr;
  v2 = nullptr;
  panel->Destroy();
}

// An entry handed over as a verb without its sub-part gets the usual one, which the engine
// needs; back to a noun, no sub-part is left.
TEST_F(EditorWindowsTest, ANewVerbWithoutSubPartGetsTheUsualOne) {
  auto entry = zr::MakeObject<SubPartEntry>();
  entry->sourcePos = entry->translationPos = u"Verb";
  entry->source[u"Infinitive"] = u"glorp";
  NewEntryHost host(static_cast<IDispatch*>(entry.Get()));
  // The host's record starts as a noun, so both sides are set to match the entry, and before
  // ShowNewEntry lets the editor read them. No browsing object is passed below because this test
  // never saves.
  host.CurrentRecord()->sourcePartOfSpeech = host.CurrentRecord()->translationPartOfSpeech = u"Verb";
  auto [generic, view, v2, panel] = ShowNewEntry(frame_, host, static_cast<IDispatch*>(entry.Get()), nullptr);
  RunIdle();
  EXPECT_EQ(entry->subPos, u"Transitive");
  EXPECT_EQ(generic->SubPartOfSpeechChoice()->GetSelection(), 0);
  EXPECT_EQ(generic->PartOfSpeechChoice()->GetSelection(), 1);
  ChooseListItem(generic->PartOfSpeechChoice(), 2);  // an adverb
  RunIdle();
  EXPECT_EQ(entry->sourcePos, u"Adverb");
  EXPECT_EQ(entry->subPos, u"");
  // Nothing has been saved at this point, so choosing another part of speech must itself write the
  // carried text into the entry, from "Infinitive" to the adverb's only form.
  EXPECT_EQ(entry->source[u"Adverb Base Form"], u"glorp");
  EXPECT_FALSE(generic->SubPartOfSpeechChoice()->IsShown());
  view = nullptr;
  v2 = nullptr;
  panel->Destroy();
}

}  // namespace

// The application is passed as a factory and not as an object, which leaves it to
// RunTestsOnDisplay to decide when it is made. Its result becomes the exit code that the test
// runner sees.
int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new TestApp; });
}
