// The main window's side of the Dictionaries pane: the pane's host over the main window (open,
// close, browse in a new window, import, paste, drops, weights, the search set) and the pane's
// reload when the open dictionaries change.
#include <filesystem>
#include <system_error>

#include <wx/clipbrd.h>

#include "client/ui_language.h"
#include "dictworkbench/conversion/import_decoding.h"
#include "dictworkbench/wx_main_window.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/run_program.h"

// Adapts what the Dictionaries pane asks for to the main window: the pane calls this host, and the
// host passes the call to the window's methods, its commands or its import object. Opening,
// closing and customizing the search list go through RunCommand, so they take the same path as the
// menu items, the restart of a lost engine included. The window makes the host before the pane,
// which receives it by reference, and ReloadDictionariesPane later refreshes the pane and fits its
// height.
class MainWindowDictionariesHost : public DictionariesPaneHost {
 public:
  explicit MainWindowDictionariesHost(MainWindow& window) : window_(window) {}

  std::vector<OpenDictionaryInfo> GetDictionaries() override { return window_.GetDictionaries(); }
  LexiscopePrefFile& Preferences() override { return window_.preferencesFile_; }
  bool ContextMenusShown() override { return window_.showContextMenu_; }
  bool CanOpenAndCloseDictionaries() override { return window_.UpdateFor(kCmdOpen).enabled; }
  bool CustomSearchEnabled() override { return window_.UpdateFor(kCmdCustomSearch).enabled; }
  // The locker holds the clipboard open only for this test; when it cannot be opened, the answer
  // is no, as if it held no entries.
  bool ClipboardHasEntries() override {
    wxClipboardLocker open;
    return !!open && wxTheClipboard->IsSupported(WorkbenchClipboard::PrivateFormat());
  }
  void OpenDictionary() override {
    window_.Raise();
    window_.RunCommand(kCmdOpen);
  }
  // The close command knows a dictionary by its position, so the name is turned into an index
  // first: the third record gives kCmdFirstClose + 2. MainWindow::CloseDictionary applies that
  // index to GetOpenDictionaryNames(false), so both lists must keep the same order. An unknown
  // name closes nothing.
  void CloseDictionary(const std::u16string& mangledName) override {
    const std::vector<OpenDictionaryInfo> records = window_.GetDictionaries();
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].mangledName != mangledName) continue;
      window_.RunCommand(kCmdFirstClose + static_cast<int>(i));
      return;
    }
  }
  // This program once more, the dictionary's name one argument whatever it holds (blanks,
  // quotes); it opens that dictionary alone, and is reaped when it ends.
  void BrowseDictionary(const std::u16string& mangledName) override {
    std::error_code error;
    // The link names the running binary whatever the working directory is; the error_code overload
    // reports a failure without throwing.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    zr::ui::StartProgramDetached({self.string(), zr::Utf16ToUtf8(mangledName)});
  }
  void ImportEntriesFromFile(const std::u16string& mangledName) override {
    if (window_.importExport_) window_.importExport_->ImportEntriesFromFile(mangledName);
  }
  void PasteEntriesInto(const std::u16string& mangledName) override {
    if (window_.importExport_) window_.importExport_->PasteEntriesInto(mangledName);
  }
  void ImportDroppedEntries(const std::u16string& mangledName, const unsigned char* data, size_t size) override {
    const std::u16string document = DecodeTransferBlock(data, size);
    if (!document.empty() && window_.importExport_) window_.importExport_->ImportEntries(mangledName, document, false);
  }
  void ResetAllWeights(const OpenDictionaryInfo& record) override { window_.ResetAllWeights(record); }
  void ShowOptions(int startPage) override { window_.ShowOptions(startPage); }
  void CustomizeSearchList() override { window_.RunCommand(kCmdCustomSearch); }
  void SetSearchDictionaries(const std::vector<std::u16string>& mangledNames) override {
    window_.SetSelectedDictionaries(mangledNames, false);
  }
  // The rows are reloaded too, not only the height set anew.
  void PaneHeightChanged() override { window_.ReloadDictionariesPane(); }

 private:
  MainWindow& window_;
};

DictionarySummaryView* MainWindow::BuildDictionariesPane(wxWindow* parent) {
  dictionariesHost_ = std::make_unique<MainWindowDictionariesHost>(*this);
  return new DictionarySummaryView(parent, *dictionariesHost_, CurrentUILanguage());
}

void MainWindow::ReloadDictionariesPane() {
  if (!dictionariesPane_) return;
  dictionariesPane_->Reload();
  // A hidden pane still gets its rows above; only the fitting of its height is left out, as it is
  // when the user's own height is kept.
  if (!topLevelSplitter_ || !topLevelSplitter_->IsPaneVisible(dictionariesPane_) ||
      !preferencesFile_.ReadBool("AutoAdjustDictionarySummaryHeight", true))
    return;
  const int height = dictionariesPane_->GetPreferredHeight();
  // An unchanged height ends here, sparing the splitter a new layout.
  if (topLevelSplitter_->PaneLength(dictionariesPane_) == height) return;
  topLevelSplitter_->SetPaneLength(dictionariesPane_, height);
  topLevelSplitter_->RecalcLayout();
}
