// The workers of the workbench's long engine calls.
#include "dictworkbench/conversion/worker_threads.h"

#include "idl/browsing.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/com/com_error.h"
#include "platform/com/error_info.h"

// These two workers run the engine's export and import on threads of their own. Create runs on the
// calling thread and marshals each COM object into a stream; ThreadBody later unmarshals them on
// the worker and makes the engine call. The streams must therefore be filled before the thread
// starts. Cancelling sets a flag on the progress object, which ThreadBody reads once the engine
// returns, so a cancelled run ends as failed even when the call itself succeeded.
ExportThread::ExportThread(std::u16string targetPath, MyProgressNotificationWindow* progress,
                           ExportEntriesFunction exporter, UiThreadPoster poster)
    : targetPath_(std::move(targetPath)), progress_(progress, std::move(poster)), exporter_(std::move(exporter)) {}

std::shared_ptr<ExportThread> ExportThread::Create(const std::vector<zr::ComPtr<IDispatch>>& entries,
                                                   std::u16string targetPath, IDispatch* browsing,
                                                   MyProgressNotificationWindow* progress,
                                                   ExportEntriesFunction exporter, UiThreadPoster poster) {
  // The constructor is private, which rules out make_shared. The worker is only prepared here and
  // not started.
  std::shared_ptr<ExportThread> worker(
      new ExportThread(std::move(targetPath), progress, std::move(exporter), std::move(poster)));
  worker->browsingStream_ = MarshalToWorker(browsing);
  // The streamed object is the one the engine reports to. The notification window itself stays
  // behind progress_.
  worker->progressStream_ = MarshalToWorker(progress ? progress->GetProgressObject() : nullptr);
  for (const auto& entry : entries) worker->entryStreams_.push_back(MarshalToWorker(entry.Get()));
  return worker;
}

bool ExportThread::Cancel() {
  SimpleOLECallThread::Cancel();
  // Besides the base class's own cancelling, the progress object is told, since that is the flag
  // ThreadBody checks. Without a progress object only the base call takes effect.
  if (progress_.Get()) progress_->SetCancelled(true);
  return true;
}

void ExportThread::ThreadBody() {
  std::vector<zr::ComPtr<IDispatch>> entries;
  // The entries keep the order in which Create received them, and so reach the exporter in that
  // order.
  for (auto& stream : entryStreams_) entries.push_back(UnmarshalOnWorker(stream));
  entryStreams_.clear();
  zr::ComPtr<IDispatch> progress = UnmarshalOnWorker(progressStream_);
  zr::ComPtr<IDispatch> browsing = UnmarshalOnWorker(browsingStream_);
  if (!exporter_) throw zr::ComError(E_NOTIMPL, "no export function");
  exportText_ = exporter_(browsing.Get(), entries, progress.Get());
  // The text is stored before this check, so a cancelled export can leave text behind while being
  // marked as failed.
  if (progress_.Get() && progress_->IsCancelled()) failed_ = true;
}

ImportThread::ImportThread(std::u16string dictionaryName, const unsigned char* data, size_t count,
                           MyProgressNotificationWindow* progress, UiThreadPoster poster)
    : dictionaryName_(std::move(dictionaryName)), text_(data, data + count), progress_(progress, std::move(poster)) {}

std::shared_ptr<ImportThread> ImportThread::Create(std::u16string dictionaryName, const unsigned char* data,
                                                   size_t count, IDispatch* browsing, IDispatch* errorHelper,
                                                   MyProgressNotificationWindow* progress, UiThreadPoster poster) {
  std::shared_ptr<ImportThread> worker(
      new ImportThread(std::move(dictionaryName), data, count, progress, std::move(poster)));
  worker->browsingStream_ = MarshalToWorker(browsing);
  worker->progressStream_ = MarshalToWorker(progress ? progress->GetProgressObject() : nullptr);
  worker->errorStream_ = MarshalToWorker(errorHelper);
  return worker;
}

bool ImportThread::Cancel() {
  SimpleOLECallThread::Cancel();
  if (progress_.Get()) progress_->SetCancelled(true);
  return true;
}

void ImportThread::ThreadBody() {
  std::u16string text;
  text.reserve(text_.size() / 2);
  // Each character is two bytes, low byte first: 0x41 0x00 becomes U+0041. The test on i + 1 drops
  // an odd last byte, so five bytes give at most two characters, and empty data gives an empty
  // text.
  for (size_t i = 0; i + 1 < text_.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(text_[i] | text_[i + 1] << 8);
    if (c == 0) break;
    text += c;
  }
  zr::ComPtr<IDispatch> errors = UnmarshalOnWorker(errorStream_);
  zr::ComPtr<IDispatch> progress = UnmarshalOnWorker(progressStream_);
  zr::ComPtr<IDispatch> browsing = UnmarshalOnWorker(browsingStream_);
  // Import belongs to a separate interface of the browsing object, so it is queried here, on the
  // thread that uses it.
  auto exportImport = zr::QueryAs<IDictionaryBrowsing_ExportImport>(browsing.Get());
  if (!exportImport) throw zr::ComError(E_NOINTERFACE, "the browsing object cannot import");
  zr::Bstr name{dictionaryName_};
  zr::Bstr document{text};
  const HRESULT imported = exportImport->Import(name.Get(), document.Get(), progress.Get(), errors.Get());
  if (FAILED(imported)) {
    // What the engine said of the failure, if it said anything, for the person.
    zr::ComPtr<IErrorInfo> info;
    zr::Bstr description;
    // COM keeps the error object per thread and GetErrorInfo takes it away, so it has to be read
    // here, right after the failed call. The comparison is with S_OK because S_FALSE, meaning
    // there is no error object, would also pass SUCCEEDED.
    if (GetErrorInfo(0, info.GetAddressOf()) == S_OK && info &&
        SUCCEEDED(info->GetDescription(description.ReleaseAndGetAddressOf())))
      failureDescription_ = description.Text();
    // Throws last, so the description is already stored when the failure leaves ThreadBody.
    zr::ThrowIfFailed(imported);
  }
  if (progress_.Get() && progress_->IsCancelled()) failed_ = true;
}
