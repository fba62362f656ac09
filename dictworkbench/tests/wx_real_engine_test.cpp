// The workbench's window over the engine program itself (verbatrix in a private registry), as a
// user adds, deletes and weighs entries: a word the edit-or-add request opens as a new entry is
// filled in, saved from the generic editor, found in the user dictionary and used by the
// translation; two user entries deleted after the question (answered with the pointer) are gone;
// Reset Weights gives an entry the engine's default weights back; a new entry's part of speech
// chosen in the editor's list is stored, and a weight moved with the pointer is saved (after a
// Cancel of the save question that switching editors asks), also one moved in the Details pane's
// Weight cell and saved with Ctrl+S typed in an editor field; the engine's errors about one
// imported entry share one row of the Errors window; Browse Dictionary starts the program with
// a dictionary name holding a quote and a blank as one argument; a word handed over by the
// translation pad brings the window to the front once, not again when its look-up ends.
#include <gtest/gtest.h>

#include <set>

#include "appframework/lexiscope_link.h"
#include "appframework/wx_combo_box.h"
#include "client/engine_recovery.h"
#include "dictworkbench/tests/workbench_engine_fixture.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_window_stack.h"

#include <X11/Xlib.h>
#include <wx/utils.h>

using zr::ComPtr;

TEST_F(WorkbenchEngineTest, AWordAddedAsANewEntryIsSavedFoundAndTranslated) {
  MainWindow& window = Open({kSystemDictionary, user_});
  // The translation pad's road: an entry of the engine holding the word, handed over with the
  // word's dictionary and the user dictionary.
  const ComPtr<IDispatch> made = NewNounEntry(u"zorblat");
  ASSERT_TRUE(made);
  window.EditOrAddEntryObject(made.Get(), kSystemDictionary, user_, true);
  ASSERT_TRUE(SettleUntil(20000, [&] { return window.EntryEditor()->IsNewEntry(); }));
  ASSERT_TRUE(SettleUntil(10000, [&] { return EditableFields(window.EditorPanel()).size() == 3; }));

  // The generic editor offers the noun's forms and its translation, the word filled in.
  const std::vector<EditText_Led*> editable = EditableFields(window.EditorPanel());
  ASSERT_EQ(editable.size(), 3u);
  EXPECT_EQ(editable[0]->GetFieldText(), u"zorblat");
  EXPECT_TRUE(window.EntryEditor()->IsDirty());
  editable[1]->SetFieldText(u"zorblats");
  editable[2]->SetFieldText(u"ゾルブラット");
  EXPECT_TRUE(window.RunCommand(kCmdSaveEntry));
  ASSERT_TRUE(SettleUntil(20000, [&] { return !window.EntryEditor()->IsNewEntry(); }));

  const std::vector<ComPtr<IDispatch>> found = LookUp({user_}, u"zorblat");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(DictionaryOf(found[0].Get()), user_);
  // The plural finds the entry too.
  const std::vector<ComPtr<IDispatch>> byPlural = LookUp({user_}, u"zorblats");
  ASSERT_EQ(byPlural.size(), 1u);
  EXPECT_EQ(DictionaryOf(byPlural[0].Get()), user_);
  // The window looked the word up again and lists the stored entry, selected and shown in the
  // editor as stored.
  ASSERT_TRUE(SettleUntil(20000, [&] { return window.EntryList()->GetSelectedEntries().size() == 1; }));
  const CachedEntryRef selected = window.EntryList()->GetSelectedEntries()[0];
  EXPECT_EQ(selected->sourceText, u"zorblat");
  EXPECT_EQ(selected->translationText, u"ゾルブラット");
  EXPECT_TRUE(SettleUntil(5000, [&] { return window.EntryEditor()->CurrentEntry() == selected; }));
  EXPECT_FALSE(window.EntryEditor()->IsNewEntry());
  EXPECT_FALSE(window.EntryEditor()->IsDirty());

  // A translation over the user dictionary uses it.
  ASSERT_EQ(engine_->put_Preferences(Preferences({kSystemDictionary, user_}).Get()), S_OK);
  auto logger = zr::MakeObject<zr::testing::RecordingErrorLogger>();
  zr::Bstr source{u"I saw a zorblat."}, japanese;
  ASSERT_EQ(engine_->Translate1(source.Get(), logger->AsDispatch(), japanese.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_NE(japanese.Text().find(u"ゾルブラット"), std::u16string::npos) << zr::Utf16ToUtf8(japanese.Text());
}

// Edit, New Entry while the list shows another word's look-up: once saved, the new entry is
// looked up by its own word, listed and selected, and the search strip shows that word.
TEST_F(WorkbenchEngineTest, ANewEntryOnceSavedIsListedAndSelected) {
  MainWindow& window = Open({kSystemDictionary, user_});
  window.SearchPane()->DoLookup(u"cat");
  ASSERT_TRUE(SettleUntil(
      20000, [&] { return !window.Driver().LookupRunning() && window.EntryList()->Model().GetRecordCount() > 0; }));
  ASSERT_TRUE(SettleUntil(20000, [&] { return window.RunCommand(kCmdNewEntry); })) << "New Entry is enabled";
  ASSERT_TRUE(SettleUntil(20000, [&] { return window.EntryEditor()->IsNewEntry(); }));
  std::vector<EditText_Led*> fields;
  ASSERT_TRUE(SettleUntil(10000, [&] {
    fields = EditableFields(window.EditorPanel());
    return fields.size() == 3;
  })) << "a noun's singular, plural and translation";
  fields[0]->SetFieldText(u"zorblat");
  fields[2]->SetFieldText(u"ゾルブラット");
  EXPECT_TRUE(window.RunCommand(kCmdSaveEntry));
  ASSERT_TRUE(SettleUntil(20000, [&] { return !window.EntryEditor()->IsNewEntry(); }));
  ASSERT_EQ(LookUp({user_}, u"zorblat").size(), 1u) << "stored";

  EXPECT_TRUE(SettleUntil(20000, [&] {
    const std::vector<CachedEntryRef> selected = window.EntryList()->GetSelectedEntries();
    return selected.size() == 1 && selected[0]->sourceText == u"zorblat" && !window.Driver().LookupRunning();
  })) << "the saved entry is listed and selected";
  EXPECT_EQ(window.SearchPane()->Choice(kLookupTextChoice)->TextField()->GetFieldText(), u"zorblat");
  EXPECT_TRUE(SettleUntil(5000, [&] {
    const CachedEntryRef shown = window.EntryEditor()->CurrentEntry();
    return shown && shown->sourceText == u"zorblat";
  })) << "and shown in the editor";
}

// A user entry's irregular plural finds it, in the engine and in the window, beside the system
// dictionary's own "man".
TEST_F(WorkbenchEngineTest, AnIrregularPluralFindsTheUserEntry) {
  {
    ComPtr<IDispatch> browsing = Browsing({user_});
    auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(browsing.Get());
    ComPtr<IDispatch> made;
    ASSERT_EQ(editing->NewEntry(made.GetAddressOf()), S_OK);
    auto entry = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(made.Get());
    const zr::Bstr noun{u"Noun"}, one{u"Singular"}, many{u"Plural"}, base{u"Noun Base Form"}, man{u"man"}, men{u"men"},
        japanese{u"作業員"};
    EXPECT_EQ(entry->put_SourcePartOfSpeech(noun.Get()), S_OK);
    EXPECT_EQ(entry->put_TranslationPartOfSpeech(noun.Get()), S_OK);
    EXPECT_EQ(entry->put_SourceInflection(one.Get(), man.Get()), S_OK);
    EXPECT_EQ(entry->put_SourceInflection(many.Get(), men.Get()), S_OK);
    EXPECT_EQ(entry->put_TranslationInflection(base.Get(), japanese.Get()), S_OK);
    const zr::Bstr name{user_};
    ASSERT_EQ(editing->UpdateEntry(name.Get(), nullptr, made.Get(), nullptr), S_OK);
  }
  auto fromUser = [&](const std::vector<ComPtr<IDispatch>>& entries) {
    return std::count_if(entries.begin(), entries.end(),
                         [&](const ComPtr<IDispatch>& entry) { return DictionaryOf(entry.Get()) == user_; });
  };
  EXPECT_EQ(fromUser(LookUp({kSystemDictionary, user_}, u"men")), 1);
  EXPECT_EQ(fromUser(LookUp({kSystemDictionary, user_}, u"man")), 1);

  MainWindow& window = Open({kSystemDictionary, user_});
  window.SearchPane()->DoLookup(u"men");
  ASSERT_TRUE(SettleUntil(20000, [&] {
    for (size_t row = 0; row < window.EntryList()->Model().RowCount(); ++row)
      for (const CachedEntryRef& record : window.EntryList()->Model().Row(row).records)
        if (record->translationText == u"作業員") return true;
    return false;
  })) << "the window lists the user entry";
}

// A new entry's part of speech chosen in the generic editor's list is the one stored: a word
// added as a noun is made an adverb (after a look at a verb's lists).
TEST_F(WorkbenchEngineTest, ANewEntrysChosenPartOfSpeechIsStored) {
  MainWindow& window = Open({kSystemDictionary, user_});
  const ComPtr<IDispatch> made = NewNounEntry(u"glorbly");
  ASSERT_TRUE(made);
  window.EditOrAddEntryObject(made.Get(), kSystemDictionary, user_, true);
  ASSERT_TRUE(SettleUntil(20000, [&] { return window.EntryEditor()->IsNewEntry(); }));
  ASSERT_TRUE(SettleUntil(10000, [&] { return ShownWindows<wxChoice>(window.EditorPanel()).size() == 1; }));

  // A noun: the part of speech's list only; a verb adds the list of its sub-parts.
  std::vector<wxChoice*> lists = ShownWindows<wxChoice>(window.EditorPanel());
  ASSERT_EQ(lists.size(), 1u);
  auto item = [&](wxChoice* list, const std::u16string& text) {
    return list->FindString(wxString::FromUTF8(zr::Utf16ToUtf8(text)));
  };
  const int verb = item(lists[0], PartOfSpeechDisplayName(u"Verb", 0));
  ASSERT_NE(verb, wxNOT_FOUND);
  ChooseListItem(lists[0], verb);
  ASSERT_TRUE(SettleUntil(10000, [&] { return ShownWindows<wxChoice>(window.EditorPanel()).size() == 2; }));
  lists = ShownWindows<wxChoice>(window.EditorPanel());
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_NE(item(lists[1], SubPOSDisplayName(u"Intransitive", 0)), wxNOT_FOUND);
  EXPECT_EQ(EditableFields(window.EditorPanel()).size(), 6u) << "five verb forms and the translation";

  const int adverb = item(lists[0], PartOfSpeechDisplayName(u"Adverb", 0));
  ASSERT_NE(adverb, wxNOT_FOUND);
  ChooseListItem(lists[0], adverb);
  EXPECT_TRUE(SettleUntil(10000, [&] { return EditableFields(window.EditorPanel()).size() == 2; }));
  EXPECT_EQ(ShownWindows<wxChoice>(window.EditorPanel()).size(), 1u);
  const std::vector<EditText_Led*> editable = EditableFields(window.EditorPanel());
  ASSERT_EQ(editable.size(), 2u);
  EXPECT_EQ(editable[0]->GetFieldText(), u"glorbly");
  editable[1]->SetFieldText(u"ぐろっと");
  EXPECT_TRUE(window.RunCommand(kCmdSaveEntry));
  ASSERT_TRUE(SettleUntil(20000, [&] { return !window.EntryEditor()->IsNewEntry(); }))
      << "the engine took the adverb; the error pane says: " << zr::Utf16ToUtf8(window.ErrorPane()->GetFieldText());

  const std::vector<ComPtr<IDispatch>> found = LookUp({user_}, u"glorbly");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(TextOf(found[0].Get(), &IDictionaryLookupResultEntry::get_SourcePartOfSpeech), u"Adverb");
}

// A weight moved with the pointer on the editor's slider and saved is what the engine answers
// afterwards.
TEST_F(WorkbenchEngineTest, AWeightMovedInTheEditorIsSaved) {
  AddNoun(u"zorblat", u"ゾルブラット");
  auto countNow = [&] { return SingularCount(u"zorblat"); };
  const float before = countNow();
  MainWindow& window = Open({user_});
  ASSERT_TRUE(LookUpInWindow(window, u"zorblat", 1));
  ASSERT_TRUE(SettleUntil(5000, [&] { return window.EntryList()->GetSelectedEntries().size() == 1; }));
  std::vector<ButtonBackgroundLearningControl*> sliders;
  ASSERT_TRUE(SettleUntil(10000, [&] {
    sliders = ShownWindows<ButtonBackgroundLearningControl>(window.EditorPanel());
    return !sliders.empty();
  }));
  ButtonBackgroundLearningControl* slider = sliders[0];
  // A fresh workbench window is 600 x 300, in which the editor panel shows a strip too low for
  // the slider: the window is made as large as a user would make it to work in the editor.
  window.SetSize(wxSize(1000, 700));
  ASSERT_TRUE(SettleUntil(10000, [&] { return window.GetSize() == wxSize(1000, 700) && slider->IsShownOnScreen(); }));
  ASSERT_TRUE(ActivateWithAClick(window));
  // The thumb dragged to the end of the scale away from the weight the entry has.
  ThumbDrag drag(
      slider, [slider] { return slider->GetScreenRect(); }, before);
  ASSERT_TRUE(SettleUntil(60000, [&] { return drag.Ended(); }));
  ASSERT_EQ(drag.Failure(), "");
  ASSERT_TRUE(SettleUntil(8000, [&] { return window.EntryEditor()->IsDirty(); })) << "the slider moved";
  EXPECT_TRUE(SettleUntil(5000, [&] { return slider->GetValue(u"Singular") != before; }));
  const float moved = slider->GetValue(u"Singular");

  // Switching editors asks about the changed entry first; Cancel keeps it as it is.
  {
    DialogAnswer answer(kCancelAnswer);
    EXPECT_TRUE(window.RunCommand(kCmdToggleEditor));
    EXPECT_TRUE(answer.Clicked()) << "the save question came: " << answer.Failure();
  }
  EXPECT_TRUE(window.EntryEditor()->IsDirty());
  ASSERT_EQ(ShownWindows<ButtonBackgroundLearningControl>(window.EditorPanel()).size(), sliders.size());
  EXPECT_EQ(slider->GetValue(u"Singular"), moved);

  // Saved: the engine answers the moved weight. No save question comes meanwhile (one would be
  // cancelled and fail the test rather than wait).
  DialogAnswer unexpected(kCancelAnswer);
  EXPECT_TRUE(window.RunCommand(kCmdSaveEntry));
  ASSERT_TRUE(SettleUntil(10000, [&] { return !window.EntryEditor()->IsDirty(); })) << "saved";
  EXPECT_NEAR(countNow(), moved, 1.0f / 2048);
  zr::ui::PumpFor(std::chrono::seconds(1));  // no question comes meanwhile
  EXPECT_FALSE(unexpected.Clicked()) << "a save question came after the save";
}

// A weight dragged with the pointer in the Details pane's Weight cell goes to the editor panel,
// and Ctrl+S typed in one of the editor's fields saves it: the engine answers the moved weight.
TEST_F(WorkbenchEngineTest, AWeightDraggedInTheDetailsCellIsSavedWithCtrlSInAnEditorField) {
  AddNoun(u"zorblat", u"ゾルブラット");
  auto countNow = [&] { return SingularCount(u"zorblat"); };
  const float before = countNow();
  MainWindow& window = Open({user_});
  ASSERT_TRUE(LookUpInWindow(window, u"zorblat", 1));
  DictionaryEntryDetails* details = window.DetailsPane();
  ASSERT_TRUE(SettleUntil(5000, [&] { return details->SelectedCount() == 1; }));
  ASSERT_TRUE(SettleUntil(10000, [&] { return !ShownWindows<EditText_Led>(window.EditorPanel()).empty(); }));
  // The window made large enough to show the editor's fields.
  window.SetSize(wxSize(1000, 700));
  ASSERT_TRUE(SettleUntil(10000, [&] { return window.GetSize() == wxSize(1000, 700); }));
  ASSERT_TRUE(ActivateWithAClick(window));
  const CachedEntryRef record = details->GetSelectedEntries()[0];
  ASSERT_NEAR(record.GetLearningCount(u"Singular"), before, 1.0f / 2048);

  // The thumb in the Weight cell of the one row dragged to the end of the scale away from the
  // weight the entry has.
  SummaryView* body = details->Body();
  auto cell = [body] { return WeightCellOnScreen(body); };
  ASSERT_GT(cell().width, 20) << "the Weight column is shown";
  ThumbDrag drag(body, cell, before);
  ASSERT_TRUE(SettleUntil(60000, [&] { return drag.Ended(); }));
  ASSERT_EQ(drag.Failure(), "");
  ASSERT_TRUE(SettleUntil(8000, [&] { return window.EntryEditor()->IsDirty(); })) << "the editor took the weight";
  EXPECT_TRUE(SettleUntil(5000, [&] { return record.GetLearningCount(u"Singular") != before; }));
  const float moved = record.GetLearningCount(u"Singular");

  // Ctrl+S typed into the first field of the editor (read-only for a stored entry). No save
  // question comes (one would be cancelled and fail the test rather than wait).
  EditText_Led* field = ShownWindows<EditText_Led>(window.EditorPanel())[0];
  DialogAnswer question(kCancelAnswer);
  std::vector<PointerSteps::Step> steps = PointerInto(
      [field] { return field; },
      [field] { return field->GetScreenRect().GetPosition() + wxPoint(5, field->GetSize().y / 2); }, "click 1");
  steps.push_back({"the field focused",
                   [field] {
                     for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
                       if (focus == field) return true;
                     return false;
                   },
                   [] { return std::string("key ctrl+s"); }});
  PointerSteps typing(std::move(steps));
  ASSERT_TRUE(SettleUntil(60000, [&] { return typing.Ended(); }));
  ASSERT_EQ(typing.Failure(), "");
  ASSERT_TRUE(SettleUntil(10000, [&] { return !window.EntryEditor()->IsDirty(); })) << "saved by Ctrl+S";
  EXPECT_NEAR(countNow(), moved, 1.0f / 2048);
  zr::ui::PumpFor(std::chrono::seconds(1));  // no question comes meanwhile
  EXPECT_FALSE(question.Clicked()) << "a save question came after the save";
}

TEST_F(WorkbenchEngineTest, TwoUserEntriesDeletedThroughTheQuestionAreGone) {
  AddNoun(u"cat", u"ねこ");
  AddNoun(u"cat", u"ニャンコ");
  ASSERT_EQ(LookUp({user_}, u"cat").size(), 2u);
  MainWindow& window = Open({user_});
  ASSERT_TRUE(LookUpInWindow(window, u"cat", 2));
  window.EntryList()->SelectAll(true);
  ASSERT_TRUE(SettleUntil(10000, [&] { return window.DetailsPane()->EntryCount() == 2; }));
  ASSERT_EQ(window.DetailsPane()->EntryCount(), 2);
  // The user clicks into the Details pane and selects both rows there.
  window.DetailsPane()->SetFocus();
  window.SetActivePanel(window.DetailsPane());
  window.DetailsPane()->SelectAll(true);
  ASSERT_TRUE(SettleUntil(10000, [&] { return window.DetailsPane()->SelectedCount() == 2; }));

  DialogAnswer answer(SummaryView::MyDlg::kDeleteId);
  EXPECT_TRUE(window.RunCommand(kCmdDelete));
  EXPECT_TRUE(answer.Clicked()) << "the question came: " << answer.Failure();
  EXPECT_EQ(window.DetailsPane()->EntryCount(), 0);
  EXPECT_EQ(window.EntryList()->Model().GetRecordCount(), 0u);
  EXPECT_TRUE(LookUp({user_}, u"cat").empty());
}

// "cat" looked up in the system dictionary through the window in an interface language: every
// entry the engine gives is listed, the lines hold the Japanese translations, and a screenshot of
// the window goes to the shots folder for a person to look at.
class WorkbenchEngineLanguageTest : public WorkbenchEngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(WorkbenchEngineLanguageTest, ASystemDictionaryLookUpListsEveryEntry) {
  const size_t entries = LookUp({kSystemDictionary}, u"cat").size();
  ASSERT_GT(entries, 0u);
  UILanguageState::Instance().Change(GetParam());
  MainWindow& window = Open({kSystemDictionary});
  ASSERT_TRUE(LookUpInWindow(window, u"cat", entries));
  ASSERT_TRUE(SettleUntil(10000, zr::ui::DrawnAgain(&window)));
  const EntryListModel& list = window.EntryList()->Model();
  bool japanese = false;
  for (size_t row = 0; row < list.RowCount(); ++row)
    japanese = japanese || list.RowLabel(row).find(u'\u732b') != std::u16string::npos;  // 猫
  EXPECT_TRUE(japanese);
  std::filesystem::create_directories(ZR_SHOTS_DIR);
  EXPECT_TRUE(zr::ui::SaveWindowScreenshot(
      &window, std::string(ZR_SHOTS_DIR) + "/engine-lookup-cat-lang" + std::to_string(GetParam()) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, WorkbenchEngineLanguageTest, ::testing::Values(0, 1, 2));

TEST_F(WorkbenchEngineTest, ResetWeightsGivesTheEnginesDefaultsBack) {
  // Another client of the engine moves the weights of the system dictionary's first "cat".
  std::vector<ComPtr<IDispatch>> entries = LookUp({kSystemDictionary}, u"cat");
  ASSERT_FALSE(entries.empty());
  auto learning = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(entries[0].Get());
  ASSERT_TRUE(learning);
  const zr::Bstr singular{u"Singular"};
  float defaultCount = -5;
  ASSERT_EQ(learning->get_DefaultLearningCount(singular.Get(), &defaultCount), S_OK);
  const float moved = defaultCount > 0.5f ? -0.5f : 0.75f;
  ASSERT_EQ(learning->put_LearningCount(singular.Get(), moved), S_OK);
  auto countNow = [&] {
    auto again = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(LookUp({kSystemDictionary}, u"cat")[0].Get());
    float value = -5;
    EXPECT_EQ(again->get_LearningCount(singular.Get(), &value), S_OK);
    return value;
  };
  ASSERT_FLOAT_EQ(countNow(), moved);

  // Reset Weights on the selected entry in the Details pane.
  MainWindow& window = Open({kSystemDictionary});
  ASSERT_TRUE(LookUpInWindow(window, u"cat", entries.size()));
  ASSERT_TRUE(SettleUntil(10000, [&] { return window.DetailsPane()->SelectedCount() >= 1; }));
  window.DetailsPane()->SetFocus();
  window.SetActivePanel(window.DetailsPane());
  ASSERT_GE(window.DetailsPane()->SelectedCount(), 1);
  EXPECT_TRUE(window.RunCommand(kCmdResetWeights));
  EXPECT_FLOAT_EQ(countNow(), defaultCount);
}

namespace {

// The tab-separated import's answers: dialog 811 confirmed as it opens, the engine's schema the
// window reads.
class ConfirmingImportHost : public TabImportHost {
 public:
  explicit ConfirmingImportHost(SchemaLists& lists) : lists_(lists) {}
  std::u16string EngineFullName() override { return u"Zorvander Verbatrix"; }
  std::u16string SourceLanguageName() override { return u"English"; }
  std::u16string TranslationLanguageName() override { return u"Japanese"; }
  SchemaLists& Schema() override { return lists_; }
  void ShowWarning(const std::string& text) override { ADD_FAILURE() << text; }
  bool RunConversionFieldsDialog(ConversionFieldsRequest&) override { return true; }

 private:
  SchemaLists& lists_;
};

// The exchange document of `rows` nouns "wordN" → "語N", as the import of such a tab file makes it.
std::u16string NounDocument(int rows, SchemaLists& lists) {
  std::string file;
  for (int i = 0; i < rows; ++i) file += "word" + std::to_string(i) + "\t語" + std::to_string(i) + "\tNoun\n";
  file.append(2, '\0');
  ConfirmingImportHost host(lists);
  return ConvertTabSeparatedText(reinterpret_cast<const unsigned char*>(file.data()), file.size(), host);
}

// Dialog 311 while it shows.
ProgressNotificationWnd* ShownProgressDialog() {
  for (auto node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext())
    if (auto* dialog = dynamic_cast<ProgressNotificationWnd*>(node->GetData()); dialog && dialog->IsShown())
      return dialog;
  return nullptr;
}

// Runs the window's own event loop, as the program does (it sleeps until an event comes), until
// `condition` holds, checked on every tick of a 20 ms timer. `longestGap` is the longest time in
// milliseconds between two ticks: how long the loop took at most to come round meanwhile.
template <class Condition>
bool SettleMeasuringGaps(int milliseconds, Condition condition, double& longestGap) {
  const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
  longestGap = 0;
  bool held = condition();
  if (held) return true;
  wxEventLoop loop;
  wxTimer tick;
  wxLongLong last = wxGetLocalTimeMillis();
  tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    const wxLongLong now = wxGetLocalTimeMillis();
    longestGap = std::max(longestGap, (now - last).ToDouble());
    last = now;
    held = condition();
    if (held || now >= end) loop.Exit();
  });
  tick.Start(20);
  loop.Run();
  tick.Stop();
  return held || condition();
}

// The rows of the large imports: 500 in the test runs; ZR_LARGE_IMPORT_ROWS asks for more (the
// figure of 20,000 rows is taken so).
int LargeImportRows() {
  const char* asked = std::getenv("ZR_LARGE_IMPORT_ROWS");
  const int rows = asked ? std::atoi(asked) : 0;
  return rows > 0 ? rows : 500;
}

}  // namespace

// Rows imported into a user dictionary through the window, as Import Entries does after
// dialog 811: dialog 311 counts while the window keeps serving its events, no alert comes,
// and the Dictionaries pane and a look-up show the entries once the import returned. Cancel in
// dialog 311 stops the counting; the engine still imports every row (it runs an import to its
// end), so the panes are refreshed all the same and no failure is told.
TEST_F(WorkbenchEngineTest, LargeImportsShowProgressAndRefreshThePanesAlsoWhenCancelled) {
  const struct {
    const char* name;
    bool cancel;
  } cases[] = {{"imported whole", false}, {"cancelled in dialog 311", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    user_ = zr::Utf8ToUtf16(runtime_ + "/large-" + std::to_string(c.cancel) + ".zruej");
    zr::Bstr name{user_};
    ASSERT_EQ(zr::QueryAs<IDictionaryBrowsing_UDEditing>(Browsing({user_}).Get())->CreateNewUserDictionary(name.Get()),
              S_OK);
    MainWindow& window = application_ ? application_->Window() : Open({user_});
    if (c.cancel) {
      window.SetTranslationPreferences(Preferences({user_}));
      ASSERT_TRUE(SettleUntil(
          30000, [&] { return window.GetUserDictionaryNames(false) == std::vector<std::u16string>{user_}; }));
    }
    ASSERT_EQ(window.GetUserDictionaryNames(false), std::vector<std::u16string>{user_});
    const int rowCount = LargeImportRows();
    const std::u16string document = NounDocument(rowCount, window.Driver().Schema());
    ASSERT_FALSE(document.empty());

    RecordedAlerts alerts;
    const wxLongLong started = wxGetLocalTimeMillis();
    window.ImportExport()->ImportEntries(user_, document, true);
    ASSERT_NE(window.ImportExport()->ImportWorker(), nullptr);
    int shownCount = 0;
    bool cancelled = false;
    double longestGap = 0;
    ASSERT_TRUE(SettleMeasuringGaps(
        3600000,
        [&] {
          if (ProgressNotificationWnd* dialog = ShownProgressDialog()) {
            shownCount = std::max(shownCount, dialog->Count());
            if (c.cancel && !cancelled && dialog->Count() > 0) {
              wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
              dialog->ProcessWindowEvent(click);
              cancelled = true;
              EXPECT_EQ(ShownProgressDialog(), nullptr) << "Cancel hides dialog 311";
            }
          }
          return window.ImportExport()->ImportWorker() == nullptr;
        },
        longestGap))
        << "the import returned and was collected";
    const double seconds = (wxGetLocalTimeMillis() - started).ToDouble() / 1000;
    std::printf("%s: %d rows in %.1f s, the window's loop came round within %.0f ms\n", c.name, rowCount, seconds,
                longestGap);
    std::fflush(stdout);
    RecordProperty(c.cancel ? "cancelled_import_seconds" : "import_seconds", std::to_string(seconds));
    RecordProperty(c.cancel ? "cancelled_longest_gap_ms" : "longest_gap_ms", std::to_string(longestGap));
    EXPECT_GT(shownCount, 0) << "dialog 311 showed the engine's count";
    EXPECT_EQ(cancelled, c.cancel);
    EXPECT_TRUE(alerts.Numbers().empty());

    // The Dictionaries pane reads the dictionary again: every row is in it.
    ASSERT_TRUE(SettleUntil(10000, [&] {
      const DictSummaryRows& shown = window.DictionariesPane()->Rows()->Model();
      return shown.RowCount() == 1 && shown.Row(0).info.entryCount == rowCount;
    }));
    DictSummaryRows& rows = window.DictionariesPane()->Rows()->Model();
    ASSERT_EQ(rows.RowCount(), 1u);
    EXPECT_EQ(rows.Row(0).info.entryCount, rowCount);
    ASSERT_TRUE(LookUpInWindow(window, u"word" + zr::Utf8ToUtf16(std::to_string(rowCount - 1)), 1));
    EXPECT_EQ(LookUp({user_}, u"word0").size(), 1u);
  }
}

namespace {

// The exchange document of the entries, each given as the XML between its Entry tags.
std::u16string ExchangeDocument(const std::vector<std::string>& entries) {
  std::string text = "<?xml version=\"1.0\"?>\n<DictEntryExportData version=\"1.0\">\n";
  for (const std::string& entry : entries) text += "<Entry>" + entry + "</Entry>\n";
  return zr::Utf8ToUtf16(text + "</DictEntryExportData>\n");
}

// An entry of "glimmet" as the part of speech `pos` (then `sub`, its sub-part element, if any),
// the word given as its English inflection `form`, its Japanese as the inflection `japaneseForm`.
std::string EntryXml(const std::string& pos, const std::string& sub, const std::string& form,
                     const std::string& japaneseForm, const std::string& japanese) {
  return "<Language Name=\"English\"><POS>" + pos + "</POS>" + sub + "<Inflections><" + form + ">glimmet</" + form +
         "></Inflections></Language><Language Name=\"Japanese\"><POS>" + pos + "</POS><Inflections><" + japaneseForm +
         ">" + japanese + "</" + japaneseForm + "></Inflections></Language>";
}

// The ids of this process's running threads.
std::set<int> ThreadIds() {
  std::set<int> ids;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ids.insert(std::stoi(task.path().filename().string()));
  return ids;
}

}  // namespace

// The engine's errors about the entries of an import reach the Errors window through the
// import's list-mode sink: the errors about one entry share one row, its severity the highest
// of them and its text holding each message; another entry of the same word has a row of its
// own. With two rows the window opens by itself.
TEST_F(WorkbenchEngineTest, ImportErrorsAboutOneEntryShareOneRowOfTheErrorsWindow) {
  MainWindow& window = Open({user_});
  const std::u16string document = ExchangeDocument({
      EntryXml("Noun", "", "Singular", "Noun-Base-Form", ""),
      EntryXml("Verb", "<SubPOS>Transitive</SubPOS>", "Infinitive", "Verb-Base-Form", "ぐりめっと"),
  });
  RecordedAlerts alerts;
  window.ImportExport()->ImportEntries(user_, document, true);
  ASSERT_TRUE(SettleUntil(60000, [&] { return window.ImportExport()->ImportWorker() == nullptr; }));
  ASSERT_TRUE(SettleUntil(10000, [&] { return window.GetErrorLoggingWindow().Errors().size() == 2; }));
  // The noun's one error, then the verb's warning (a postposition was set for it) and error (its
  // translation has no verb ending) in one row.
  const std::vector<workbench::LoggedError>& rows = window.GetErrorLoggingWindow().Errors();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].listText, u"glimmet (n)");
  EXPECT_EQ(rows[0].displayText, u"Error\nTranslation field cannot be empty.");
  EXPECT_EQ(rows[1].listText, u"glimmet (vt)");
  EXPECT_EQ(rows[1].severity, 3);
  EXPECT_EQ(rows[1].displayText,
            u"Error\nThis part of speech requires a postposition that was not specified. A valid postposition has "
            u"been set. Bad ending for translation and POS.");
  for (const workbench::LoggedError& row : rows) EXPECT_EQ(row.context, user_);
  EXPECT_TRUE(window.ErrorWindow() && window.ErrorWindow()->IsShown()) << "two rows open the window";
  EXPECT_TRUE(alerts.Numbers().empty());
}

// The engine killed while a long look-up runs: the look-up ends, the person is told once that
// the engine stopped, in the words every program uses, and the next look-up starts a new engine
// over the same dictionaries.
TEST_F(WorkbenchEngineTest, AnEngineKilledDuringALookUpIsToldAndTheNextLookUpStartsANewOne) {
  RecordedAlerts alerts;
  MainWindow& window = Open({kSystemDictionary});
  window.SetSelectedDictionaries({kSystemDictionary}, false);
  // The search strip's own look-up of the opened dictionaries has run (it would cancel this one).
  ASSERT_TRUE(SettleUntil(
      20000, [&] { return !window.SearchPane()->Model().LookupPending() && !window.Driver().LookupRunning(); }));
  const std::vector<pid_t> first = ServerPids();
  ASSERT_FALSE(first.empty());
  // The engine sends its thousands of results faster than the window files them: it is killed as
  // soon as the look-up has started, so that the look-up waits for results that never come.
  window.StartLookup(u"a", u"SourceText", u"StartsWith", u"AnyPOS");
  ASSERT_TRUE(window.Driver().LookupRunning());
  for (pid_t pid : first) ASSERT_EQ(kill(pid, SIGKILL), 0);

  ASSERT_TRUE(SettleUntil(30000, [&] { return !alerts.sink.shown.empty() && !window.Driver().LookupRunning(); }))
      << "alerts " << alerts.sink.shown.size() << ", look-up running " << window.Driver().LookupRunning();
  EXPECT_EQ(alerts.sink.shown.front().text, EngineLossText(EngineLoss::kStopped, 0));

  // The next word the person looks up, through the search strip.
  window.SearchPane()->DoLookup(u"cat");
  EXPECT_TRUE(SettleUntil(60000, [&] {
    return !window.SearchPane()->Model().LookupPending() && !window.Driver().LookupRunning() &&
           window.EntryList()->Model().GetRecordCount() > 0;
  })) << "a new engine answers";
  EXPECT_EQ(window.GetOpenDictionaryNames(false).size(), 1u) << "the same dictionary open";
  EXPECT_EQ(alerts.sink.shown.size(), 1u) << "told once";
  const std::vector<pid_t> second = ServerPids();
  EXPECT_FALSE(second.empty());
  EXPECT_NE(second, first);
}

// Add Word from the translation pad: the pad shows the workbench and hands it an entry of the word.
// The workbench comes to the front once, when it is asked; a person who then goes back to the pad
// keeps the keyboard there while the workbench looks the word up and opens the new entry.
TEST_F(WorkbenchEngineTest, AWordHandedOverComesToTheFrontOnceNotAgainWhenItsLookUpEnds) {
  MainWindow& window = Open({kSystemDictionary, user_});
  ASSERT_TRUE(SettleUntil(20000, [&] { return !window.Driver().LookupRunning(); }));
  // The pad: a window of another program, the active one.
  const char* padArguments[] = {"xmessage", "-name", "handover-pad", "-geometry", "+300+300", "the pad", nullptr};
  struct Program {
    pid_t pid = 0;
    ~Program() {
      if (pid == 0) return;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  } pad;
  ASSERT_EQ(posix_spawnp(&pad.pid, "xmessage", nullptr, nullptr, const_cast<char* const*>(padArguments), environ), 0);
  std::shared_ptr<zr::ui::X11Connection> connection = zr::ui::X11Connection::OpenUnwatched();
  ASSERT_TRUE(connection);
  zr::ui::X11WindowStack stack(connection);
  // Activates a window as a click on it would: xdotool's arguments that name it and activate it.
  auto activate = [](const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
  };
  const std::string padSearch = "search --sync --onlyvisible --classname handover-pad windowactivate --sync";
  ASSERT_EQ(activate(padSearch), 0);
  const zr::ui::WindowId padWindow = stack.ActiveWindow();
  const zr::ui::WindowId workbench = zr::ui::X11WindowOf(&window);
  ASSERT_NE(padWindow, workbench);

  // The pad's hand-over, as its Add Word command makes it.
  const ComPtr<IDispatch> made = NewNounEntry(u"walrus");
  ASSERT_TRUE(made);
  ShowWorkbenchWindow(static_cast<ILexiscopeApplication2*>(application_.Get()), true);
  const zr::Bstr from{kSystemDictionary}, into{user_};
  ASSERT_EQ(application_->EditOrAddEntry(made.Get(), from.Get(), into.Get()), S_OK);
  ASSERT_TRUE(window.Driver().LookupRunning());

  // The workbench comes to the front. The window's loop does not run until the person has gone
  // back to the pad, so that the look-up cannot end before.
  XFlush(wxGetX11Display());
  const auto inFront = [&] {
    for (int tries = 0; tries < 2000 && stack.ActiveWindow() != workbench; ++tries) usleep(10000);
    return stack.ActiveWindow() == workbench;
  };
  ASSERT_TRUE(inFront()) << "the workbench came to the front when it was asked";
  ASSERT_EQ(activate(padSearch), 0);
  ASSERT_TRUE(window.Driver().LookupRunning());

  // The look-up ends and the editor opens the new entry; the pad keeps the focus.
  ASSERT_TRUE(
      SettleUntil(60000, [&] { return !window.Driver().LookupRunning() && window.EntryEditor()->IsNewEntry(); }));
  zr::ui::PumpFor(std::chrono::milliseconds(1500));
  EXPECT_EQ(stack.ActiveWindow(), padWindow) << "the workbench " << workbench;

  // The person comes back to the workbench: the new entry's first empty field has the keyboard.
  ASSERT_EQ(activate("windowactivate --sync " + std::to_string(workbench)), 0);
  EXPECT_TRUE(SettleUntil(10000, [&] {
    const std::vector<EditText_Led*> fields = EditableFields(window.EditorPanel());
    return fields.size() == 3 && fields[1]->HasFocus();
  })) << "the plural's field has the focus";
}

// Browse Dictionary on a user dictionary whose name holds a quote and blanks starts the program
// again with that name as its one argument, as the started process's own arguments show.
TEST_F(WorkbenchEngineTest, BrowseDictionaryPassesANameWithAQuoteAndBlanksAsOneArgument) {
  const std::u16string odd = zr::Utf8ToUtf16(runtime_ + "/my \"own\" words.zruej");
  zr::Bstr name{odd};
  ASSERT_EQ(zr::QueryAs<IDictionaryBrowsing_UDEditing>(Browsing({odd}).Get())->CreateNewUserDictionary(name.Get()),
            S_OK);
  MainWindow& window = Open({kSystemDictionary, odd});
  ASSERT_TRUE(ActivateWithAClick(window));
  DictSummaryPane* rows = window.DictionariesPane()->Rows();
  ASSERT_TRUE(rows->IsShownOnScreen());
  int row = -1;
  for (size_t i = 0; i < rows->Model().RowCount(); ++i)
    if (rows->Model().Row(i).info.mangledName == odd) row = static_cast<int>(i);
  ASSERT_GE(row, 0);

  // The user double-clicks the dictionary's row (away from the search box of its first column).
  setenv(kBrowsedChildVariable, "1", 1);
  const std::vector<int> before = ChildrenRunningThisProgram();
  PointerSteps click(PointerInto(
      [rows] { return rows; },
      [rows, row] { return rows->ClientToScreen(wxPoint(120, row * rows->RowHeight() + rows->RowHeight() / 2)); },
      "click --repeat 2 1"));
  ASSERT_TRUE(SettleUntil(60000, [&] { return click.Ended(); }));
  ASSERT_EQ(click.Failure(), "");
  std::vector<int> started;
  SettleUntil(10000, [&] {
    started = ChildrenRunningThisProgram();
    std::erase_if(started, [&](int pid) { return std::find(before.begin(), before.end(), pid) != before.end(); });
    return !started.empty();
  });
  unsetenv(kBrowsedChildVariable);
  ASSERT_EQ(started.size(), 1u) << "Browse Dictionary started the program once";

  const std::vector<std::string> arguments = ArgumentsOf(started[0]);
  kill(started[0], SIGTERM);
  ASSERT_EQ(arguments.size(), 2u);
  EXPECT_EQ(arguments[1], zr::Utf16ToUtf8(odd));
  // The ended program is reaped: it leaves no zombie behind the workbench.
  EXPECT_TRUE(SettleUntil(10000, [&] { return !std::filesystem::exists("/proc/" + std::to_string(started[0])); }));
}

// Closing the window while an import runs: the worker is cancelled and waited for (at most 5 s)
// and the window goes; the engine's late calls find nothing freed.
TEST_F(WorkbenchEngineTest, AWindowClosedDuringAnImportGoesAtOnce) {
  MainWindow& window = Open({user_});
  const int rowCount = LargeImportRows();
  const std::u16string document = NounDocument(rowCount, window.Driver().Schema());
  ASSERT_FALSE(document.empty());
  const std::set<int> threadsBefore = ThreadIds();
  window.ImportExport()->ImportEntries(user_, document, true);
  // The threads the import started: its worker.
  std::set<int> importThreads;
  std::ranges::set_difference(ThreadIds(), threadsBefore, std::inserter(importThreads, importThreads.end()));
  ASSERT_TRUE(SettleUntil(120000, [&] {
    ProgressNotificationWnd* dialog = ShownProgressDialog();
    return dialog && dialog->Count() > 0;
  })) << "the engine imports";
  wxWindow* frame = &window;
  window.SetSkipSavePrompt(true);
  window.Close();
  const wxLongLong closing = wxGetLocalTimeMillis();
  application_ = nullptr;
  EXPECT_TRUE(SettleUntil(30000, [&] { return wxTopLevelWindows.Find(frame) == nullptr; })) << "the window went";
  std::printf("the window went %.1f s after its last reference\n",
              (wxGetLocalTimeMillis() - closing).ToDouble() / 1000);
  // The engine finishes the import it was given, calling the let-go worker's progress object
  // (whose dialog went with the window) until its end; the next client finds every row.
  const std::u16string last = u"word" + zr::Utf8ToUtf16(std::to_string(rowCount - 1));
  EXPECT_TRUE(SettleUntil(600000, [&] { return LookUp({user_}, last).size() == 1; })) << "the engine imported";
  // The let-go worker's last calls (the engine's end of the import) are handled before the test
  // ends: its thread has gone once the engine's call returned.
  zr::ui::SettleUntil(
      [&] {
        const std::set<int> now = ThreadIds();
        return std::ranges::none_of(importThreads, [&](int id) { return now.contains(id); });
      },
      std::chrono::seconds(30), "the let-go worker's end");
}

int main(int argc, char** argv) {
  // Started again by Browse Dictionary (this program stands in for the workbench's own): it
  // stays, running nothing, until the test has read its arguments and ends it.
  if (std::getenv(kBrowsedChildVariable)) {
    for (int waited = 0; waited < 600; ++waited) usleep(100000);
    return 0;
  }
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
