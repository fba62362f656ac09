// The workbench's main window on a display, as a new user meets it: the no-dictionary notice on
// a fresh profile, the panes as built over a fake browsing object, a dragged bar and a hidden
// pane coming back at the next start, and the running-object registration of one shown
// dictionary. Screenshots and dumps of each language go to the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "appframework/alerts.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_combo_box.h"
#include "appframework/wx_language_fonts.h"
#include "appframework/wx_text_field.h"
#include "client/pref_files.h"
#include "client/ui_language.h"
#include "dictworkbench/editors/dict_entry_editor.h"
#include "dictworkbench/editors/wx_entry_editor_panel.h"
#include "dictworkbench/errors/error_sink.h"
#include "dictworkbench/errors/wx_error_windows.h"
#include "dictworkbench/panes/pref_file_search_settings.h"
#include "dictworkbench/recent_file_list.h"
#include "dictworkbench/tests/fake_browsing.h"
#include "dictworkbench/tests/fake_lookup.h"
#include "dictworkbench/tests/recorded_alerts.h"
#include "dictworkbench/wx_config_dialog.h"
#include "dictworkbench/wx_lexiscope_application.h"
#include "dictworkbench/wx_menus.h"
#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/log_font.h"
#include "platform/ui/window_dump.h"
#include "platform/ui/tests/wx_settle.h"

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
  lookup_testing::FakeBrowsingObject& Object() { return *object_; }

 private:
  FakeBrowsing source_;
  zr::ComPtr<lookup_testing::FakeBrowsingObject> object_;
};

// Lets the window handle its events until `done` holds, for at most `milliseconds`; whether it did.
bool SettleUntil(const std::function<bool()>& done, int milliseconds = 10000) {
  return zr::ui::PumpUntil(done, std::chrono::milliseconds(milliseconds));
}

std::string ShotsFolder() {
  std::filesystem::create_directories(ZR_SHOTS_DIR);
  return ZR_SHOTS_DIR;
}

void Record(wxWindow* window, const std::string& name) {
  const std::string base = ShotsFolder() + "/" + name + "-lang" + std::to_string(CurrentUILanguage());
  // The picture is taken once the window has drawn what it shows now: the toolkit draws the whole
  // top-level window in one pass, children with it (native ones too, which report no drawing of
  // their own), at its next frame; asking it to draw at once does nothing there, and a picture
  // taken before shows the screen black.
  EXPECT_TRUE(SettleUntil(zr::ui::DrawnAgain(wxGetTopLevelParent(window)))) << name << " drawn";
  std::ofstream(base + ".json") << zr::ui::DumpWindowJson(window);
  zr::ui::SaveWindowScreenshot(window, base + ".png");
}

// The text fields under `window` that are shown with every window above them.
std::vector<const EditText_Led*> ShownTextFields(const wxWindow* window) {
  std::vector<const EditText_Led*> fields;
  for (const wxWindow* child : window->GetChildren()) {
    if (!child->IsShown() || child->IsTopLevel()) continue;
    if (auto* field = dynamic_cast<const EditText_Led*>(child)) fields.push_back(field);
    for (const EditText_Led* inner : ShownTextFields(child)) fields.push_back(inner);
  }
  return fields;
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
    application_->SetParentWindow(0);
    if (browsing) {
      application_->Window().SetEngineName("Fake Engine");
      application_->Window().SetBrowsingSource(browsing, browsing);
    }
    application_->Select();
    MainWindow& window = application_->Window();
    // Shown, with the panes laid out over the dictionaries (or the notice standing without).
    EXPECT_TRUE(SettleUntil([&] {
      wxWindow* shown = browsing ? static_cast<wxWindow*>(window.TopLevelSplitter()) : window.NoDictionaryWindow();
      return window.IsShownOnScreen() && shown && shown->IsShownOnScreen() && shown->GetSize().y > 0;
    }));
    return window;
  }
  void Close() {
    if (!application_) return;
    MainWindow& window = application_->Window();
    window.Close();
    EXPECT_TRUE(SettleUntil([&] { return !window.IsShown(); }));
    application_ = nullptr;
    // The window's last reference goes after the event that hid it.
    wxTheApp->ProcessPendingEvents();
  }

  zr::TemporaryRegistry registry_;
  std::filesystem::path runtime_;
  zr::ComPtr<LexiscopeApplication> application_;
};

// The search strip's look-up text.
EditText_Led* SearchField(MainWindow& window) { return window.SearchPane()->Choice(kLookupTextChoice)->TextField(); }

// Whether a shown read-only field under `window` holds `text`.
bool ShowsField(wxWindow* window, const std::u16string& text) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* field = dynamic_cast<EditText_Led*>(child);
        field && field->IsShownOnScreen() && field->GetFieldText() == text)
      return true;
    if (ShowsField(child, text)) return true;
  }
  return false;
}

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
    // The window asks for the work area's top-left at 600 x 300; where it lands and how large is
    // the window manager's (one may add its frame, another fill the screen), but it stands inside
    // the work area.
    EXPECT_EQ(window.CreatedRect(), (RECT{area.x, area.y, area.x + 600, area.y + 300}));
    EXPECT_TRUE(area.Contains(window.GetScreenPosition()))
        << window.GetScreenPosition().x << "," << window.GetScreenPosition().y;
    ASSERT_NE(window.NoDictionaryWindow(), nullptr);
    EXPECT_TRUE(window.NoDictionaryWindow()->IsShown());
    EXPECT_FALSE(window.TopLevelSplitter()->IsShownOnScreen());
    auto* text = wxWindow::FindWindowById(1101, window.NoDictionaryWindow());
    ASSERT_NE(text, nullptr);
    // The notice stands inside the window, its text inside the notice.
    EXPECT_TRUE(window.GetClientRect().Contains(window.NoDictionaryWindow()->GetRect()));
    EXPECT_TRUE(window.NoDictionaryWindow()->GetClientRect().Contains(text->GetRect()));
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
    // The Dictionaries pane fits its two rows.
    EXPECT_EQ(window.DictionariesPane()->Rows()->Model().RowCount(), 2u);
    EXPECT_EQ(window.DictionariesPane()->GetSize().y, window.DictionariesPane()->GetPreferredHeight());
    EXPECT_EQ(window.EntryList()->GetSize().x, 140);
    EXPECT_EQ(window.DetailsPane()->GetSize().y, 60);
    EXPECT_FALSE(window.ErrorPane()->IsShown());
    // Two dictionaries shown: nothing is registered.
    EXPECT_EQ(window.RunningObjectCookie(), 0u);
    window.SearchPane()->DoLookup(u"apple");
    EXPECT_EQ(window.EntryList()->Model().GetRecordCount(), 2u);
    // Both results give the same translation: one line under one heading, which the end of the
    // look-up selects.
    EXPECT_EQ(window.EntryList()->Model().RowCount(), 2u);
    EXPECT_TRUE(
        SettleUntil([&] { return window.DetailsPane()->EntryCount() == 2 && window.EditedEntries().size() == 1; }));
    // The Details pane shows both records and hands its first row to the editor.
    EXPECT_EQ(window.DetailsPane()->EntryCount(), 2);
    EXPECT_EQ(window.EditedEntries().size(), 1u);
    // Every text field the user can see has room (the editor's translation group holds no row for
    // these entries; its part-of-speech line still stands inside it).
    for (const EditText_Led* field : ShownTextFields(&window))
      EXPECT_TRUE(field->GetSize().x > 0 && field->GetSize().y > 0)
          << zr::Utf16ToUtf8(field->GetFieldText()) << " at " << field->GetPosition().x << "," << field->GetPosition().y
          << " in language " << language;
    Record(&window, "panes");
    Close();
  }
}

