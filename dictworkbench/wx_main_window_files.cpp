// The main window's roads to dictionary files: adding one to the open dictionaries, opening one
// alone, each through the dictionary loader with its progress window.
#include <algorithm>
#include <filesystem>

#include <wx/filefn.h>
#include <wx/menu.h>

#include "appframework/alerts.h"
#include "appframework/user_dictionary_upgrade.h"
#include "appframework/wx_worker_wait.h"
#include "client/code_types.h"
#include "comdata/dictionary_locators.h"
#include "dictworkbench/conversion/wx_progress_dialog.h"
#include "dictworkbench/dictionary_loader.h"
#include "dictworkbench/errors/error_logging_window.h"
#include "dictworkbench/open_limits.h"
#include "dictworkbench/recent_file_list.h"
#include "dictworkbench/workbench_labels.h"
#include "dictworkbench/wx_dictionary_file_dialog.h"
#include "dictworkbench/wx_main_window.h"
#include "dictworkbench/wx_menus.h"
#include "platform/com/com_error.h"
#include "platform/kernel/code_pages.h"

namespace {

constexpr UIText kConvertingEntries{"Converting Entries", "エントリを変換しています", "Convirtiendo entradas"};
constexpr UIText kOtherEngineQuestion{
    "This dictionary belongs to a different translation engine. Loading it will close all open dictionaries. Are "
    "you sure you wish to load this dictionary?",
    "この辞書は異なる翻訳エンジンに対応しています。この辞書をロードすると、現在開いているすべての（現在の翻訳エンジ"
    "ンに対応する）辞書が閉じます。この辞書をロードしてよろしいですか？",
    "Este diccionario pertenece a una máquina de traducción diferente. Al cargarlo se cerrarán todos los "
    "diccionarios abiertos. ¿Está seguro de que desea cargar este diccionario?"};

// The loader's window side: the save dialog, the nested wait, the registered importers.
class WxDictionaryLoaderHost : public DictionaryLoaderHost {
 public:
  explicit WxDictionaryLoaderHost(wxWindow* parent) : dialog_(parent) {}
  bool AskForUpgradedDictionaryName(const std::u16string& newSuffix, std::u16string& path) override {
    return ::AskForUpgradedDictionaryName(dialog_, newSuffix, path);
  }
  void WaitForWorker(SimpleOLECallThread& worker) override { WaitForWorkerInEventLoop(worker); }
  zr::ComPtr<IDispatch> CreateImporter(const std::string& progId) override { return CreateImporterOfProgID(progId); }
  UiThreadPoster Poster() override { return WxInterfaceThreadPoster(); }

 private:
  WxDictionaryFileDialog dialog_;
};

// A list-mode sink of the engine's and the importers' errors into the Errors window (its making
// starts the window's list afresh).
zr::ComPtr<IDispatch> MakeErrorSink(workbench::ErrorLoggingWindow& log, const std::u16string& dictionary) {
  // The cast picks the ITranslationError base, so the IDispatch handed on is that interface's. The
  // sink keeps a plain pointer to the log, which therefore has to outlive it.
  auto sink = zr::MakeObject<workbench::UDTranslationErrorHelperClass>(true, dictionary, &log);
  return zr::ComPtr<IDispatch>(static_cast<zr::DualImpl<ITranslationError>*>(sink.Get()));
}

// Only a to z are raised, each by 0x20, and other letters stay as they are, so u"añb" becomes
// u"AñB". AddDictionaryFile compares locators through this, so names that differ in the case of an
// accented letter count as different.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
  return text;
}

}  // namespace

