// The workbench's frame window.
#include "dictworkbench/wx_main_window.h"

#include <algorithm>
#include <cstdio>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/wupdlock.h>
#include <wx/statusbr.h>

#include "appframework/alerts.h"
#include "appframework/standard_command_texts.h"
#include "appframework/wx_language_fonts.h"
#include "client/ui_language.h"
#include "dictworkbench/cached_entry.h"
#include "dictworkbench/base/dictionary_names.h"
#include "dictworkbench/editors/wx_entry_editor_panel.h"
#include "dictworkbench/errors/wx_error_windows.h"
#include "dictworkbench/panes/entry_field_names.h"
#include "dictworkbench/panes/workbench_entry_list_host.h"
#include "dictworkbench/workbench_labels.h"
#include "dictworkbench/wx_lexiscope_application.h"
#include "platform/com/com_error.h"
#include "platform/kernel/code_pages.h"

namespace {

constexpr char kProductName[] = "Lexiscope";
constexpr int kSearchPaneHeight = 40;
constexpr int kStatusPaneIds[] = {0, 23401, 23402, 23403, 23404};

// How often a running look-up is watched, and how long the engine may stay silent meanwhile (as
// long as a call to it may wait).
constexpr int kLookupWatchMilliseconds = 1000;
// How often the tool bar's states are brought up to date while events come.
constexpr long kCommandStateInterval = 150;
constexpr uint32_t kEngineSilenceLimit = 120000;

constexpr UIText kLookupFailed{"The dictionary \"^0\" could not be searched.", "辞書「^0」を検索できませんでした。",
                               "No se pudo buscar en el diccionario \"^0\"."};

wxString FromUtf16(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

}  // namespace

RECT DesktopWorkArea() {
  const wxRect area = wxDisplay(0u).GetClientArea();
  return {area.x, area.y, area.x + area.width, area.y + area.height};
}

NoDictionaryLoadedWnd::NoDictionaryLoadedWnd(wxWindow* parent) : wxPanel(parent, 900) {
  SetName("NoDictionaryLoadedWnd");
  text_ = new wxStaticText(this, 1101, wxString::FromUTF8(kNoDictionaryChosen.Pick()));
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    PlaceText();
    event.Skip();
  });
}

void NoDictionaryLoadedWnd::PlaceText() {
  // Inset by the dialog base units: two quarter-characters across, one eighth-height down.
  const wxSize base = GetCharWidth() > 0 ? wxSize(GetCharWidth(), GetCharHeight()) : wxSize(8, 16);
  const int x = base.x;
  const int y = base.y * 9 / 8;
  const wxSize size = GetClientSize();
  text_->SetSize(2 * x, y, std::max(0, size.x - 4 * x), std::max(0, size.y - 2 * y));
  text_->SetLabel(wxString::FromUTF8(kNoDictionaryChosen.Pick()));
  text_->Wrap(std::max(1, size.x - 4 * x));
  Refresh();
}

MainWindow::MainWindow(LexiscopeApplication* application, bool madeByProgram)
    : application_(application),
      madeByProgram_(madeByProgram),
      showMenuBar_(madeByProgram),
      showSystemMenu_(madeByProgram),
      restoreSearchChoices_(madeByProgram),
      fontWatcher_([] { wxWakeUpIdle(); }) {}

MainWindow::~MainWindow() {
  // The menu bar goes while this window is whole: a menu still open is taken down with it and
  // reports the item it leaves, which this window's handlers answer.
  if (wxMenuBar* bar = GetMenuBar()) {
    SetMenuBar(nullptr);
    delete bar;
  }
  fontWatcher_.SetWatchEnabled(false);
  lookupWatch_.Stop();
  // The workers still call the engine's objects and the progress objects: they end first.
  importExport_.reset();
  DestroyEditorWindows();
  try {
    registration_.Revoke();
  } catch (const zr::ComError&) {
    // The table went with the apartment.
  }
}

