// The upgrade of an older user dictionary on a worker thread.
#include "appframework/convert_dictionary_thread.h"

#include "idl/wordferry.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

// Tries a list of importers on a worker thread until one converts the old dictionary. Create
// marshals the COM pointers into streams on the calling thread, ThreadBody turns them back into
// pointers for the worker, and Converted joins the outcome with the base class's state and the
// owner's cancel flag.
ConvertDictionaryThread::ConvertDictionaryThread(std::u16string oldPath, std::u16string newPath,
                                                 ProgressNotificationWndOwner* owner, UiThreadPoster poster)
    : owner_(owner),
      oldPath_(std::move(oldPath)),
      newPath_(std::move(newPath)),
      progress_(owner ? owner->GetProgressObject() : nullptr, std::move(poster)) {}

std::shared_ptr<ConvertDictionaryThread> ConvertDictionaryThread::Create(
    std::u16string oldPath, std::u16string newPath, IDispatch* engine, IDispatch* errorSink,
    ProgressNotificationWndOwner* owner, const std::vector<zr::ComPtr<IDispatch>>& importers, UiThreadPoster poster) {
  std::shared_ptr<ConvertDictionaryThread> worker(
      new ConvertDictionaryThread(std::move(oldPath), std::move(newPath), owner, std::move(poster)));
  worker->progressStream_ = MarshalToWorker(worker->progress_.Get());
  worker->engineStream_ = MarshalToWorker(engine);
  worker->errorStream_ = MarshalToWorker(errorSink);
  for (const auto& importer : importers) worker->importerStreams_.push_back(MarshalToWorker(importer.Get()));
  return worker;
}

bool ConvertDictionaryThread::Cancel() {
  SimpleOLECallThread::Cancel();
  if (owner_) owner_->SetCancelled(true);
  return true;
}

bool ConvertDictionaryThread::Converted() {
  // succeeded_ alone does not decide: an importer may return S_OK although the user has cancelled
  // meanwhile, and that counts as not converted.
  return Finished() && !Failed() && succeeded_ && !(owner_ && owner_->IsCancelled());
}

void ConvertDictionaryThread::ThreadBody() {
  std::vector<zr::ComPtr<IDispatch>> importers;
  // The unmarshalling stands outside the try below, so a throw here leaves ThreadBody before any
  // importer has run.
  for (auto& stream : importerStreams_) importers.push_back(UnmarshalOnWorker(stream));
  importerStreams_.clear();
  zr::ComPtr<IDispatch> progress = UnmarshalOnWorker(progressStream_);
  zr::ComPtr<IDispatch> errors = UnmarshalOnWorker(errorStream_);
  zr::ComPtr<IDispatch> engine = UnmarshalOnWorker(engineStream_);
  zr::Bstr oldPath{oldPath_};
  zr::Bstr newPath{newPath_};
  for (const auto& object : importers) {
    try {
      auto importer = zr::QueryAs<IUserDictImporter2>(object.Get());
      // Only S_OK counts as converted; another success code such as S_FALSE moves on to the next
      // importer, as a failure does.
      if (importer &&
          importer->Convert(oldPath.Get(), newPath.Get(), engine.Get(), errors.Get(), progress.Get()) == S_OK) {
        succeeded_ = true;
        break;
      }
    } catch (...) {
      // An importer that throws is passed over like one that fails.
    }
  }
}