// Runs one file through the loader and gives back the name the loader reports. Callers build their
// locator from that result and not from the path they passed, as the two can differ after an
// upgrade. An empty result means the load failed, and callers stop there without a further alert.
std::u16string MainWindow::LoadDictionaryFile(const std::u16string& path, bool createIfMissing,
                                              IDispatch* preferences) {
  auto progress = zr::MakeObject<MyProgressNotificationWindow>(0.25f, 1, this, kConvertingEntries.Pick(),
                                                               kProcessed.Pick(), MyProgressWindowFactory());
  progress->CreateProgressWindow();
  // The request below takes plain pointers to these locals, to the progress window and to the
  // error sink. All of them have to live until LoadOrUpgradeDictionary returns, so none may move
  // into a narrower scope.
  EngineLoaderPreferences loaderPreferences{zr::ComPtr<IDispatch>(preferences)};
  EngineLoaderEngine engine{suite_.GetEngine(), zr::ComPtr<IDispatch>(preferences)};
  WxDictionaryLoaderHost host(this);
  DictionaryLoadRequest request;
  request.path = path;
  request.createIfMissing = createIfMissing;
  request.preferences = &loaderPreferences;
  // With no engine in the suite the request carries null in place of a wrapper around nothing.
  request.engine = suite_.GetEngine() ? &engine : nullptr;
  request.progressOwner = progress.Get();
  const zr::ComPtr<IDispatch> errors = MakeErrorSink(GetErrorLoggingWindow(), path);
  request.errorSink = errors.Get();
  try {
    return LoadOrUpgradeDictionary(request, host);
  } catch (...) {
    // What the loader leaves as an exception (the engine could not make the file, no worker)
    // is told as a dictionary that could not be loaded.
    AlertDictionaryLoadFailed(IsFileLocator(path) ? PathOfFileLocator(path) : path);
    return {};
  }
}

// Replaces the open set with one file: checks the name, finds the engine for the file, makes
// preferences for it, loads the file, then writes a list of that single dictionary and connects.
// The current engine stays in force until the load has succeeded, so a failure up to there leaves
// the window's state as it was.
bool MainWindow::OpenDictionaryFileAlone(const std::u16string& path, bool createIfMissing) {
  // The path alone does not prove the file is open, because a path held for a window not yet
  // created is stored in the same field. Without the test of finder_ such a held file would be
  // taken for open and not be loaded.
  if (path == fileOpenedAlone_ && finder_) return true;
  if (std::string refusal = FileNameLengthRefusal(path); !refusal.empty()) {
    ShowAlertDialog(303, refusal);
    return false;
  }
  // Without a window the file waits for it, in place of a host's preferences.
  if (!created_) {
    fileOpenedAlone_ = path;
    heldPreferences_ = nullptr;
    return true;
  }
  const std::string engineName = EngineNameForDictionaryFile(path);
  if (engineName.empty()) {
    ShowAlertDialog(303, kNoEngineForFileType.Pick());
    return false;
  }
  // Kept so that the handler at the end can put the former engine name back when writing the list
  // or connecting throws.
  const std::string kept = currentEngineName_;
  zr::ComPtr<IDispatch> preferences;
  try {
    preferences = MakeEnginePreferences(engineName, suite_, true, nullptr);
    // A null result is turned into an exception so that both ways of failing end in the same
    // alert.
    if (!preferences) throw zr::ComError(E_INVALIDARG);
  } catch (...) {
    ShowAlertDialog(302, kEngineLoadFailed.Pick());
    return false;
  }
  const std::u16string loaded = LoadDictionaryFile(path, createIfMissing, preferences.Get());
  if (loaded.empty()) return false;
  try {
    currentEngineName_ = engineName;
    EngineDictionaryPreferences names(preferences);
    WriteDictionaryList(preferences.Get(), {MakeDictionaryLocator(names, loaded)});
    ConnectBrowsing(preferences.Get());
    // Set after ConnectBrowsing has returned, so that a failed attempt does not make the next call
    // for this path return early.
    fileOpenedAlone_ = path;
    return true;
  } catch (...) {
    currentEngineName_ = kept;
    ShowAlertDialog(302, kEngineLoadFailed.Pick());
    return false;
  }
}