void MainWindow::CreateMainWindow(wxWindow* parent) {
  const RECT workArea = DesktopWorkArea();
  MainWindowPlacement placement = ReadMainWindowPlacement(preferencesFile_, workArea);
  windowTitle_ = zr::Utf8ToUtf16(kProductName);
  if (!madeByProgram_ || automationWindowRect_.right != 0) {
    if (automationWindowRect_.right != 0) placement.rect = automationWindowRect_;
    placement.minimized = placement.maximized = false;
  }
  createdRect_ = placement.rect;
  long style = wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN;
  if (placement.maximized) style |= wxMAXIMIZE;
  Create(parent, wxID_ANY, FromUtf16(windowTitle_), wxPoint(placement.rect.left, placement.rect.top),
         wxSize(placement.rect.Width(), placement.rect.Height()), style);
  SetName("MainWindow");
  if (placement.minimized) Iconize(true);

  auto* status = new LXStatusBar(this);
  SetStatusBar(status);
  languagePairs_ = CollectWorkbenchLanguagePairs(InstalledEngineOffers());
  status->SetIndicators(kStatusPaneIds, static_cast<int>(std::size(kStatusPaneIds)));
  // The message pane's idle message, which a menu's or a tool's prompt replaces while it is pointed at.
  ShowCommandPrompt(kCmdIdleMessage);
  BuildMenuBar();
  toolBar_ = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
  toolBar_->SetName("ToolBar128");
  BuildToolBar();

  BuildPanes();
  importExport_ = std::make_unique<WorkbenchImportExport>(static_cast<ImportExportPort&>(*this));
  RegisterWindowCommands();
  RegisterFileCommands();
  RegisterDetailsCommands();
  RegisterEditorCommands();
  RegisterImportExportCommands();
  RegisterTextFieldCommands();
  Bind(wxEVT_CLOSE_WINDOW, &MainWindow::OnClose, this);
  Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
    if (event.GetActive()) storedChoices_.reset();
    event.Skip();
  });
  // The bars' and menus' states follow the commands' rules a few times a second, not after every
  // event: a look-up brings one event per result, and the rules ask the focused field and the
  // clipboard.
  wxUpdateUIEvent::SetUpdateInterval(kCommandStateInterval);
  // What the engine's events started is finished here, between messages.
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    if (fontWatcher_.TakeChanged()) ApplyFonts();
    try {
      if (driver_.DoIdleWork()) event.RequestMore();
      if (importExport_) importExport_->CollectWorkers();
    } catch (const zr::ComError&) {
      // A template the engine refused: the request is dropped; the window carries on.
    }
    ShowCounts();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    CallAfter([this] { LayoutClientArea(); });
  });
  lookupWatch_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    const HRESULT failure =
        driver_.WatchLookup(static_cast<uint32_t>(wxGetLocalTimeMillis().GetLo()), kEngineSilenceLimit);
    if (FAILED(failure) && !RecoverFromEngineLoss(EngineLossOf(failure)))
      ShowAlertDialog(304, CommandFailureText(failure));
  });
  created_ = true;
  fontWatcher_.SetWatchEnabled(true);
  UpdateLanguageNames();
  ApplyFonts();
  ApplyBarsAndMenu();
  if (!titleSuffix_.empty()) {
    std::u16string suffix;
    suffix.swap(titleSuffix_);
    SetTitleSuffix(suffix);
  }
  BringUpDictionaries();
}

void MainWindow::BuildPanes() {
  const wxSize client = GetClientSize();
  paneContainer_ = new NoEraseWnd(this, wxID_ANY);
  paneContainer_->SetName("PaneContainer");
  paneContainer_->SetSize(client);
  searchPane_ = BuildSearchPane(paneContainer_);
  topLevelSplitter_ = new MySplitterWnd(paneContainer_, false, "TopLevelSplitter_");
  verticalSplitter_ = new MySplitterWnd(topLevelSplitter_, true, "VerticalSplitter_");
  editorSummarySplitter_ = new MySplitterWnd(verticalSplitter_, false, "EditorSummarySplitter_");
  topLevelSplitter_->SetName("TopLevelSplitter_");
  verticalSplitter_->SetName("VerticalSplitter_");
  editorSummarySplitter_->SetName("EditorSummarySplitter_");

  dictionariesPane_ = BuildDictionariesPane(topLevelSplitter_);
  topLevelSplitter_->AddPane(60, 100000, {true, true, true}, verticalSplitter_, client.y - 70);
  topLevelSplitter_->AddPane(40, 100000, {false, true, false}, dictionariesPane_, 70);

  entryList_ = new DictionaryEntryList(
      verticalSplitter_, *this, std::make_unique<WorkbenchEntryListHost>(*this, preferencesFile_, driver_.Schema()));
  verticalSplitter_->AddPane(50, 100000, {false, true, true}, entryList_, 140);
  verticalSplitter_->AddPane(0, 100000, {true, true, true}, editorSummarySplitter_, client.x - 140);

  detailsPane_ = BuildDetailsPane(editorSummarySplitter_);
  BuildEditorColumn(editorSummarySplitter_);
  editorSummarySplitter_->AddPane(60, 100000, {false, true, true}, detailsPane_, 60);
  editorSummarySplitter_->AddPane(0, 100000, {true, true, true}, editorPanel_, client.y - 60);
  editorSummarySplitter_->AddPane(0, 100000, {false, false, true}, errorPane_, 0);

  for (MySplitterWnd* splitter : Splitters()) {
    try {
      splitter->RestoreSizes(preferencesFile_);
    } catch (const std::exception&) {
      // A failure stops the restoring of this splitter only.
    }
  }
  SetActivePanel(entryList_);
  RefreshSearchPane();
}

