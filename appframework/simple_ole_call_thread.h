// One long engine call on a thread of its own in the multi-threaded apartment, with the
// interfaces it needs marshalled to it by the creating user-interface thread, and flags that
// thread reads once the worker has ended.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/com/com_ptr.h"
#include "platform/com/storage.h"

// Runs a piece of work on the user-interface thread later (the window layer's queue).
using UiThreadPoster = std::function<void(std::function<void()>)>;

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

// A reference a worker holds on an object of the user-interface thread (a progress object that
// may own a dialog): taken there, and given back there whichever thread lets the worker go.
template <class T>
class UiThreadReference {
 public:
  UiThreadReference(T* object, UiThreadPoster poster)
      : object_(object), poster_(std::move(poster)), owner_(std::this_thread::get_id()) {
    if (object_) object_->AddRef();
  }
  ~UiThreadReference() {
    if (!object_) return;
    if (std::this_thread::get_id() == owner_ || !poster_) {
      object_->Release();
      return;
    }
    poster_([object = object_] { object->Release(); });
  }
  UiThreadReference(const UiThreadReference&) = delete;
  UiThreadReference& operator=(const UiThreadReference&) = delete;
  T* operator->() const { return object_; }
  T* Get() const { return object_; }
  // Gives the reference back now; only on the thread that took it.
  void Reset() {
    if (object_) object_->Release();
    object_ = nullptr;
  }

 private:
  T* object_;
  UiThreadPoster poster_;
  std::thread::id owner_;
};

// Puts interfaces into streams on the creating thread and takes them out on the worker.
zr::ComPtr<IStream> MarshalToWorker(IUnknown* object);
zr::ComPtr<IDispatch> UnmarshalOnWorker(zr::ComPtr<IStream>& stream);
