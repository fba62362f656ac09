// The main window's side of the entry editor panel and of the engine's errors: the panel's owner
// and the makers of its editors over the main window, the error pane at the foot of the editor
// column, the Errors window made on first use, and the editor's commands.
#include <utility>

#include "appframework/application_info.h"
#include "appframework/wx_options_editor.h"
#include "client/ui_language.h"
#include "dictworkbench/editors/editor_texts.h"
#include "dictworkbench/editors/engine_editor.h"
#include "dictworkbench/editors/wx_entry_editor_panel.h"
#include "dictworkbench/editors/wx_generic_editor.h"
#include "dictworkbench/editors/wx_local_editors.h"
#include "dictworkbench/editors/wx_save_question.h"
#include "dictworkbench/errors/error_sink.h"
#include "dictworkbench/errors/wx_error_windows.h"
#include "dictworkbench/workbench_labels.h"
#include "dictworkbench/wx_main_window.h"
#include "platform/com/com_error.h"
#include "platform/kernel/code_pages.h"

// Serves as the single object through which the editor panel, the generic editor and the Errors
// window reach the main window, under four interfaces. Saved entries travel back through it into
// the window's editor and a repeated look-up, while engine errors go to the error pane or to the
// Errors window's log. It counts nested busy periods, during which the engine's notices are
// suppressed. BuildEditorColumn must run before the commands are registered, since these keep a
// pointer to the panel; DestroyEditorWindows takes down the Errors window while the main window's
// members still live.
class MainWindowEditorHost : public EditorPanelOwner,
                             public EditorMaker,
                             public workbench::ErrorWindowOwner,
                             public GenericEditorHost {
 public:
  explicit MainWindowEditorHost(MainWindow& window) : window_(window) {}
  // The sink of an import lives until the next import replaces it: its release, like its
  // making, starts the Errors window's list afresh, and rows logged meanwhile stay.
  // An engine call may hold the sink after the window went (an import still running when the
  // window closed): the sink then logs nothing.
  zr::ComPtr<IDispatch> NewImportSink(const std::u16string& dictionary) {
    // The log is fetched in a statement of its own because the first call makes both the window
    // and errorWindowAlive_; a weak pointer taken before that would be expired from the start.
    workbench::ErrorLoggingWindow& log = GetErrorLoggingWindow();
    auto sink = zr::MakeObject<workbench::UDTranslationErrorHelperClass>(true, dictionary, &log,
                                                                         std::weak_ptr<const void>(errorWindowAlive_));
    // The new sink already exists when this assignment drops the host's reference to the one
    // before it.
    importSink_ = zr::ComPtr<IDispatch>(static_cast<zr::DualImpl<ITranslationError>*>(sink.Get()));
    return importSink_;
  }
  // The Errors window goes while the main window's members it calls still live.
  void DestroyErrorWindow() {
    // The order matters: the host's sink goes first, as its release still touches the log; then
    // the token expires, so that sinks held elsewhere stop logging; only then is the window
    // destroyed.
    importSink_ = nullptr;
    errorWindowAlive_.reset();
    if (errorWindow_) errorWindow_->Destroy();
    errorWindow_ = nullptr;
  }

  // EditorPanelOwner
  bool HasLookupCriteria() override { return window_.searchPane_ && window_.searchPane_->HasLookupCriteria(); }
  zr::ComPtr<IDispatch> GetBrowsingObject() override {
    return zr::ComPtr<IDispatch>(window_.finder_ ? window_.finder_->BrowsingObject() : nullptr);
  }
  zr::ComPtr<IDispatch> CreateBrowsingForDictionaries(const std::vector<std::u16string>& names) override {
    auto finder = zr::QueryAs<IDictionaryBrowsingFinder>(window_.suite_.GetEngine().Get());
    // A clone is handed over rather than the driver's own object, so that whatever is set on it
    // for these dictionaries stays out of the window's look-ups.
    zr::ComPtr<IDispatch> copy = ClonePreferences(window_.driver_.CurrentPreferences());
    return LookupDriver::MakeBrowsingObjectFor(names, finder.Get(), copy.Get());
  }
  bool IsEditorMaximized() override { return window_.editorMaximized_; }
  void SetEditorMaximized(bool maximized) override { window_.SetEditorMaximized(maximized); }
  // Reading the mark clears it, so one request marks one new entry; the discard mark below works
  // the same way.
  bool TakeAddingNewEntryMark() override { return std::exchange(window_.addingNewEntry_, false); }
  bool TakeDiscardOnceMark() override { return std::exchange(window_.skipSavePrompt_, false); }
  // Both halves go together: the driver's pending request and the mark that would make the next
  // entries shown count as a new entry.
  void WithdrawPendingNewEntryRequest() override {
    window_.driver_.Request().pending = false;
    window_.addingNewEntry_ = false;
  }
  // The error is hidden before the height is adjusted, because the adjustment reads IsShowingError
  // to close the pane. Without a stored preference the editor is maximized.
  void StartNewEntry() override {
    window_.skipSavePrompt_ = false;
    if (window_.errorPane_) window_.errorPane_->HideError();
    AdjustErrorPaneHeight();
    if (window_.preferencesFile_.ReadBool("AutoMaximizeEditorPanelOnNewEntry", true)) window_.SetEditorMaximized(true);
  }
  void DeselectAllEntries() override {
    if (window_.entryList_) window_.entryList_->SelectAll(false);
  }
  // The stored entry is looked up again by its own text, so that the lists show it with its new
  // values; when that look-up selects nothing the editor shows the stored entry.
  void ShowSavedEntry(const std::u16string& dictionary, IDispatch* entry) override {
    window_.EditEntryFromEditor(entry, dictionary);
    window_.RerunLookup();
  }
  void ShowNewSavedEntry(const std::u16string& dictionary, IDispatch* entry) override {
    window_.editorPanel_->Panel().UpdateEngineEditor(GetBrowsingObject().Get());
    ShowSavedEntry(dictionary, entry);
  }
  void RefreshEntry(const CachedEntryRef& record) override { window_.RefreshEntry(record); }
  void RefreshDictionariesPane() override { window_.RefreshDictionaries(true); }
  std::vector<std::u16string> GetUserDictionaryNames(bool displayNames) override {
    return window_.GetUserDictionaryNames(displayNames);
  }
  workbench::ErrorPane* GetErrorPane() override { return window_.errorPane_; }
  void AdjustErrorPaneHeight() override {
    workbench::WxErrorPane* pane = window_.errorPane_;
    MySplitterWnd* splitter = window_.editorSummarySplitter_;
    if (!pane || !splitter) return;
    // The needed height depends on the width the message can wrap in, so it is measured against
    // the splitter's present client width.
    const int height = pane->GetNeededHeight(splitter->GetClientSize().x);
    const bool shown = pane->IsShowingError();
    // Both height and visibility must match to stop here: a pane already 40 pixels long but still
    // hidden goes on to be shown when an error arrives.
    if (height == splitter->PaneLength(pane) && shown == splitter->IsPaneVisible(pane)) return;
    splitter->SetPaneLength(pane, height);
    splitter->SetPaneVisible(pane, shown);
    splitter->RecalcLayout();
  }
  workbench::ErrorLoggingWindow& GetErrorLoggingWindow() override {
    if (!errorWindow_) {
      // The window is made with its token, and both are dropped together in DestroyErrorWindow;
      // the sinks rely on that pairing.
      errorWindow_ = new workbench::WxErrorLoggingWindow(&window_, *this);
      errorWindowAlive_ = std::make_shared<int>(0);
      errorWindow_->SetFieldLanguage();
      // Its idle pass opens it when rows arrive, shown or not.
      errorWindow_->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // Skipping lets the other idle handlers run as well.
        event.Skip();
        RunReportingErrors([this] { errorWindow_->Errors().DoIdleWork(); });
      });
    }
    return errorWindow_->Errors();
  }
  // Calls must balance, as the count returns to zero only when each raise is lowered again. A
  // delta of 2 adds 2 and raises the suppression twice, the second loop not running; a delta of -1
  // takes 1 off and lowers it once. EditorBusy reports any count above zero.
  void ChangeBusyCount(int delta) override {
    busyCount_ += delta;
    // The panel's own writes to a user dictionary: the engine's notices of them change nothing
    // (the panel shows the stored entry itself), so that they do not start the look-up again and
    // lose the one that shows the stored entry.
    for (int i = 0; i < delta; ++i) window_.driver_.RaiseNotificationSuppression();
    for (int i = 0; i > delta; --i) window_.driver_.LowerNotificationSuppression();
    // A refresh that waited for the save runs now.
    if (busyCount_ == 0) window_.KickIdle();
  }
  bool ReadPreference(const char* name, bool fallback) override {
    return window_.preferencesFile_.ReadBool(name, fallback);
  }
  void WritePreference(const char* name, bool value) override {
    window_.preferencesFile_.SetBoolValue(name, value);
    // The kept choices are dropped after the write, so that the command rules do not go on with
    // the value from before it.
    window_.storedChoices_.reset();
  }
  int AskToSaveChanges(const std::string& reason) override { return AskSaveQuestion(&window_, reason); }
  // The text stays empty when the command's rule sets none, which tells the caller to keep its own
  // label.
  bool UpdateCommand(int command, std::optional<std::string>& text) override {
    const CommandUpdate update = window_.UpdateFor(command);
    text = update.text;
    return update.enabled;
  }
  // This call does not come through OnMenuCommand and its catch clauses, so the command runs
  // inside RunReportingErrors instead.
  void SendCommand(int command) override {
    RunReportingErrors([&] { window_.RunCommand(command); });
  }
  // The bare result is wrapped as an exception to share the reporting path that takes exceptions.
  void ReportFailure(HRESULT failure) override { ReportLoopException(std::make_exception_ptr(zr::ComError(failure))); }

  // EditorMaker
  zr::ComPtr<IDispatch> MakeProblemView(const std::string& message) override {
    return MakeLocalEditor(new EntryView_Problem(message));
  }
  zr::ComPtr<IDispatch> MakeGenericEditor() override { return MakeLocalEditor(new EntryView_Generic(*this)); }
  zr::ComPtr<IUnknown> MakeEngineEditor(const std::u16string& progId) override { return CreateEngineEditor(progId); }

  // ErrorWindowOwner
  void ShowEntryForEditing(IDispatch* entry, const std::u16string& dictionary) override {
    window_.EditEntryObject(entry, dictionary);
  }
  void GetEntryInflectionTexts(IDispatch* entry, std::u16string& partOfSpeech, std::u16string& firstForm,
                               std::u16string& otherForms) override {
    // The entry is wrapped in a record of its own and filled by the window's usual routine, so the
    // texts match what the lists show for it.
    CachedEntryRef record = CachedEntryRef::Make(zr::ComPtr<IDispatch>(entry));
    window_.FillCachedEntry(record);
    partOfSpeech = record->sourcePartOfSpeech;
    firstForm = record->sourceText;
    otherForms = record->sourceInflections;
  }
  std::u16string GetPOSAbbreviation(const std::u16string& partOfSpeech,
                                    const std::u16string& subPartOfSpeech) override {
    return zr::Utf8ToUtf16(PartOfSpeechAbbreviation(partOfSpeech, subPartOfSpeech));
  }

  // GenericEditorHost
  CachedEntryRef CurrentRecord() override {
    // An empty reference stands for no record while the panel does not exist yet.
    return window_.editorPanel_ ? window_.editorPanel_->Panel().CurrentEntry() : CachedEntryRef();
  }
  SchemaLists& Schema() override { return window_.driver_.Schema(); }
  std::vector<std::u16string> SourcePartsOfSpeech() override {
    SchemaCache& schema = window_.driver_.Schema();
    // The parts of speech are read from the cache, so it has to be loaded first.
    schema.Load();
    return schema.SourcePartsOfSpeech();
  }
  std::u16string SourceLanguage() override { return zr::Utf8ToUtf16(window_.sourceLanguageName_); }
  std::u16string TranslationLanguage() override { return zr::Utf8ToUtf16(window_.translationLanguageName_); }
  std::u16string NewEntryDictionary() override {
    return window_.editorPanel_ ? window_.editorPanel_->Panel().EntryDictionary() : std::u16string();
  }
  std::u16string DictionaryDisplayName(const std::u16string& mangledName) override {
    OpenDictionaryInfo info;
    // The list of open dictionaries is brought up to date for the current finder and browsing
    // object before the search; a name not found gives an empty string.
    window_.openDictionaries_.Ensure(window_.finder_.get(), window_.current_.get());
    return window_.openDictionaries_.Find(mangledName, info) ? info.displayName : std::u16string();
  }

  int BusyCount() const { return busyCount_; }
  workbench::WxErrorLoggingWindow* ErrorWindow() const { return errorWindow_; }

 private:
  MainWindow& window_;
  workbench::WxErrorLoggingWindow* errorWindow_ = nullptr;
  zr::ComPtr<IDispatch> importSink_;
  // Lives as long as the Errors window: the sinks it receives for watch it.
  std::shared_ptr<int> errorWindowAlive_;
  // Depth of nested busy periods, changed only by ChangeBusyCount.
  int busyCount_ = 0;
};

