// The workbench on a new user's road, on a desktop of its own (openbox) with the engine program,
// driven with the keyboard and the pointer (xdotool) and the toolkit's own file chooser: the
// default dictionaries opened from the File menu, a word looked up by typing, lines selected by
// mouse and keyboard, a user dictionary made under the name the chooser proposes, an entry added,
// listed and selected, its weight changed and the entry deleted, tab-separated text and an
// exchange file imported, entries exported, and the engine killed by its process id while the
// person goes on. Each step waits for what the person would see, never for a fixed time.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>

#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "appframework/wx_combo_box.h"
#include "dictworkbench/wx_menus.h"
#include "dictworkbench/tests/workbench_engine_fixture.h"

namespace {

using zr::ComPtr;

// A command of xdotool's, run beside the window's loop (which keeps serving its events).
void Xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("(xdotool " + arguments + ") >/dev/null 2>&1 &").c_str()), 0);
}

void ClickAt(const wxPoint& at) {
  Xdotool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
}

// The whole screen as the person sees it now, for a person to look at afterwards.
void Shot(const std::string& name) {
  std::filesystem::create_directories(ZR_SHOTS_DIR);
  const std::string language = std::to_string(CurrentUILanguage());
  std::system(("import -window root '" + std::string(ZR_SHOTS_DIR) + "/walk-" + name + "-lang" + language +
               ".png' >/dev/null 2>&1")
                  .c_str());
}

// Keys typed one after another, a little apart so that menus open between them.
void Keys(const std::string& keys) { Xdotool("key --delay 250 " + keys); }

// A menu walked with the keyboard: each step but the last opens a menu or submenu, which is waited
// for before the next step is typed.
bool MenuKeys(wxWindow& window, const std::vector<std::string>& steps) {
  int opened = 0;
  auto count = [&](wxMenuEvent& event) {
    ++opened;
    event.Skip();
  };
  window.Bind(wxEVT_MENU_OPEN, count);
  bool walked = true;
  for (size_t i = 0; i < steps.size() && walked; ++i) {
    const int before = opened;
    Keys(steps[i]);
    if (i + 1 < steps.size()) walked = SettleUntil(10000, [&] { return opened > before; });
  }
  window.Unbind(wxEVT_MENU_OPEN, count);
  return walked;
}

// The name typed in the toolkit's chooser (a save chooser), as its name field shows it; the toolkit
// is the one the window runs on, found in the process.
std::string ChooserName(wxFileDialog& chooser) {
  using GetName = char* (*)(void*);
  using Free = void (*)(void*);
  static const auto get = reinterpret_cast<GetName>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_current_name"));
  static const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
  if (!get || !release) return "(no toolkit chooser)";
  char* name = get(chooser.GetHandle());
  const std::string text = name ? name : "";
  release(name);
  return text;
}

// The toolkit's file chooser while it is shown: the name it proposes read from its name field,
// then accepted as it stands (no path given) or replaced by a typed path. A chooser that is never
// answered is cancelled, so that the test fails instead of waiting. The toolkit's own chooser is no
// window of the toolkit layer's lists: it is seen as it opens, through the modal-dialog hook.
class ChooserAnswer : public wxTimer, private wxModalDialogHook {
 public:
  explicit ChooserAnswer(std::string path = {}) : path_(std::move(path)) {
    wxModalDialogHook::Register();
    Start(200);
  }
  ~ChooserAnswer() override { wxModalDialogHook::Unregister(); }
  void Notify() override {
    if (!chooser_) {
      if (answered) Stop();
      return;
    }
    ++ticks_;
    if (ticks_ == 4) {
      if (chooser_->HasFlag(wxFD_SAVE)) {
        proposed = ChooserName(*chooser_);
        Shot("new-user-dictionary-chooser");
      }
      if (path_.empty())
        Xdotool("key Return");
      else
        Xdotool("key ctrl+l; sleep 0.3; xdotool type --delay 20 '" + path_ + "'; sleep 0.3; xdotool key Return");
      answered = true;
    } else if (ticks_ > 100) {
      chooser_->EndModal(wxID_CANCEL);
      Stop();
    }
  }
  std::string proposed;
  bool answered = false;

 private:
  int Enter(wxDialog* dialog) override {
    if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog)) chooser_ = chooser;
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    if (dialog == chooser_) chooser_ = nullptr;
  }

  std::string path_;
  wxFileDialog* chooser_ = nullptr;
  int ticks_ = 0;
};