// What the program writes to its error output (the toolkit's warnings among it) while it lives.
class ErrorOutputCapture {
 public:
  ErrorOutputCapture() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(fileno(file_), 2);
  }
  ~ErrorOutputCapture() { Stop(); }
  std::string Stop() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, 2);
      close(saved_);
      saved_ = -1;
      std::rewind(file_);
      for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) text_.push_back(static_cast<char>(c));
      std::fclose(file_);
    }
    return text_;
  }

 private:
  std::FILE* file_;
  int saved_ = -1;
  std::string text_;
};

// An entry editor strip too short for a scroll bar (as the default window leaves it) shows none:
// the toolkit is never asked to lay a bar out in less than its length (it warned
// "gtk_box_gadget_distribute: assertion 'size >= 0' failed in GtkScrollbar"). A strip taller than
// a bar but shorter than the editor shows its bar.
TEST_F(MainWindowTest, TheEditorShowsAScrollBarOnlyWhereOneFits) {
  ErrorOutputCapture errors;
  MainWindow& window = Open(TwoDictionaries());
  // Room for both strips, whatever the window manager made of the default size.
  window.SetClientSize(900, 700);
  window.SearchPane()->DoLookup(u"apple");
  ASSERT_TRUE(SettleUntil([&] { return window.EditedEntries().size() == 1; }));
  wxWindow* editor = window.EditorPanel();
  wxWindow* details = window.DetailsPane();
  MySplitterWnd* column = window.EditorSummarySplitter();
  // The Details pane gives or takes what the editor's strip needs to be `height` pixels high.
  const auto editorStrip = [&](int height) {
    column->SetPaneLength(details, column->PaneLength(details) + editor->GetSize().y - height);
    column->RecalcLayout();
    return SettleUntil([&] { return editor->GetSize().y == height; });
  };
  const auto scrolls = [editor] { return editor->GetScrollRange(wxVERTICAL) > editor->GetScrollThumb(wxVERTICAL); };
  ASSERT_TRUE(editorStrip(4)) << editor->GetSize().y;
  ASSERT_TRUE(SettleUntil(zr::ui::DrawnAgain(&window)));
  EXPECT_FALSE(scrolls()) << editor->GetScrollThumb(wxVERTICAL) << " of " << editor->GetScrollRange(wxVERTICAL);
  ASSERT_TRUE(editorStrip(120)) << editor->GetSize().y;
  EXPECT_TRUE(SettleUntil(scrolls)) << editor->GetScrollThumb(wxVERTICAL) << " of "
                                    << editor->GetScrollRange(wxVERTICAL);
  zr::ui::PumpFor(std::chrono::milliseconds(300));
  const std::string written = errors.Stop();
  EXPECT_EQ(written.find("gtk_box_gadget_distribute"), std::string::npos) << written;
  Close();
}

// A font stored as the settings applet stores it: a 60-byte record named after the language.
void StoreFont(const std::string& language, const char* face) {
  LOGFONTA font{};
  font.lfHeight = -16;
  font.lfWeight = FW_NORMAL;
  zr::ui::SetFaceName(font, face);
  const std::vector<BYTE> record = zr::ui::LogFontToRecord(font);
  ZRPrefsFile_FontPrefs().SetBinaryValue(language.c_str(), record.data(), record.size());
}

std::string Face(const wxFont& font) { return font.GetFaceName().utf8_string(); }

