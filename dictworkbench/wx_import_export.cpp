// The main window's import and export commands.
#include "dictworkbench/wx_import_export.h"

#include "appframework/alerts.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_worker_wait.h"
#include "dictworkbench/conversion/conversion_writers.h"
#include "dictworkbench/conversion/export_text.h"
#include "dictworkbench/conversion/import_decoding.h"
#include "dictworkbench/conversion/import_export_files.h"
#include "dictworkbench/conversion/wx_map_fields_dialog.h"
#include "dictworkbench/conversion/wx_progress_dialog.h"
#include "dictworkbench/dictionary_file_types.h"
#include "dictworkbench/file_errors.h"
#include "dictworkbench/workbench_labels.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

constexpr UIText kBytesProcessed{"Processed %d bytes", "%d バイト処理しました", " %d bytes procesados"};
constexpr UIText kImporting{"Importing Entries", "エントリを読み込んでいます", "Importando entradas"};
constexpr UIText kPasting{"Pasting Entries", "エントリをペーストしています", "Pegando entradas"};
constexpr UIText kExporting{"Exporting Entries", "エントリを書き出しています", "Exportando entradas"};
constexpr UIText kCopying{"Copying Entries", "エントリをコピーしています", "Copiando entradas"};
constexpr unsigned kClosingWaitMilliseconds = 5000;

// A cached look-up record as the export lines read it.
class CachedExportRecord : public ExportEntryRecord {
 public:
  explicit CachedExportRecord(CachedEntryRef record) : record_(std::move(record)) {}
  std::u16string SourceText() const override { return record_->sourceText; }
  std::u16string TranslationText() const override { return record_->translationText; }
  std::u16string SourcePartOfSpeech() const override { return record_->sourcePartOfSpeech; }
  std::u16string SourceSubPartOfSpeech() const override { return record_->sourceSubPartOfSpeech; }
  bool IsPreferredPOS() const override { return record_->preferredPartOfSpeech > 0; }
  float GetLearningCount(const std::u16string& name) const override {
    const auto found = record_->learningCounts.find(name);
    // A name with no learning count gives -2.0 instead of an error, so the export lines can ask
    // for any name.
    return found == record_->learningCounts.end() ? -2.0f : found->second;
  }
  zr::ComPtr<IDictionaryLookupResultEntry> GetEntry() const override {
    return zr::QueryAs<IDictionaryLookupResultEntry>(record_->entry.Get());
  }

 private:
  CachedEntryRef record_;
};

// The file dialog's setup for the import or export filters.
DictionaryFileDialogSetup FileDialogSetup(const std::vector<TransferFileFilter>& filters) {
  DictionaryFileDialogSetup setup;
  for (const TransferFileFilter& filter : filters) setup.filters.push_back({filter.description, filter.pattern});
  // Filter numbers start at 1 in the setup and in the number the dialog gives back; code that
  // indexes a filter list subtracts 1.
  setup.initialFilter = 1;
  return setup;
}

bool MakersEngine(const std::u16string& engine) {
  return IsEnglishToJapaneseEngine(engine) || IsJapaneseToEnglishEngine(engine);
}

// Keeps the order of the selection and drops entries whose dictionary cannot be modified. An empty
// result means there is nothing to export.
std::vector<CachedEntryRef> UserEntries(const std::vector<CachedEntryRef>& records) {
  std::vector<CachedEntryRef> kept;
  for (const CachedEntryRef& record : records)
    if (record->dictionaryModifiable) kept.push_back(record);
  return kept;
}

}  // namespace

WorkbenchImportExport::WorkbenchImportExport(ImportExportPort& port) : port_(port) {}

// The workers are stopped before the members go, because the import's texts and the clipboard
// belong to this object.
WorkbenchImportExport::~WorkbenchImportExport() { CancelAndWait(); }

std::u16string WorkbenchImportExport::EngineFullName() { return port_.EngineFullName(); }

std::u16string WorkbenchImportExport::SourceLanguageName() {
  // Any engine that is not Japanese to English, an unrecognised one included, counts as having
  // English as its source.
  return IsJapaneseToEnglishEngine(port_.EngineFullName()) ? u"Japanese" : u"English";
}

std::u16string WorkbenchImportExport::TranslationLanguageName() {
  const std::u16string engine = port_.EngineFullName();
  if (IsEnglishToJapaneseEngine(engine)) return u"Japanese";
  return u"English";
}

SchemaLists& WorkbenchImportExport::Schema() { return port_.Schema(); }

void WorkbenchImportExport::ShowWarning(const std::string& text) { ShowAlertDialog(303, text, ""); }

bool WorkbenchImportExport::RunConversionFieldsDialog(ConversionFieldsRequest& request) {
  return RunMapConversionFieldsDialog(request, port_.Window());
}

