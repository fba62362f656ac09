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
  // As the commands' failures: the operation ends and says why, the window carries on.
  void ReportFailure(std::exception_ptr failure) override { window_.ReportCommandFailure(failure); }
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
  // The Details pane shows the selection and hands its first entries to the editor.
  if (detailsPane_)
    detailsPane_->SetEntries(records);
  else
    EditEntries(records);
  ShowCounts();
}

void MainWindow::RegisterDetailsCommands() {
  commands_.Add(
      kCmdDelete,
      [this](int, CommandUpdate& update) {
        // With the entry list in front, every row of the pane (the list's selection) is looked at.
        detailsPane_->SetTestAllRows(activePanel_ == entryList_);
        update.enabled = detailsPane_->CanModifySelection();
        detailsPane_->SetTestAllRows(false);
      },
      [this](int) { detailsPane_->DeleteSelectedEntries(); });
  commands_.Add(
      kCmdResetWeights, [this](int, CommandUpdate& update) { update.enabled = detailsPane_->CanResetWeights(); },
      [this](int) { detailsPane_->ResetSelectedWeights(); });
  // With the pane in front, selecting goes by its rows.
  commands_.Add(
      kCmdSelectAll, kCmdSelectAll,
      [this](int, CommandUpdate& update) {
        update.enabled = detailsPane_->SelectedCount() < detailsPane_->EntryCount();
      },
      [this](int) { detailsPane_->SelectAll(true); }, [this](int) { return activePanel_ == detailsPane_; });
  commands_.Add(
      kCmdDeselectAll, kCmdDeselectAll,
      [this](int, CommandUpdate& update) {
        update.enabled = detailsPane_->SelectedCount() < detailsPane_->EntryCount();
      },
      [this](int) { detailsPane_->SelectAll(false); }, [this](int) { return activePanel_ == detailsPane_; });
}

void MainWindow::ShowPaneContextMenu(const MenuItem& menu, const wxPoint& screen) {
  const std::vector<MenuItem> items = PrepareMenuItems(menu.popup);
  if (items.empty()) return;
  std::unique_ptr<wxMenu> shown(MakeMenu(items, nullptr));
  PopupMenu(shown.get(), ScreenToClient(screen));
}
