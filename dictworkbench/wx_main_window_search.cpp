// The main window's side of the search strip: the strip's host over the main window, the strip
// filled again whenever the open dictionaries change, and its choices kept at closing.
#include <algorithm>
#include <optional>
#include <utility>

#include "client/engine_refs.h"
#include "client/ui_language.h"
#include "dictworkbench/panes/pref_file_search_settings.h"
#include "dictworkbench/panes/wx_search_dictionaries_dialog.h"
#include "dictworkbench/wx_main_window.h"
#include "platform/com/com_error.h"

class MainWindowSearchHost : public SearchStripHost {
 public:
  explicit MainWindowSearchHost(MainWindow& window) : window_(window), store_(window.preferencesFile_) {}

  void StartLookup(const std::u16string& text, const std::u16string& lookupOn, const std::u16string& mode,
                   const std::u16string& partOfSpeech) override {
    // A look-up the engine refuses (an engine that stopped among them) is told; the strip goes on.
    try {
      window_.StartLookup(text, lookupOn, mode, partOfSpeech);
    } catch (const zr::ComError&) {
      window_.ReportCommandFailure(std::current_exception());
    }
  }
  void CancelLookup() override { window_.driver_.CancelLookup(); }
  void ClearLookupResults(const std::string& reason) override { window_.ClearResults(reason); }
  void SetSearchDictionaries(const std::vector<std::u16string>& mangledNames) override {
    // The strip names its set again after every change of its choices: only a new set makes a
    // new browsing object.
    if (mangledNames == window_.SearchedDictionaries()) return;
    window_.SetSelectedDictionaries(mangledNames, false);
  }
  std::vector<OpenDictionaryInfo> GetDictionaries() override { return window_.GetDictionaries(); }
  // The stored open dictionaries come back as one new set, opened once the strip has read them
  // all (RefreshSearchPane), not one engine connection per name.
  void OpenDictionary(const std::u16string& mangledName) override { pendingSet_ = {mangledName}; }
  void AddDictionary(const std::u16string& mangledName) override {
    if (!pendingSet_) pendingSet_ = window_.GetOpenDictionaryNames(false);
    if (std::find(pendingSet_->begin(), pendingSet_->end(), mangledName) == pendingSet_->end())
      pendingSet_->push_back(mangledName);
  }
  std::optional<std::vector<std::u16string>> TakePendingSet() { return std::exchange(pendingSet_, std::nullopt); }
  std::optional<std::vector<OpenDictionaryInfo>> ChooseSearchDictionaries(
      const std::vector<OpenDictionaryInfo>& open, const std::vector<OpenDictionaryInfo>& checked) override {
    return ::ChooseSearchDictionaries(&window_, open, checked);
  }

  PrefFileSearchSettings& Store() { return store_; }

 private:
  MainWindow& window_;
  PrefFileSearchSettings store_;
  std::optional<std::vector<std::u16string>> pendingSet_;
};

void MainWindowSearchHostDeleter::operator()(MainWindowSearchHost* host) const { delete host; }

SelectionPane* MainWindow::BuildSearchPane(wxWindow* parent) {
  searchHost_.reset(new MainWindowSearchHost(*this));
  auto* pane = new SelectionPane(parent, *searchHost_, CurrentUILanguage());
  pane->SetName("SearchPane");
  return pane;
}

void MainWindow::RefreshSearchPane() {
  if (!searchPane_) return;
  IDispatch* browsing = finder_ ? finder_->BrowsingObject() : nullptr;
  // Restoring the stored choices opens dictionaries, which lands here again: the strip is filled
  // once more after the outer pass, over the dictionaries then open.
  if (searchPaneRefreshing_) {
    searchPaneStale_ = browsing != searchPaneBrowsing_;
    return;
  }
  if (browsing == searchPaneBrowsing_) return;
  searchPaneRefreshing_ = true;
  try {
    do {
      searchPaneStale_ = false;
      searchPaneBrowsing_ = browsing;
      try {
        searchPane_->SetBrowsingObject(browsing, restoreSearchChoices_ ? &searchHost_->Store() : nullptr);
      } catch (const zr::ComError&) {
        // The engine cannot name its look-up choices: the strip stays empty and disabled.
        searchPane_->SetBrowsingObject(nullptr);
      }
      if (auto wanted = searchHost_->TakePendingSet(); wanted && *wanted != GetOpenDictionaryNames(false))
        BrowseOpenDictionaries(*wanted);
      browsing = finder_ ? finder_->BrowsingObject() : nullptr;
    } while (searchPaneStale_ || browsing != searchPaneBrowsing_);
  } catch (...) {
    searchPaneRefreshing_ = false;
    throw;
  }
  searchPaneRefreshing_ = false;
}

void MainWindow::SaveSearchChoices() {
  if (searchPane_ && madeByProgram_ && finder_) searchPane_->SaveSettings(searchHost_->Store());
}

void MainWindow::BrowseOpenDictionaries(const std::vector<std::u16string>& names) {
  if (currentEngineName_.empty() || names.empty()) return;
  // A dictionary that cannot be opened (moved, deleted), or an engine that cannot be reached,
  // leaves the open set as it was.
  zr::ComPtr<IDispatch> preferences;
  try {
    preferences = MakeEnginePreferences(currentEngineName_, suite_, false, driver_.CurrentPreferences());
  } catch (const TranslationEngineLocatorCreationError&) {
    return;
  } catch (const zr::ComError&) {
    return;
  }
  if (!preferences) return;
  fileOpenedAlone_.clear();
  try {
    WriteDictionaryList(preferences.Get(), names);
    ConnectBrowsing(preferences.Get());
  } catch (const zr::ComError&) {
  }
}