std::string WorkbenchImportExport::FileSuffixWord() {
  auto exportImport = zr::QueryAs<IDictionaryBrowsing_ExportImport>(port_.BrowsingObject());
  zr::Bstr suffix;
  // An engine without the export interface, or one that fails to name its suffix, gets "xml", so
  // the filters can be built in every case.
  if (!exportImport || FAILED(exportImport->get_FileSuffix(suffix.ReleaseAndGetAddressOf()))) return "xml";
  return SuffixWord(zr::Utf16ToUtf8(suffix.Text()));
}

zr::ComPtr<MyProgressNotificationWindow> WorkbenchImportExport::MakeProgress(int threshold, const std::string& title,
                                                                             const std::string& message) {
  auto progress = zr::MakeObject<MyProgressNotificationWindow>(0.25f, threshold, port_.Window(), title, message,
                                                               MyProgressWindowFactory());
  // The window is created before the object is returned, so a worker given this object finds its
  // progress window in place from the start.
  progress->CreateProgressWindow();
  return progress;
}

void WorkbenchImportExport::ImportEntriesFromFile(const std::u16string& dictionary) {
  const std::string suffix = FileSuffixWord();
  const bool makersEngine = MakersEngine(port_.EngineFullName());
  std::string path;
  int filter = 1;
  // The chosen filter is not looked at afterwards; the extension of the path alone decides how the
  // file is read.
  if (!port_.FileDialog().Show(FileDialogSetup(ImportExportFilters(false, suffix, makersEngine)), false, path, filter))
    return;
  std::vector<unsigned char> bytes;
  // Zero means the bytes were read. A refused file has its own text, while every other cause is
  // told as a file error with the path.
  if (const int cause = ReadImportFile(path, bytes); cause != 0) {
    if (cause == kRefusedImportFile)
      ShowAlertDialog(303, RefusedImportFileText(), "");
    else
      ShowFileErrorAlert(cause, 0, path);
    return;
  }
  if (IsTabSeparatedPath(path)) {
    // The conversion asks this object, as its TabImportHost, for the languages, the schema and the
    // fields dialog. An empty result ends the command with nothing imported.
    const std::u16string document = ConvertTabSeparatedText(bytes.data(), bytes.size(), *this);
    if (!document.empty()) ImportEntries(dictionary, document, true, path);
    return;
  }
  ImportEntries(dictionary, DecodeExchangeDocument(bytes.data(), bytes.size()), true, path);
}

void WorkbenchImportExport::ImportEntries(const std::u16string& dictionary, const std::u16string& document,
                                          bool importing, const std::string& source) {
  // Source and text are kept until CollectWorkers has seen the worker's end, because the failure
  // text quotes the file and finds the place in the document. They are set before the worker
  // starts.
  importSource_ = source;
  importDocument_ = document;
  auto progress = MakeProgress(1000, (importing ? kImporting : kPasting).Pick(), kBytesProcessed.Pick());
  // The closing zero character is part of the data and is counted in its size, which adds two
  // bytes to the UTF-16 text.
  const std::string bytes = Utf16LeBytes(document + u'\0', false);
  importWorker_ = ImportThread::Create(dictionary, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                       port_.BrowsingObject(), port_.ImportErrorSink(dictionary).Get(), progress.Get(),
                                       WxInterfaceThreadPoster());
  importWorker_->Start();
}

void WorkbenchImportExport::PasteEntriesInto(const std::u16string& dictionary) {
  const std::optional<std::u16string> document = clipboard_.ReadPrivateFormat();
  // A clipboard without the private format and one with an empty document both do nothing. The
  // import gets no source name, so a refusal is not told as coming from a file.
  if (document && !document->empty()) ImportEntries(dictionary, *document, false);
}

// Applies the same test as ExportEntries, so it is true just when that command would get past its
// no-entries message.
bool WorkbenchImportExport::HasSelectedUserEntries() { return !UserEntries(port_.SelectedEntries()).empty(); }

