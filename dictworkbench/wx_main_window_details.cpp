// The main window's side of the Details pane: the pane's host over the main window, and the
// commands and context menu the pane answers.
#include "dictworkbench/wx_main_window.h"

#include <algorithm>

#include "client/ui_language.h"
#include "dictworkbench/editors/dict_entry_editor.h"
#include "dictworkbench/panes/wx_details_pane.h"
#include "platform/kernel/code_pages.h"

// The pane reaches the main window and its entry editor panel through this.
class MainWindowDetailsHost : public DetailsWindowHost {
 public:
  explicit MainWindowDetailsHost(MainWindow& window) : window_(window) {}

  bool EditorHoldsNewEntry() override { return window_.EntryEditor() && window_.EntryEditor()->IsNewEntry(); }
  void ShowEntriesInEditor(const std::vector<CachedEntryRef>& records) override {
    try {
      window_.ShowEntriesInEditor(records, false, {});
    } catch (const SetCurrentEntryCancelledByUser&) {
      // The user kept the changed entry: the editor shows it still, unsaved, and the entry list
      // goes back to it.
      window_.KeepEditedEntriesSelected();
    }
  }
  zr::ComPtr<IDispatch> BrowsingObject() override {
    return zr::ComPtr<IDispatch>(window_.current_ ? window_.current_->BrowsingObject() : nullptr);
  }
  void EntriesDeleted(const std::vector<CachedEntryRef>& records) override { window_.RemoveEntries(records); }
  void NotifyLearningCountsChanged() override {
    if (DictEntryEditor* editor = window_.EntryEditor()) editor->NotifyLearningCountsChanged();
  }
  void SetActivePanel(MainWindowPanel* panel) override { window_.SetActivePanel(panel); }
  bool IsActivePanel(const MainWindowPanel* panel) override { return window_.activePanel_ == panel; }
  void ShowEntryEditor() override { window_.ShowEntryEditor(); }
  void NotifyLearningCountChanged(const CachedEntryRef&) override {
    if (DictEntryEditor* editor = window_.EntryEditor()) editor->NotifyLearningCountChanged();
  }
  bool ContextMenusShown() override { return window_.showContextMenu_; }
  void ShowContextMenu(const MenuItem& menu, const wxPoint& screen) override {
    window_.ShowPaneContextMenu(menu, screen);
  }
  // As the commands' failures: the operation ends, the window carries on.
  void ReportFailure(std::exception_ptr) override {}
  LexiscopePrefFile& Preferences() override { return window_.preferencesFile_; }
  std::u16string SourceLanguage() override { return zr::Utf8ToUtf16(window_.sourceLanguageName_); }
  std::u16string TranslationLanguage() override { return zr::Utf8ToUtf16(window_.translationLanguageName_); }

 private:
  MainWindow& window_;
};

DictionaryEntryDetails* MainWindow::BuildDetailsPane(wxWindow* parent) {
  detailsHost_ = std::make_unique<MainWindowDetailsHost>(*this);
  return new DictionaryEntryDetails(parent, *detailsHost_, CurrentUILanguage());
}

void MainWindow::KeepEditedEntriesSelected() {
  if (!entryList_ || editedEntries_.empty()) return;
  const std::vector<CachedEntryRef> selected = entryList_->GetSelectedEntries();
  for (const CachedEntryRef& record : editedEntries_)
    if (std::find(selected.begin(), selected.end(), record) == selected.end()) {
      entryList_->SelectRecords(editedEntries_);
      return;
    }
}

void MainWindow::ShowDetails(const std::vector<CachedEntryRef>& records) {
  if (detailsPane_) detailsPane_->SetEntries(records);
}

bool MainWindow::UpdateDetailsCommand(int id, CommandUpdate& update) {
  if (!detailsPane_) return false;
  switch (id) {
    case kCmdDelete:
      // With the entry list in front, every row of the pane (the list's selection) is looked at.
      detailsPane_->SetTestAllRows(activePanel_ == entryList_);
      update.enabled = detailsPane_->CanModifySelection();
      detailsPane_->SetTestAllRows(false);
      return true;
    case kCmdResetWeights: update.enabled = detailsPane_->CanResetWeights(); return true;
    case kCmdSelectAll:
    case kCmdDeselectAll:
      if (activePanel_ != detailsPane_) return false;
      update.enabled = detailsPane_->SelectedCount() < detailsPane_->EntryCount();
      return true;
    default: return false;
  }
}

bool MainWindow::RunDetailsCommand(int id) {
  if (!detailsPane_) return false;
  switch (id) {
    case kCmdDelete: detailsPane_->DeleteSelectedEntries(); return true;
    case kCmdResetWeights: detailsPane_->ResetSelectedWeights(); return true;
    default: return false;
  }
}

void MainWindow::ShowPaneContextMenu(const MenuItem& menu, const wxPoint& screen) {
  const std::vector<MenuItem> items = PrepareMenuItems(menu.popup);
  if (items.empty()) return;
  std::unique_ptr<wxMenu> shown(MakeMenu(items, nullptr));
  PopupMenu(shown.get(), ScreenToClient(screen));
}
