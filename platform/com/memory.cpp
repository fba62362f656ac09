// COM task memory over malloc, and HGLOBAL blocks with lock counts.
#include "platform/com/memory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

// Serves task memory straight from the C heap and hands out global blocks in two forms: a fixed
// block, whose handle is the address of its bytes just past a hidden size header, and a moveable
// one, whose handle is a small record pointing at bytes allocated apart. A process-wide set of
// live moveable handles tells them apart, so the calls that take a handle look there first and
// treat one not found as fixed.
void* CoTaskMemAlloc(SIZE_T size) { return std::malloc(size ? size : 1); }

void* CoTaskMemRealloc(void* block, SIZE_T size) {
  // Null here means the block is gone, while null from realloc below means failure with the old
  // block still allocated.
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

void CoTaskMemFree(void* block) { std::free(block); }

namespace {

// A fixed block is one allocation: this header, then the caller's bytes (the handle's address).
struct alignas(std::max_align_t) FixedHeader {
  // The struct's alignment pads the header so that the caller's bytes stay aligned for ordinary
  // types: where that alignment is 16, an 8-byte size takes up 16 bytes.
  SIZE_T size;
};

// A moveable block: the handle is the address of this record, the bytes live apart.
struct MoveableBlock {
  // Null while the block's size is 0.
  void* data;
  SIZE_T size;
  UINT locks;
};

// Every live moveable handle, so that a handle can be told from a fixed block's address.
// Guarded by its own mutex; the blocks themselves are not locked (as on Windows).
struct MoveableSet {
  std::mutex mutex;
  std::unordered_set<MoveableBlock*> blocks;
};

MoveableSet& Moveables() {
  static MoveableSet set;
  return set;
}

MoveableBlock* AsMoveable(HGLOBAL mem) {
  auto& set = Moveables();
  std::lock_guard lock(set.mutex);
  auto* block = static_cast<MoveableBlock*>(mem);
  // The handle is compared by value and not dereferenced, so a fixed block's address can be tested
  // too.
  return set.blocks.count(block) ? block : nullptr;
}

FixedHeader* AsFixed(HGLOBAL mem) { return reinterpret_cast<FixedHeader*>(mem) - 1; }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  bool zero = flags & GMEM_ZEROINIT;
  if (flags & GMEM_MOVEABLE) {
    auto* block = new (std::nothrow) MoveableBlock{nullptr, bytes, 0};
    if (!block) return nullptr;
    if (bytes) {
      block->data = zero ? std::calloc(1, bytes) : std::malloc(bytes);
      if (!block->data) {
        delete block;
        return nullptr;
      }
    }
    auto& set = Moveables();
    std::lock_guard lock(set.mutex);
    set.blocks.insert(block);
    return block;
  }
  // Without this check the sum with the header could wrap round to a small allocation.
  if (bytes > SIZE_MAX - sizeof(FixedHeader)) return nullptr;
  void* raw = zero ? std::calloc(1, sizeof(FixedHeader) + bytes) : std::malloc(sizeof(FixedHeader) + bytes);
  if (!raw) return nullptr;
  auto* header = static_cast<FixedHeader*>(raw);
  header->size = bytes;
  return header + 1;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  if (!mem) return nullptr;
  bool zero = flags & GMEM_ZEROINIT;
  if (MoveableBlock* block = AsMoveable(mem)) {
    if (flags & GMEM_MODIFY) return mem;
    void* data = nullptr;
    if (bytes) {
      data = std::realloc(block->data, bytes);
      // The record still has its old data and size, so the block stays usable.
      if (!data) return nullptr;
      if (zero && bytes > block->size) std::memset(static_cast<char*>(data) + block->size, 0, bytes - block->size);
    } else {
      std::free(block->data);
    }
    block->data = data;
    block->size = bytes;
    return mem;
  }
  if (flags & GMEM_MODIFY) return mem;
  if (bytes > SIZE_MAX - sizeof(FixedHeader)) return nullptr;
  FixedHeader* header = AsFixed(mem);
  // Read first, because realloc may free the old header.
  SIZE_T old = header->size;
  auto* grown = static_cast<FixedHeader*>(std::realloc(header, sizeof(FixedHeader) + bytes));
  if (!grown) return nullptr;
  grown->size = bytes;
  // Growing from 10 to 16 bytes clears bytes 10 to 15.
  if (zero && bytes > old) std::memset(reinterpret_cast<char*>(grown + 1) + old, 0, bytes - old);
  return grown + 1;
}

LPVOID GlobalLock(HGLOBAL mem) {
  if (!mem) return nullptr;
  if (MoveableBlock* block = AsMoveable(mem)) {
    if (!block->data) return nullptr;
    ++block->locks;
    return block->data;
  }
  return mem;
}

BOOL GlobalUnlock(HGLOBAL mem) {
  if (MoveableBlock* block = mem ? AsMoveable(mem) : nullptr) {
    if (block->locks == 0) return FALSE;
    // With two locks held, the first unlock gives TRUE and the second FALSE.
    return --block->locks > 0 ? TRUE : FALSE;
  }
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL mem) {
  if (!mem) return 0;
  if (MoveableBlock* block = AsMoveable(mem)) return block->size;
  return AsFixed(mem)->size;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  if (!mem) return nullptr;
  auto& set = Moveables();
  {
    std::lock_guard lock(set.mutex);
    auto* block = static_cast<MoveableBlock*>(mem);
    // The entry must go before the record is deleted: a fixed block later given the same address
    // would otherwise pass for moveable.
    if (set.blocks.erase(block)) {
      std::free(block->data);
      delete block;
      return nullptr;
    }
  }
  std::free(AsFixed(mem));
  return nullptr;
}
