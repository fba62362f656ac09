// The proxy's wait and lock objects.
#include "webproxy/wait_objects.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <thread>

#include "platform/kernel/message_queue.h"
#include "platform/ui/thread_messages.h"
#include "platform/ui/wx_event_wait.h"

namespace {

// Sets an event once `timeoutMs` has passed, unless it is called off first.
class Alarm {
 public:
  explicit Alarm(DWORD timeoutMs)
      : rung_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), off_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this, timeoutMs] {
      if (WaitForSingleObject(off_, timeoutMs) == WAIT_TIMEOUT) SetEvent(rung_);
    });
  }
  ~Alarm() {
    SetEvent(off_);
    thread_.join();
    CloseHandle(off_);
    CloseHandle(rung_);
  }
  Alarm(const Alarm&) = delete;
  Alarm& operator=(const Alarm&) = delete;
  HANDLE Rung() const { return rung_; }

 private:
  HANDLE rung_;
  HANDLE off_;
  std::thread thread_;
};

// The wait of the user-interface thread: the toolkit's loop runs meanwhile.
int WaitOnUserInterfaceThread(HANDLE handle, DWORD timeoutMs) {
  if (timeoutMs == INFINITE) return zr::ui::WaitPumpingEvents(1, &handle) == WAIT_OBJECT_0 ? 1 : 0;
  if (WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) return 1;
  if (timeoutMs == 0) return 0;
  Alarm alarm(timeoutMs);
  const HANDLE handles[2] = {handle, alarm.Rung()};
  return zr::ui::WaitPumpingEvents(2, handles) == WAIT_OBJECT_0 ? 1 : 0;
}

// The wait of any other thread: its queued messages and the calls into its apartment are served.
int WaitOnThreadQueue(HANDLE handle, DWORD timeoutMs) {
  for (;;) {
    const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, timeoutMs, QS_ALLINPUT);
    if (result == WAIT_OBJECT_0) return 1;
    if (result != WAIT_OBJECT_0 + 1) return 0;
    // A new wait after the messages takes the whole time-out again.
    if (!zr::ui::DispatchThreadMessages()) return 0;
    if (WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) return 1;
  }
}

}  // namespace

int WaitForHandlePumping(HANDLE handle, DWORD timeoutMs) {
  if (!handle) return 0;
  // The toolkit's events belong to its main thread: only there may a wait run its loop.
  if (wxTheApp && wxThread::IsMain()) return WaitOnUserInterfaceThread(handle, timeoutMs);
  return WaitOnThreadQueue(handle, timeoutMs);
}

WaitableObject::~WaitableObject() {
  if (handle_) CloseHandle(handle_);
}

bool WaitableObject::Lock(DWORD timeoutMs) { return WaitForHandlePumping(handle_, timeoutMs) == 1; }

bool WaitableObject::Unlock(LONG, LONG*) { return true; }

WaitableEvent::WaitableEvent(bool initiallySignalled, bool manualReset, const char* name)
    : WaitableObject(CreateEventA(nullptr, manualReset, initiallySignalled, name)) {}

bool WaitableEvent::Unlock(LONG, LONG*) { return true; }

bool WaitableEvent::SetEvent() { return ::SetEvent(Handle()) != FALSE; }

bool WaitableEvent::PulseEvent() { return ::PulseEvent(Handle()) != FALSE; }

bool WaitableEvent::ResetEvent() { return ::ResetEvent(Handle()) != FALSE; }

CriticalSectionObject::CriticalSectionObject() : WaitableObject(nullptr) { InitializeCriticalSection(&section_); }

CriticalSectionObject::~CriticalSectionObject() { DeleteCriticalSection(&section_); }

bool CriticalSectionObject::Lock(DWORD) { return Lock(); }

bool CriticalSectionObject::Unlock(LONG, LONG*) { return true; }

bool CriticalSectionObject::Unlock() {
  LeaveCriticalSection(&section_);
  return true;
}

bool CriticalSectionObject::Lock() {
  EnterCriticalSection(&section_);
  return true;
}

ScopedLock::ScopedLock(WaitableObject& object, bool lockNow) : object_(object) {
  if (lockNow) Lock(INFINITE);
}

bool ScopedLock::Lock(DWORD timeoutMs) {
  acquired_ = object_.Lock(timeoutMs);
  return acquired_;
}

bool ScopedLock::Unlock() {
  if (acquired_) acquired_ = !object_.Unlock();
  return !acquired_;
}

CriticalSectionObject& ProcessLock() {
  // Made on first use and never destroyed: connection threads may still take it while the
  // process ends.
  static CriticalSectionObject* const lock = new CriticalSectionObject;
  return *lock;
}