void WorkbenchImportExport::ExportEntries() {
  const std::vector<CachedEntryRef> selected = port_.SelectedEntries();
  const std::vector<CachedEntryRef> kept = UserEntries(selected);
  if (kept.empty()) {
    ShowAlertDialog(303, NoUserEntriesText(), "");
    return;
  }
  // Being told of a partial export does not stop it: with 5 entries selected and 3 of them in
  // modifiable dictionaries, the message gives 3 and 5 and the three are exported.
  if (kept.size() < selected.size())
    ShowAlertDialog(303, PartialExportText(static_cast<int>(kept.size()), static_cast<int>(selected.size())), "");
  const std::string suffix = FileSuffixWord();
  const bool makersEngine = MakersEngine(port_.EngineFullName());
  std::string path;
  int filter = 1;
  if (!port_.FileDialog().Show(FileDialogSetup(ImportExportFilters(true, suffix, makersEngine)), true, path, filter))
    return;
  // The dialog's filter number counts from 1 and becomes an index here. The extension must be
  // settled before the next test, which picks the text or the exchange format by it.
  path = ExportPathWithExtension(path, filter - 1, suffix);
  if (IsTabSeparatedPath(path)) {
    // The vector is filled completely before the addresses of its elements are taken. Adding a
    // record later could move them and leave the pointers in the list dangling.
    std::vector<CachedExportRecord> records(kept.begin(), kept.end());
    std::vector<const ExportEntryRecord*> entries;
    for (const auto& record : records) entries.push_back(&record);
    const std::u16string text = ExportEntriesAsText(entries, *this);
    // No text means no file is written and no success message is shown.
    if (text.empty()) return;
    if (const int cause = WriteFileWhole(path, Utf16LeBytes(text, true)); cause != 0) {
      ShowFileErrorAlert(cause, 0, path);
      return;
    }
    ShowAlertDialog(302, ExportSuccessText(static_cast<int>(kept.size())), "");
    return;
  }
  // The exchange format takes longer: the worker only produces the text, and the file is written
  // by FinishExport once CollectWorkers finds the worker ended.
  std::vector<zr::ComPtr<IDispatch>> objects;
  for (const CachedEntryRef& record : kept) objects.push_back(record->entry);
  auto progress = MakeProgress(50, kExporting.Pick(), kProcessed.Pick());
  exportWorker_ = ExportThread::Create(objects, zr::Utf8ToUtf16(path), port_.BrowsingObject(), progress.Get(),
                                       port_.Exporter(), WxInterfaceThreadPoster());
  exportWorker_->Start();
}

void WorkbenchImportExport::Copy() {
  std::vector<zr::ComPtr<IDispatch>> objects;
  // Unlike the export, a copy takes entries of every dictionary, leaving out just the records
  // without an entry object.
  for (const CachedEntryRef& record : port_.SelectedEntries())
    if (record->entry) objects.push_back(record->entry);
  if (objects.empty()) return;
  // The plain text is on the clipboard at once. The private format joins it later, when the worker
  // has ended and FinishExport adds it, so a paste made before then finds the plain text alone.
  port_.CopySelectionAsText();
  clipboard_.NoteOwnText();
  auto progress = MakeProgress(50, kCopying.Pick(), kProcessed.Pick());
  // The empty target path marks this export as a copy; FinishExport tells the two uses of the
  // worker apart by it.
  exportWorker_ = ExportThread::Create(objects, u"", port_.BrowsingObject(), progress.Get(), port_.Exporter(),
                                       WxInterfaceThreadPoster());
  exportWorker_->Start();
}

void WorkbenchImportExport::FinishExport(ExportThread& worker) {
  const std::u16string target = worker.GetTargetPath();
  // No path means the worker was started by Copy, so its text goes to the clipboard and no file is
  // touched.
  if (target.empty()) {
    clipboard_.AddPrivateFormat(worker.ExportText());
    return;
  }
  const std::string path = zr::Utf16ToUtf8(target);
  if (const int cause = WriteFileWhole(path, Utf16LeBytes(worker.ExportText(), true)); cause != 0)
    ShowFileErrorAlert(cause, 0, path);
}

void WorkbenchImportExport::CollectWorkers() {
  if (importWorker_ && importWorker_->Ended()) {
    // Everything needed from the worker is read out before it is released. The member is cleared
    // before the panes and the alert run, so a call of this method from inside them does not
    // collect the same import twice.
    const bool failed = importWorker_->Failed();
    const HRESULT result = importWorker_->Result();
    const std::u16string description = importWorker_->FailureDescription();
    importWorker_.reset();
    // A cancelled import still ran to its end in the engine: the panes are refreshed whatever
    // the worker says.
    port_.ImportReturned(failed);
    // A refused import (a cancel is none) is told with the place where its text broke.
    if (FAILED(result))
      ShowAlertDialog(304, ImportFailureText(importSource_, result, description, importDocument_), "");
    // Released only now, since the failure text above still needs the document; a large import
    // would otherwise stay in memory until the next one.
    importDocument_.clear();
  }
  if (exportWorker_ && exportWorker_->Ended()) {
    // Moving the pointer out empties the member first, so an alert shown by FinishExport cannot
    // lead to a second collection of the same export. The local pointer keeps the worker alive
    // meanwhile.
    const std::shared_ptr<ExportThread> worker = std::move(exportWorker_);
    if (!worker->Failed()) FinishExport(*worker);
  }
}

void WorkbenchImportExport::CancelAndWait() {
  // The import is cancelled and waited for before the export is even cancelled, so closing can
  // take up to twice the limit, 10 seconds, when both are running.
  for (SimpleOLECallThread* worker : {static_cast<SimpleOLECallThread*>(importWorker_.get()),
                                      static_cast<SimpleOLECallThread*>(exportWorker_.get())}) {
    if (!worker) continue;
    worker->Cancel();
    worker->WaitPumping(kClosingWaitMilliseconds);
  }
  // The workers are dropped without passing through CollectWorkers: an export that has ended but
  // was not yet collected is neither written nor put on the clipboard.
  importWorker_.reset();
  exportWorker_.reset();
}
