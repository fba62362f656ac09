// The workbench's frame window: its place and title, the notice shown while no dictionary is
// open, the panes in three nested splitters whose sizes persist, the open-dictionary records and
// the running-object registration of the program's own window.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include "client/engine_recovery.h"
#include "client/engine_refs.h"
#include "dictworkbench/dictionary_file_types.h"
#include "dictworkbench/command_router.h"
#include "dictworkbench/font_settings_watcher.h"
#include "dictworkbench/lookup_driver.h"
#include "dictworkbench/base/open_dictionaries.h"
#include "dictworkbench/base/main_window_faces.h"
#include "dictworkbench/panes/wx_details_pane.h"
#include "dictworkbench/panes/wx_dictionary_summary.h"
#include "dictworkbench/panes/wx_entry_list.h"
#include "dictworkbench/panes/wx_selection_pane.h"
#include "dictworkbench/workbench_commands.h"
#include "dictworkbench/workbench_engine.h"
#include "dictworkbench/base/workbench_menus.h"
#include "dictworkbench/wx_import_export.h"
#include "dictworkbench/wx_lx_status_bar.h"
#include "dictworkbench/wx_menus.h"
#include "dictworkbench/base/workbench_preferences.h"
#include "dictworkbench/wx_splitter.h"
#include "platform/ui/log_font.h"
#include "platform/ui/wx_asked_visibility.h"

class LexiscopeApplication;
class DictEntryEditor;
class MainWindowEditorHost;
class MainWindowSearchHost;
// The hosts are defined beside their panes' wiring; these delete them there.
struct MainWindowEditorHostDeleter {
  void operator()(MainWindowEditorHost* host) const;
};
struct MainWindowSearchHostDeleter {
  void operator()(MainWindowSearchHost* host) const;
};
class WxEntryEditorPanel;
namespace workbench {
class ErrorLoggingWindow;
class WxErrorPane;
}  // namespace workbench

// The desktop's work area (the screen less the panels).
RECT DesktopWorkArea();

// Dialog 900: the notice that no dictionary has been chosen, filling the client area.
class NoDictionaryLoadedWnd : public wxPanel {
 public:
  explicit NoDictionaryLoadedWnd(wxWindow* parent);

 private:
  void PlaceText();
  wxStaticText* text_;
};

class MainWindow : public wxFrame, public MainWindowPort, private LookupWindow, private ImportExportPort {
 public:
  // `madeByProgram`: the program's own window, whose settings live in the settings key and which
  // registers itself as the running object.
  MainWindow(LexiscopeApplication* application, bool madeByProgram);
  ~MainWindow() override;

  // Makes the window under `parent` (null: top level) at its stored place, 600 × 300 at the work
  // area's top-left on a fresh profile.
  void CreateMainWindow(wxWindow* parent);
  // The automation object that owns the window.
  LexiscopeApplication& Application() { return *application_; }
  bool IsCreated() const { return created_; }
  // Showing the program's own window holds a reference on its application object and registers
  // it as running; hiding gives both back.
  bool Show(bool show = true) override;
  // The rectangle the window was made with (a window manager may still change it).
  const RECT& CreatedRect() const { return createdRect_; }

  std::u16string GetWindowTitle();
  void SetWindowTitle(const std::u16string& title);
  void SetTitleSuffix(const std::u16string& suffix);
  const std::u16string& GetTitleSuffix() const { return titleSuffix_; }
  // The rectangle an automation client or a second start asks for; used as it is.
  void SetAutomationWindowRect(const RECT& rect) { automationWindowRect_ = rect; }
  bool SetPreferencesRegistryPath(const std::string& company, const std::string& application,
                                  const std::string& section);
  LexiscopePrefFile& PrefFile() { return preferencesFile_; }