std::vector<MySplitterWnd*> MainWindow::Splitters() const {
  return {topLevelSplitter_, verticalSplitter_, editorSummarySplitter_};
}

std::u16string MainWindow::GetWindowTitle() {
  if (created_) windowTitle_ = zr::Utf8ToUtf16(GetTitle().utf8_string());
  return windowTitle_;
}

void MainWindow::SetWindowTitle(const std::u16string& title) {
  windowTitle_ = title;
  if (created_) SetTitle(FromUtf16(title));
}

void MainWindow::SetTitleSuffix(const std::u16string& suffix) {
  if (suffix == titleSuffix_) return;
  titleSuffix_ = suffix;
  if (!created_) return;
  std::u16string title = zr::Utf8ToUtf16(kProductName);
  if (!suffix.empty()) title += u" - [" + suffix + u"]";
  SetWindowTitle(title);
}

bool MainWindow::SetPreferencesRegistryPath(const std::string& company, const std::string& application,
                                            const std::string& section) {
  if (!preferencesFile_.SetRegistryPath(company, application, section)) return false;
  ApplyBarsAndMenu();
  return true;
}

const MainWindow::StoredChoices& MainWindow::StoredCommandChoices() {
  if (!storedChoices_) {
    storedChoices_ =
        StoredChoices{preferencesFile_.ReadBool("ShowToolBar", true), preferencesFile_.ReadBool("ShowStatusBar", true),
                      preferencesFile_.ReadBool(kUseEngineEditorPreference, false)};
  }
  return *storedChoices_;
}

bool MainWindow::GetShowToolBar() { return madeByProgram_ ? StoredCommandChoices().toolBar : showToolBar_; }

bool MainWindow::GetShowStatusBar() {
  if (editorMaximized_) return false;
  return madeByProgram_ ? StoredCommandChoices().statusBar : showStatusBar_;
}

void MainWindow::SetShowToolBar(bool show) {
  if (madeByProgram_)
    preferencesFile_.SetBoolValue("ShowToolBar", show);
  else
    showToolBar_ = show;
  ApplyBarsAndMenu();
}

void MainWindow::SetShowStatusBar(bool show) {
  if (madeByProgram_)
    preferencesFile_.SetBoolValue("ShowStatusBar", show);
  else
    showStatusBar_ = show;
  ApplyBarsAndMenu();
}

void MainWindow::ApplyBarsAndMenu() {
  // Bars are shown or hidden after a change of the stored choices or of where they are stored.
  storedChoices_.reset();
  if (!created_) return;
  if (GetMenuBar() && GetMenuBar()->IsShown() != showMenuBar_) GetMenuBar()->Show(showMenuBar_);
  if (GetStatusBar()) GetStatusBar()->Show(GetShowStatusBar());
  // A bar turned back on shows the idle message again, which stood empty while it was off.
  ShowCommandPrompt(kCmdIdleMessage);
  LayoutClientArea();
}