// Defined here, where the host's class is complete, so that delete runs its destructor; the owning
// pointer can then be declared where the class is only named.
void MainWindowEditorHostDeleter::operator()(MainWindowEditorHost* host) const { delete host; }

bool MainWindow::EditorBusy() { return editorHost_ && editorHost_->BusyCount() > 0; }

void MainWindow::BuildEditorColumn(wxWindow* parent) {
  // The host comes first because the panel takes it by reference, twice: as its owner and as the
  // maker of its editors.
  editorHost_.reset(new MainWindowEditorHost(*this));
  editorPanel_ = new WxEntryEditorPanel(parent, wxID_ANY, *editorHost_, *editorHost_);
  editorPanel_->SetName("EntryEditorPanel");
  errorPane_ = new workbench::WxErrorPane(parent);
  errorPane_->SetName("ErrorPane");
  // The pane starts hidden; AdjustErrorPaneHeight shows it once it has an error.
  errorPane_->Hide();
}

void MainWindow::DestroyEditorWindows() {
  if (editorHost_) editorHost_->DestroyErrorWindow();
}

// Needs BuildEditorColumn to have run, and makes the window if there is none; ErrorWindow below
// only looks and gives null until the first use.
workbench::ErrorLoggingWindow& MainWindow::GetErrorLoggingWindow() { return editorHost_->GetErrorLoggingWindow(); }

