// Events, waits on one or several objects, recursive critical sections, interlocked counters,
// tick counts and Sleep.
#pragma once

#include <pthread.h>

#include "platform/kernel/errors.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/types.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED_0 = 0x00000080;
constexpr DWORD WAIT_IO_COMPLETION = 0x000000C0;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
// WAIT_TIMEOUT (258) is in errors.h: it is also an error code.
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// An event: manual reset (stays signaled until ResetEvent) or auto reset (one satisfied wait
// resets it, so each SetEvent releases exactly one waiter). A non-null name is refused with
// ERROR_NOT_SUPPORTED: events are not shared between processes. Returns null on failure.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Releases the threads waiting at this moment (all of them for a manual-reset event, one for an
// auto-reset event) and leaves the event non-signaled.
BOOL PulseEvent(HANDLE event);

// Waits until the object is signaled or the time-out (milliseconds, or INFINITE) passes.
// Returns WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED with the last error set (invalid handle).
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// Waits for any (waitAll FALSE: result WAIT_OBJECT_0 + lowest signaled index) or all (waitAll
// TRUE: result WAIT_OBJECT_0, and all are taken at once) of count objects (1 to
// MAXIMUM_WAIT_OBJECTS). WAIT_TIMEOUT after the time-out; WAIT_FAILED with ERROR_INVALID_PARAMETER
// or ERROR_INVALID_HANDLE.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds);

// A recursive lock owned by one thread at a time; the owner may enter it again and must leave it
// as often as it entered. Initialize before use and delete after the last use.
struct CRITICAL_SECTION {
  pthread_mutex_t mutex;
  DWORD OwningThread;   // id of the owning thread, 0 when free
  LONG RecursionCount;  // times the owner has entered
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
// TRUE when the lock was free or already owned by the caller (and is now entered once more).
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

// Atomic operations on 32-bit values; each is a full memory barrier. Increment and Decrement
// return the new value, Exchange and CompareExchange the value before the call.
inline LONG InterlockedIncrement(LONG volatile* target) { return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(LONG volatile* target) { return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) {
  return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
inline PVOID InterlockedExchangePointer(PVOID volatile* target, PVOID value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* target, PVOID exchange, PVOID comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}

// Milliseconds since an arbitrary start (the monotonic clock). GetTickCount is the low 32 bits
// and wraps about every 49.7 days: compare tick counts by unsigned difference.
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// Suspends the calling thread for at least the given milliseconds; Sleep(0) yields.
void Sleep(DWORD milliseconds);

namespace zr {

// Enters a critical section for the lifetime of the guard.
class CriticalSectionGuard {
 public:
  explicit CriticalSectionGuard(CRITICAL_SECTION& section) : section_(section) { EnterCriticalSection(&section_); }
  ~CriticalSectionGuard() { LeaveCriticalSection(&section_); }
  CriticalSectionGuard(const CriticalSectionGuard&) = delete;
  CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

}  // namespace zr