void MainWindow::LayoutClientArea() {
  if (!created_ || !toolBar_) return;
  const bool noDictionary = finder_ == nullptr;
  if (noDictionary && !noDictionaryWindow_) noDictionaryWindow_ = new NoDictionaryLoadedWnd(this);
  paneContainer_->Show(!noDictionary);
  // An empty bar would only be a strip: the bar shows once it holds tools.
  toolBar_->Show(!noDictionary && GetShowToolBar() && toolBar_->GetToolsCount() > 0);
  if (noDictionaryWindow_) noDictionaryWindow_->Show(noDictionary);
  if (GetStatusBar()) GetStatusBar()->Show(GetShowStatusBar());
  // The frame places its bars; the client area is what is left between them.
  const wxRect usable(wxPoint(0, 0), GetClientSize());
  if (noDictionary) {
    if (noDictionaryWindow_->GetRect() != usable) noDictionaryWindow_->SetSize(usable);
    return;
  }
  if (paneContainer_->GetRect() != usable) paneContainer_->SetSize(usable);
  wxRect splitterRect(0, 0, usable.width, usable.height);
  if (searchPane_->IsShown()) {
    const wxRect searchRect(0, 0, usable.width, kSearchPaneHeight);
    if (searchPane_->GetRect() != searchRect) searchPane_->SetSize(searchRect);
    splitterRect = wxRect(0, kSearchPaneHeight, usable.width, std::max(0, usable.height - kSearchPaneHeight));
  }
  if (topLevelSplitter_->GetRect() != splitterRect) topLevelSplitter_->SetSize(splitterRect);
}

void MainWindow::SetBrowsingSource(std::shared_ptr<WorkbenchBrowsing> finder,
                                   std::shared_ptr<WorkbenchBrowsing> current) {
  finder_ = std::move(finder);
  current_ = std::move(current);
  openDictionaries_.Invalidate();
  driver_.Schema().SetBrowsingObject(zr::ComPtr<IDispatch>(finder_ ? finder_->BrowsingObject() : nullptr));
  driver_.SetBrowsingObject(zr::ComPtr<IDispatch>(current_ ? current_->BrowsingObject() : nullptr));
  RefreshForBrowsingObject();
  if (created_) UpdateRunningObjectRegistration(shownBefore_);
}

void MainWindow::RefreshForBrowsingObject() {
  openDictionaries_.Ensure(finder_.get(), current_.get());
  UpdateLanguageNames();
  RefreshSearchPane();
  ReloadDictionariesPane();
  ApplyFonts();
  LayoutClientArea();
  ShowCounts();
}

void MainWindow::UpdateLanguageNames() {
  sourceLanguageName_ = translationLanguageName_ = "English";
  if (currentEngineName_.empty()) return;
  try {
    TranslationEngineLocatorRef locator;
    EngineSpecificationRef spec = locator.GetEngineSpecification(currentEngineName_);
    if (spec.Empty()) return;
    std::string source = spec.GetSourceLanguage(), translation = spec.GetTargetLanguage();
    sourceLanguageName_ = std::move(source);
    translationLanguageName_ = std::move(translation);
  } catch (...) {
    // An engine the locator cannot describe keeps "English" for both.
    sourceLanguageName_ = translationLanguageName_ = "English";
  }
}

LOGFONTA MainWindow::GetUIFont() { return GetLanguageLogFont(zr::Utf8ToUtf16(UILanguageNameString()), true); }

LOGFONTA MainWindow::GetSourceFont() { return GetLanguageLogFont(zr::Utf8ToUtf16(sourceLanguageName_), true); }

LOGFONTA MainWindow::GetTranslationFont() {
  return GetLanguageLogFont(zr::Utf8ToUtf16(translationLanguageName_), true);
}

LOGFONTA MainWindow::MakeSmallFont(LOGFONTA font) {
  font.lfHeight = -12;
  return font;
}

void MainWindow::ApplyFonts() {
  if (!created_) return;
  if (searchPane_) searchPane_->SetFonts(MakeSmallFont(GetUIFont()), sourceLanguageName_, translationLanguageName_);
  if (entryList_) {
    entryList_->SetGroupFont(FontOfLogFont(MakeSmallFont(GetSourceFont())), true);
    entryList_->SetEntryFont(FontOfLogFont(MakeSmallFont(GetTranslationFont())), true);
  }
  if (dictionariesPane_) dictionariesPane_->SetFonts();
  if (detailsPane_) detailsPane_->UpdateFonts();
  if (editorPanel_) editorPanel_->UpdateFont(GetUIFont());
}