  void SetRestoreSearchChoices(bool restore) { restoreSearchChoices_ = restore; }
  bool RestoreSearchChoices() const { return restoreSearchChoices_; }
  // The file to open on its own once the window exists.
  void SetFileOpenedAlone(const std::u16string& locator) { fileOpenedAlone_ = locator; }
  const std::u16string& FileOpenedAlone() const { return fileOpenedAlone_; }

  // Installs the browsing objects (null: no dictionary): the finder's object over every open
  // dictionary and the current one over those searched; look-ups and the change watcher go to
  // the current one, the schema is read from the finder's.
  void SetBrowsingSource(std::shared_ptr<WorkbenchBrowsing> finder, std::shared_ptr<WorkbenchBrowsing> current);
  void SetEngineName(const std::string& name) { currentEngineName_ = name; }
  const std::string& EngineName() const { return currentEngineName_; }
  // Connects to the engine of that full name over its default dictionaries (with the user's
  // stored settings in the program's own window). On failure the previous engine name is kept
  // and alert 302 says the engine could not be loaded; false then.
  bool SwitchEngine(const std::string& engineName);
  // ---- Opening dictionary files (wx_main_window_files.cpp) ----
  // Shows the one dictionary file (a path or a locator) through the engine its type belongs to,
  // after the loader checked, made (`createIfMissing`) or upgraded it; false (after an alert)
  // when no engine takes it or it cannot be loaded.
  bool OpenDictionaryFileAlone(const std::u16string& path, bool createIfMissing = false);
  // Adds the file to the open dictionaries of the current engine (a file of another engine is
  // opened alone, in the program's own window after the user agreed); true when it is open now.
  bool AddDictionaryFile(const std::u16string& path, bool createIfMissing);
  // File New: a name for a new user dictionary (an existing file replaced after alert 308; Cancel
  // there asks again), which the engine then makes and the window adds.
  void NewUserDictionary();
  // File Open and a recent file: the file joins the open dictionaries and, once open, heads the
  // recent-file list.
  void OpenDictionaryFromMenu(const std::string& path);
  // Command 57616 + n: opens the n-th file of the recent-file list; a file that is gone is
  // reported (alert 309) and leaves the list.
  void OpenRecentFile(int id);
  // Puts an opened dictionary file (a path or a file locator; a built-in dictionary is no file)
  // first in the recent-file list and shows the list in the File menu.
  void NoteRecentFile(const std::u16string& path);
  // The File menu's recent-file items show the list as stored now (another window may have
  // changed it).
  void RefreshRecentFileItems();
  // The file dialog of File New, File Open, import and export; a test's stands in when given.
  void SetFileDialog(std::unique_ptr<DictionaryFileDialog> dialog) { fileDialog_ = std::move(dialog); }
  LookupDriver& Driver() { return driver_; }

  bool GetShowToolBar();
  bool GetShowStatusBar();
  void SetShowToolBar(bool show);
  void SetShowStatusBar(bool show);
  void SetEditorMaximized(bool maximized);
  bool EditorMaximized() const { return editorMaximized_; }

  void ApplyBarsAndMenu();
  void LayoutClientArea();
  // The status line's message pane shows what `command` is (its prompt, StatusLineText); the idle
  // message once nothing is pointed at.
  void ShowCommandPrompt(int command);
  // The frame's hook for a tool's prompt while the pointer rests on it (`show`), and for the end of
  // pointing at a tool or of a menu (the idle message comes back).
  void DoGiveHelp(const wxString& text, bool show) override;
  // The fonts of the common font settings (the user's stored choice, else the language's
  // default): the interface language's and the current engine's source and translation
  // languages' ("English" both without an engine the locator knows).
  LOGFONTA GetUIFont();
  LOGFONTA GetSourceFont();
  LOGFONTA GetTranslationFont();
  // The same font 12 pixels high, the size of the panes' text.
  static LOGFONTA MakeSmallFont(LOGFONTA font);
  // Gives the search strip, the entry list, the Dictionaries and Details panes and the editor
  // panel their fonts again; the next idle step runs it after the font settings changed.
  void ApplyFonts();
  const std::string& SourceLanguageName() const { return sourceLanguageName_; }
  const std::string& TranslationLanguageName() const { return translationLanguageName_; }
  void SaveWindowPlacement();
  void UpdateRunningObjectRegistration(bool registerNow);
  void RevokeRunningRegistration() { registration_.Revoke(); }
  DWORD RunningObjectCookie() const { return registration_.Cookie(); }

