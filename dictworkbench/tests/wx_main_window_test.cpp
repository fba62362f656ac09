// The workbench's main window on a display, as a new user meets it: the no-dictionary notice on
// a fresh profile, the panes as built over a fake browsing object, a dragged bar and a hidden
// pane coming back at the next start, and the running-object registration of one shown
// dictionary. Screenshots and dumps of each language go to the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include "appframework/tests/wx_test_support.h"
#include "client/ui_language.h"
#include "dictworkbench/tests/fake_browsing.h"
#include "dictworkbench/tests/fake_lookup.h"
#include "dictworkbench/wx_lexiscope_application.h"
#include "platform/com/activation.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/window_dump.h"

namespace {

// A browsing object over fixed dictionaries whose look-up finds one noun per dictionary.
class FakeWorkbenchBrowsing : public WorkbenchBrowsing {
 public:
  explicit FakeWorkbenchBrowsing(std::vector<std::u16string> names)
      : source_(names), object_(zr::MakeObject<lookup_testing::FakeBrowsingObject>()) {
    for (const std::u16string& name : names) {
      auto result = lookup_testing::Cat(name);
      result->source = {{u"Match Any Inflection", {u"apple"}}};
      object_->results.push_back(zr::ComPtr<IDispatch>(result->AsDispatch()));
    }
  }
  DictionaryPreferences& Preferences() override { return source_.Preferences(); }
  DictionaryFacts Facts(const std::u16string& name) override { return source_.Facts(name); }
  IDispatch* BrowsingObject() override { return static_cast<IDictionaryBrowsing_Lookup*>(object_.Get()); }

 private:
  FakeBrowsing source_;
  zr::ComPtr<lookup_testing::FakeBrowsingObject> object_;
};

void Settle(int milliseconds = 300) {
  const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
  while (wxGetLocalTimeMillis() < end) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
}

std::string ShotsFolder() {
  std::filesystem::create_directories(ZR_SHOTS_DIR);
  return ZR_SHOTS_DIR;
}

void Record(wxWindow* window, const std::string& name) {
  const std::string base = ShotsFolder() + "/" + name + "-lang" + std::to_string(CurrentUILanguage());
  std::ofstream(base + ".json") << zr::ui::DumpWindowJson(window);
  zr::ui::SaveWindowScreenshot(window, base + ".png");
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    runtime_ = std::filesystem::temp_directory_path() / ("lexiscope-ui-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime_);
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override {
    if (!HaveDisplay()) return;
    Close();
    UILanguageState::Instance().Change(0);
    CoUninitialize();
    // A server that is leaving may remove its socket while the folder is emptied.
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
  }

  // The program's own window, shown.
  MainWindow& Open(std::shared_ptr<WorkbenchBrowsing> browsing = nullptr) {
    application_ = zr::MakeObject<LexiscopeApplication>(true);
    application_->SetParentWindow(nullptr);
    if (browsing) {
      application_->Window().SetEngineName("Fake Engine");
      application_->Window().SetBrowsingSource(browsing, browsing);
    }
    application_->Select();
    Settle(600);
    return application_->Window();
  }
  void Close() {
    if (!application_) return;
    application_->Window().Close();
    Settle();
    application_ = nullptr;
    Settle();
  }

  zr::TemporaryRegistry registry_;
  std::filesystem::path runtime_;
  zr::ComPtr<LexiscopeApplication> application_;
};

std::shared_ptr<WorkbenchBrowsing> TwoDictionaries() {
  return std::make_shared<FakeWorkbenchBrowsing>(
      std::vector<std::u16string>{u"builtin://Main.sd", u"file:///home/ana/Mío.zru"});
}

}  // namespace

TEST_F(MainWindowTest, FreshProfileShowsTheNoticeAtTheWorkAreaTopLeft) {
  const char* expected[] = {"No dictionary has been chosen.", "辞書が選択されていません。",
                            "No se ha elegido ningún diccionario."};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open();
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_EQ(window.GetPosition(), area.GetPosition());
    // A window manager that fills the screen with every window may enlarge it.
    EXPECT_EQ(window.CreatedRect(), (RECT{area.x, area.y, area.x + 600, area.y + 300}));
    ASSERT_NE(window.NoDictionaryWindow(), nullptr);
    EXPECT_TRUE(window.NoDictionaryWindow()->IsShown());
    EXPECT_FALSE(window.TopLevelSplitter()->IsShownOnScreen());
    auto* text = wxWindow::FindWindowById(1101, window.NoDictionaryWindow());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLabel().utf8_string().rfind(expected[language], 0), 0u) << language;
    EXPECT_EQ(window.GetTitle(), "Lexiscope");
    Record(&window, "dialog900");
    Close();
    // Each language starts as a fresh profile again.
    LexiscopePrefFile prefs;
    for (const char* name : {"MainWindowLeft", "MainWindowTop", "MainWindowWidth", "MainWindowHeight"})
      prefs.DeleteValue(name);
  }
}

