// The workbench's window over the engine program itself (verbatrix in a private registry), as a
// user adds, deletes and weighs entries: a word the edit-or-add request opens as a new entry is
// filled in, saved from the generic editor, found in the user dictionary and used by the
// translation; two user entries deleted after the question (answered with the pointer) are gone;
// Reset Weights gives an entry the engine's default weights back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <optional>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_text_field.h"
#include "client/engine_refs.h"
#include "client/ui_language.h"
#include "dictworkbench/editors/dict_entry_editor.h"
#include "dictworkbench/editors/wx_entry_editor_panel.h"
#include "dictworkbench/panes/wx_details_pane.h"
#include "dictworkbench/panes/wx_entry_list.h"
#include "dictworkbench/panes/wx_selection_pane.h"
#include "dictworkbench/workbench_menus.h"
#include "dictworkbench/wx_lexiscope_application.h"
#include "dictworkbench/wx_main_window.h"
#include "engine/server/tests/preferences_test_support.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_object.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/wx_apartment_loop.h"

namespace {

using zr::ComPtr;

constexpr char16_t kSystemDictionary[] = u"builtin://Zorvander E to J Dictionary.sdej";

template <class Condition>
bool SettleUntil(int milliseconds, Condition condition) {
  const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
  while (wxGetLocalTimeMillis() < end) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
    if (condition()) return true;
    wxMilliSleep(10);
  }
  return condition();
}

void Settle(int milliseconds = 300) {
  SettleUntil(milliseconds, [] { return false; });
}

// Keeps the entries a look-up of the browsing service answers.
class EntryCollector : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingLookupResultCallback>> {
 public:
  HRESULT LookupResult(IDispatch* item) override {
    std::lock_guard hold(lock_);
    if (item)
      entries_.push_back(ComPtr<IDispatch>(item));
    else
      ended_ = true;
    return S_OK;
  }
  bool Ended() {
    std::lock_guard hold(lock_);
    return ended_;
  }
  std::vector<ComPtr<IDispatch>> Entries() {
    std::lock_guard hold(lock_);
    return entries_;
  }

 private:
  std::mutex lock_;
  bool ended_ = false;
  std::vector<ComPtr<IDispatch>> entries_;
};

std::u16string DictionaryOf(IDispatch* entry) {
  auto result = zr::QueryAs<IDictionaryLookupResultEntry>(entry);
  zr::Bstr name;
  if (result) result->get_dictionaryName(name.ReleaseAndGetAddressOf());
  return name.Text();
}

class WorkbenchEngineTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    VerbatrixServerTest::SetUp();
    if (HasFatalFailure()) return;
    // The window's thread is a single-threaded apartment served by the toolkit's loop.
    CoUninitialize();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    loop_.emplace();
    engine_ = CreateEngine();
    ASSERT_TRUE(engine_);
    user_ = zr::Utf8ToUtf16(runtime_ + "/mine.zruej");
    zr::Bstr name{user_};
    ASSERT_EQ(zr::QueryAs<IDictionaryBrowsing_UDEditing>(Browsing({user_}).Get())->CreateNewUserDictionary(name.Get()),
              S_OK);
  }
  void TearDown() override {
    if (!HaveDisplay()) return;
    if (application_) {
      application_->Window().SetSkipSavePrompt(true);
      application_->Window().Close();
      Settle();
      application_ = nullptr;
      Settle();
    }
    engine_ = nullptr;
    UILanguageState::Instance().Change(0);
    loop_.reset();
    CoUninitialize();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    VerbatrixServerTest::TearDown();
  }

  // The engine's preferences over these dictionaries.
  ComPtr<IDispatch> Preferences(const std::vector<std::u16string>& dictionaries) {
    ComPtr<IDispatch> preferences;
    EXPECT_EQ(engine_->GetDefaultPreferences(preferences.GetAddressOf()), S_OK);
    TranslationPreferencesRef list(preferences.Get());
    for (size_t i = 0; i <= dictionaries.size(); ++i)
      list.SetPreferenceW(u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(i)),
                          i < dictionaries.size() ? dictionaries[i] : std::u16string());
    return preferences;
  }

  ComPtr<IDispatch> Browsing(const std::vector<std::u16string>& dictionaries) {
    ComPtr<IDispatch> browsing;
    EXPECT_EQ(zr::QueryAs<IDictionaryBrowsingFinder>(engine_.Get())
                  ->GetDictionaryBrowsingInterface(Preferences(dictionaries).Get(), browsing.GetAddressOf()),
              S_OK);
    return browsing;
  }

  // What a look-up of `word` in the dictionaries finds, through a browsing object of its own.
  std::vector<ComPtr<IDispatch>> LookUp(const std::vector<std::u16string>& dictionaries, const std::u16string& word) {
    auto collector = zr::MakeObject<EntryCollector>();
    zr::Bstr text{word}, on{u"SourceText"}, mode{u"ExactMatch"}, pos{u"AnyPOS"};
    ComPtr<IDispatch> browsing = Browsing(dictionaries);
    EXPECT_EQ(zr::QueryAs<IDictionaryBrowsing_Lookup>(browsing.Get())
                  ->Lookup(text.Get(), on.Get(), mode.Get(), pos.Get(), collector.Get()),
              S_OK);
    EXPECT_TRUE(SettleUntil(20000, [&] { return collector->Ended(); }));
    return collector->Entries();
  }

  // Adds a noun to the user dictionary as another client of the engine would.
  void AddNoun(const std::u16string& singular, const std::u16string& translation) {
    ComPtr<IDispatch> browsing = Browsing({user_});
    auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(browsing.Get());
    ComPtr<IDispatch> made;
    ASSERT_EQ(editing->NewEntry(made.GetAddressOf()), S_OK);
    auto entry = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(made.Get());
    const zr::Bstr noun{u"Noun"}, one{u"Singular"}, base{u"Noun Base Form"}, text{singular}, japanese{translation};
    EXPECT_EQ(entry->put_SourcePartOfSpeech(noun.Get()), S_OK);
    EXPECT_EQ(entry->put_TranslationPartOfSpeech(noun.Get()), S_OK);
    EXPECT_EQ(entry->put_SourceInflection(one.Get(), text.Get()), S_OK);
    EXPECT_EQ(entry->put_TranslationInflection(base.Get(), japanese.Get()), S_OK);
    const zr::Bstr name{user_};
    ASSERT_EQ(editing->UpdateEntry(name.Get(), nullptr, made.Get(), nullptr), S_OK);
  }

  // The program's own window, shown, browsing the dictionaries as a host hands them over.
  MainWindow& Open(const std::vector<std::u16string>& dictionaries) {
    application_ = zr::MakeObject<LexiscopeApplication>(true);
    application_->SetParentWindow(0);
    application_->Select();
    Settle(600);
    MainWindow& window = application_->Window();
    window.SetTranslationPreferences(Preferences(dictionaries));
    Settle(600);
    return window;
  }

  // Looks the word up in the window and waits for `rows` rows.
  static bool LookUpInWindow(MainWindow& window, const std::u16string& word, size_t rows) {
    window.SearchPane()->DoLookup(word);
    return SettleUntil(20000, [&] { return window.EntryList()->Model().GetRecordCount() == rows; });
  }

  std::optional<zr::ui::WxApartmentLoop> loop_;
  ComPtr<ITranslationEngine2> engine_;
  ComPtr<LexiscopeApplication> application_;
  std::u16string user_;
};

// The editable fields the editor panel shows, in the order of the editor's rows.
std::vector<EditText_Led*> EditableFields(wxWindow* window) {
  std::vector<EditText_Led*> found;
  for (wxWindow* child : window->GetChildren()) {
    if (auto* field = dynamic_cast<EditText_Led*>(child); field && field->IsShownOnScreen() && field->IsEditable())
      found.push_back(field);
    for (EditText_Led* inner : EditableFields(child)) found.push_back(inner);
  }
  return found;
}

