// COM task memory and the HGLOBAL memory blocks that clipboard and memory streams hand around.
#pragma once

#include "platform/kernel/types.h"

// Task memory: blocks that one side of an interface allocates and the other frees. Both accept
// null; CoTaskMemRealloc(nullptr, n) allocates and CoTaskMemRealloc(p, 0) frees and returns null.
void* CoTaskMemAlloc(SIZE_T size);
void* CoTaskMemRealloc(void* block, SIZE_T size);
void CoTaskMemFree(void* block);

// A global memory block. Fixed blocks (GMEM_FIXED) are their own address; moveable ones are a
// handle that GlobalLock turns into an address and that keeps a lock count.
using HGLOBAL = void*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Null on failure. A zero-size moveable block is allowed (GlobalLock of it answers null).
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Resizes, keeping the contents (and zeroing the growth with GMEM_ZEROINIT). A moveable block
// keeps its handle; a fixed block may move. Null on failure, the old block left intact.
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
// Address of the block's bytes; each lock of a moveable block counts. Null for a null handle.
LPVOID GlobalLock(HGLOBAL mem);
// TRUE while a moveable block stays locked; FALSE once its lock count reaches zero.
BOOL GlobalUnlock(HGLOBAL mem);
SIZE_T GlobalSize(HGLOBAL mem);
// Null on success; the handle itself when it cannot be freed.
HGLOBAL GlobalFree(HGLOBAL mem);