// The faces the panes show now: the interface language's in the search strip's choices, the
// Dictionaries pane, the Details pane's header and the editor panel; the engine's source and
// translation languages' in the look-up text, the entry list and the Details pane's columns.
struct PaneFaces {
  std::string choices, dictionaries, detailsHeader, editor;
  std::string lookupText, headings, lines, detailsSource, detailsTranslation;
  bool operator==(const PaneFaces&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PaneFaces& faces) {
  return out << "{" << faces.choices << ", " << faces.dictionaries << ", " << faces.detailsHeader << ", "
             << faces.editor << " | " << faces.lookupText << ", " << faces.headings << ", " << faces.lines << ", "
             << faces.detailsSource << ", " << faces.detailsTranslation << "}";
}

// The text fields shown inside `window`.
std::vector<EditText_Led*> ShownFields(wxWindow* window) {
  std::vector<EditText_Led*> found;
  for (wxWindow* child : window->GetChildren()) {
    if (auto* field = dynamic_cast<EditText_Led*>(child); field && field->IsShownOnScreen()) found.push_back(field);
    for (EditText_Led* inner : ShownFields(child)) found.push_back(inner);
  }
  return found;
}

PaneFaces FacesOf(MainWindow& window) {
  PaneFaces faces;
  faces.choices = zr::ui::FaceName(window.SearchPane()->Choice(kLookupModeChoice)->TextField()->DefaultLogFont());
  faces.dictionaries = Face(window.DictionariesPane()->BodyFont());
  faces.detailsHeader = Face(window.DetailsPane()->HeaderFont());
  faces.editor = Face(window.EditorPanel()->GetFont());
  faces.lookupText = zr::ui::FaceName(SearchField(window)->DefaultLogFont());
  faces.headings = Face(window.EntryList()->GroupFont());
  faces.lines = Face(window.EntryList()->EntryFont());
  faces.detailsSource = Face(window.DetailsPane()->ColumnFont(2));
  faces.detailsTranslation = Face(window.DetailsPane()->ColumnFont(8));
  return faces;
}

PaneFaces Expected(const std::string& interfaceFace, const std::string& engineFace) {
  return {interfaceFace, interfaceFace, interfaceFace, interfaceFace, engineFace,
          engineFace,    engineFace,    engineFace,    engineFace};
}

TEST_F(MainWindowTest, PanesTakeTheStoredFontsAndFollowTheirChangeWhileRunning) {
  // The fake engine is unknown to the locator: its languages are "English" both. The interface
  // font is the interface language's record, which for English is the engine's too.
  const char* interfaceLanguages[] = {"English", "Japanese", "Spanish"};
  const char* interfaceFaces[] = {"URW Gothic", "IPAPGothic", "Z003"};
  for (int language = 0; language < 3; ++language) {
    SCOPED_TRACE(language);
    UILanguageState::Instance().Change(language);
    StoreFont(interfaceLanguages[language], interfaceFaces[language]);
    if (language > 0) StoreFont("English", "URW Gothic");
    MainWindow& window = Open(TwoDictionaries());
    window.SearchPane()->DoLookup(u"apple");
    EXPECT_TRUE(SettleUntil([&] {
      return window.SourceLanguageName() == "English" &&
             FacesOf(window) == Expected(interfaceFaces[language], "URW Gothic");
    }));
    EXPECT_EQ(window.SourceLanguageName(), "English");
    EXPECT_EQ(window.TranslationLanguageName(), "English");
    EXPECT_EQ(FacesOf(window), Expected(interfaceFaces[language], "URW Gothic"));
    // The stored faces come at the panes' own size (12 pixels), not the stored 16.
    EXPECT_EQ(window.GetSourceFont().lfHeight, -16);
    EXPECT_LT(window.EntryList()->GroupFont().GetPointSize(), FontOfLogFont(window.GetSourceFont()).GetPointSize());
    EXPECT_EQ(window.EntryList()->EntryFont().GetPointSize(), window.DictionariesPane()->BodyFont().GetPointSize());
    Record(&window, "fonts-stored");

    // The settings applet stores other faces while the workbench runs: the next idle pass
    // gives them to the panes.
    const PaneFaces changed = Expected(language == 0 ? "Nimbus Roman" : "P052", "Nimbus Roman");
    if (language > 0) StoreFont(interfaceLanguages[language], "P052");
    StoreFont("English", "Nimbus Roman");
    EXPECT_TRUE(SettleUntil([&] { return FacesOf(window) == changed; }));
    EXPECT_EQ(FacesOf(window), changed);
    EXPECT_TRUE(SettleUntil(zr::ui::DrawnAgain(&window)));  // the panes repaint in their new fonts
    // The editor laid its labels out again for the new font: none is cut.
    std::vector<wxWindow*> pending{window.EditorPanel()};
    int labels = 0;
    while (!pending.empty()) {
      wxWindow* shown = pending.back();
      pending.pop_back();
      for (wxWindow* child : shown->GetChildren()) pending.push_back(child);
      auto* label = dynamic_cast<wxStaticText*>(shown);
      // A pair the layout gives no room (width 0) is left out of sight, not cut.
      if (!label || !label->IsShownOnScreen() || label->GetLabel().empty() || label->GetSize().x == 0) continue;
      ++labels;
      EXPECT_GE(label->GetSize().x, label->GetTextExtent(label->GetLabel()).x) << label->GetLabel().utf8_string();
    }
    EXPECT_GT(labels, 0);
    // The entry's texts in the editor took the new face at once, not with the next entry.
    const std::vector<EditText_Led*> fields = ShownFields(window.EditorPanel());
    EXPECT_FALSE(fields.empty());
    for (EditText_Led* field : fields) {
      if (field->Language() != u"English") continue;
      EXPECT_EQ(zr::ui::FaceName(field->DefaultLogFont()), "Nimbus Roman");
    }
    Record(&window, "fonts-changed");
    Close();
  }
}

// Where the toolkit sees the pointer, for a point the pointer is moved to: some window managers
// leave the toolkit's idea of a window's place on the screen a few pixels from where the server
// delivers the pointer's events (matchbox, by its frame's border and title). The pointer is moved
// to the middle of `target`, and the motion `target` receives tells the difference.
std::optional<wxPoint> PointerOffset(wxWindow& target) {
  const wxPoint middle = target.GetScreenRect().GetPosition() + target.GetSize() / 2;
  std::optional<wxPoint> seen;
  auto motion = [&](wxMouseEvent& event) {
    seen = target.ClientToScreen(event.GetPosition());
    event.Skip();
  };
  target.Bind(wxEVT_MOTION, motion);
  wxUIActionSimulator mouse;
  // Moved twice, so that a pointer already in the middle still makes a motion.
  mouse.MouseMove(middle + wxPoint(1, 1));
  SettleUntil([&] { return wxGetMousePosition() == middle + wxPoint(1, 1); });
  seen.reset();
  mouse.MouseMove(middle);
  const bool moved = SettleUntil([&] { return seen.has_value() && wxGetMousePosition() == middle; });
  target.Unbind(wxEVT_MOTION, motion);
  if (!moved) return std::nullopt;
  return middle - *seen;
}

TEST_F(MainWindowTest, DraggedBarAndHiddenPaneComeBack) {
  {
    MainWindow& window = Open(TwoDictionaries());
    wxWindow* list = window.EntryList();
    const std::optional<wxPoint> offset = PointerOffset(*list);
    ASSERT_TRUE(offset) << "the list saw the pointer";
    const wxPoint bar = list->GetScreenRect().GetTopRight() + wxPoint(3, 60) + *offset;
    wxUIActionSimulator mouse;
    mouse.MouseMove(bar);
    ASSERT_TRUE(SettleUntil([&] { return wxGetMousePosition() == bar; }));
    mouse.MouseDown();
    ASSERT_TRUE(SettleUntil([] { return wxGetMouseState().LeftIsDown(); }));
    mouse.MouseMove(bar + wxPoint(60, 0));
    ASSERT_TRUE(SettleUntil([&] { return wxGetMousePosition() == bar + wxPoint(60, 0); }));
    mouse.MouseUp();
    EXPECT_TRUE(SettleUntil([&] { return !wxGetMouseState().LeftIsDown() && list->GetSize().x == 200; }))
        << list->GetSize().x;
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
  EXPECT_TRUE(SettleUntil([&] { return window.RunningObjectCookie() == 0u; }));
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

// The menu bar as it stands after its submenus opened once, with the states the rules give.
std::vector<MenuItem> OpenedMenuBar(MainWindow& window) {
  wxMenuBar* bar = window.GetMenuBar();
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    wxMenu* menu = bar->GetMenu(i);
    window.PrepareMenuForOpening(menu);
  }
  window.DoMenuUpdates();
  return MenuItemsOf(bar);
}

TEST_F(MainWindowTest, MenusFillAndFollowTheRulesInEachLanguage) {
  struct Case {
    int language;
    const char* closeAll;
    const char* dictionariesPane;
  } cases[] = {
      {0, "All loaded dictionaries", "&Dictionaries Pane"},
      {1, "ロード中の全ての辞書", "辞書ウィンドウ(&D)"},
      {2, "Todos los diccionarios cargados", "Panel &Diccionarios"},
  };
  for (const Case& c : cases) {
    UILanguageState::Instance().Change(c.language);
    MainWindow& window = Open(TwoDictionaries());
    std::vector<MenuItem> menus = OpenedMenuBar(window);
    const std::string json = MenuJson(menus);
    std::ofstream(ShotsFolder() + "/menubar-lang" + std::to_string(c.language) + ".json") << json;
    // Close lists both dictionaries and the item that closes all.
    ASSERT_NE(FindMenuItem(menus, 5152), nullptr);
    EXPECT_EQ(FindMenuItem(menus, 5152)->text, "Mío");
    EXPECT_EQ(FindMenuItem(menus, kCmdCloseAll)->text, c.closeAll);
    // No engine is installed here: the pairs submenu holds only its notice.
    EXPECT_FALSE(FindMenuItem(menus, kCmdFirstLanguagePair)->enabled);
    EXPECT_EQ(FindMenuItem(menus, kCmdFirstLanguagePair + 1), nullptr);
    // The bars and the pane are shown and checked; commands still without a handler are off.
    EXPECT_TRUE(FindMenuItem(menus, kCmdStatusBar)->checked);
    EXPECT_TRUE(FindMenuItem(menus, kCmdDictionariesPane)->checked);
    EXPECT_EQ(FindMenuItem(menus, kCmdDictionariesPane)->text, c.dictionariesPane);
    EXPECT_FALSE(FindMenuItem(menus, kCmdExportEntries)->enabled);
    EXPECT_TRUE(FindMenuItem(menus, kCmdAbout)->enabled);
    Close();
  }
}

// The file dialog of File New and File Open as a user answers it.
class ScriptedFileDialog : public DictionaryFileDialog {
 public:
  bool Show(const DictionaryFileDialogSetup& setup, bool newMode, std::string& path, int&) override {
    shown.push_back({setup.title, newMode, path});
    if (answers.empty()) return false;
    path = answers.front();
    answers.erase(answers.begin());
    return !path.empty();
  }
  struct Shown {
    std::string title;
    bool newMode;
    std::string proposed;
  };
  std::vector<Shown> shown;
  std::vector<std::string> answers;  // "" cancels
};

// The File menu lists the files opened last in each language; a listed file that is gone is
// reported and leaves the list and the menu; one that is there goes to the opening road.
TEST_F(MainWindowTest, RecentFilesStandInTheFileMenuAndAGoneOneLeavesIt) {
  const std::filesystem::path there = runtime_ / "kept.zzdict";  // a type no engine takes
  std::ofstream(there) << "x";
  const std::string gone = (runtime_ / "gone.zruej").string();
  RecentFileList list;
  list.Add(gone);
  list.Add(there.string());
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open(TwoDictionaries());
    std::vector<MenuItem> menus = OpenedMenuBar(window);
    std::ofstream(ShotsFolder() + "/filemenu-recent-lang" + std::to_string(language) + ".json")
        << MenuJson({menus.front()});
    ASSERT_NE(FindMenuItem(menus, kCmdRecentFile + 1), nullptr);
    EXPECT_EQ(FindMenuItem(menus, kCmdRecentFile)->text, "&1 " + there.string());
    EXPECT_TRUE(FindMenuItem(menus, kCmdRecentFile + 1)->enabled);
    Close();
  }
  UILanguageState::Instance().Change(0);
  MainWindow& window = Open(TwoDictionaries());
  RecordedAlerts alerts;
  EXPECT_TRUE(window.RunCommand(kCmdRecentFile + 1));
  ASSERT_EQ(alerts.Numbers(), std::vector<int>{309});
  EXPECT_EQ(alerts.sink.shown.front().text, "The file '" + gone + "' does not exist and cannot be opened.");
  EXPECT_EQ(list.Paths(), std::vector<std::string>{there.string()});
  std::vector<MenuItem> menus = OpenedMenuBar(window);
  EXPECT_EQ(FindMenuItem(menus, kCmdRecentFile + 1), nullptr);
  // Chosen again, the gone file's command does nothing.
  EXPECT_FALSE(window.RunCommand(kCmdRecentFile + 1));
  // The file that is there is opened as File Open opens it: here no engine takes its type.
  EXPECT_TRUE(window.RunCommand(kCmdRecentFile));
  EXPECT_EQ(alerts.Numbers(), (std::vector<int>{309, 303}));
  EXPECT_EQ(list.Paths(), std::vector<std::string>{there.string()});
  Close();
}

// File New proposes the default name in the interface language, asks before replacing a file
// (Cancel there asks for a name again), deletes a file the user agreed to replace and hands the
// name on to be made.
TEST_F(MainWindowTest, FileNewAsksBeforeReplacingAndHandsTheNameOn) {
  const std::filesystem::path old = runtime_ / "old.zzdict";
  std::ofstream(old) << "x";
  const char* proposals[] = {"UserDictionary", "ユーザ辞書", "Diccionario de usuario"};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open(TwoDictionaries());
    auto dialog = std::make_unique<ScriptedFileDialog>();
    ScriptedFileDialog& script = *dialog;
    window.SetFileDialog(std::move(dialog));
    script.answers = {""};
    RecordedAlerts alerts;
    EXPECT_TRUE(window.RunCommand(kCmdNew));
    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_TRUE(script.shown[0].newMode);
    EXPECT_EQ(script.shown[0].proposed, proposals[language]);
    EXPECT_TRUE(alerts.Numbers().empty());
    Close();
  }
  UILanguageState::Instance().Change(0);
  MainWindow& window = Open(TwoDictionaries());
  auto dialog = std::make_unique<ScriptedFileDialog>();
  ScriptedFileDialog& script = *dialog;
  window.SetFileDialog(std::move(dialog));
  script.answers = {old.string(), old.string()};
  RecordedAlerts alerts;
  alerts.sink.answers = {IDCANCEL, IDOK};
  EXPECT_TRUE(window.RunCommand(kCmdNew));
  ASSERT_EQ(script.shown.size(), 2u);
  EXPECT_EQ(script.shown[1].proposed, old.string());
  // 308 twice (Cancel, then OK); the file went; no engine takes its type (303).
  EXPECT_EQ(alerts.Numbers(), (std::vector<int>{308, 308, 303}));
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(RecentFileList().Paths().empty());
  Close();
}

