// The upgrade of an older user dictionary into the current format: the importers the caller
// found are tried on a worker thread, in order, until one converts the file.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "appframework/progress_notification_owner.h"
#include "appframework/simple_ole_call_thread.h"

class ConvertDictionaryThread : public SimpleOLECallThread {
 public:
  // Marshals the engine, the error sink, the owner's progress object and each importer (all as
  // IDispatch) for the worker; failures thrown as zr::ComError. The owner (may be null) is not
  // owned and is only used on the creating thread; its progress object is held and given back
  // there through `poster`.
  static std::shared_ptr<ConvertDictionaryThread> Create(std::u16string oldPath, std::u16string newPath,
                                                         IDispatch* engine, IDispatch* errorSink,
                                                         ProgressNotificationWndOwner* owner,
                                                         const std::vector<zr::ComPtr<IDispatch>>& importers,
                                                         UiThreadPoster poster);
  // Marks the worker failed and finished and tells the owner the operation was cancelled.
  bool Cancel() override;
  // Read on the creating thread once the worker has ended: an importer converted the file, the
  // worker did not fail and the user did not cancel in the progress window.
  bool Converted();
  const std::u16string& NewPath() const { return newPath_; }
  // Gives back the progress object the worker kept, on the creating thread once the waiting is
  // over (the worker's own proxy keeps the object while it still runs).
  void ReleaseProgress() { progress_.Reset(); }

 private:
  ConvertDictionaryThread(std::u16string oldPath, std::u16string newPath, ProgressNotificationWndOwner* owner,
                          UiThreadPoster poster);
  void ThreadBody() override;

  ProgressNotificationWndOwner* owner_;
  std::u16string oldPath_;
  std::u16string newPath_;
  std::atomic<bool> succeeded_{false};
  UiThreadReference<ISimpleTranslationProgress> progress_;
  zr::ComPtr<IStream> progressStream_, engineStream_, errorStream_;
  std::vector<zr::ComPtr<IStream>> importerStreams_;
};
