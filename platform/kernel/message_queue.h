// Per-thread message queues: posting thread messages, GetMessage/PeekMessage and waits that
// also wake on queued input.
#pragma once

#include "platform/kernel/synchronization.h"
#include "platform/kernel/types.h"

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Kinds of queued input a message wait wakes on. Only posted messages exist here, so the wait
// wakes on QS_POSTMESSAGE and QS_ALLPOSTMESSAGE (and the masks that include them).
constexpr DWORD QS_KEY = 0x0001;
constexpr DWORD QS_MOUSEMOVE = 0x0002;
constexpr DWORD QS_MOUSEBUTTON = 0x0004;
constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_TIMER = 0x0010;
constexpr DWORD QS_PAINT = 0x0020;
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_HOTKEY = 0x0080;
constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
constexpr DWORD QS_RAWINPUT = 0x0400;
constexpr DWORD QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr DWORD QS_INPUT = QS_MOUSE | QS_KEY | QS_RAWINPUT;
constexpr DWORD QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
constexpr DWORD QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;

constexpr DWORD MWMO_WAITALL = 0x0001;
constexpr DWORD MWMO_ALERTABLE = 0x0002;
constexpr DWORD MWMO_INPUTAVAILABLE = 0x0004;

struct POINT {
  LONG x;
  LONG y;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // GetTickCount when posted
  POINT pt;
};
using LPMSG = MSG*;

// Appends a message to the queue of the given thread. FALSE with ERROR_INVALID_THREAD_ID when
// that thread does not exist or has no queue yet (a thread gets its queue on its first
// GetMessage, PeekMessage, MsgWaitForMultipleObjects(Ex) or PostQuitMessage call, or from
// zr::CreateThreadMessageQueue).
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);

namespace zr {
// Gives the calling thread its message queue now (nothing when it has one), so that messages
// posted to it before its first message call are kept. A single-threaded apartment gets its
// queue this way when it is entered.
void CreateThreadMessageQueue();
}  // namespace zr

// Asks the calling thread's message loop to end: once no other posted message waits, GetMessage
// and PeekMessage deliver WM_QUIT with wParam = exitCode (once).
void PostQuitMessage(INT exitCode);

// Waits for a message of the calling thread in [filterMin, filterMax] (both 0: any message;
// WM_QUIT is delivered whatever the filter), removes it and stores it. Returns 0 for WM_QUIT,
// non-zero for other messages, -1 with ERROR_INVALID_PARAMETER for a null msg. hwnd must be
// null (thread messages) or (HWND)-1; windows do not exist in this layer.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);

// Like GetMessage without waiting: TRUE and the message when one is there (removed with
// PM_REMOVE, left with PM_NOREMOVE), FALSE when none is.
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);

// Waits like WaitForMultipleObjects and also for input of the calling thread's queue that wakeMask
// selects; returns WAIT_OBJECT_0 + count for input. Input counts as new when it was posted after
// the thread last called GetMessage or PeekMessage (for QS_ALLPOSTMESSAGE: whenever a posted
// message is queued). count may be 0 (wait for input only).
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);

// As MsgWaitForMultipleObjects; flags: MWMO_WAITALL, MWMO_INPUTAVAILABLE (input already queued
// counts even when it was seen before), MWMO_ALERTABLE (accepted; there are no APCs here).
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask, DWORD flags);