void MainWindow::SetEditorMaximized(bool maximized) {
  if (maximized == editorMaximized_ || !created_) return;
  wxWindowUpdateLocker lock(this);
  if (maximized) {
    for (MySplitterWnd* splitter : Splitters()) splitter->SaveSizes(preferencesFile_);
    searchPane_->Hide();
    topLevelSplitter_->SetPaneVisible(dictionariesPane_, false);
    verticalSplitter_->SetPaneVisible(entryList_, false);
    editorSummarySplitter_->SetPaneVisible(detailsPane_, false);
  } else {
    searchPane_->Show();
    for (MySplitterWnd* splitter : Splitters()) splitter->RestoreSizes(preferencesFile_);
  }
  editorMaximized_ = maximized;
  ApplyBarsAndMenu();
}

void MainWindow::SaveWindowPlacement() {
  if (!created_) return;
  const wxRect rect = GetRect();
  const bool minimized = IsIconized();
  if (madeByProgram_ || !minimized)
    SaveMainWindowPlacement(preferencesFile_, RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height},
                            minimized && madeByProgram_);
  SaveSearchChoices();
  if (!minimized && !currentEngineName_.empty() && !editorMaximized_)
    for (MySplitterWnd* splitter : Splitters()) splitter->SaveSizes(preferencesFile_);
  preferencesFile_.WriteText("DefaultEngine", currentEngineName_);
}

void MainWindow::UpdateRunningObjectRegistration(bool registerNow) {
  if (!madeByProgram_) return;
  registration_.Update(registerNow, finder_ ? &finder_->Preferences() : nullptr, application_->Unknown());
}

bool MainWindow::Show(bool show) {
  // The toolkit may map a frame later than asked; the reference and the registration follow the
  // request at once.
  visibility_.Ask(show);
  const bool changed = wxFrame::Show(show);
  if (!madeByProgram_ || show == shownBefore_) return changed;
  shownBefore_ = show;
  if (show) {
    application_->AddRef();
    UpdateRunningObjectRegistration(true);
  } else {
    UpdateRunningObjectRegistration(false);
    // The reference goes once the caller is done: it may end the program.
    LexiscopeApplication* application = application_;
    CallAfter([application] { application->Release(); });
  }
  return changed;
}

void MainWindow::OnClose(wxCloseEvent&) {
  addingNewEntry_ = false;
  SaveWindowPlacement();
  // Closing only hides: the window lives as long as its owner.
  Hide();
}

std::vector<std::u16string> MainWindow::GetOpenDictionaryNames(bool displayNames) {
  openDictionaries_.Ensure(finder_.get(), current_.get());
  return openDictionaries_.Names(displayNames);
}

std::vector<std::u16string> MainWindow::GetUserDictionaryNames(bool displayNames) {
  openDictionaries_.Ensure(finder_.get(), current_.get());
  return openDictionaries_.Names(displayNames, true);
}

std::vector<OpenDictionaryInfo> MainWindow::GetDictionaries() {
  openDictionaries_.Ensure(finder_.get(), current_.get());
  return openDictionaries_.Records();
}

void MainWindow::ClearResults(const std::string& operation) {
  // A changed entry the user keeps stops the clearing before anything changed.
  if (editorPanel_) editorPanel_->Panel().ClearEntries(operation);
  driver_.CancelLookup();
  editedEntries_.clear();
  if (entryList_) entryList_->ClearRows();
  // Nothing is listed, so nothing is selected: the Details pane shows no entry that could still
  // be deleted or weighed.
  if (detailsPane_) detailsPane_->SetEntries({});
  ShowCounts();
}

void MainWindow::StartLookup(const std::u16string& text, const std::u16string& lookupOn, const std::u16string& mode,
                             const std::u16string& partOfSpeech) {
  RestartLostEngine();
  driver_.StartLookup(text, lookupOn, mode, partOfSpeech);
  ShowCounts();
}

bool MainWindow::RecoverFromEngineLoss(EngineLoss loss) {
  if (loss == EngineLoss::kNone) return false;
  if (lostEngineDictionaries_) return true;
  // The names come from the window's own records: the engine is not asked again.
  lostEngineDictionaries_ = GetOpenDictionaryNames(false);
  driver_.CancelLookup();
  ShowAlertDialog(304, EngineLossText(loss, CurrentUILanguage()));
  return true;
}

