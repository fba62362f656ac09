// Chart cells and their entry arrays.
#include "engine/parser/chart.h"

#include <algorithm>
#include <cstring>

#include "engine/parser/hit_limit_exception.h"

// Manages the entry array of a chart cell, the size of the triangular chart and its list of
// readings. Each change of array goes through Adopt, which sets the pointer and the capacity
// together but leaves entryCount to its callers. References to entries therefore last only until
// an append that has to grow the array.
CellEntry& ChartCell::AppendEntry() {
  if (entryCount == entryCapacity || entryCapacity == 0) {
    auto capacity = static_cast<uint16_t>(std::max<int>(entryCount, entryCapacity) + 30);
    std::vector<CellEntry> grown(capacity);
    std::copy_n(entries, entryCount, grown.begin());
    Adopt(std::move(grown));
  }
  entries[entryCount] = CellEntry();
  return entries[entryCount++];
}

void ChartCell::RemoveEntry(uint16_t i) {
  if (i >= entryCount) return;
  std::copy(entries + i + 1, entries + entryCount, entries + i);
  --entryCount;
}

void ChartCell::ShrinkEntries() {
  if (entryCapacity == 0) return;
  auto capacity = static_cast<uint16_t>(std::max<int>(entryCount, 1));
  if (capacity == entryCapacity) return;
  std::vector<CellEntry> cut(capacity);
  std::copy_n(entries, entryCount, cut.begin());
  Adopt(std::move(cut));
}

void ChartCell::ReleaseEntries() { Adopt({}); }

void ChartCell::ReplaceEntries(std::vector<CellEntry> stored) {
  entryCount = static_cast<uint16_t>(stored.size());
  Adopt(std::move(stored));
}

void ChartCell::Adopt(std::vector<CellEntry> array) {
  storage_ = std::move(array);
  entries = storage_.empty() ? nullptr : storage_.data();
  entryCapacity = static_cast<uint16_t>(storage_.size());
}

// ChartCellIndex(n, 0) is one past the last cell: 4 tokens give 10 cells.
Chart::Chart(uint16_t tokenCount) : tokenCount_(tokenCount), cells_(ChartCellIndex(tokenCount, 0)) {}

bool Chart::CrossingSpanHasFlags(int extent, int last, uint16_t mask) const {
  int n = tokenCount_;
  int first = last - extent;
  auto flagged = [&](int a1, int a2) {
    const ChartCell& cell = Cell(a2, a2 - a1);
    return ((cell.cellFlags | cell.cellFlags2 << 8) & mask) != 0;
  };
  // Spans that start before the span and end inside it, then spans that start inside it and end
  // after it.
  for (int a2 = first; a2 < last; ++a2) {
    // For extent 1 and last 3 (tokens 2 and 3), this loop tests the spans 0-2 and 1-2, and the
    // second one those from token 3 to a later token.
    for (int a1 = 0; a1 < first; ++a1) {
      if (flagged(a1, a2)) return true;
    }
  }
  for (int a1 = first + 1; a1 <= last; ++a1) {
    for (int a2 = last + 1; a2 < n; ++a2) {
      if (flagged(a1, a2)) return true;
    }
  }
  return false;
}

void Chart::AddChartFinePOS(CellEntry& entry, const FinePOS_EX& reading, uint32_t number) {
  // daughterA holds 16 bits: a list of 65535 readings still takes one more, at index 65535, and a
  // list of 65536 throws.
  if (readings_.size() > UINT16_MAX) throw HitLimitException("too many readings in one chart");
  readings_.push_back({reading, number});
  entry.daughterA = static_cast<uint16_t>(readings_.size() - 1);
}