  // Commands of the menus, the bars and the context menu. An id beyond the current lists does
  // nothing; a cancel in the editor's save prompt is thrown to the caller.
  // The option sheet on `startPage` (-1: none); after OK the bars are applied again.
  void ShowOptions(int startPage);
  bool OptionsDialogOpen() const { return optionsDialogOpen_; }
  void ConnectToEngine(int id);
  void CloseDictionary(int id);
  void Disconnect();
  void ResetAllWeights(const OpenDictionaryInfo& record);
  // The language pairs "Open Defaults for Language Pair" offers, as the engines name them.
  const WorkbenchLanguagePairs& LanguagePairs() const { return languagePairs_; }
  void SetLanguagePairs(WorkbenchLanguagePairs pairs) { languagePairs_ = std::move(pairs); }
  // Whether right clicks open the context menu (an automation client may turn it off).
  void SetShowContextMenu(bool show) { showContextMenu_ = show; }
  bool ShowContextMenu() const { return showContextMenu_; }
  // What the command rules and the dynamic submenus look at now.
  CommandState GatherCommandState();
  DynamicMenuSource GatherMenuSource();
  // Runs a command as the menu would (its rule first: a disabled command does nothing); false
  // when the window has no handler for it or its rule disables it.
  bool RunCommand(int id);
  // The main window's context menu as it would open at a window, tidied, with its states.
  std::vector<MenuItem> PrepareContextMenu(wxWindow* under);
  // A context menu's items filled, enabled, relabelled and tidied as the main window's own.
  std::vector<MenuItem> PrepareMenuItems(std::vector<MenuItem> items);
  // Fills a dynamic submenu and relabels the Edit menu, as opening them does.
  void PrepareMenuForOpening(wxMenu* menu);

  std::vector<std::u16string> GetOpenDictionaryNames(bool displayNames);
  std::vector<std::u16string> GetUserDictionaryNames(bool displayNames);

