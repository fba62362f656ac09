// One long engine call on its own thread in the multi-threaded apartment.
#include "appframework/simple_ole_call_thread.h"

#include <chrono>

#include "platform/com/activation.h"
#include "platform/com/apartment_wake.h"
#include "platform/com/com_error.h"
#include "platform/com/marshal.h"

// Runs ThreadBody on a detached thread and publishes the outcome through atomic flags and the
// guarded ended_. Start gives the thread a shared_ptr to the worker, so a shared_ptr must already
// own the object; Run joins the multi-threaded apartment, turns exceptions into result_ and
// signals the end. Interfaces are marshalled into streams before the start and unmarshalled in the
// body, and WaitPumping serves calls into the waiter's apartment while it waits.
SimpleOLECallThread::~SimpleOLECallThread() = default;

bool SimpleOLECallThread::Cancel() {
  // failed_ is set before finished_, so a reader that sees the worker finished also sees that it
  // failed.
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
    // A ComError that carries a success code still has to count as a failure, hence E_FAIL.
    result_ = error.Result() < 0 ? error.Result() : E_FAIL;
    failed_ = true;
  } catch (...) {
    result_ = E_FAIL;
    failed_ = true;
  }
  if (SUCCEEDED(joined)) CoUninitialize();
  finished_ = true;
  {
    // Setting ended_ under the mutex keeps a waiter from missing the signal between its test and
    // its wait.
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
    // Served before the lock is taken, so a call that arrives here may use Ended() without
    // deadlock.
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

zr::ComPtr<IStream> MarshalToWorker(IUnknown* object) {
  zr::ComPtr<IStream> stream;
  if (object)
    zr::ThrowIfFailed(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, object, stream.ReleaseAndGetAddressOf()));
  return stream;
}

zr::ComPtr<IDispatch> UnmarshalOnWorker(zr::ComPtr<IStream>& stream) {
  zr::ComPtr<IDispatch> object;
  // MarshalToWorker gives a null stream for a null object, and a stream already used is null too;
  // both yield a null object.
  if (!stream) return object;
  // The stream is released by the call, whatever it answers.
  zr::ThrowIfFailed(CoGetInterfaceAndReleaseStream(stream.Detach(), IID_IDispatch,
                                                   reinterpret_cast<void**>(object.ReleaseAndGetAddressOf())));
  return object;
}