wxFrame* MainWindow::ErrorWindow() { return editorHost_ ? editorHost_->ErrorWindow() : nullptr; }

DictEntryEditor* MainWindow::EntryEditor() { return editorPanel_ ? &editorPanel_->Panel() : nullptr; }

void MainWindow::ShowEntriesInEditor(const std::vector<CachedEntryRef>& records, bool newEntry,
                                     const std::u16string& dictionary) {
  // A kept changed entry throws before the records count as edited.
  if (editorPanel_)
    editorPanel_->Panel().SetEntries(records, newEntry, dictionary,
                                     SaveReasonText(SaveReason::kNavigating, CurrentUILanguage()));
  // KeepEditedEntriesSelected reads this list after a cancelled change, when it must still name
  // the entries the editor shows.
  editedEntries_ = records;
}

void MainWindow::ShowEntryEditor() {
  if (editorPanel_ && editorPanel_->IsShownOnScreen())
    editorPanel_->Raise();
  else
    RunCommand(kCmdEditorPanel);
}

void MainWindow::ShowErrorLog() { GetErrorLoggingWindow().Refresh(); }

zr::ComPtr<IDispatch> MainWindow::ImportErrorSink(const std::u16string& dictionary) {
  return editorHost_->NewImportSink(dictionary);
}

