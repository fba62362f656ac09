// The main window's side of the import and export commands: which it answers, when they are
// enabled, and what the commands ask of the window.
#include "dictworkbench/panes/export_entries.h"
#include "dictworkbench/wx_dictionary_file_dialog.h"
#include "dictworkbench/wx_main_window.h"
#include "platform/kernel/code_pages.h"

void MainWindow::RegisterImportExportCommands() {
  commands_.Add(
      kCmdExportEntries,
      [this](int, CommandUpdate& update) { update.enabled = importExport_->HasSelectedUserEntries(); },
      [this](int) { importExport_->ExportEntries(); });
  // Copy and Cut take the selected entries of the pane in front.
  const CommandRouter::Rule selectionFocused = [this](int, CommandUpdate& update) {
    wxWindow* focus = wxWindow::FindFocus();
    const bool focused = (activePanel_ && activePanel_->HasFocus()) || focus == this;
    update.enabled = focused && !SelectedRecords().empty();
  };
  commands_.Add(kCmdCopy, selectionFocused, [this](int) { importExport_->Copy(); });
  commands_.Add(kCmdCut, selectionFocused, [this](int) {
    importExport_->Copy();
    RunCommand(kCmdDelete);
  });
  commands_.Add(
      kImportRange.first, kImportRange.first + kImportRange.capacity - 1,
      [this](int id, CommandUpdate& update) {
        update.enabled = DynamicIndex(kImportRange, id) < static_cast<int>(GetUserDictionaryNames(false).size());
      },
      [this](int id) {
        const std::vector<std::u16string> names = GetUserDictionaryNames(false);
        const size_t index = static_cast<size_t>(DynamicIndex(kImportRange, id));
        if (index < names.size()) importExport_->ImportEntriesFromFile(names[index]);
      });
}

IDispatch* MainWindow::BrowsingObject() { return finder_ ? finder_->BrowsingObject() : nullptr; }

std::u16string MainWindow::EngineFullName() { return zr::Utf8ToUtf16(currentEngineName_); }

void MainWindow::CopySelectionAsText() {
  if (activePanel_) activePanel_->CopySelection();
}

void MainWindow::ImportReturned(bool failed) {
  RefreshDictionaries(true);
  // After a failure the Errors window shows at once; else when the look-up that shows the
  // imported entries has ended (at once when there is none to run).
  const bool lookupFollows = searchPane_ && searchPane_->HasLookupCriteria();
  if (failed || !lookupFollows)
    ShowErrorLog();
  else
    driver_.SetShowErrorLogAfterLookup(true);
  RerunLookup();
}

ExportEntriesFunction MainWindow::Exporter() {
  return [](IDispatch* browsing, const std::vector<zr::ComPtr<IDispatch>>& entries, IDispatch* progress) {
    std::vector<IDispatch*> pointers;
    for (const auto& entry : entries) pointers.push_back(entry.Get());
    return ExportEntriesToText(zr::QueryAs<IDictionaryBrowsing_ExportImport>(browsing), pointers, progress);
  };
}

DictionaryFileDialog& MainWindow::FileDialog() {
  if (!fileDialog_) fileDialog_ = std::make_unique<WxDictionaryFileDialog>(this);
  return *fileDialog_;
}
