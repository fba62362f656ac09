// The main window's import and export commands: importing a file or pasted entries into a user
// dictionary, exporting the selected user entries to a file, copying entries to the clipboard;
// each engine call on a worker behind a progress dialog, the finished workers collected at idle
// time and, when the window closes, cancelled and waited for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dictworkbench/conversion/tab_import.h"
#include "dictworkbench/conversion/worker_threads.h"
#include "dictworkbench/dictionary_file_types.h"
#include "dictworkbench/base/cached_entry_ref.h"
#include "dictworkbench/wx_workbench_clipboard.h"

class wxWindow;

// What the commands ask of the main window.
class ImportExportPort {
 public:
  virtual ~ImportExportPort() = default;
  virtual wxWindow* Window() = 0;
  // The browsing object over every open dictionary; null when there is none.
  virtual IDispatch* BrowsingObject() = 0;
  virtual std::u16string EngineFullName() = 0;
  virtual SchemaLists& Schema() = 0;
  virtual std::vector<CachedEntryRef> SelectedEntries() = 0;
  // The focused pane's plain-text copy.
  virtual void CopySelectionAsText() = 0;
  // An import has returned (`failed`: with a failure): the panes show the dictionaries again
  // and the Errors window shows what the engine logged.
  virtual void ImportReturned(bool failed) = 0;
  // The receiver of an import's errors into `dictionary`, in list mode (the Errors window).
  virtual zr::ComPtr<IDispatch> ImportErrorSink(const std::u16string& dictionary) = 0;
  // The engine's export of entries.
  virtual ExportEntriesFunction Exporter() = 0;
  virtual DictionaryFileDialog& FileDialog() = 0;
};

class WorkbenchImportExport : private TabImportHost {
 public:
  explicit WorkbenchImportExport(ImportExportPort& port);
  ~WorkbenchImportExport() override;

  void ImportEntriesFromFile(const std::u16string& dictionary);
  // Starts the import of an exchange document; `importing` names the progress as an import, else
  // as a paste. `source`: the file it came from (empty: pasted or dropped entries), named if the
  // engine refuses it.
  void ImportEntries(const std::u16string& dictionary, const std::u16string& document, bool importing,
                     const std::string& source = {});
  void PasteEntriesInto(const std::u16string& dictionary);
  void ExportEntries();
  bool HasSelectedUserEntries();
  void Copy();
  // Collects finished workers: a returned import refreshes the panes, a successful export is
  // written or put on the clipboard.
  void CollectWorkers();
  // Cancels the running workers and waits up to 5 s for each; one still running is let go.
  void CancelAndWait();

  ImportThread* ImportWorker() { return importWorker_.get(); }
  ExportThread* ExportWorker() { return exportWorker_.get(); }
  WorkbenchClipboard& Clipboard() { return clipboard_; }

 private:
  // TabImportHost
  std::u16string EngineFullName() override;
  std::u16string SourceLanguageName() override;
  std::u16string TranslationLanguageName() override;
  SchemaLists& Schema() override;
  void ShowWarning(const std::string& text) override;
  bool RunConversionFieldsDialog(ConversionFieldsRequest& request) override;

  std::string FileSuffixWord();
  zr::ComPtr<MyProgressNotificationWindow> MakeProgress(int threshold, const std::string& title,
                                                        const std::string& message);
  void FinishExport(ExportThread& worker);

  ImportExportPort& port_;
  WorkbenchClipboard clipboard_;
  std::shared_ptr<ImportThread> importWorker_;
  // The running import's file and text, for telling where a refused one broke.
  std::string importSource_;
  std::u16string importDocument_;
  std::shared_ptr<ExportThread> exportWorker_;
};