// The editor commands switch the editor, remember the choice as a number and check their items;
// the toggle turns it each time.
TEST_F(MainWindowTest, EditorChoiceCommandsSwitchAndRemember) {
  MainWindow& window = Open(TwoDictionaries());
  auto checked = [&](int command) {
    std::vector<MenuItem> menus = OpenedMenuBar(window);
    return FindMenuItem(menus, command)->checked;
  };
  EXPECT_FALSE(checked(kCmdEngineEditor));
  EXPECT_TRUE(checked(kCmdGenericEditor));
  EXPECT_TRUE(window.RunCommand(kCmdEngineEditor));
  EXPECT_TRUE(window.PrefFile().ReadBool(kUseEngineEditorPreference, false));
  EXPECT_TRUE(checked(kCmdEngineEditor));
  EXPECT_FALSE(checked(kCmdGenericEditor));
  EXPECT_TRUE(window.RunCommand(kCmdToggleEditor));
  EXPECT_FALSE(window.PrefFile().ReadBool(kUseEngineEditorPreference, true));
  EXPECT_TRUE(checked(kCmdGenericEditor));
  EXPECT_TRUE(window.RunCommand(kCmdToggleEditor));
  EXPECT_TRUE(window.PrefFile().ReadBool(kUseEngineEditorPreference, false));
  EXPECT_TRUE(window.RunCommand(kCmdGenericEditor));
  EXPECT_FALSE(window.PrefFile().ReadBool(kUseEngineEditorPreference, true));
  // The fake engine names no editor of its own: the generic one shows entries either way.
  EXPECT_FALSE(window.EntryEditor()->IsEngineEditorCurrent());
  // A choice another workbench stored shows once the window is activated again.
  LexiscopePrefFile().SetBoolValue(kUseEngineEditorPreference, true);
  wxActivateEvent activated(wxEVT_ACTIVATE, true);
  window.ProcessWindowEvent(activated);
  EXPECT_TRUE(checked(kCmdEngineEditor));
  EXPECT_FALSE(checked(kCmdGenericEditor));
  Close();
}

// A stored entry the editor hands back is put up for its look-up: its text in the search strip,
// the request kept pending for the look-up's end, and the next look-up is of that text.
TEST_F(MainWindowTest, AnEntryFromTheEditorIsLookedUpByItsText) {
  auto browsing = std::make_shared<FakeWorkbenchBrowsing>(
      std::vector<std::u16string>{u"builtin://Main.sd", u"file:///home/ana/Mío.zru"});
  MainWindow& window = Open(browsing);
  auto entry = lookup_testing::Cat(u"file:///home/ana/Mío.zru");
  entry->source = {{u"Match Any Inflection", {u"cat"}}};
  window.EditEntryFromEditor(entry->AsDispatch(), u"");
  const EditOrAddRequest& request = window.Driver().Request();
  EXPECT_TRUE(request.pending);
  EXPECT_TRUE(request.createIfAbsent);
  EXPECT_TRUE(request.keepEntry);
  EXPECT_EQ(request.sourceDictionary, u"file:///home/ana/Mío.zru");
  EXPECT_EQ(request.targetDictionary, u"file:///home/ana/Mío.zru");
  ASSERT_TRUE(request.templateRecord);
  EXPECT_EQ(request.templateRecord->sourceText, u"cat");
  EXPECT_EQ(request.templateRecord->dictionaryDisplayName, u"Mío");
  EXPECT_EQ(SearchField(window)->GetFieldText(), u"cat");
  // As the editor's hand-off does after it: the strip's look-up of its text.
  window.SearchPane()->DoLookup(std::u16string());
  EXPECT_EQ(browsing->Object().lastText, u"cat");
  // Without an entry there is nothing to look for: no request waits.
  window.EditEntryFromEditor(nullptr, u"builtin://Main.sd");
  EXPECT_FALSE(window.Driver().Request().pending);
  Close();
}

