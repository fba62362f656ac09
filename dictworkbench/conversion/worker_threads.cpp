// The workers of the workbench's long engine calls.
#include "dictworkbench/conversion/worker_threads.h"

#include <chrono>

#include "idl/browsing.idl.h"
#include "platform/com/activation.h"
#include "platform/com/apartment_wake.h"
#include "platform/com/com_values.h"
#include "platform/com/com_error.h"
#include "platform/com/marshal.h"

SimpleOLECallThread::~SimpleOLECallThread() = default;

bool SimpleOLECallThread::Cancel() {
  failed_ = true;
  finished_ = true;
  return true;
}

void SimpleOLECallThread::Start() {
  OnStarting();
  try {
    std::thread([self = shared_from_this()] { self->Run(); }).detach();
  } catch (const std::system_error&) {
    throw zr::ComError(E_FAIL, "the worker thread cannot be started");
  }
}

void SimpleOLECallThread::Run() {
  const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  try {
    ThreadBody();
  } catch (const zr::ComError& error) {
    result_ = error.Result() < 0 ? error.Result() : E_FAIL;
    failed_ = true;
  } catch (...) {
    result_ = E_FAIL;
    failed_ = true;
  }
  if (SUCCEEDED(joined)) CoUninitialize();
  finished_ = true;
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  endedSignal_.notify_all();
}

bool SimpleOLECallThread::Ended() {
  std::lock_guard lock(mutex_);
  return ended_;
}

bool SimpleOLECallThread::WaitPumping(unsigned milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    zr::ServeApartmentCalls();
    std::unique_lock lock(mutex_);
    if (ended_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // Calls into this thread's apartment are served between short waits.
    endedSignal_.wait_for(lock,
                          std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(5)));
  }
}

WorkerProgressReference::WorkerProgressReference(MyProgressNotificationWindow* progress, UiThreadPoster poster)
    : progress_(progress), poster_(std::move(poster)), owner_(std::this_thread::get_id()) {
  if (progress_) progress_->AddRef();
}

WorkerProgressReference::~WorkerProgressReference() {
  if (!progress_) return;
  if (std::this_thread::get_id() == owner_ || !poster_) {
    progress_->Release();
    return;
  }
  // The last reference may destroy the object's dialog, which belongs to the interface thread.
  poster_([progress = progress_] { progress->Release(); });
}

zr::ComPtr<IStream> MarshalToWorker(IUnknown* object) {
  zr::ComPtr<IStream> stream;
  if (object)
    zr::ThrowIfFailed(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, object, stream.ReleaseAndGetAddressOf()));
  return stream;
}

zr::ComPtr<IDispatch> UnmarshalOnWorker(zr::ComPtr<IStream>& stream) {
  zr::ComPtr<IDispatch> object;
  if (!stream) return object;
  // The stream is released by the call, whatever it answers.
  zr::ThrowIfFailed(CoGetInterfaceAndReleaseStream(stream.Detach(), IID_IDispatch,
                                                   reinterpret_cast<void**>(object.ReleaseAndGetAddressOf())));
  return object;
}

ExportThread::ExportThread(std::u16string targetPath, MyProgressNotificationWindow* progress,
                           ExportEntriesFunction exporter, UiThreadPoster poster)
    : targetPath_(std::move(targetPath)), progress_(progress, std::move(poster)), exporter_(std::move(exporter)) {}

std::shared_ptr<ExportThread> ExportThread::Create(const std::vector<zr::ComPtr<IDispatch>>& entries,
                                                   std::u16string targetPath, IDispatch* browsing,
                                                   MyProgressNotificationWindow* progress,
                                                   ExportEntriesFunction exporter, UiThreadPoster poster) {
  std::shared_ptr<ExportThread> worker(
      new ExportThread(std::move(targetPath), progress, std::move(exporter), std::move(poster)));
  worker->browsingStream_ = MarshalToWorker(browsing);
  worker->progressStream_ = MarshalToWorker(progress ? progress->GetProgressObject() : nullptr);
  for (const auto& entry : entries) worker->entryStreams_.push_back(MarshalToWorker(entry.Get()));
  return worker;
}

bool ExportThread::Cancel() {
  SimpleOLECallThread::Cancel();
  if (progress_.Get()) progress_->SetCancelled(true);
  return true;
}

void ExportThread::ThreadBody() {
  std::vector<zr::ComPtr<IDispatch>> entries;
  for (auto& stream : entryStreams_) entries.push_back(UnmarshalOnWorker(stream));
  entryStreams_.clear();
  zr::ComPtr<IDispatch> progress = UnmarshalOnWorker(progressStream_);
  zr::ComPtr<IDispatch> browsing = UnmarshalOnWorker(browsingStream_);
  if (!exporter_) throw zr::ComError(E_NOTIMPL, "no export function");
  exportText_ = exporter_(browsing.Get(), entries, progress.Get());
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
  for (size_t i = 0; i + 1 < text_.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(text_[i] | text_[i + 1] << 8);
    if (c == 0) break;
    text += c;
  }
  zr::ComPtr<IDispatch> errors = UnmarshalOnWorker(errorStream_);
  zr::ComPtr<IDispatch> progress = UnmarshalOnWorker(progressStream_);
  zr::ComPtr<IDispatch> browsing = UnmarshalOnWorker(browsingStream_);
  auto exportImport = zr::QueryAs<IDictionaryBrowsing_ExportImport>(browsing.Get());
  if (!exportImport) throw zr::ComError(E_NOINTERFACE, "the browsing object cannot import");
  zr::Bstr name{dictionaryName_};
  zr::Bstr document{text};
  zr::ThrowIfFailed(exportImport->Import(name.Get(), document.Get(), progress.Get(), errors.Get()));
  if (progress_.Get() && progress_->IsCancelled()) failed_ = true;
}