// Adds one file to the open set of the current engine. A file of another engine, or the first file
// when no engine is current, goes to OpenDictionaryFileAlone instead. On the ordinary road the
// order is: duplicate check, limit check, load, second duplicate check, validation of the enlarged
// set, connection.
bool MainWindow::AddDictionaryFile(const std::u16string& path, bool createIfMissing) {
  // Cleared before anything else, since the set may soon hold more than that one file, and a later
  // request to show it alone must then do its work again.
  fileOpenedAlone_.clear();
  if (!created_) return true;
  const std::string engineName = EngineNameForDictionaryFile(path);
  // The second test matters when both names are empty: they compare equal, yet there is no engine
  // to add to, and the file has to be refused inside this branch.
  if (engineName != currentEngineName_ || currentEngineName_.empty()) {
    if (engineName.empty()) {
      ShowAlertDialog(303, kNoEngineForFileType.Pick());
      return false;
    }
    // The question comes up only in a window made by the program and with an engine in use,
    // because the tests before it cut the call short. Otherwise the switch goes ahead unasked.
    if (madeByProgram_ && !currentEngineName_.empty() && ShowAlertDialog(310, kOtherEngineQuestion.Pick()) == IDCANCEL)
      return false;
    return OpenDictionaryFileAlone(path, createIfMissing);
  }
  zr::ComPtr<IDispatch> preferences;
  std::vector<std::u16string> names;
  std::u16string wanted;
  try {
    preferences = MakeEnginePreferences(currentEngineName_, suite_, false, driver_.CurrentPreferences());
    if (!preferences) throw zr::ComError(E_INVALIDARG);
    EngineDictionaryPreferences prefs(preferences);
    names = prefs.GetDictionaryNames();
    wanted = MakeDictionaryLocator(prefs, path);
  } catch (...) {
    ShowAlertDialog(302, kEngineLoadFailed.Pick());
    return false;
  }
  // A dictionary already in the list counts as success, with no load and no new connection.
  if (std::find(names.begin(), names.end(), wanted) != names.end()) return true;
  const std::vector<std::u16string> open = GetOpenDictionaryNames(false);
  // The limit is checked ahead of the load because the loader may make a missing file. A refusal
  // here leaves no new file behind.
  if (std::string refusal = OstravineLimitRefusal(engineName, path, open, GetUserDictionaryNames(false).size());
      !refusal.empty()) {
    ShowAlertDialog(303, refusal);
    return false;
  }
  const std::u16string loaded = LoadDictionaryFile(path, createIfMissing, preferences.Get());
  if (loaded.empty()) return false;
  EngineDictionaryPreferences prefs(preferences);
  // The locator is made again from the loader's result, which may name another file than the one
  // checked above. Hence the second duplicate check, this time against the open dictionaries and
  // without regard to ASCII case.
  const std::u16string mangled = MakeDictionaryLocator(prefs, loaded);
  if (std::any_of(open.begin(), open.end(), [&](const std::u16string& name) { return Upper(name) == Upper(mangled); }))
    return true;
  names.push_back(mangled);
  workbench::ErrorLoggingWindow& log = GetErrorLoggingWindow();
  const zr::ComPtr<IDispatch> errors = MakeErrorSink(log, mangled);
  // Counted after the sink is made, because making it restarts the list. The handler reads from
  // this index on: with 2 errors logged here and 4 after Validate, it collects the codes at 2 and
  // 3.
  const size_t logged = log.Errors().size();
  try {
    WriteDictionaryList(preferences.Get(), names);
    // Validate judges the preferences as they stand, so the enlarged list has to be written first.
    // A failed result becomes an exception and joins the failures of the write itself in the
    // handler.
    zr::ThrowIfFailed(TranslationPreferencesRef(preferences.Get()).Validate(errors.Get()));
  } catch (...) {
    std::vector<int32_t> codes;
    for (size_t i = logged; i < log.Errors().size(); ++i) codes.push_back(log.Errors()[i].errorCode);
    // Some refusals are tolerated, judged by the codes alone. Then the new name stays in the list
    // and control runs on to ConnectBrowsing.
    if (!KeepsRefusedDictionarySet(codes)) {
      // The engine refused the set: the name goes again, the Errors window tells why.
      names.pop_back();
      WriteDictionaryList(preferences.Get(), names);
      log.Refresh();
      return false;
    }
    log.Refresh();
  }
  ConnectBrowsing(preferences.Get());
  return true;
}