  // ---- What automation clients hand the window (wx_main_window_automation.cpp) ----
  // A client's window the program takes over (before the window exists): it then behaves as one
  // the user opened.
  void SetMadeByProgram() { madeByProgram_ = true; }
  bool MadeByProgram() const { return madeByProgram_; }
  // Whether the last request showed the window (the toolkit may report it mapped late).
  bool ShownAsked() const { return visibility_.Asked(); }
  // Takes over what a client set on the window this one replaces.
  void TakeSettingsFrom(MainWindow& old);
  // The preferences whose dictionaries the window browses (held until the window exists).
  zr::ComPtr<IDispatch> GetTranslationPreferences();
  // A host's preferences: the window browses their dictionaries through the engine they imply,
  // unless it shows those very dictionaries already. Failures thrown.
  void SetTranslationPreferences(zr::ComPtr<IDispatch> preferences);
  void SetSkipSavePrompt(bool skip) { skipSavePrompt_ = skip; }
  bool SkipSavePrompt() const { return skipSavePrompt_; }
  // Mangled (or display) names of the dictionaries searched, in the records' order.
  std::vector<std::u16string> GetSelectedDictionaryNames(bool displayNames);
  // Searches the open dictionaries named (all of them for an empty list when asked, else none).
  void SetSelectedDictionaries(const std::vector<std::u16string>& names, bool selectAllWhenEmpty);
  // Looks the text up as the search field would, in the dictionaries named (an empty name: the
  // current choice); before the window exists the text waits for it.
  void LookupText(const std::u16string& text, const std::u16string& partOfSpeech,
                  const std::vector<std::u16string>& dictionaries);
  void LookupTextIn(const std::u16string& text, const std::u16string& partOfSpeech, const std::u16string& dictionary);
  // Edit-or-add requests: each looks the entry's text up in the dictionaries concerned; when the
  // look-up ends the idle step selects what it found or opens the template as a new entry.
  // Failing engine calls are thrown.
  void EditOrAddWord(const std::u16string& word, const std::u16string& dictionary);
  void EditOrAddEntryEx(bool createIfAbsent, const std::u16string& source, const std::u16string& translation,
                        const std::u16string& dictionary);
  void EditOrAddEntryObject(IUnknown* entry, std::u16string sourceDictionary, const std::u16string& targetDictionary,
                            bool createIfAbsent);
  // Settles the request's source dictionary among the open (user) dictionaries and copies its
  // name and modifiable flag into the template; false when the request cannot go on.
  bool ChooseTargetDictionary(EditOrAddRequest& request, bool anyDictionary, bool requireMatch);
  // The editor panel's request to show an entry it stored (null: none) of the dictionary named
  // (mangled; empty: the entry's own): the entry becomes the request's template, kept as it is,
  // and its source text the search strip's text, so that the next look-up finds it; when that
  // look-up selects nothing the editor shows the template.
  void EditEntryFromEditor(IUnknown* entry, std::u16string dictionary);
  bool GetShowMenuBar() const { return showMenuBar_; }
  void SetShowMenuBar(bool show) { showMenuBar_ = show; }
  bool GetShowSystemMenu() const { return showSystemMenu_; }
  void SetShowSystemMenu(bool show) { showSystemMenu_ = show; }
  const std::string& HelpFilePath() const { return helpFilePath_; }
  void SetHelpFilePath(const std::string& path) { helpFilePath_ = path; }
  // Help (F1): the help file an automation client named, else the program's help.
  void OpenHelp();
  // The rectangle automation clients read: the window's own once it exists.
  RECT AutomationWindowRect();

  // MainWindowPort
  void ClearResults(const std::string& operation) override;
  void StartLookup(const std::u16string& text, const std::u16string& lookupOn, const std::u16string& mode,
                   const std::u16string& partOfSpeech) override;
  void EditEntries(const std::vector<CachedEntryRef>& records) override;
  void PrepareEditorForNewEntry() override;
  void RemoveEntries(const std::vector<CachedEntryRef>& records) override;
  void EditEntryObject(IDispatch* entry, const std::u16string& dictionary) override;
  void RefreshEntry(const CachedEntryRef& record) override;
  void NoteSelectionChanged() override;
  void OnEditClear() override;
  void SetActivePanel(MainWindowPanel* panel) override;
  std::vector<OpenDictionaryInfo> GetDictionaries() override;

  // The panes, for the window's tests and dumps.
  MySplitterWnd* TopLevelSplitter() { return topLevelSplitter_; }
  MySplitterWnd* VerticalSplitter() { return verticalSplitter_; }
  MySplitterWnd* EditorSummarySplitter() { return editorSummarySplitter_; }
  SelectionPane* SearchPane() { return searchPane_; }
  DictionaryEntryList* EntryList() { return entryList_; }
  DictionarySummaryView* DictionariesPane() { return dictionariesPane_; }
  DictionaryEntryDetails* DetailsPane() { return detailsPane_; }
  WxEntryEditorPanel* EditorPanel() { return editorPanel_; }
  DictEntryEditor* EntryEditor();
  // The import and export commands with their running workers.
  WorkbenchImportExport* ImportExport() { return importExport_.get(); }
  workbench::WxErrorPane* ErrorPane() { return errorPane_; }
  // The Errors window once made (null before its first use).
  wxFrame* ErrorWindow();
  workbench::ErrorLoggingWindow& GetErrorLoggingWindow();
  NoDictionaryLoadedWnd* NoDictionaryWindow() { return noDictionaryWindow_; }
  const std::vector<CachedEntryRef>& EditedEntries() const { return editedEntries_; }
  // The editor's edit flag and dictionary of the entries it edits last.
  bool EditedForEditing() const { return editFlag_; }
  const std::u16string& EditedDictionary() const { return editedDictionary_; }

