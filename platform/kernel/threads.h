// Threads as kernel objects: creation (optionally suspended), exit codes and thread/process ids.
#pragma once

#include "platform/kernel/kernel_object.h"
#include "platform/kernel/types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD STACK_SIZE_PARAM_IS_A_RESERVATION = 0x00010000;
constexpr DWORD STILL_ACTIVE = 259;

// Starts start(parameter) on a new thread and returns a handle that becomes signaled when the
// thread ends; the thread's exit code is start's return value. stackSize 0 uses the default
// size, other values are rounded up to the system minimum. With CREATE_SUSPENDED the thread runs
// only after ResumeThread. threadId (may be null) receives the new thread's id. Returns null with
// the last error set when the thread cannot be created. The thread runs on after its handle is
// closed.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId);

// Decrements the thread's suspend count and lets it run when it reaches zero. Returns the count
// before the call, or (DWORD)-1 with ERROR_INVALID_HANDLE.
DWORD ResumeThread(HANDLE thread);

// Exit code of the thread, or STILL_ACTIVE while it runs. FALSE with ERROR_INVALID_HANDLE.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

// The calling thread's id, unique in the system while the thread lives (the kernel's thread id).
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// The id of the thread behind a thread handle; 0 with ERROR_INVALID_HANDLE.
DWORD GetThreadId(HANDLE thread);