void MainWindow::NewUserDictionary() {
  // ChooseNewDictionaryName gets the dialogs and file operations as callbacks, and an empty path
  // from it ends the command with nothing made.
  NewDictionaryNameSteps steps;
  steps.prompt = [this](std::string& path) { return PromptForDictionaryFile(path, currentEngineName_, FileDialog()); };
  steps.exists = [](const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
  };
  steps.confirmReplace = [](const std::string& path) { return ShowAlertDialog(308, path) == IDOK; };
  steps.deleteFile = [](const std::string& path) {
    std::error_code error;
    // With an error code argument, remove reports failure by returning false and does not throw.
    // It also returns false for a file that is not there, so that case raises the alert too.
    if (!std::filesystem::remove(path, error)) ShowAlertDialog(307, path);
  };
  const std::string path = ChooseNewDictionaryName(kDefaultNewDictionaryName.Pick(), steps);
  if (path.empty()) return;
  // The engine makes the missing user dictionary as the loader asks it to.
  if (AddDictionaryFile(zr::Utf8ToUtf16(path), true)) NoteRecentFile(zr::Utf8ToUtf16(path));
}

void MainWindow::OpenDictionaryFromMenu(const std::string& path) {
  // The recent list takes the path after a successful add, so a refused or cancelled file does not
  // enter it.
  if (AddDictionaryFile(zr::Utf8ToUtf16(path), false)) NoteRecentFile(zr::Utf8ToUtf16(path));
}

void MainWindow::OpenRecentFile(int id) {
  const int index = RecentFileIndex(id);
  RecentFileList list;
  const std::vector<std::string> paths = list.Paths();
  // The stored list can be shorter than the menu that was clicked, so the index is checked against
  // the list as read now.
  if (index < 0 || index >= static_cast<int>(paths.size())) return;
  const std::string path = paths[index];
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    OpenDictionaryFromMenu(path);
    return;
  }
  ShowAlertDialog(309, path);
  // The index comes from the paths read through this same list object, so it names the entry just
  // found missing. The menu is rebuilt afterwards to drop its item.
  list.Remove(index);
  RefreshRecentFileItems();
}

void MainWindow::NoteRecentFile(const std::u16string& path) {
  if (path.empty() || IsBuiltinLocator(path)) return;
  // File locators are reduced to plain paths, the form OpenRecentFile tests for existence.
  RecentFileList().Add(zr::Utf16ToUtf8(IsFileLocator(path) ? PathOfFileLocator(path) : path));
  RefreshRecentFileItems();
}

void MainWindow::RefreshRecentFileItems() {
  wxMenuBar* bar = GetMenuBar();
  if (!bar) return;
  wxMenu* menu = nullptr;
  // Any one recent-file item is enough to find the menu, and the loop ends once FindItem has
  // filled in the pointer.
  for (int i = 0; i < RecentFileList::kCapacity && !menu; ++i) bar->FindItem(ToolkitId(kCmdRecentFile + i), &menu);
  if (!menu) return;
  const std::vector<std::string> paths = RecentFileList().Paths();
  // Before the first fill shownRecentFiles_ holds no value and is unequal even to an empty list,
  // so the first call goes on to build the items.
  if (paths == shownRecentFiles_) return;
  shownRecentFiles_ = paths;
  // The list's items stand where the first of the old ones stood.
  size_t position = 0;
  bool found = false;
  for (size_t i = 0; i < menu->GetMenuItemCount();) {
    wxMenuItem* item = menu->FindItemByPosition(i);
    if (item->IsSubMenu() || RecentFileIndex(CommandOfToolkitId(item->GetId())) < 0) {
      ++i;
      continue;
    }
    if (!found) position = i;
    found = true;
    // The index is not advanced here, since the next item moves into the freed place. With old
    // items at 5, 6 and 7, position 5 is destroyed three times, and the new ones go in from 5 on.
    menu->Destroy(item);
  }
  std::vector<MenuItem> items{MenuItem{kCmdRecentFile, "", {}, false, true, false}};
  FillRecentFileItems(items, paths, wxGetCwd().utf8_string());
  for (const MenuItem& item : items) {
    wxMenuItem* made = menu->Insert(position++, ToolkitId(item.command), wxString::FromUTF8(item.text));
    made->Enable(item.enabled);
  }
}