 private:
  void BuildPanes();
  // The Details pane and what the main window does for it (wx_main_window_details.cpp).
  friend class MainWindowDetailsHost;
  DictionaryEntryDetails* BuildDetailsPane(wxWindow* parent);
  void ShowPaneContextMenu(const MenuItem& menu, const wxPoint& screen);
  std::unique_ptr<DetailsWindowHost> detailsHost_;
  // The Dictionaries pane and what the main window does for it (wx_main_window_dictionaries.cpp).
  friend class MainWindowDictionariesHost;
  DictionarySummaryView* BuildDictionariesPane(wxWindow* parent);
  // The pane shows the open dictionaries again (and takes its preferred height when the user
  // lets it).
  void ReloadDictionariesPane();
  std::unique_ptr<DictionariesPaneHost> dictionariesHost_;
  void RefreshForBrowsingObject();
  // The current engine's language names from its specification.
  void UpdateLanguageNames();
  // The search strip and what the main window does for it (wx_main_window_search.cpp).
  friend class MainWindowSearchHost;
  SelectionPane* BuildSearchPane(wxWindow* parent);
  // Fills the strip's choices again when the open dictionaries changed.
  void RefreshSearchPane();
  void SaveSearchChoices();
  // Opens `names` (mangled) as the new set of open dictionaries of the current engine; a set
  // the engine cannot open leaves the old one.
  void BrowseOpenDictionaries(const std::vector<std::u16string>& names);
  std::unique_ptr<MainWindowSearchHost, MainWindowSearchHostDeleter> searchHost_;
  // The entry editor panel, the error pane and the Errors window, and the editor's commands
  // (wx_main_window_editor.cpp).
  friend class MainWindowEditorHost;
  void BuildEditorColumn(wxWindow* parent);
  // The Errors window goes before the members it calls.
  void DestroyEditorWindows();
  // Hands the records to the entry editor panel; a kept changed entry is thrown on.
  void ShowEntriesInEditor(const std::vector<CachedEntryRef>& records, bool newEntry, const std::u16string& dictionary);
  // After the user kept a changed entry: the entry list's selection, moved away from the edited
  // entries, goes back to them.
  void KeepEditedEntriesSelected();
  void ShowEntryEditor();
  // Commands 5034 and 5035: the engine's own editor (when its browsing object names one) or the
  // generic one, remembered in "UseEngineSpecificEditorIfAvailable". A cancelled save prompt is
  // thrown on before anything changes.
  void ChooseEntryEditor(bool engineEditor);
  // Command 5036: the other editor; a cancelled save prompt ends it with nothing changed, and a
  // toggle asked for while one runs (from inside a save prompt) does nothing.
  void ToggleEntryEditor();
  bool editorSwitching_ = false;
  std::unique_ptr<MainWindowEditorHost, MainWindowEditorHostDeleter> editorHost_;
  IDispatch* searchPaneBrowsing_ = nullptr;  // the object the strip was last filled from
  bool searchPaneRefreshing_ = false;
  bool searchPaneStale_ = false;
  // Asks the engine's finder for a browsing object over the preferences and shows it.
  void ConnectBrowsing(IDispatch* preferences);
  // The dictionary loader behind the progress window "Converting Entries", for preferences of the
  // current suite's engine: the name to put into them, or "" (every problem then reported).
  std::u16string LoadDictionaryFile(const std::u16string& path, bool createIfMissing, IDispatch* preferences);
  // SwitchEngine's refusal of an engine whose languages' code pages are not installed ("" when
  // they are, or when the locator does not describe the engine).
  std::string EngineCodePageRefusal(const std::string& engineName);

