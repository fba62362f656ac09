// Storage of many short UTF-16 texts in large blocks that are freed only all at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kernel/types.h"

// Hands out runs of UTF-16 units cut from 16384-unit blocks. Nothing handed out is returned:
// memory goes back only when the arena is destroyed. Not thread-safe: its owner locks it.
class WideTextArena {
 public:
  static constexpr size_t kBlockUnits = 0x4000;

  WideTextArena() = default;
  WideTextArena(const WideTextArena&) = delete;
  WideTextArena& operator=(const WideTextArena&) = delete;

  // count writable units, valid for the arena's life. Takes the first free run (in the order
  // runs were added) that is large enough; a run left with fewer than 3 units is dropped (those
  // units are lost). Without a fitting run a new block is made: 16384 units, or exactly count
  // units when count + 2 exceeds 16383; its unused tail becomes a free run. Throws
  // std::bad_alloc when memory is out.
  WCHAR* Allocate(size_t count);

  // Inspection for tests.
  size_t BlockCount() const { return blocks_.size(); }
  size_t BlockSize(size_t index) const { return blocks_[index].size; }
  struct FreeRun {
    WCHAR* start;
    size_t count;
  };
  // The free runs in the order they were added.
  std::vector<FreeRun> FreeRuns() const;

 private:
  struct Block {
    std::unique_ptr<WCHAR[]> units;
    size_t size;
  };
  // Finding the first fitting run must not walk every run ever added (each block leaves one
  // tail, often too short to be used again). Runs only shrink or are dropped, and new runs come
  // last, so for a given request size the first fitting run never moves back: one cursor per
  // size up to kCursorSizes remembers where it stands. Longer requests, which are rare, walk.
  static constexpr size_t kCursorSizes = 1024;
  size_t FirstFitting(size_t count);

  std::vector<Block> blocks_;      // every block, in allocation order
  std::vector<WCHAR*> runStarts_;  // start of each run ever added, in order
  std::vector<size_t> runCounts_;  // units left in each run; 0 once dropped
  std::vector<uint32_t> cursors_ = std::vector<uint32_t>(kCursorSizes + 1, 0);  // by request size
};