std::string MainWindow::EngineCodePageRefusal(const std::string& engineName) {
  TranslationEngineLocatorRef locator;
  EngineSpecificationRef spec = locator.GetEngineSpecification(engineName);
  // An engine without a specification yields an empty string, as there are no languages to check.
  if (spec.Empty()) return {};
  return MissingCodePageRefusal(spec.GetSourceLanguage(), spec.GetTargetLanguage(), IsCodePageInstalled);
}

void MainWindow::RegisterFileCommands() {
  // This rule is copied into the handlers below, not referenced, because they are called after
  // this function has returned.
  const CommandRouter::Rule rules = [this](int id, CommandUpdate& update) {
    update = UpdateCommand(id, GatherCommandState());
  };
  commands_.Add(kCmdOpen, rules, [this](int) {
    // The chosen dictionary joins the open ones (another engine's file is shown alone).
    std::string path;
    if (PromptForDictionaryFile(path, currentEngineName_, FileDialog())) OpenDictionaryFromMenu(path);
  });
  commands_.Add(kCmdNew, rules, [this](int) { NewUserDictionary(); });
  commands_.Add(kCmdCloseAll, rules, [this](int) { Disconnect(); });
  commands_.Add(kCmdResetAllWeights, rules, [this](int) {
    // Nothing is reset unless the browsing object offers the learning interface.
    if (!zr::QueryAs<IDictionaryBrowsing_Learning>(finder_ ? finder_->BrowsingObject() : nullptr)) return;
    for (const OpenDictionaryInfo& record : GetDictionaries()) ResetAllWeights(record);
  });
  // The dynamic submenus: an item of a list that has changed since its menu was made, or a list's
  // notice, is off.
  auto last = [](const DynamicRange& range) { return range.first + range.capacity - 1; };
  commands_.Add(
      kLanguagePairRange.first, last(kLanguagePairRange),
      [this, rules](int id, CommandUpdate& update) {
        // The shared rule overwrites the whole update, so it has to run before enabled is set from
        // the list. The same order holds in the handlers below.
        rules(id, update);
        update.enabled = DynamicIndex(kLanguagePairRange, id) < static_cast<int>(languagePairs_.engineNames.size());
      },
      [this](int id) { ConnectToEngine(id); });
  commands_.Add(
      kCloseRange.first, last(kCloseRange),
      [this, rules](int id, CommandUpdate& update) {
        rules(id, update);
        update.enabled = DynamicIndex(kCloseRange, id) < static_cast<int>(GetDictionaries().size());
      },
      [this](int id) { CloseDictionary(id); });
  commands_.Add(
      kResetWeightsRange.first, last(kResetWeightsRange),
      [this, rules](int id, CommandUpdate& update) {
        rules(id, update);
        const std::vector<OpenDictionaryInfo> records = GetDictionaries();
        const int index = DynamicIndex(kResetWeightsRange, id);
        update.enabled = index < static_cast<int>(records.size()) && records[index].canResetWeights;
      },
      [this](int id) {
        // The records are fetched again at the click and the index checked again, as the open
        // dictionaries may have changed since the item was last updated.
        const std::vector<OpenDictionaryInfo> records = GetDictionaries();
        const int index = DynamicIndex(kResetWeightsRange, id);
        if (index >= 0 && index < static_cast<int>(records.size())) ResetAllWeights(records[index]);
      });
  commands_.Add(
      kCmdRecentFile, kCmdRecentFile + RecentFileList::kCapacity - 1,
      [this, rules](int id, CommandUpdate& update) {
        rules(id, update);
        // As New and Open: the program's own window only.
        const int recent = RecentFileIndex(id);
        // The count is that of the paths the menu was built from, and the test before it keeps an
        // unfilled list from being read.
        update.enabled = madeByProgram_ && shownRecentFiles_ && recent < static_cast<int>(shownRecentFiles_->size());
      },
      [this](int id) { OpenRecentFile(id); });
}