void MainWindow::RestartLostEngine() {
  if (!lostEngineDictionaries_) return;
  const std::vector<std::u16string> names = std::move(*lostEngineDictionaries_);
  lostEngineDictionaries_.reset();
  // The lost engine's objects (its preferences among them) are let go without a call; the new
  // engine's own preferences are the template.
  suite_.ReleaseObjects();
  zr::ComPtr<IDispatch> preferences = MakeEnginePreferences(currentEngineName_, suite_, false, nullptr);
  if (!preferences) throw zr::ComError(E_INVALIDARG);
  WriteDictionaryList(preferences.Get(), names);
  // The search strip takes the new engine's look-up choices; the word the person typed stays.
  const std::u16string typed = searchPane_ ? searchPane_->Model().Text() : std::u16string();
  ConnectBrowsing(preferences.Get());
  if (searchPane_ && !typed.empty() && searchPane_->Model().Text() != typed) searchPane_->DoLookup(typed);
}

bool MainWindow::SwitchEngine(const std::string& engineName) {
  const std::string kept = currentEngineName_;
  try {
    currentEngineName_ = engineName;
    if (std::string refusal = EngineCodePageRefusal(engineName); !refusal.empty()) {
      currentEngineName_ = kept;
      ShowAlertDialog(302, refusal);
      return false;
    }
    zr::ComPtr<IDispatch> preferences =
        MakeEnginePreferences(engineName, suite_, madeByProgram_, driver_.CurrentPreferences());
    if (!preferences) throw zr::ComError(E_INVALIDARG);
    ConnectBrowsing(preferences.Get());
    return true;
  } catch (...) {
    currentEngineName_ = kept;
    ShowAlertDialog(302, kEngineLoadFailed.Pick());
    return false;
  }
}

void MainWindow::ConnectBrowsing(IDispatch* preferences) {
  auto finder = zr::QueryAs<IDictionaryBrowsingFinder>(suite_.GetEngine().Get());
  driver_.SetBrowsingSource(finder.Get(), zr::ComPtr<IDispatch>(preferences));
  auto browsing = std::make_shared<EngineBrowsing>(zr::ComPtr<IDispatch>(driver_.FinderBrowsingObject()));
  SetBrowsingSource(browsing, browsing);
}

void MainWindow::SetSearching(bool searching) {
  searching_ = searching;
  // While a look-up runs, the engine is watched: one that stopped or went silent ends it.
  if (searching && !lookupWatch_.IsRunning())
    lookupWatch_.Start(kLookupWatchMilliseconds);
  else if (!searching)
    lookupWatch_.Stop();
  if (!entryList_) return;
  if (searching)
    entryList_->Model().BeginLookup();
  else
    entryList_->Model().EndLookup();
}

// Records, not rows: counting them does not merge the results that wait to be filed.
int MainWindow::RowCount() { return entryList_ ? static_cast<int>(entryList_->Model().GetRecordCount()) : 0; }

void MainWindow::AddRecord(const CachedEntryRef& record, const EditOrAddRequest& request) {
  if (!entryList_) return;
  // A look-up that finds one entry again (an edit-or-add request, a saved entry looked up anew)
  // selects the results that match the entry it looks for.
  LookupMatchObject match;
  match.active = request.pending && request.templateRecord;
  match.object = request.templateRecord;
  entryList_->AddLookupResult(record, match);
}

void MainWindow::SelectFirstRow() {
  if (entryList_) entryList_->GoToFirst();
}

std::vector<CachedEntryRef> MainWindow::SelectedRecords() {
  return entryList_ ? entryList_->GetSelectedEntries() : std::vector<CachedEntryRef>{};
}

void MainWindow::DeselectAll() {
  if (entryList_) entryList_->SelectAll(false);
}

void MainWindow::EditRecords(const std::vector<CachedEntryRef>& records, bool edit, const std::u16string& dictionary) {
  editFlag_ = edit;
  editedDictionary_ = dictionary;
  try {
    ShowEntriesInEditor(records, edit, dictionary);
  } catch (const SetCurrentEntryCancelledByUser&) {
    // The user kept the changed entry: the editor shows it still.
  }
}

std::vector<std::u16string> MainWindow::SearchedDictionaries() {
  std::vector<std::u16string> names;
  for (const OpenDictionaryInfo& record : GetDictionaries())
    if (record.browsed) names.push_back(record.mangledName);
  return names;
}

void MainWindow::RerunLookup() {
  if (!searchPane_) return;
  try {
    searchPane_->DoLookup(std::u16string());
  } catch (const SetCurrentEntryCancelledByUser&) {
    // The user kept the entry being edited: the shown results stay.
  }
}