void MainWindow::RegisterEditorCommands() {
  // The lambdas below keep this raw pointer, so the panel must outlive the commands.
  DictEntryEditor* panel = &editorPanel_->Panel();
  const struct {
    int id;
    std::function<bool()> can;
    std::function<void()> run;
  } panelCommands[] = {
      {kCmdNewEntry, [panel] { return panel->CanNewEntry(); }, [panel] { panel->OnNewEntry(); }},
      {kCmdSaveEntry, [panel] { return panel->CanSaveEntry(); }, [panel] { panel->OnSaveEntry(); }},
      {kCmdRevertEntry, [panel] { return panel->CanRevertEntry(); }, [panel] { panel->OnRevertEntry(); }},
      {kCmdEditorOptions, [panel] { return panel->CanEditorOptions(); },
       [this, panel] { panel->OnEditorOptions(WindowHandleOf(this)); }},
      {kCmdEditorHelp, [panel] { return panel->CanEditorHelp(); }, [panel] { panel->OnEditorHelp(); }},
  };
  for (const auto& command : panelCommands)
    commands_.Add(
        command.id, [can = command.can](int, CommandUpdate& update) { update.enabled = can(); },
        [run = command.run](int) { run(); });
  commands_.Add(
      kNewEntryRange.first, kNewEntryRange.first + kNewEntryRange.capacity - 1,
      [this](int id, CommandUpdate& update) {
        // One id stands for each user dictionary in list order: with two of them, indexes 0 and 1
        // are enabled and index 2 is not.
        update.enabled = DynamicIndex(kNewEntryRange, id) < static_cast<int>(GetUserDictionaryNames(false).size());
      },
      [panel](int id) { panel->OnNewEntryIn(id); });
  commands_.Add(
      kCmdCustomSearch,
      [this](int, CommandUpdate& update) { update.enabled = searchPane_ && searchPane_->Model().ChoicesEnabled(); },
      [this](int) { searchPane_->CustomizeSearchList(); });
  // The state is gathered anew for each query, so the rules see the window as it is at that
  // moment.
  const CommandRouter::Rule rules = [this](int id, CommandUpdate& update) {
    update = UpdateCommand(id, GatherCommandState());
  };
  commands_.Add(
      kCmdEditorPanel,
      [this, rules](int id, CommandUpdate& update) {
        // The shared rule overwrites the whole update, so it runs first; only then is the enabling
        // replaced, keeping the text and check mark it set.
        rules(id, update);
        update.enabled = !editorMaximized_;
      },
      [this](int) {
        const bool show = !editorSummarySplitter_->IsPaneVisible(editorPanel_);
        editorSummarySplitter_->SetPaneVisible(editorPanel_, show);
        editorSummarySplitter_->RecalcLayout();
      });
  commands_.Add(kCmdEngineEditor, rules, [this](int) { ChooseEntryEditor(true); });
  commands_.Add(kCmdGenericEditor, rules, [this](int) { ChooseEntryEditor(false); });
  commands_.Add(kCmdToggleEditor, rules, [this](int) { ToggleEntryEditor(); });
}

