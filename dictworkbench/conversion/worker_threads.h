// The workers of the workbench's long engine calls: one call on a thread of its own in the
// multi-threaded apartment, with the interfaces it needs marshalled to it by the creating
// user-interface thread, and flags the user-interface thread polls at idle time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dictworkbench/conversion/progress_notification.h"
#include "platform/com/com_ptr.h"
#include "platform/com/storage.h"

// Runs a piece of work on the user-interface thread later (the window layer's queue).
using UiThreadPoster = std::function<void(std::function<void()>)>;

// The engine export of entries with a progress object: the export text, or a thrown failure.
using ExportEntriesFunction = std::function<std::u16string(
    IDispatch* browsing, const std::vector<zr::ComPtr<IDispatch>>& entries, IDispatch* progress)>;

class SimpleOLECallThread : public std::enable_shared_from_this<SimpleOLECallThread> {
 public:
  virtual ~SimpleOLECallThread();
  SimpleOLECallThread(const SimpleOLECallThread&) = delete;
  SimpleOLECallThread& operator=(const SimpleOLECallThread&) = delete;

  // Marks the worker failed and finished; the kinds also tell the progress object.
  virtual bool Cancel();
  virtual void OnStarting() {}
  // Runs the body on a new thread, which holds the worker until it ends. Throws
  // zr::ComError(E_FAIL) when no thread can be made.
  void Start();

  bool Failed() const { return failed_; }
  bool Finished() const { return finished_; }
  HRESULT Result() const { return result_; }
  // True once the body has returned (a cancelled worker is finished at once, but its engine call
  // may still run).
  bool Ended();
  // Waits up to `milliseconds` for the body to end, running the calls other threads make into
  // the calling thread's apartment meanwhile; true when it ended.
  bool WaitPumping(unsigned milliseconds);

 protected:
  SimpleOLECallThread() = default;
  virtual void ThreadBody() = 0;

  std::atomic<bool> failed_{false};
  std::atomic<bool> finished_{false};

 private:
  void Run();

  std::atomic<HRESULT> result_{S_OK};
  std::mutex mutex_;  // guards ended_
  std::condition_variable endedSignal_;
  bool ended_ = false;
};

// The progress object a worker holds: created on the user-interface thread, and released there
// whichever thread lets the worker go (the object may own a dialog).
class WorkerProgressReference {
 public:
  WorkerProgressReference(MyProgressNotificationWindow* progress, UiThreadPoster poster);
  ~WorkerProgressReference();
  WorkerProgressReference(const WorkerProgressReference&) = delete;
  WorkerProgressReference& operator=(const WorkerProgressReference&) = delete;
  MyProgressNotificationWindow* operator->() const { return progress_; }
  MyProgressNotificationWindow* Get() const { return progress_; }

 private:
  MyProgressNotificationWindow* progress_;
  UiThreadPoster poster_;
  std::thread::id owner_;
};

// Puts interfaces into streams on the creating thread and takes them out on the worker.
zr::ComPtr<IStream> MarshalToWorker(IUnknown* object);
zr::ComPtr<IDispatch> UnmarshalOnWorker(zr::ComPtr<IStream>& stream);

// Exports entries to text (for a file, or for the clipboard when the path is empty).
class ExportThread : public SimpleOLECallThread {
 public:
  static std::shared_ptr<ExportThread> Create(const std::vector<zr::ComPtr<IDispatch>>& entries,
                                              std::u16string targetPath, IDispatch* browsing,
                                              MyProgressNotificationWindow* progress, ExportEntriesFunction exporter,
                                              UiThreadPoster poster);
  bool Cancel() override;
  std::u16string GetTargetPath() const { return targetPath_; }
  // The export text; read once the worker has finished.
  const std::u16string& ExportText() const { return exportText_; }

 private:
  ExportThread(std::u16string targetPath, MyProgressNotificationWindow* progress, ExportEntriesFunction exporter,
               UiThreadPoster poster);
  void ThreadBody() override;

  std::u16string exportText_;
  std::u16string targetPath_;
  WorkerProgressReference progress_;
  ExportEntriesFunction exporter_;
  zr::ComPtr<IStream> browsingStream_, progressStream_;
  std::vector<zr::ComPtr<IStream>> entryStreams_;
};

// Imports a document (UTF-16 bytes, ended by a zero character or their end) into a user
// dictionary.
class ImportThread : public SimpleOLECallThread {
 public:
  static std::shared_ptr<ImportThread> Create(std::u16string dictionaryName, const unsigned char* data, size_t count,
                                              IDispatch* browsing, IDispatch* errorHelper,
                                              MyProgressNotificationWindow* progress, UiThreadPoster poster);
  bool Cancel() override;
  const std::u16string& DictionaryName() const { return dictionaryName_; }

 private:
  ImportThread(std::u16string dictionaryName, const unsigned char* data, size_t count,
               MyProgressNotificationWindow* progress, UiThreadPoster poster);
  void ThreadBody() override;

  std::u16string dictionaryName_;
  std::vector<unsigned char> text_;
  WorkerProgressReference progress_;
  zr::ComPtr<IStream> browsingStream_, progressStream_, errorStream_;
};