TEST_F(MainWindowTest, StatusBarShowsTheEngineAndTheCounts) {
  MainWindow& window = Open(TwoDictionaries());
  wxStatusBar* status = window.GetStatusBar();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetName(), "LXStatusBar");
  EXPECT_EQ(status->GetStatusText(1), "Fake Engine");
  EXPECT_EQ(status->GetStatusText(2), "Found: 0");
  EXPECT_EQ(status->GetStatusText(3), "Selected: 0");
  EXPECT_EQ(status->GetStatusText(4), "Dictionaries: 2");
  window.SearchPane()->DoLookup(u"apple");
  EXPECT_TRUE(
      SettleUntil([&] { return status->GetStatusText(2) == "Found: 2" && status->GetStatusText(3) == "Selected: 1"; }));
  EXPECT_EQ(status->GetStatusText(2), "Found: 2");
  EXPECT_EQ(status->GetStatusText(3), "Selected: 1");
  // Each count pane is as wide as its text.
  auto* bar = dynamic_cast<LXStatusBar*>(status);
  ASSERT_NE(bar, nullptr);
  EXPECT_GT(bar->PaneWidth(4), bar->PaneWidth(3) / 2);
  bar->FitPane(4, "", 0);
  EXPECT_EQ(bar->PaneWidth(4), 0);
  bar->FitPane(4, "", 33);
  EXPECT_EQ(bar->PaneWidth(4), 33);
  Record(&window, "statusbar");
  Record(status, "statusbar-bar");
}

// Moves the pointer along the middle of the tool bar, as a user looking for a tool, until the
// status line shows `text`; the point where it did, or wxDefaultPosition.
wxPoint PointAlongToolBar(wxToolBar* bar, wxStatusBar* status, const wxString& text) {
  wxUIActionSimulator user;
  const int y = bar->GetClientSize().y / 2;
  for (int x = 2; x < bar->GetClientSize().x; x += 6) {
    const wxPoint point = bar->ClientToScreen(wxPoint(x, y));
    user.MouseMove(point);
    for (int i = 0; i < 3; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    if (status->GetStatusText(0) == text) return point;
  }
  return wxDefaultPosition;
}

// The message pane as a user sees it: the idle message, a tool's prompt while the pointer rests
// on it (found by moving along the bar), the prompt of the context menu's item chosen with the keys while its menu is
// open, the idle message again after each; with the status bar off the idle message is blank, and it comes back with
// the bar.
TEST_F(MainWindowTest, StatusLineShowsThePromptOfWhatIsPointedAt) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open(TwoDictionaries());
    wxStatusBar* status = window.GetStatusBar();
    const wxString idle = wxString::FromUTF8(StatusLineText(kCmdIdleMessage, true));
    ASSERT_FALSE(idle.empty());
    // The pointer may rest where the new window's tool bar now is (left there by the last walk or
    // by another test on the shared display): moved off the window, the idle message shows.
    wxUIActionSimulator user;
    const wxRect opened = window.GetScreenRect();
    user.MouseMove(opened.GetRight() + 40, opened.GetBottom() + 40);
    EXPECT_TRUE(SettleUntil([&] { return status->GetStatusText(0) == idle; }))
        << status->GetStatusText(0) << " in " << language;

    // (A greyed tool takes no pointer, so it shows nothing: this one is always available.) The
    // display is shared with other window tests, which may cover the bar or move the pointer
    // meanwhile: the walk is made again, with the window raised, before it counts as failed.
    wxPoint tool = wxDefaultPosition;
    for (int walk = 0; walk < 3 && tool == wxDefaultPosition; ++walk) {
      window.Raise();
      zr::ui::SettleUntil(zr::ui::DrawnAgain(&window), std::chrono::seconds(10), "the raised window drawn");
      tool = PointAlongToolBar(window.GetToolBar(), status, wxString::FromUTF8(CommandPrompt(kCmdDictionariesPane)));
    }
    ASSERT_NE(tool, wxDefaultPosition) << "no tool showed the Dictionaries pane's prompt in " << language;
    // Pointer events of a loaded display may arrive late, those of the walk after the move away:
    // the idle message must come back once they are all handled.
    const wxRect frame = window.GetScreenRect();
    user.MouseMove(tool.x, frame.GetBottom() - 2 - status->GetSize().y);
    EXPECT_TRUE(SettleUntil([&] { return status->GetStatusText(0) == idle; }))
        << status->GetStatusText(0) << " in " << language;

    // The entry list's context menu opens over a result; Down points at its first item.
    window.SearchPane()->DoLookup(u"apple");
    ASSERT_TRUE(SettleUntil([&] {
      return !window.SearchPane()->Model().LookupPending() && !window.Driver().LookupRunning() &&
             window.EntryList()->Model().RowCount() > 0;
    }));
    const std::vector<MenuItem> items = window.PrepareContextMenu(window.EntryList());
    ASSERT_FALSE(items.empty());
    ASSERT_FALSE(items.front().isPopup);
    const MenuItem& first = items.front();
    wxString shownInMenu;
    wxTimer point, leave;
    point.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      user.Char(WXK_DOWN);
      leave.StartOnce(400);
    });
    leave.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      shownInMenu = status->GetStatusText(0);
      user.Char(WXK_ESCAPE);
    });
    point.StartOnce(400);
    const wxRect list = window.EntryList()->GetScreenRect();
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, window.EntryList()->GetId(),
                            wxPoint(list.x + 20, list.y + window.EntryList()->RowHeight() / 2));
    window.ProcessWindowEvent(menu);
    zr::ui::SettleUntil([&] { return !shownInMenu.empty() && status->GetStatusText(0) == idle; },
                        std::chrono::seconds(10), "the menu's prompt read and the idle message back");
    EXPECT_EQ(shownInMenu.utf8_string(), CommandPrompt(first.command)) << first.command << " in " << language;
    EXPECT_FALSE(shownInMenu.empty());
    EXPECT_EQ(status->GetStatusText(0), idle);

    EXPECT_TRUE(window.RunCommand(kCmdStatusBar));
    EXPECT_EQ(status->GetStatusText(0), "");
    EXPECT_TRUE(window.RunCommand(kCmdStatusBar));
    EXPECT_EQ(status->GetStatusText(0), idle);
    Close();
  }
}

TEST_F(MainWindowTest, ToolBarHoldsTheCommandsWithToolTips) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open(TwoDictionaries());
    wxToolBar* bar = window.GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsShown());
    size_t tools = 0;
    for (const int command : ToolBarCommands()) {
      if (!command) continue;
      ++tools;
      const wxToolBarToolBase* tool = bar->FindById(ToolkitId(command));
      ASSERT_NE(tool, nullptr) << command;
      EXPECT_EQ(tool->GetShortHelp().utf8_string(), CommandToolTip(command)) << command;
    }
    EXPECT_EQ(static_cast<size_t>(bar->GetToolsCount()), tools + 5);  // with the gaps between the menus
    window.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(bar->GetToolEnabled(ToolkitId(kCmdAbout)));
    EXPECT_FALSE(bar->GetToolEnabled(ToolkitId(kCmdExportEntries)));
    Record(bar, "toolbar128");
    // Tool Bar off hides it and keeps it off at the next start.
    EXPECT_TRUE(window.RunCommand(kCmdToolBar));
    EXPECT_TRUE(SettleUntil([&] { return !bar->IsShown(); }));
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(window.RunCommand(kCmdToolBar));
    Close();
  }
}