void MainWindow::ChooseEntryEditor(bool engineEditor) {
  DictEntryEditor& panel = editorPanel_->Panel();
  const std::string operation = kOperationEditorSwitch.Pick();
  // Clearing may ask to save and throws when the user keeps the entry. The exception is left to
  // the command's caller, so neither the editor nor the preference has changed by then.
  panel.ClearEntries(operation);
  // Without a browsing object the panel falls back to its generic editor.
  panel.UpdateEngineEditor(engineEditor && finder_ ? finder_->BrowsingObject() : nullptr);
  // The second clearing applies to the editor just put in place, so that it starts without
  // entries.
  panel.ClearEntries(operation);
  preferencesFile_.SetBoolValue(kUseEngineEditorPreference, engineEditor);
  storedChoices_.reset();
  // The editor is empty after the switch; the Details pane hands its caret entry over again.
  if (detailsPane_) detailsPane_->ShowCaretEntryInEditor();
}

void MainWindow::ToggleEntryEditor() {
  // A save prompt runs a nested loop, in which a second toggle could arrive.
  if (editorSwitching_) return;
  editorSwitching_ = true;
  // A guard rather than a plain assignment at the end: the flag is cleared on the early return and
  // on exceptions too, otherwise no later toggle would get past the check above.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{editorSwitching_};
  DictEntryEditor& panel = editorPanel_->Panel();
  const std::string operation = kOperationEditorSwitch.Pick();
  try {
    panel.ClearEntries(operation);
  } catch (const SetCurrentEntryCancelledByUser&) {
    return;  // the user kept the entry: the editor stays as it is
  }
  // A missing preference counts as the generic editor, so the first toggle stores true and asks
  // for the engine's editor.
  const bool wasEngineEditor = preferencesFile_.ReadBool(kUseEngineEditorPreference, false);
  preferencesFile_.SetBoolValue(kUseEngineEditorPreference, !wasEngineEditor);
  storedChoices_.reset();
  // The condition groups as (!wasEngineEditor && finder_): null is passed both when turning to the
  // generic editor and when there is no finder.
  panel.UpdateEngineEditor(!wasEngineEditor && finder_ ? finder_->BrowsingObject() : nullptr);
  panel.ClearEntries(operation);
  if (detailsPane_) detailsPane_->ShowCaretEntryInEditor();
}