// Where the next modal dialog stands once the window manager has placed it; the dialog is then
// closed as Cancel would.
class ModalPlacement : public wxTimer {
 public:
  ModalPlacement() { Start(200); }
  void Notify() override {
    for (auto node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext()) {
      auto* dialog = dynamic_cast<wxDialog*>(node->GetData());
      if (!dialog || !dialog->IsModal() || !dialog->IsShownOnScreen()) continue;
      if (++ticks_ < 4) return;
      rect = dialog->GetScreenRect();
      Shot("modal-" + dialog->GetTitle().utf8_string());
      dialog->EndModal(wxID_CANCEL);
      Stop();
      return;
    }
  }
  wxRect rect;

 private:
  int ticks_ = 0;
};

// The engine processes this one started.
std::vector<int> EngineProcesses() {
  std::vector<int> found;
  std::error_code error;
  for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
    const std::string pid = process.path().filename().string();
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::error_code ignored;
    const std::filesystem::path exe = std::filesystem::read_symlink(process.path() / "exe", ignored);
    if (!ignored && exe.filename() == "verbatrix") found.push_back(std::stoi(pid));
  }
  return found;
}

class WorkbenchWalk : public WorkbenchEngineTest {
 protected:
  // The program's own window as a person starts it: no dictionary open yet.
  MainWindow& Start() {
    application_ = zr::MakeObject<LexiscopeApplication>(true);
    application_->SetParentWindow(0);
    application_->Select();
    MainWindow& window = application_->Window();
    EXPECT_TRUE(SettleUntil(20000, [&] { return window.IsShownOnScreen() && window.IsActive(); }));
    return window;
  }
  // Brings the window to the front with a click on its status bar, where a click does nothing else.
  static void Activate(MainWindow& window) {
    const wxRect bar = window.GetStatusBar()->GetScreenRect();
    ClickAt(wxPoint(bar.x + bar.width / 2, bar.y + bar.height / 2));
    SettleUntil(5000, [&] { return window.IsActive(); });
  }
  // The middle of entry-list row `row`, in screen pixels.
  static wxPoint RowPoint(DictionaryEntryList& list, int row) {
    const int y = (row - list.TopRow()) * list.RowHeight() + list.RowHeight() / 2;
    return list.ClientToScreen(wxPoint(40, y));
  }
  static std::vector<std::u16string> SelectedSources(DictionaryEntryList& list) {
    std::vector<std::u16string> sources;
    for (const CachedEntryRef& record : list.GetSelectedEntries()) sources.push_back(record->sourceText);
    return sources;
  }
  // Types `word` into the search strip's text field as a person does, and waits for the look-up
  // it starts to end with a listed row.
  static bool TypeLookUp(MainWindow& window, const std::string& word) {
    EditText_Led* field = window.SearchPane()->Choice(kLookupTextChoice)->TextField();
    const wxRect at = field->GetScreenRect();
    ClickAt(wxPoint(at.x + at.width / 2, at.y + at.height / 2));
    if (!SettleUntil(5000, [&] { return wxWindow::FindFocus() == field; })) return false;
    Xdotool("key ctrl+a; xdotool type --delay 40 '" + word + "'");
    return SettleUntil(30000, [&] {
      return zr::Utf16ToUtf8(field->GetFieldText()) == word && !window.SearchPane()->Model().LookupPending() &&
             !window.Driver().LookupRunning() && window.EntryList()->Model().RowCount() > 0;
    });
  }
};

}  // namespace