// Clicks the button `id` of the next modal dialog with the pointer, once the window manager has
// placed it; a dialog the click never closes is cancelled, so that the test fails instead of
// waiting.
class DialogAnswer : public wxTimer {
 public:
  explicit DialogAnswer(int id) : id_(id) { Start(300); }
  void Notify() override {
    wxDialog* dialog = nullptr;
    for (auto node = wxTopLevelWindows.GetFirst(); node && !dialog; node = node->GetNext()) {
      auto* candidate = dynamic_cast<wxDialog*>(node->GetData());
      if (candidate && candidate->IsModal() && candidate->FindWindow(id_)) dialog = candidate;
    }
    if (!dialog) {
      if (clicked) Stop();
      return;
    }
    ++ticks_;
    if (ticks_ == 3) {
      wxWindow* button = dialog->FindWindow(id_);
      const wxPoint at = button->GetScreenRect().GetPosition() + button->GetSize() / 2;
      const std::string click = "xdotool mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) +
                                " click 1 >/dev/null 2>&1 &";
      clicked = std::system(click.c_str()) == 0;
    } else if (ticks_ > 30) {
      clicked = false;
      dialog->EndModal(wxID_CANCEL);
      Stop();
    }
  }
  bool clicked = false;

 private:
  int id_;
  int ticks_ = 0;
};

}  // namespace

TEST_F(WorkbenchEngineTest, AWordAddedAsANewEntryIsSavedFoundAndTranslated) {
  MainWindow& window = Open({kSystemDictionary, user_});
  // The translation pad's road: an entry of the engine holding the word, handed over with the
  // word's dictionary and the user dictionary.
  ComPtr<IDispatch> made;
  ASSERT_EQ(zr::QueryAs<IDictionaryBrowsing_UDEditing>(Browsing({user_}).Get())->NewEntry(made.GetAddressOf()), S_OK);
  auto fields = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(made.Get());
  const zr::Bstr all{u"MatchAllInflectionNames"}, word{u"zorblat"}, noun{u"Noun"};
  ASSERT_EQ(fields->put_SourceInflection(all.Get(), word.Get()), S_OK);
  ASSERT_EQ(fields->put_SourcePartOfSpeech(noun.Get()), S_OK);
  window.EditOrAddEntryObject(made.Get(), kSystemDictionary, user_, true);
  ASSERT_TRUE(SettleUntil(20000, [&] { return window.EntryEditor()->IsNewEntry(); }));
  Settle(600);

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
  // The window looked the word up again and lists the stored entry.
  EXPECT_TRUE(SettleUntil(20000, [&] { return window.EntryList()->Model().GetRecordCount() >= 1; }));

  // A translation over the user dictionary uses it.
  ASSERT_EQ(engine_->put_Preferences(Preferences({kSystemDictionary, user_}).Get()), S_OK);
  auto logger = zr::MakeObject<zr::testing::RecordingErrorLogger>();
  zr::Bstr source{u"I saw a zorblat."}, japanese;
  ASSERT_EQ(engine_->Translate1(source.Get(), logger->AsDispatch(), japanese.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_NE(japanese.Text().find(u"ゾルブラット"), std::u16string::npos) << zr::Utf16ToUtf8(japanese.Text());
}

TEST_F(WorkbenchEngineTest, TwoUserEntriesDeletedThroughTheQuestionAreGone) {
  AddNoun(u"cat", u"ねこ");
  AddNoun(u"cat", u"ニャンコ");
  ASSERT_EQ(LookUp({user_}, u"cat").size(), 2u);
  MainWindow& window = Open({user_});
  ASSERT_TRUE(LookUpInWindow(window, u"cat", 2));
  window.EntryList()->SelectAll(true);
  Settle(600);
  ASSERT_EQ(window.DetailsPane()->EntryCount(), 2);
  // The user clicks into the Details pane and selects both rows there.
  window.DetailsPane()->SetFocus();
  window.SetActivePanel(window.DetailsPane());
  window.DetailsPane()->SelectAll(true);
  Settle();

  DialogAnswer answer(SummaryView::MyDlg::kDeleteId);
  EXPECT_TRUE(window.RunCommand(kCmdDelete));
  EXPECT_TRUE(answer.clicked) << "the question came";
  EXPECT_EQ(window.DetailsPane()->EntryCount(), 0);
  EXPECT_EQ(window.EntryList()->Model().GetRecordCount(), 0u);
  EXPECT_TRUE(LookUp({user_}, u"cat").empty());
}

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
  Settle(600);
  window.DetailsPane()->SetFocus();
  window.SetActivePanel(window.DetailsPane());
  ASSERT_GE(window.DetailsPane()->SelectedCount(), 1);
  EXPECT_TRUE(window.RunCommand(kCmdResetWeights));
  EXPECT_FLOAT_EQ(countNow(), defaultCount);
}

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