void MainWindow::RefreshDictionaries(bool rebuild) {
  if (rebuild) openDictionaries_.Invalidate();
  RefreshForBrowsingObject();
}

// The error alert: which dictionary, then the engine's own words and its code.
void MainWindow::ShowLookupFailure(const LookupFailure& failure) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(failure.code));
  const std::string text = SubstituteMessageParams(kLookupFailed.Pick(), zr::Utf16ToUtf8(failure.dictionary));
  ShowAlertDialog(304, text + "\n" + zr::Utf16ToUtf8(failure.description) + " (" + code + ")");
}

void MainWindow::KickIdle() { wxWakeUpIdle(); }

void MainWindow::FillCachedEntry(const CachedEntryRef& record) {
  ::FillCachedEntry(
      record, false, driver_.Schema(),
      [this](const std::u16string& name, OpenDictionaryInfo& out) {
        openDictionaries_.Ensure(finder_.get(), current_.get());
        return openDictionaries_.Find(name, out);
      },
      CurrentUILanguage());
}

SchemaLists& MainWindow::Schema() { return driver_.Schema(); }

void MainWindow::EditEntries(const std::vector<CachedEntryRef>& records) { EditRecords(records, false, {}); }

void MainWindow::EditEntryObject(IDispatch* entry, const std::u16string& dictionary) {
  if (activePanel_) activePanel_->SelectAll(false);
  CachedEntryRef record = CachedEntryRef::Make(zr::ComPtr<IDispatch>(entry));
  FillCachedEntry(record);
  if (!dictionary.empty()) {
    OpenDictionaryInfo info;
    openDictionaries_.Ensure(finder_.get(), current_.get());
    const bool found = openDictionaries_.Find(dictionary, info);
    record->dictionaryDisplayName = found ? info.displayName : std::u16string();
    record->dictionaryModifiable = found && info.modifiable;
  }
  // A stored entry, shown for editing (not a new one).
  editFlag_ = true;
  editedDictionary_ = dictionary;
  try {
    ShowEntriesInEditor({record}, false, dictionary);
  } catch (const SetCurrentEntryCancelledByUser&) {
    // The user kept the changed entry: the editor shows it still.
  }
}

void MainWindow::RefreshEntry(const CachedEntryRef& record) {
  FillCachedEntry(record);
  if (entryList_) entryList_->Refresh();
  if (detailsPane_) detailsPane_->Refresh();
}

void MainWindow::PrepareEditorForNewEntry() {
  // The panel asks about a changed entry, then offers the user dictionaries.
  if (editorPanel_) editorPanel_->Panel().OnNewEntry();
}

void MainWindow::RemoveEntries(const std::vector<CachedEntryRef>& records) {
  entryList_->RemoveEntries(records);
  // The counts of the open dictionaries changed.
  openDictionaries_.Invalidate();
  RefreshForBrowsingObject();
  NoteSelectionChanged();
}

void MainWindow::NoteSelectionChanged() {
  // The idle step reads the selection back once for every change before it.
  driver_.NoteSelectionChanged();
}

void MainWindow::SetActivePanel(MainWindowPanel* panel) {
  if (panel == activePanel_) return;
  if (activePanel_) activePanel_->PanelDeactivated();
  activePanel_ = panel;
  if (activePanel_) activePanel_->PanelActivated();
}

void MainWindow::ShowCounts(bool force) {
  auto* status = dynamic_cast<LXStatusBar*>(GetStatusBar());
  if (!status || !entryList_) return;
  auto show = [status](int pane, const std::string& text) {
    const wxString shown = wxString::FromUTF8(text);
    if (status->GetStatusText(pane) == shown) return;
    status->SetStatusText(shown, pane);
    status->FitPane(pane, shown, 0);
  };
  show(1, currentEngineName_);
  if (force || !searching_ || countsThrottle_.Due(static_cast<uint32_t>(wxGetLocalTimeMillis().GetLo())))
    show(2, FoundCountText(entryList_->Model().GetRecordCount(), searching_));
  show(3, SelectedCountText(entryList_->Model().GetSelectedRecordCount()));
  openDictionaries_.Ensure(finder_.get(), current_.get());
  show(4, DictionaryCountText(static_cast<int>(openDictionaries_.Records().size())));
}