  // LookupWindow
  void SetSearching(bool searching) override;
  int RowCount() override;
  void AddRecord(const CachedEntryRef& record, const EditOrAddRequest& request) override;
  void SelectFirstRow() override;
  std::vector<CachedEntryRef> SelectedRecords() override;
  void DeselectAll() override;
  void ShowDetails(const std::vector<CachedEntryRef>& records) override;
  void EditRecords(const std::vector<CachedEntryRef>& records, bool edit, const std::u16string& dictionary) override;
  std::vector<std::u16string> SearchedDictionaries() override;
  void RerunLookup() override;
  void RefreshDictionaries(bool rebuild) override;
  void ShowErrorLog() override;
  void ShowLookupFailure(const LookupFailure& failure) override;
  void KickIdle() override;
  bool EditorBusy() override;
  void FillCachedEntry(const CachedEntryRef& record) override;
  SchemaLists& Schema() override;
  // The status bar's engine and count panes; `force` passes by the found count's pace.
  void ShowCounts(bool force = false);
  void OnClose(wxCloseEvent& event);
  void BuildMenuBar();
  // Tool bar 128.
  void BuildToolBar();
  CommandUpdate UpdateFor(int id);
  // Each part of the window adds the commands it answers, with their rules and actions; the text
  // fields' edit commands come last, so that a focused field takes them.
  void RegisterWindowCommands();
  void RegisterFileCommands();
  void RegisterDetailsCommands();
  void RegisterEditorCommands();
  void RegisterImportExportCommands();
  void RegisterTextFieldCommands();
  void RunWindowCommand(int id);
  CommandRouter commands_;
  EditTarget CurrentEditTarget();
  void OnMenuCommand(wxCommandEvent& event);
  // Tells the user that a command failed: the engine's end (once, see RecoverFromEngineLoss), an
  // engine's refusal with its code, else the program's alert for the exception.
  void ReportCommandFailure(std::exception_ptr failure);
  // The engine's process has ended or it stopped answering: the running look-up ends, the person is
  // told once, and the dictionaries open now are remembered for a new engine, which the next
  // command or look-up starts (RestartLostEngine). False for kNone.
  bool RecoverFromEngineLoss(EngineLoss loss);
  // After a loss: a new engine with the dictionaries that were open. Nothing when none was lost.
  void RestartLostEngine();
  void OnUpdateCommand(wxUpdateUIEvent& event);
  void OnMenuOpen(wxMenuEvent& event);
  void OnMenuHighlight(wxMenuEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void ToggleDictionariesPane();
  std::vector<MySplitterWnd*> Splitters() const;

  // The window exists: its dictionaries come up (the file shown alone, the host's preferences,
  // else a client window's last engine) and a text asked for before is looked up.
  void BringUpDictionaries();
  // A new edit-or-add request in place of any other, its look-up cancelled.
  EditOrAddRequest& BeginEditOrAdd(bool createIfAbsent);
  // The request of EditOrAddWord and EditOrAddEntryEx: a new entry with these texts for the
  // dictionary `name`, and a look-up of the source text there.
  void RequestEntryFromTexts(bool createIfAbsent, const std::u16string& source, const std::u16string& translation,
                             const std::u16string& name);
  // The import and export commands (wx_main_window_import_export.cpp).
  // ImportExportPort
  wxWindow* Window() override { return this; }
  IDispatch* BrowsingObject() override;
  std::u16string EngineFullName() override;
  std::vector<CachedEntryRef> SelectedEntries() override { return SelectedRecords(); }
  void CopySelectionAsText() override;
  void ImportReturned(bool failed) override;
  zr::ComPtr<IDispatch> ImportErrorSink(const std::u16string& dictionary) override;
  ExportEntriesFunction Exporter() override;
  DictionaryFileDialog& FileDialog() override;

  LexiscopeApplication* application_;
  bool madeByProgram_;
  bool showStatusBar_ = true;
  bool showToolBar_ = true;
  std::u16string windowTitle_;
  RECT automationWindowRect_;
  std::u16string titleSuffix_;
  std::u16string fileOpenedAlone_;
  std::shared_ptr<WorkbenchBrowsing> finder_;
  std::shared_ptr<WorkbenchBrowsing> current_;
  OpenDictionaryList openDictionaries_;
  std::string currentEngineName_;
  std::string sourceLanguageName_ = "English";
  std::string translationLanguageName_ = "English";
  LexiscopePrefFile preferencesFile_;
  // The stored choices the commands' states show (bars, editor), as this window last read them:
  // the states are asked for on every pass of the event loop, once per command, far too often
  // for registry reads. Read again after this window changes them and when it is activated
  // (another workbench may have changed them).
  struct StoredChoices {
    bool toolBar = true;
    bool statusBar = true;
    bool engineEditor = false;
  };
  const StoredChoices& StoredCommandChoices();
  std::optional<StoredChoices> storedChoices_;
  bool created_ = false;
  RECT createdRect_;
  bool shownBefore_ = false;  // as last asked, once the program owns the window
  zr::ui::AskedVisibility visibility_{*this};

  NoEraseWnd* paneContainer_ = nullptr;
  SelectionPane* searchPane_ = nullptr;
  MySplitterWnd* topLevelSplitter_ = nullptr;
  MySplitterWnd* verticalSplitter_ = nullptr;
  MySplitterWnd* editorSummarySplitter_ = nullptr;
  DictionaryEntryList* entryList_ = nullptr;
  DictionaryEntryDetails* detailsPane_ = nullptr;
  WxEntryEditorPanel* editorPanel_ = nullptr;
  DictionarySummaryView* dictionariesPane_ = nullptr;
  workbench::WxErrorPane* errorPane_ = nullptr;
  NoDictionaryLoadedWnd* noDictionaryWindow_ = nullptr;
  wxToolBar* toolBar_ = nullptr;
  DynamicMenus dynamicMenus_;
  WorkbenchLanguagePairs languagePairs_;
  CountsPaneThrottle countsThrottle_;
  bool showContextMenu_ = true;
  bool optionsDialogOpen_ = false;
  bool showMenuBar_;
  bool showSystemMenu_;
  bool skipSavePrompt_ = false;
  std::string helpFilePath_;
  zr::ComPtr<IDispatch> heldPreferences_;  // a host's preferences until the window exists

  MainWindowPanel* activePanel_ = nullptr;
  std::vector<CachedEntryRef> editedEntries_;
  bool editFlag_ = false;
  std::u16string editedDictionary_;
  bool addingNewEntry_ = false;
  bool editorMaximized_ = false;
  bool restoreSearchChoices_;
  RunningDictionaryRegistration registration_;
  TranslationEngineObjectSuite suite_;
  // The dictionaries open when the engine was lost, until a new engine opens them.
  std::optional<std::vector<std::u16string>> lostEngineDictionaries_;
  bool searching_ = false;
  wxTimer lookupWatch_;
  std::unique_ptr<DictionaryFileDialog> fileDialog_;
  // The recent files the File menu shows now (none: the menu was not filled yet).
  std::optional<std::vector<std::string>> shownRecentFiles_;
  // Its workers are cancelled and waited for before the engine's objects go.
  std::unique_ptr<WorkbenchImportExport> importExport_;
  // Switched on while the window exists; its thread only flags a change and wakes the idle step.
  SharedFontSettingsRegistryKeyWatcher fontWatcher_;
  // Last: it leaves the engine's objects before the panes it fills go.
  LookupDriver driver_{*this};
};