TEST_F(WorkbenchWalk, ANewUsersRoadThroughTheWorkbench) {
  RecordedAlerts alerts;
  const std::filesystem::path folder = std::filesystem::path(runtime_) / "walk";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  MainWindow& window = Start();
  ASSERT_NE(window.NoDictionaryWindow(), nullptr);
  EXPECT_TRUE(window.NoDictionaryWindow()->IsShownOnScreen());

  // File, Open Defaults for Language Pair, the engine's pair.
  Activate(window);
  ASSERT_TRUE(MenuKeys(window, {"alt+f", "Down Down Right", "Return"}));
  ASSERT_TRUE(SettleUntil(60000, [&] { return !window.GetOpenDictionaryNames(false).empty(); }))
      << "the default dictionaries opened";
  EXPECT_FALSE(window.NoDictionaryWindow()->IsShownOnScreen());
  EXPECT_TRUE(window.EntryList()->IsShownOnScreen());

  // A word typed into the search strip.
  ASSERT_TRUE(TypeLookUp(window, "cat"));
  DictionaryEntryList& list = *window.EntryList();
  const EntryListModel& rows = list.Model();
  ASSERT_GT(rows.RowCount(), 2u);
  EXPECT_EQ(SelectedSources(list).size(), rows.Row(1).records.size()) << "the first line comes selected";

  // A click on another line selects it; Down selects the one below.
  int line = -1;
  for (size_t row = 2; row < rows.RowCount() && line < 0; ++row)
    if (!rows.Row(row).IsHeading() && static_cast<int>(row) < list.TopRow() + list.FullyVisibleRows() - 1)
      line = static_cast<int>(row);
  ASSERT_GT(line, 0) << "a second line is shown";
  ClickAt(RowPoint(list, line));
  ASSERT_TRUE(SettleUntil(5000, [&] { return rows.IsRowSelected(line) && !rows.IsRowSelected(1); }));
  EXPECT_TRUE(SettleUntil(5000, [&] {
    return window.DetailsPane()->EntryCount() == static_cast<int>(rows.Row(line).records.size());
  })) << "the Details pane shows the clicked line";
  Keys("Down");
  ASSERT_TRUE(SettleUntil(5000, [&] { return rows.Caret() == line + 1 && !rows.IsRowSelected(line); }));

  // File, New User Dictionary: the chooser proposes a name with the engine's real extension,
  // which the person accepts.
  {
    ChooserAnswer chooser;
    Activate(window);
    // The tool bar's first tool, New User Dictionary, clicked.
    wxToolBar* tools = window.GetToolBar();
    ASSERT_EQ(CommandOfToolkitId(tools->GetToolByPos(0)->GetId()), kCmdNew);
    ClickAt(tools->ClientToScreen(
        wxPoint(tools->GetMargins().x + tools->GetToolSize().x / 2 + 4, tools->GetClientSize().y / 2)));
    const bool opened = SettleUntil(60000, [&] { return !window.GetUserDictionaryNames(false).empty(); });
    if (!opened) Shot("new-user-dictionary-not-opened");
    ASSERT_TRUE(opened) << "the new user dictionary is open; alerts: " << alerts.sink.shown.size()
                        << (alerts.sink.shown.empty() ? std::string() : " " + alerts.sink.shown.back().text);
    EXPECT_EQ(chooser.proposed, "UserDictionary.zruej");
  }
  const std::u16string dictionary = window.GetUserDictionaryNames(false).front();
  EXPECT_TRUE(std::filesystem::exists(zr::Utf16ToUtf8(dictionary).substr(std::string("file://").size())))
      << zr::Utf16ToUtf8(dictionary);
  EXPECT_TRUE(alerts.Numbers().empty()) << "no alert, in particular none about the kind of file";

  // Edit, New Entry: the word and its translation typed into the generic editor, Ctrl+S.
  Activate(window);
  ASSERT_TRUE(MenuKeys(window, {"alt+e", "n", "Return"}));
  ASSERT_TRUE(SettleUntil(20000, [&] { return window.EntryEditor()->IsNewEntry(); }));
  std::vector<EditText_Led*> fields;
  ASSERT_TRUE(SettleUntil(10000, [&] {
    fields = EditableFields(window.EditorPanel());
    return fields.size() == 3;
  })) << "a noun's singular, plural and translation";
  auto typeInto = [&](EditText_Led* field, const std::string& text) {
    const wxRect at = field->GetScreenRect();
    ClickAt(wxPoint(at.x + 5, at.y + at.height / 2));
    if (!SettleUntil(5000, [&] { return wxWindow::FindFocus() == field; })) return false;
    if (std::all_of(text.begin(), text.end(), [](char c) { return c > 0; })) {
      Xdotool("type --delay 40 '" + text + "'");
    } else {
      // Japanese the way a person without an input method enters it: pasted.
      if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
        wxTheClipboard->Close();
      }
      Keys("ctrl+v");
    }
    return SettleUntil(10000, [&] { return zr::Utf16ToUtf8(field->GetFieldText()) == text; });
  };
  ASSERT_TRUE(typeInto(fields[0], "zorblat"));
  ASSERT_TRUE(typeInto(fields[2], "ゾルブラット"));
  Keys("ctrl+s");
  ASSERT_TRUE(SettleUntil(20000, [&] { return !window.EntryEditor()->IsNewEntry(); })) << "saved";
  // The stored entry looked up by typing its word, and its line clicked.
  ASSERT_EQ(LookUp({dictionary}, u"zorblat").size(), 1u);
  ASSERT_TRUE(TypeLookUp(window, "zorblat"));
  ClickAt(RowPoint(list, 1));
  ASSERT_TRUE(SettleUntil(10000, [&] { return SelectedSources(list) == std::vector<std::u16string>{u"zorblat"}; }));
  EXPECT_TRUE(SettleUntil(5000, [&] { return window.DetailsPane()->EntryCount() == 1; }));
  Shot("new-entry-listed");

  // Its weight dragged in the Details pane's Weight cell, saved with Ctrl+S.
  const auto weight = [&] {
    std::vector<ComPtr<IDispatch>> found = LookUp({dictionary}, u"zorblat");
    float value = -5;
    const zr::Bstr singular{u"Singular"};
    if (found.size() == 1)
      zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(found[0].Get())->get_LearningCount(singular.Get(), &value);
    return value;
  };
  const float before = weight();
  SummaryView* body = window.DetailsPane()->Body();
  wxRect cell;
  for (const auto& extent : body->ColumnExtents())
    if (extent.column == kDetailsWeightColumn)
      cell = wxRect(extent.left, 0, extent.right - 2 - extent.left, body->RowHeight() - 1);
  ASSERT_GT(cell.width, 20) << "the Weight column is shown";
  cell.SetPosition(body->ClientToScreen(cell.GetPosition()));
  ASSERT_TRUE(DragThumbToTheFarEnd(cell, before));
  ASSERT_TRUE(SettleUntil(10000, [&] { return window.EntryEditor()->IsDirty(); })) << "the editor took the weight";
  Keys("ctrl+s");
  ASSERT_TRUE(SettleUntil(10000, [&] { return !window.EntryEditor()->IsDirty(); }));
  EXPECT_NE(weight(), before);

  // The entry clicked in the list and deleted with the Delete key, after the question.
  ASSERT_TRUE(SettleUntil(10000, [&] { return !SelectedSources(list).empty(); }));
  int zorblat = -1;
  for (size_t row = 0; row < rows.RowCount(); ++row)
    if (!rows.Row(row).IsHeading() && rows.Row(row).records.front()->sourceText == u"zorblat")
      zorblat = static_cast<int>(row);
  ASSERT_GE(zorblat, 0);
  ClickAt(RowPoint(list, zorblat));
  ASSERT_TRUE(SettleUntil(5000, [&] { return wxWindow::FindFocus() == &list && rows.IsRowSelected(zorblat); }));
  {
    DialogAnswer question(SummaryView::MyDlg::kDeleteId);
    Keys("Delete");
    ASSERT_TRUE(SettleUntil(20000, [&] { return LookUp({dictionary}, u"zorblat").empty(); })) << "deleted";
    EXPECT_TRUE(question.clicked) << "the question came";
  }
  EXPECT_TRUE(
      SettleUntil(5000, [&] { return SelectedSources(list).empty() && window.DetailsPane()->EntryCount() == 0; }));

  // File, Import Entries, the new dictionary: a tab-separated file, then an exchange file.
  const std::filesystem::path tab = folder / "words.txt";
  std::ofstream(tab) << "glimmet\tグリメット\tNoun\nflorp\tフロープ\tNoun\n";
  const std::filesystem::path xml = folder / "words.xml";
  std::ofstream(xml)
      << "<?xml version=\"1.0\"?>\n<DictEntryExportData version=\"1.0\">\n<Entry><Language "
         "Name=\"English\"><POS>Noun</POS><Inflections><Singular>snorkel</Singular></Inflections>"
         "</Language><Language Name=\"Japanese\"><POS>Noun</POS><Inflections><Noun-Base-Form>シュノーケル"
         "</Noun-Base-Form></Inflections></Language></Entry>\n</DictEntryExportData>\n";
  const struct {
    std::filesystem::path file;
    std::u16string word;
  } imports[] = {{tab, u"glimmet"}, {xml, u"snorkel"}};
  for (const auto& import : imports) {
    SCOPED_TRACE(import.file.string());
    ChooserAnswer chooser(import.file.string());
    DialogAnswer mapping(wxID_OK);
    Activate(window);
    ASSERT_TRUE(MenuKeys(window, {"alt+f", "i", "Return"}));
    ASSERT_TRUE(SettleUntil(60000, [&] { return LookUp({dictionary}, import.word).size() == 1; })) << "imported";
    EXPECT_TRUE(SettleUntil(10000, [&] { return window.ImportExport()->ImportWorker() == nullptr; }));
  }
  EXPECT_TRUE(alerts.Numbers().empty());

  // A truncated exchange file: nothing is imported, and the person is told which file and where
  // it breaks off.
  {
    const std::filesystem::path broken = folder / "broken.xml";
    std::ofstream(broken) << "<?xml version=\"1.0\"?>\n<DictEntryExportData version=\"1.0\">\n<Entry><Language "
                             "Name=\"English\"><POS>Noun</POS>\n<Inflec";
    ChooserAnswer chooser(broken.string());
    Activate(window);
    ASSERT_TRUE(MenuKeys(window, {"alt+f", "i", "Return"}));
    ASSERT_TRUE(SettleUntil(60000, [&] { return !alerts.sink.shown.empty(); })) << "the person is told";
    const std::string told = alerts.sink.shown.back().text;
    EXPECT_NE(told.find("broken.xml"), std::string::npos) << told;
    EXPECT_NE(told.find("line"), std::string::npos) << told;
    alerts.sink.shown.clear();
  }

  // An entry the engine refuses brings the Errors window up, over the main window.
  {
    const std::filesystem::path refused = folder / "refused.xml";
    std::ofstream(refused) << "<?xml version=\"1.0\"?>\n<DictEntryExportData version=\"1.0\">\n<Entry><Language "
                              "Name=\"English\"><POS>Noun</POS><Inflections></Inflections></Language><Language "
                              "Name=\"Japanese\"><POS>Noun</POS><Inflections></Inflections></Language></Entry>\n"
                              "</DictEntryExportData>\n";
    ChooserAnswer chooser(refused.string());
    Activate(window);
    ASSERT_TRUE(MenuKeys(window, {"alt+f", "i", "Return"}));
    ASSERT_TRUE(SettleUntil(60000, [&] { return window.ErrorWindow() && window.ErrorWindow()->IsShownOnScreen(); }))
        << "the Errors window came";
    const wxRect errors = window.ErrorWindow()->GetScreenRect();
    const wxRect main = window.GetScreenRect();
    EXPECT_TRUE(main.Contains(wxPoint(errors.x + errors.width / 2, errors.y + errors.height / 2)))
        << "the Errors window at " << errors.x << "," << errors.y << " over the window at " << main.x << "," << main.y;
    Shot("errors-window");
    window.ErrorWindow()->Close();
    alerts.sink.shown.clear();
  }

  // Options, Lexiscope Options: the sheet opens over the main window.
  {
    ModalPlacement sheet;
    Activate(window);
    ASSERT_TRUE(MenuKeys(window, {"alt+o", "l"}));
    ASSERT_TRUE(SettleUntil(20000, [&] { return !sheet.rect.IsEmpty(); })) << "the option sheet opened";
    const wxRect main = window.GetScreenRect();
    EXPECT_TRUE(main.Contains(wxPoint(sheet.rect.x + sheet.rect.width / 2, sheet.rect.y + sheet.rect.height / 2)))
        << "the sheet at " << sheet.rect.x << "," << sheet.rect.y << " over the window at " << main.x << "," << main.y;
    EXPECT_GT(sheet.rect.x, 0);
  }

  // The imported entries looked up, all selected, and exported with File, Export Entries.
  ASSERT_TRUE(TypeLookUp(window, "glimmet"));
  ClickAt(RowPoint(list, 0));
  Keys("ctrl+a");
  ASSERT_TRUE(SettleUntil(5000, [&] { return !SelectedSources(list).empty(); }));
  const std::filesystem::path exported = folder / "exported.xml";
  {
    ChooserAnswer chooser(exported.string());
    Activate(window);
    ASSERT_TRUE(MenuKeys(window, {"alt+f", "e"}));
    ASSERT_TRUE(SettleUntil(30000, [&] { return std::filesystem::exists(exported); })) << "exported";
  }
  EXPECT_TRUE(SettleUntil(10000, [&] {
    std::ifstream in(exported, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find(std::string("g\0l\0i\0m\0m\0e\0t", 13)) != std::string::npos;
  })) << "the export holds the word";

  // The engine killed by its process id; the person looks another word up and is told.
  const std::vector<int> engines = EngineProcesses();
  ASSERT_FALSE(engines.empty());
  for (int pid : engines) kill(pid, SIGKILL);
  ASSERT_TRUE(SettleUntil(10000, [&] { return EngineProcesses().empty(); }));
  const size_t alertsBefore = alerts.sink.shown.size();
  EditText_Led* search = window.SearchPane()->Choice(kLookupTextChoice)->TextField();
  const wxRect at = search->GetScreenRect();
  ClickAt(wxPoint(at.x + at.width / 2, at.y + at.height / 2));
  Xdotool("key ctrl+a; xdotool type --delay 40 'dog'");
  ASSERT_TRUE(SettleUntil(30000, [&] { return alerts.sink.shown.size() > alertsBefore; }))
      << "the person is told that the engine stopped";
  EXPECT_NE(alerts.sink.shown.back().text.find("stopped"), std::string::npos) << alerts.sink.shown.back().text;
  EXPECT_FALSE(window.Driver().LookupRunning()) << "no look-up stays searching";
}

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