TEST_F(MainWindowTest, BarAndPaneCommandsToggleAndPersist) {
  MainWindow& window = Open(TwoDictionaries());
  EXPECT_TRUE(window.RunCommand(kCmdStatusBar));
  zr::ui::SettleUntil([&] { return !window.GetStatusBar()->IsShown(); }, std::chrono::seconds(10),
                      "the status bar hidden");
  EXPECT_FALSE(window.GetStatusBar()->IsShown());
  EXPECT_FALSE(window.PrefFile().ReadBool("ShowStatusBar", true));
  EXPECT_TRUE(window.RunCommand(kCmdStatusBar));
  EXPECT_TRUE(window.PrefFile().ReadBool("ShowStatusBar", false));
  EXPECT_TRUE(window.RunCommand(kCmdDictionariesPane));
  EXPECT_FALSE(window.TopLevelSplitter()->IsPaneVisible(window.DictionariesPane()));
  EXPECT_TRUE(window.RunCommand(kCmdDictionariesPane));
  zr::ui::SettleUntil(
      [&] {
        return window.TopLevelSplitter()->IsPaneVisible(window.DictionariesPane()) &&
               window.TopLevelSplitter()->PaneLength(window.DictionariesPane()) >= 40;
      },
      std::chrono::seconds(10), "the Dictionaries pane shown again");
  EXPECT_TRUE(window.TopLevelSplitter()->IsPaneVisible(window.DictionariesPane()));
  EXPECT_GE(window.TopLevelSplitter()->PaneLength(window.DictionariesPane()), 40);
  // While the editor fills the window, the status bar and pane commands are off.
  EXPECT_TRUE(window.RunCommand(kCmdMaximizeEditor));
  EXPECT_TRUE(window.EditorMaximized());
  EXPECT_FALSE(window.RunCommand(kCmdStatusBar));
  EXPECT_TRUE(window.RunCommand(kCmdMaximizeEditor));
  EXPECT_FALSE(window.EditorMaximized());
  // Commands beyond the current lists do nothing.
  EXPECT_FALSE(window.RunCommand(kCmdFirstLanguagePair + 7));
  EXPECT_FALSE(window.RunCommand(kCmdFirstClose + 30));
  EXPECT_FALSE(window.RunCommand(kCmdFirstResetWeights + 1));
  EXPECT_EQ(window.GetDictionaries().size(), 2u);
  EXPECT_FALSE(window.RunCommand(kCmdExportEntries));
}

TEST_F(MainWindowTest, ClosingTheOnlyDictionaryDisconnects) {
  auto one = std::make_shared<FakeWorkbenchBrowsing>(std::vector<std::u16string>{u"file:///home/ana/Mío.zru"});
  MainWindow& window = Open(one);
  ASSERT_EQ(window.GetDictionaries().size(), 1u);
  EXPECT_TRUE(window.RunCommand(kCmdFirstClose));
  zr::ui::SettleUntil(
      [&] {
        return window.GetDictionaries().empty() && window.NoDictionaryWindow() &&
               window.NoDictionaryWindow()->IsShown();
      },
      std::chrono::seconds(10), "the no-dictionary window");
  EXPECT_TRUE(window.GetDictionaries().empty());
  EXPECT_TRUE(window.EngineName().empty());
  ASSERT_NE(window.NoDictionaryWindow(), nullptr);
  EXPECT_TRUE(window.NoDictionaryWindow()->IsShown());
  EXPECT_EQ(window.GetStatusBar()->GetStatusText(4), "Dictionaries: 0");
  EXPECT_EQ(window.RunningObjectCookie(), 0u);
  window.SaveWindowPlacement();
  EXPECT_EQ(window.PrefFile().ReadText("DefaultEngine", "x"), "");
}

TEST_F(MainWindowTest, ContextMenuFitsWhereItOpens) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open(TwoDictionaries());
    window.SearchPane()->DoLookup(u"apple");
    zr::ui::SettleUntil(
        [&] {
          return !window.SearchPane()->Model().LookupPending() && !window.Driver().LookupRunning() &&
                 window.EntryList()->Model().RowCount() > 0;
        },
        std::chrono::seconds(10), "the look-up's entries");
    window.EntryList()->SetFocus();
    zr::ui::SettleUntil([&] { return wxWindow::FindFocus() == window.EntryList(); }, std::chrono::seconds(10),
                        "the entry list focused");
    std::vector<MenuItem> onList = window.PrepareContextMenu(window.EntryList());
    std::vector<MenuItem> onDetails = window.PrepareContextMenu(window.DetailsPane());
    std::ofstream(ShotsFolder() + "/contextmenu-lang" + std::to_string(language) + ".json") << MenuJson(onList);
    EXPECT_EQ(FindMenuItem(onList, kCmdContextHead), nullptr);
    // Copy Entries To is the entry list's; with none of its commands routed yet it is tidied
    // away with the other unavailable items.
    bool copyTo = false;
    for (const MenuItem& item : onDetails) copyTo |= item.isPopup && FirstCommand(item) == kCmdFirstCopyTo;
    EXPECT_FALSE(copyTo);
    ASSERT_FALSE(onList.empty());
    EXPECT_FALSE(onList.front().IsSeparator());
    EXPECT_FALSE(onList.back().IsSeparator());
    for (size_t i = 1; i < onList.size(); ++i) EXPECT_FALSE(onList[i].IsSeparator() && onList[i - 1].IsSeparator());
    for (const MenuItem& item : onList) EXPECT_TRUE(item.enabled) << item.command;
    Close();
  }
}

TEST_F(MainWindowTest, EditItemsNameWhatTheyActOn) {
  MainWindow& window = Open(TwoDictionaries());
  wxMenu* edit = window.GetMenuBar()->GetMenu(1);
  SearchField(window)->SetFocus();
  zr::ui::SettleUntil([&] { return wxWindow::FindFocus() == SearchField(window); }, std::chrono::seconds(10),
                      "the search field focused");
  window.PrepareMenuForOpening(edit);
  EXPECT_EQ(edit->GetLabel(ToolkitId(kCmdCopy)).utf8_string(), "&Copy Text\tCtrl+C");
  window.EntryList()->SetFocus();
  zr::ui::SettleUntil([&] { return wxWindow::FindFocus() == window.EntryList(); }, std::chrono::seconds(10),
                      "the entry list focused");
  window.PrepareMenuForOpening(edit);
  EXPECT_EQ(edit->GetLabel(ToolkitId(kCmdCopy)).utf8_string(), "&Copy Entries\tCtrl+C");
  // With a text field focused, edit commands go to it.
  SearchField(window)->SetFocus();
  SearchField(window)->ChangeValue("pear");
  zr::ui::SettleUntil([&] { return wxWindow::FindFocus() == SearchField(window); }, std::chrono::seconds(10),
                      "the search field focused");
  EXPECT_TRUE(window.RunCommand(kCmdSelectAll));
  EXPECT_TRUE(window.RunCommand(kCmdDelete));
  EXPECT_EQ(SearchField(window)->GetValue(), "");
}

