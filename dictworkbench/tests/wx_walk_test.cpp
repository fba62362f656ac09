// The workbench on a new user's road, on a desktop of its own (openbox) with the engine program,
// driven with the keyboard and the pointer (xdotool) and the toolkit's own file chooser: the
// default dictionaries opened from the File menu, a word looked up by typing, lines selected by
// mouse and keyboard, a user dictionary made under the name the chooser proposes, an entry added
// in the generic editor, found again by typing its word, its weight dragged in the Details pane
// and saved, the entry deleted with the Delete key after the question, a tab-separated file and
// an exchange file imported and an entry exported through the File menu and the chooser, and the
// engine killed during a long look-up, after which the next word gets rows from a new engine.
// Each step waits for what the person would see, never for a fixed time.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "appframework/wx_combo_box.h"
#include "client/engine_recovery.h"
#include "dictworkbench/conversion/import_decoding.h"
#include "dictworkbench/wx_menus.h"
#include "dictworkbench/tests/workbench_engine_fixture.h"

namespace {

using zr::ComPtr;

// The xdotool command that sends the walk's latest input, while it runs.
pid_t sending = 0;

// Whether the input given last has all been sent (its xdotool has ended).
bool InputSent() { return XdotoolEnded(sending); }

// A command of xdotool's, run beside the window's loop (which keeps serving its events). Input is
// sent in the order the walk gives it: each command starts once the one before has ended. Two
// commands running side by side interleave their keys (a Return of the next step overtaking the
// Right that was to open the submenu it chooses from).
void Xdotool(const std::string& arguments) {
  ASSERT_TRUE(SettleUntil(30000, InputSent)) << "the input before '" << arguments << "' was sent";
  sending = StartXdotool(arguments);
  ASSERT_NE(sending, 0);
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

// The toolkit's widget that holds its grab: an open menu takes it once it is ready for keys.
void* ToolkitGrab() {
  using GetGrab = void* (*)();
  static const auto get = reinterpret_cast<GetGrab>(dlsym(RTLD_DEFAULT, "gtk_grab_get_current"));
  return get ? get() : nullptr;
}

// A menu walked with the keyboard: each step but the last (and the last too when `lastOpens`) opens
// a menu or submenu, which is waited for (shown and holding the keyboard) before the next step is
// typed. A step of one key (the menu
// bar's key, a mnemonic) is pressed again when no menu opened, as a person does whose key came
// before the window took the keyboard.
testing::AssertionResult MenuKeys(wxFrame& window, const std::vector<std::string>& steps, bool lastOpens = false) {
  int opened = 0;
  auto count = [&](wxMenuEvent& event) {
    ++opened;
    event.Skip();
  };
  window.Bind(wxEVT_MENU_OPEN, count);
  testing::AssertionResult walked = testing::AssertionSuccess();
  for (size_t i = 0; i < steps.size() && walked; ++i) {
    const int before = opened;
    void* const grab = ToolkitGrab();
    const int tries = steps[i].find(' ') == std::string::npos ? 3 : 1;
    const bool chooses = i + 1 == steps.size() && !lastOpens;
    bool shown = chooses;
    for (int attempt = 0; attempt < tries && !shown; ++attempt) {
      // The menu bar's key again: the window is brought to the front first.
      if (attempt > 0 && i == 0) ClickAt(window.GetStatusBar()->GetScreenRect().GetPosition() + wxPoint(20, 5));
      // The pointer rests off the window, where no menu drops over it: a menu that opens under the
      // pointer takes the item there as its selection (or none, over a separator) when its grab
      // moves, in place of the one the keys chose.
      if (i == 0)
        Xdotool("mousemove " + std::to_string(wxGetDisplaySize().x - 1) + " " +
                std::to_string(wxGetDisplaySize().y - 1));
      Keys(steps[i]);
      // Every key of the step has arrived before the menu that opened counts: a submenu also opens
      // by itself once its item has been selected for a moment, before the key that enters it.
      shown = SettleUntil(tries > 1 ? 4000 : 10000, [&] { return InputSent() && opened > before; });
    }
    if (chooses) Keys(steps[i]);
    // A menu that opened is never asked for again (its key would close it): it is waited for until
    // it holds the keyboard.
    const bool open =
        chooses || (shown && SettleUntil(10000, [&] { return ToolkitGrab() != nullptr && ToolkitGrab() != grab; }));
    if (!open) {
      Shot("no-menu-after-" + steps[i]);
      walked = testing::AssertionFailure() << "no menu opened after '" << steps[i] << "'";
    }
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
    // The answer waits until the walk's input before it has been sent.
    if (ticks_ >= 4 && !answered && InputSent()) {
      if (chooser_->HasFlag(wxFD_SAVE) && path_.empty()) {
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
    ASSERT_TRUE(SettleUntil(30000, InputSent));
    ASSERT_TRUE(ActivateWithAClick(window));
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
  // Types `word` into the search strip's text field as a person does, and waits until the window
  // has handled the last key (the look-up the typing starts follows after a pause). The field is
  // emptied first and seen empty: it may hold the word already (the window shows a saved entry's
  // word).
  static bool TypeWord(MainWindow& window, const std::string& word) {
    EditText_Led* field = window.SearchPane()->Choice(kLookupTextChoice)->TextField();
    const wxRect at = field->GetScreenRect();
    ClickAt(wxPoint(at.x + at.width / 2, at.y + at.height / 2));
    if (!SettleUntil(5000, [&] { return wxWindow::FindFocus() == field; })) return false;
    Xdotool("key ctrl+a BackSpace");
    if (!SettleUntil(5000, [&] { return InputSent() && field->GetFieldText().empty(); })) return false;
    Xdotool("type --delay 40 '" + word + "'");
    return SettleUntil(10000, [&] { return InputSent() && zr::Utf16ToUtf8(field->GetFieldText()) == word; });
  }
  // `word` typed, and the look-up it starts ended with a listed row.
  static bool TypeLookUp(MainWindow& window, const std::string& word) {
    return TypeWord(window, word) && SettleUntil(30000, [&] {
             return !window.SearchPane()->Model().LookupPending() && !window.Driver().LookupRunning() &&
                    window.EntryList()->Model().RowCount() > 0;
           });
  }
};

}  // namespace

TEST_F(WorkbenchWalk, ANewUsersRoadThroughTheWorkbench) {
  RecordedAlerts alerts;
  const std::filesystem::path folder = std::filesystem::path(runtime_) / "walk";
  std::filesystem::create_directories(folder);
  // The walk works in a folder of the test's own, which goes with it: the folder it started in is
  // the working folder again afterwards.
  struct WorkingFolder {
    std::filesystem::path before = std::filesystem::current_path();
    ~WorkingFolder() { std::filesystem::current_path(before); }
  } workingFolder;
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
  auto typeInto = [&](EditText_Led* field, const std::string& text) -> testing::AssertionResult {
    // The editor lays its rows out at idle time after they appear: the field is clicked once it
    // stands in the same place on two passes of the loop, and clicked again should the click have
    // landed while it moved.
    for (int click = 0; click < 2 && wxWindow::FindFocus() != field; ++click) {
      wxRect at;
      SettleUntil(5000, [&] {
        const wxRect now = field->GetScreenRect();
        const bool still = field->IsShownOnScreen() && now == at;
        at = now;
        return still;
      });
      ClickAt(wxPoint(at.x + 5, at.y + at.height / 2));
      SettleUntil(5000, [&] { return wxWindow::FindFocus() == field; });
    }
    if (wxWindow::FindFocus() != field) return testing::AssertionFailure() << "the field took no focus";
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
    if (SettleUntil(10000, [&] { return zr::Utf16ToUtf8(field->GetFieldText()) == text; }))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the field holds '" << zr::Utf16ToUtf8(field->GetFieldText()) << "'";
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
  ASSERT_GT(WeightCellOnScreen(body).width, 20) << "the Weight column is shown";
  const CachedEntryRef record = window.DetailsPane()->GetSelectedEntries().at(0);
  // The editor holds the entry the pane shows before its weight is dragged.
  ASSERT_TRUE(SettleUntil(10000, [&] {
    const std::vector<CachedEntryRef>& edited = window.EditedEntries();
    return edited.size() == 1 && edited[0] == record;
  }));
  // The pane lays its columns out at idle time after it fills: the drag starts once the pane
  // stands still.
  ASSERT_TRUE(SettleUntil(30000, InputSent));
  ThumbDrag drag(
      body, [body] { return WeightCellOnScreen(body); }, before);
  ASSERT_TRUE(SettleUntil(60000, [&] { return drag.Ended(); }));
  ASSERT_EQ(drag.Failure(), "");
  // The drag has ended with the thumb moved: the shown entry holds the new weight, and the editor
  // took it.
  ASSERT_TRUE(SettleUntil(10000, [&] {
    return record.GetLearningCount(u"Singular") != before && window.EntryEditor()->IsDirty();
  })) << "the editor took the weight";
  Keys("ctrl+s");
  ASSERT_TRUE(SettleUntil(10000, [&] { return !window.EntryEditor()->IsDirty(); }));
  EXPECT_TRUE(SettleUntil(10000, [&] { return weight() != before; })) << "the weight stored";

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
    EXPECT_TRUE(question.Clicked()) << "the question came: " << question.Failure();
  }
  EXPECT_TRUE(
      SettleUntil(5000, [&] { return SelectedSources(list).empty() && window.DetailsPane()->EntryCount() == 0; }));

  // A tab-separated file and an exchange file imported through File, Import Entries, into the user
  // dictionary: the chooser given the file's path, the tab file's fields dialog confirmed as it
  // comes.
  const std::filesystem::path tabFile = folder / "words.txt", exchangeFile = folder / "more.xml";
  std::ofstream(tabFile) << "glorbin\tグロービン\tNoun\n";
  std::ofstream(exchangeFile) << "<?xml version=\"1.0\"?>\n<DictEntryExportData version=\"1.0\">\n<Entry>"
                                 "<Language Name=\"English\"><POS>Noun</POS><Inflections><Singular>frumble</Singular>"
                                 "</Inflections></Language><Language Name=\"Japanese\"><POS>Noun</POS><Inflections>"
                                 "<Noun-Base-Form>フランブル</Noun-Base-Form></Inflections></Language></Entry>\n"
                                 "</DictEntryExportData>\n";
  for (const auto& [file, word] : {std::pair{tabFile, u"glorbin"}, std::pair{exchangeFile, u"frumble"}}) {
    SCOPED_TRACE(file.filename().string());
    ChooserAnswer chooser(file.string());
    DialogAnswer fields(wxID_OK);
    Activate(window);
    ASSERT_TRUE(MenuKeys(window, {"alt+f", "i", "Return"}));
    ASSERT_TRUE(SettleUntil(60000, [&] {
      return chooser.answered && window.ImportExport()->ImportWorker() == nullptr &&
             LookUp({dictionary}, word).size() == 1;
    })) << "imported";
    EXPECT_EQ(fields.Clicked(), file == tabFile) << "the fields dialog comes for the tab file only";
  }
  EXPECT_TRUE(alerts.Numbers().empty()) << "no alert about the imports";

  // The imported word looked up, its line clicked, and exported through File, Export Entries, to a
  // file named in the chooser.
  ASSERT_TRUE(TypeLookUp(window, "glorbin"));
  ClickAt(RowPoint(list, 1));
  ASSERT_TRUE(SettleUntil(10000, [&] { return SelectedSources(list) == std::vector<std::u16string>{u"glorbin"}; }));
  const std::filesystem::path exported = folder / "exported.xml";
  {
    ChooserAnswer chooser(exported.string());
    Activate(window);
    ASSERT_TRUE(MenuKeys(window, {"alt+f", "e"}));
    const auto written = [&] {
      std::ifstream file(exported, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      const std::u16string text =
          DecodeExchangeDocument(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
      return text.find(u"glorbin") != std::u16string::npos &&
             text.find(u"</DictEntryExportData>") != std::u16string::npos;
    };
    ASSERT_TRUE(SettleUntil(30000, [&] { return chooser.answered && written(); })) << "exported";
  }

  // Starts With chosen in the mode list with the pointer and the keyboard, "a" typed over the
  // default dictionaries, and the engine killed while that long look-up runs: the person is told
  // that the engine stopped, and the next word typed gets rows from a new engine.
  ComboBox_Led* mode = window.SearchPane()->Choice(kLookupModeChoice);
  int startsWith = -1;
  for (int i = 0; i < mode->GetCount(); ++i)
    if (mode->GetItemText(i) == LookupModeDisplayName(u"StartsWith", CurrentUILanguage())) startsWith = i;
  ASSERT_GE(startsWith, 0);
  const wxRect modeField = mode->TextField()->GetScreenRect();
  ClickAt(wxPoint(modeField.x + modeField.width / 2, modeField.y + modeField.height / 2));
  ASSERT_TRUE(SettleUntil(5000, [&] { return mode->PopupList() && mode->PopupList()->IsShownOnScreen(); }));
  const int steps = startsWith - mode->GetCurSel();
  std::string keys;
  for (int i = 0; i < std::abs(steps); ++i) keys += steps > 0 ? "Down " : "Up ";
  Keys(keys + "Return");
  ASSERT_TRUE(SettleUntil(5000, [&] { return mode->GetCurSel() == startsWith; }));
  ASSERT_TRUE(SettleUntil(30000, [&] {
    return !window.SearchPane()->Model().LookupPending() && !window.Driver().LookupRunning();
  })) << "the look-up the new mode started has ended";
  const std::vector<pid_t> engines = ServerPids();
  ASSERT_FALSE(engines.empty());
  const size_t alertsBefore = alerts.sink.shown.size();
  ASSERT_TRUE(TypeWord(window, "a"));
  ASSERT_TRUE(SettleUntil(10000, [&] { return window.Driver().LookupRunning(); }));
  for (pid_t pid : engines) ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_TRUE(SettleUntil(30000, [&] {
    return alerts.sink.shown.size() > alertsBefore && !window.Driver().LookupRunning();
  })) << "told";
  EXPECT_EQ(alerts.sink.shown.back().text, EngineLossText(EngineLoss::kStopped, CurrentUILanguage()));
  ASSERT_TRUE(TypeLookUp(window, "cat")) << "a new engine answers";
  EXPECT_EQ(alerts.sink.shown.size(), alertsBefore + 1) << "told once";
  EXPECT_NE(ServerPids(), engines);
}

// A person closes the window while one of its menus is open (Alt+F4 with File open, or the
// session ending): the menus are taken down as the window goes, and what they report on their way
// (the item left) reaches no part of the window that has already gone.
TEST_F(WorkbenchWalk, ClosedWithItsMenuOpen) {
  MainWindow& window = Start();
  Activate(window);
  ASSERT_TRUE(MenuKeys(window, {"alt+f"}, true));
  // TearDown closes the window with the menu still open.
}

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
