// Block allocation for WideTextArena.
#include "engine/stream/wide_text_arena.h"

WCHAR* WideTextArena::Allocate(size_t count) {
  size_t run = FirstFitting(count);
  if (run < runStarts_.size()) {
    WCHAR* start = runStarts_[run];
    size_t left = runCounts_[run] - count;
    if (left < 3) {
      runCounts_[run] = 0;  // dropped: its last units are lost
    } else {
      runStarts_[run] += count;
      runCounts_[run] = left;
    }
    return start;
  }
  size_t size = count > kBlockUnits - 3 ? count : kBlockUnits;  // count + 2 > 16383, without overflow
  // Make room in the lists first, so that a failure leaves no block outside them.
  blocks_.reserve(blocks_.size() + 1);
  if (size > count) {
    runStarts_.reserve(runStarts_.size() + 1);
    runCounts_.reserve(runCounts_.size() + 1);
  }
  blocks_.push_back(Block{std::make_unique_for_overwrite<WCHAR[]>(size), size});
  WCHAR* start = blocks_.back().units.get();
  if (size > count) {
    runStarts_.push_back(start + count);
    runCounts_.push_back(size - count);
  }
  return start;
}

size_t WideTextArena::FirstFitting(size_t count) {
  // A dropped run holds 0 units and never fits, not even a request of 0 units.
  auto fits = [&](size_t run) { return runCounts_[run] != 0 && runCounts_[run] >= count; };
  if (count > kCursorSizes) {
    for (size_t run = 0; run < runCounts_.size(); ++run)
      if (fits(run)) return run;
    return runCounts_.size();
  }
  size_t run = cursors_[count];
  while (run < runCounts_.size() && !fits(run)) ++run;
  cursors_[count] = static_cast<uint32_t>(run);
  return run;
}

std::vector<WideTextArena::FreeRun> WideTextArena::FreeRuns() const {
  std::vector<FreeRun> runs;
  for (size_t run = 0; run < runStarts_.size(); ++run)
    if (runCounts_[run] != 0) runs.push_back(FreeRun{runStarts_[run], runCounts_[run]});
  return runs;
}