TEST_F(MainWindowTest, GeneralOptionsPageInEachLanguage) {
  const char* captions[] = {"Miscellaneous", "全般", "Varios"};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open(TwoDictionaries());
    for (const bool ownWindow : {true, false}) {
      ConfigDialog sheet(&window, "Settings for Lexiscope", -1, window.PrefFile(), ownWindow);
      sheet.Bind(wxEVT_INIT_DIALOG, [&](wxInitDialogEvent& event) {
        event.Skip();
        sheet.CallAfter([&] {
          ASSERT_EQ(sheet.PageCount(), 1u);
          EXPECT_EQ(sheet.Page(0)->Title(), captions[language]);
          int shown = 0;
          for (int control : {1101, 1102, 1103, 1104, 1105, 1107, 1108}) {
            auto* box = wxDynamicCast(sheet.FindWindow(control), wxCheckBox);
            ASSERT_NE(box, nullptr) << control;
            shown += box->IsShown();
          }
          // An automation client's window leaves its bars to the client.
          EXPECT_EQ(shown, ownWindow ? 7 : 5);
          // The boxes show the defaults, which are written on opening.
          EXPECT_TRUE(wxDynamicCast(sheet.FindWindow(1103), wxCheckBox)->GetValue());
          EXPECT_FALSE(wxDynamicCast(sheet.FindWindow(1101), wxCheckBox)->GetValue());
          if (ownWindow) {
            Record(&sheet, "page800");
            wxDynamicCast(sheet.FindWindow(1104), wxCheckBox)->SetValue(false);
          }
          sheet.PressOK();
        });
      });
      EXPECT_EQ(sheet.DoModal(), wxID_OK);
    }
    bool stored = true;
    EXPECT_TRUE(window.PrefFile().GetBoolValue("AutoSaveEntryViewOnAddEntry", stored));
    EXPECT_FALSE(stored);
    // The window reads the stored choices again when it is active again, as after the sheet
    // closes (sent here: on a loaded shared display the window manager's notice may come late).
    wxActivateEvent activated(wxEVT_ACTIVATE, true, window.GetId());
    window.GetEventHandler()->ProcessEvent(activated);
    EXPECT_FALSE(window.GetShowStatusBar());
    window.SetShowStatusBar(true);
    Close();
  }
}

// The two column pages follow the general page, named after their panes: one box per column,
// made once however often the page is shown, checked as the pane shows the column; OK stores a
// changed box and the pane takes it.
TEST_F(MainWindowTest, ColumnPagesInEachLanguage) {
  const char* titles[3][2] = {{"Dictionaries Pane", "Details Pane"},
                              {"辞書ウィンドウ", "エントリ項目"},
                              {"Panel Diccionarios", "Panel Detalles"}};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open(TwoDictionaries());
    HeaderCtrlOwner* panes[] = {window.DictionariesPane(), window.DetailsPane()};
    bool toggledWasShown = false;
    {
      // The sheet goes before its owner.
      ConfigDialog sheet(&window, "Settings for Lexiscope", -1, window.PrefFile(), true, panes[0], panes[1]);
      sheet.Bind(wxEVT_INIT_DIALOG, [&](wxInitDialogEvent& event) {
        event.Skip();
        sheet.CallAfter([&] {
          ASSERT_EQ(sheet.PageCount(), 3u);
          const char* names[] = {"dictionaries", "details"};
          const size_t columns[] = {7, 16};
          for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(sheet.Page(p + 1)->Title(), titles[language][p]);
            ASSERT_TRUE(sheet.SelectPage(p + 1));
            auto* page = dynamic_cast<ConfigureHeaderControlPage*>(sheet.Page(p + 1));
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(page->Boxes().size(), columns[p]);
            for (size_t i = 0; i < page->Boxes().size(); ++i) {
              const int column = panes[p]->GetFirstColumn() + static_cast<int>(i);
              EXPECT_EQ(page->Boxes()[i]->GetLabel().utf8_string(), zr::Utf16ToUtf8(panes[p]->GetColumnTitle(column)));
              EXPECT_EQ(page->Boxes()[i]->GetValue(), panes[p]->IsColumnShown(column)) << column;
            }
            zr::ui::SettleUntil(zr::ui::DrawnAgain(sheet.Page(p + 1)), std::chrono::seconds(10), "the page drawn");
            Record(&sheet, std::string("page801-") + names[p]);
            CompareWindowDump(&sheet, std::string("page801-") + names[p] + "-lang" + std::to_string(language),
                              ZR_UI_EXPECTED_DIR, "ZR_WORKBENCH_SHOTS");
          }
          // Shown again, the page keeps its boxes.
          auto* dictionaries = dynamic_cast<ConfigureHeaderControlPage*>(sheet.Page(1));
          const std::vector<wxCheckBox*> boxes = dictionaries->Boxes();
          ASSERT_TRUE(sheet.SelectPage(1));
          EXPECT_EQ(dictionaries->Boxes(), boxes);
          toggledWasShown = boxes[1]->GetValue();
          boxes[1]->SetValue(!toggledWasShown);
          sheet.PressOK();
        });
      });
      EXPECT_EQ(sheet.DoModal(), wxID_OK);
    }
    const int column = panes[0]->GetFirstColumn() + 1;
    EXPECT_EQ(panes[0]->IsColumnShown(column), !toggledWasShown);
    const std::vector<HeaderItem> items = panes[0]->ShownItems();
    EXPECT_EQ(std::any_of(items.begin(), items.end(), [&](const HeaderItem& item) { return item.column == column; }),
              !toggledWasShown);
    panes[0]->SetColumnShown(column, toggledWasShown);
    Close();
  }
}

// The strip takes its choices from the browsing object; the program's own window keeps them and
// the open dictionaries when it closes.
TEST_F(MainWindowTest, SearchStripTakesTheEngineChoicesAndKeepsThemAtClosing) {
  MainWindow& window = Open(TwoDictionaries());
  const SearchStripModel& strip = window.SearchPane()->Model();
  EXPECT_EQ(strip.Target().ids, (std::vector<std::u16string>{u"SourceText", u"TranslationText"}));
  EXPECT_EQ(strip.Mode().SelectedId(), u"RoughMatch");  // a fresh profile's mode
  EXPECT_EQ(strip.Dictionary().selection, kAllDictionaries);
  EXPECT_TRUE(strip.ChoicesEnabled());
  // Each change of the strip's choices names the same set: no new browsing object is made.
  window.SearchPane()->SetSearchDictionaries(window.GetDictionaries());
  EXPECT_EQ(window.GetSelectedDictionaryNames(false).size(), 2u);
  Close();
  LexiscopePrefFile prefs;
  PrefFileSearchSettings stored(prefs);
  EXPECT_EQ(stored.Read("SelectionLookupMode"), u"Rough Match");
  EXPECT_EQ(stored.Read("LoadedDictionaries0"), u"builtin://Main.sd");
  EXPECT_EQ(stored.Read("LoadedDictionaries1"), u"file:///home/ana/Mío.zru");
}

// A looked-up entry shows in the generic editor of the editor column, in each language.
TEST_F(MainWindowTest, TheSelectedEntryShowsInTheGenericEditor) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open(TwoDictionaries());
    ASSERT_NE(window.EntryEditor(), nullptr);
    EXPECT_FALSE(ShowsField(window.EditorPanel(), u"apple"));
    window.SearchPane()->DoLookup(u"apple");
    zr::ui::SettleUntil(
        [&] {
          return !window.SearchPane()->Model().LookupPending() && !window.Driver().LookupRunning() &&
                 ShowsField(window.EditorPanel(), u"apple");
        },
        std::chrono::seconds(10), "the entry in the editor");
    EXPECT_FALSE(window.EntryEditor()->IsNewEntry());
    EXPECT_FALSE(window.EntryEditor()->IsDirty());
    EXPECT_TRUE(ShowsField(window.EditorPanel(), u"apple")) << language;
    Record(&window, "editor");
    Close();
  }
}

// The engine's errors of an import reach the Errors window, made on first use; its detail and
// rows show there, and closing the main window takes it along.
TEST_F(MainWindowTest, AnImportsErrorsOpenTheErrorsWindow) {
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open(TwoDictionaries());
    EXPECT_EQ(window.ErrorWindow(), nullptr);
    // An import's sink lives until the next import replaces it: its release starts a new list.
    auto sink =
        zr::MakeObject<workbench::UDTranslationErrorHelperClass>(true, u"import", &window.GetErrorLoggingWindow());
    zr::Variant empty;
    zr::Bstr summary(u"Bad.");
    EXPECT_EQ(sink->LogError(3, 120, *empty.Get(), *empty.Get(), *empty.Get(), *empty.Get(), summary.Get()), S_OK);
    window.GetErrorLoggingWindow().Refresh();
    zr::ui::SettleUntil([&] { return window.ErrorWindow() && window.ErrorWindow()->IsShown(); },
                        std::chrono::seconds(10), "the Errors window");
    ASSERT_NE(window.ErrorWindow(), nullptr);
    EXPECT_TRUE(window.ErrorWindow()->IsShown());
    EXPECT_EQ(window.GetErrorLoggingWindow().Errors().size(), 1u);
    Record(window.ErrorWindow(), "errors-window");
    sink = nullptr;
    EXPECT_TRUE(window.GetErrorLoggingWindow().Errors().empty());
    Close();
  }
}