TEST_F(MainWindowTest, PanesStandAsBuilt) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open(TwoDictionaries());
    EXPECT_FALSE(window.NoDictionaryWindow() && window.NoDictionaryWindow()->IsShown());
    EXPECT_EQ(window.SearchPane()->GetSize().y, 40);
    EXPECT_EQ(window.DictionariesPane()->GetSize().y, 70);
    EXPECT_EQ(window.EntryList()->GetSize().x, 140);
    EXPECT_EQ(window.DetailsPane()->GetSize().y, 60);
    EXPECT_FALSE(window.ErrorPane()->IsShown());
    // Two dictionaries shown: nothing is registered.
    EXPECT_EQ(window.RunningObjectCookie(), 0u);
    window.SearchPane()->SetSearchText(u"apple");
    window.SearchPane()->Lookup(std::u16string());
    EXPECT_EQ(window.EntryList()->Model().GetRecordCount(), 2u);
    // Both results give the same translation: one line under one heading, which the end of the
    // look-up selects.
    EXPECT_EQ(window.EntryList()->Model().RowCount(), 2u);
    Settle();
    EXPECT_EQ(window.EditedEntries().size(), 2u);
    Record(&window, "panes");
    Close();
  }
}

TEST_F(MainWindowTest, DraggedBarAndHiddenPaneComeBack) {
  {
    MainWindow& window = Open(TwoDictionaries());
    wxWindow* list = window.EntryList();
    const wxPoint bar = list->GetScreenRect().GetTopRight() + wxPoint(3, 60);
    wxUIActionSimulator mouse;
    mouse.MouseMove(bar);
    Settle(100);
    mouse.MouseDown();
    Settle(100);
    mouse.MouseMove(bar + wxPoint(60, 0));
    Settle(100);
    mouse.MouseUp();
    Settle(300);
    EXPECT_EQ(list->GetSize().x, 200);
    Close();
  }
  LexiscopePrefFile prefs;
  DWORD stored = 0;
  ASSERT_TRUE(prefs.GetDWORDValue("VerticalSplitter__Num0Size", stored));
  EXPECT_EQ(stored, 200u);
  EXPECT_EQ(prefs.ReadText("DefaultEngine"), "Fake Engine");
  {
    MainWindow& window = Open(TwoDictionaries());
    EXPECT_EQ(window.EntryList()->GetSize().x, 200);
    Close();
  }
  prefs.SetDWORDValue("VerticalSplitter__Num0Visibility", 0);
  MainWindow& window = Open(TwoDictionaries());
  EXPECT_FALSE(window.EntryList()->IsShown());
  EXPECT_FALSE(window.VerticalSplitter()->IsPaneVisible(window.EntryList()));
}

TEST_F(MainWindowTest, OneShownDictionaryIsRegisteredUntilHidden) {
  auto one = std::make_shared<FakeWorkbenchBrowsing>(std::vector<std::u16string>{u"file:///home/ana/Mío.zru"});
  MainWindow& window = Open(one);
  EXPECT_NE(window.RunningObjectCookie(), 0u);
  EXPECT_TRUE(ActivateRunningDocument(u"/home/ana/Mío.zru"));
  window.Hide();
  Settle();
  EXPECT_EQ(window.RunningObjectCookie(), 0u);
  EXPECT_FALSE(ActivateRunningDocument(u"/home/ana/Mío.zru"));
}

TEST_F(MainWindowTest, AnEntryObjectOpensInTheEditorWithItsDictionary) {
  MainWindow& window = Open(TwoDictionaries());
  struct Case {
    std::u16string dictionary, displayName;
  };
  const Case cases[] = {
      {u"file:///home/ana/Mío.zru", u"Mío"},
      {u"file:///home/ana/gone.zru", u""},
  };
  for (const Case& c : cases) {
    auto entry = lookup_testing::Cat(u"builtin://Main.sd");
    entry->source = {{u"Match Any Inflection", {u"cat"}}};  // the fake engine has no schema
    window.EditEntryObject(entry->AsDispatch(), c.dictionary);
    ASSERT_EQ(window.EditedEntries().size(), 1u);
    EXPECT_EQ(window.EditedEntries().front()->dictionaryDisplayName, c.displayName);
    EXPECT_EQ(window.EditedEntries().front()->sourceText, u"cat");
    EXPECT_TRUE(window.EditedForEditing());
    EXPECT_EQ(window.EditedDictionary(), c.dictionary);
  }
  // Without a dictionary name the entry keeps what its own dictionary says.
  auto entry = lookup_testing::Cat(u"builtin://Main.sd");
  window.EditEntryObject(entry->AsDispatch(), u"");
  EXPECT_EQ(window.EditedEntries().front()->dictionaryDisplayName, u"Main");
  EXPECT_TRUE(window.EditedDictionary().empty());
  window.EditEntries({});
  EXPECT_FALSE(window.EditedForEditing());
  Close();
}

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