// The Details pane shows what the entry list selects, and nothing once nothing is listed: after
// an empty search, after a look-up that finds nothing and after the dictionaries were closed. An
// entry it no longer shows cannot be deleted.
TEST_F(MainWindowTest, TheDetailsPaneFollowsTheList) {
  auto browsing = std::make_shared<FakeWorkbenchBrowsing>(std::vector<std::u16string>{u"file:///home/ana/Mío.zru"});
  RecordedAlerts alerts;
  MainWindow& window = Open(browsing);
  DictionaryEntryDetails& details = *window.DetailsPane();
  auto lookUpApple = [&] {
    window.SearchPane()->DoLookup(u"apple");
    return SettleUntil([&] { return details.EntryCount() == 1; });
  };
  const struct {
    const char* what;
    std::function<void()> clear;
  } cases[] = {
      {"an empty search", [&] { window.SearchPane()->DoLookup(u" "); }},
      {"a look-up that finds nothing",
       [&] {
         const auto kept = browsing->Object().results;
         browsing->Object().results.clear();
         window.SearchPane()->DoLookup(u"pear");
         browsing->Object().results = kept;
       }},
      {"the dictionaries closed", [&] { window.RunCommand(kCmdCloseAll); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window.SetEngineName("Fake Engine");
    window.SetBrowsingSource(browsing, browsing);
    ASSERT_TRUE(lookUpApple());
    c.clear();
    EXPECT_TRUE(SettleUntil([&] { return details.EntryCount() == 0; }));
    EXPECT_FALSE(window.RunCommand(kCmdDelete)) << "nothing shown, nothing to delete";
  }
  EXPECT_TRUE(alerts.Numbers().empty());
}

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}

// What another program asks through the automation object reaches the window: a look-up through
// IDispatch by name fills the list (shown or not), the menu bar follows ShowMenuBar when the
// bars are laid out, and a refused put of the searched dictionaries leaves them.
TEST_F(MainWindowTest, AutomationLookupFillsTheListAndMenuBarFollowsItsFlag) {
  MainWindow& window = Open(TwoDictionaries());
  // Between prompts the message pane asks for F1; each tool has its prompt. The pointer, wherever
  // an earlier test left it, may rest on a tool of the new window: it is moved off the window.
  const wxRect frame = window.GetScreenRect();
  const wxSize screen = wxGetDisplaySize();
  wxUIActionSimulator mouse;
  mouse.MouseMove(std::min(frame.GetRight() + 20, screen.x - 1), std::min(frame.GetBottom() + 20, screen.y - 1));
  zr::ui::SettleUntil([&] { return window.GetStatusBar()->GetStatusText(0) == "For Help, press F1"; },
                      std::chrono::seconds(10), "the idle message");
  EXPECT_EQ(window.GetStatusBar()->GetStatusText(0), "For Help, press F1");
  for (size_t i = 0; i < window.GetToolBar()->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = window.GetToolBar()->GetToolByPos(static_cast<int>(i));
    if (!tool->IsSeparator()) {
      EXPECT_FALSE(tool->GetLongHelp().empty()) << tool->GetShortHelp();
    }
  }
  auto dispatch = zr::QueryAs<IDispatch>(application_->Unknown());
  ASSERT_TRUE(dispatch);
  LPOLESTR name = const_cast<LPOLESTR>(u"LookupString");
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 0x4);
  ASSERT_EQ(application_->put_WindowVisible(0), S_OK);
  zr::Variant text;
  V_VT(text.Get()) = VT_BSTR;
  V_BSTR(text.Get()) = SysAllocString(u"apple");
  DISPPARAMS params{text.Get(), nullptr, 1, 0};
  ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  zr::ui::SettleUntil(
      [&] {
        return SearchField(window)->GetValue() == "apple" && window.GetStatusBar()->GetStatusText(2) == "Found: 2";
      },
      std::chrono::seconds(10), "the look-up's count");
  EXPECT_EQ(SearchField(window)->GetValue(), "apple");
  EXPECT_EQ(window.GetStatusBar()->GetStatusText(2), "Found: 2");
  EXPECT_FALSE(window.IsShown());
  EXPECT_EQ(window.GetSelectedDictionaryNames(false),
            (std::vector<std::u16string>{u"builtin://Main.sd", u"file:///home/ana/Mío.zru"}));

  ASSERT_EQ(application_->Select(), S_OK);
  ASSERT_NE(window.GetMenuBar(), nullptr);
  EXPECT_TRUE(window.GetMenuBar()->IsShown());
  ASSERT_EQ(application_->put_ShowMenuBar(0), S_OK);
  EXPECT_TRUE(window.GetMenuBar()->IsShown());  // until the bars are laid out again
  window.ApplyBarsAndMenu();
  EXPECT_FALSE(window.GetMenuBar()->IsShown());
  zr::ui::SettleUntil(zr::ui::DrawnAgain(&window), std::chrono::seconds(10), "the window drawn without its menu bar");
  Record(&window, "automation-no-menu-bar");

  zr::Variant plain;
  V_VT(plain.Get()) = VT_I4;
  EXPECT_EQ(application_->put_SelectedDictionaries(*plain.Get()), E_INVALIDARG);
  EXPECT_EQ(window.GetSelectedDictionaryNames(true).size(), 2u);

  // Help is answered; a client's help file that is not there opens nothing.
  ASSERT_EQ(application_->put_HelpFilePath(zr::Bstr(u"/nonexistent/help.html").Get()), S_OK);
  EXPECT_TRUE(window.RunCommand(kCmdHelp));
}

TEST_F(MainWindowTest, DictionariesPaneListsTheOpenDictionariesAndClosesOne) {
  const char* types[] = {"System Dictionary", "システム辞書", "Diccionario del sistema"};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    MainWindow& window = Open(TwoDictionaries());
    DictionarySummaryView* pane = window.DictionariesPane();
    ASSERT_EQ(pane->Rows()->Model().RowCount(), 2u);
    EXPECT_EQ(pane->Rows()->Model().Row(1).info.displayName, u"Mío");
    EXPECT_EQ(zr::Utf16ToUtf8(pane->Rows()->Model().Row(0).cells[3]), types[language]);
    Record(&window, "dictionaries");
    Close();
  }
  UILanguageState::Instance().Change(0);
  MainWindow& window =
      Open(std::make_shared<FakeWorkbenchBrowsing>(std::vector<std::u16string>{u"file:///home/ana/Mío.zru"}));
  DictionarySummaryView* pane = window.DictionariesPane();
  pane->Rows()->Model().SelectOnly(0);
  EXPECT_TRUE(pane->RunCommand(kCmdDelete));
  zr::ui::SettleUntil([&] { return window.GetDictionaries().empty() && pane->Rows()->Model().RowCount() == 0; },
                      std::chrono::seconds(10), "the dictionary closed and gone from the pane");
  // The main window closed its only dictionary; the pane follows its list.
  EXPECT_TRUE(window.GetDictionaries().empty());
  EXPECT_EQ(pane->Rows()->Model().RowCount(), 0u);
}
