// Chart cells and their entry arrays.
#include "engine/parser/chart.h"

#include <algorithm>
#include <cstring>

#include "engine/parser/hit_limit_exception.h"

CellEntry& ChartCell::AppendEntry() {
  if (entryCount == entryCapacity || entryCapacity == 0) {
    auto capacity = static_cast<uint16_t>(std::max<int>(entryCount, entryCapacity) + 30);
    auto* grown = new CellEntry[capacity]();
    if (entryCount) std::copy_n(entries, entryCount, grown);
    ReleaseEntries();
    entries = grown;
    entryCapacity = capacity;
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
  auto* cut = new CellEntry[capacity]();
  std::copy_n(entries, entryCount, cut);
  delete[] entries;
  entries = cut;
  entryCapacity = capacity;
}

void ChartCell::ReleaseEntries() {
  if (entryCapacity != 0) delete[] entries;
  entries = nullptr;
  entryCapacity = 0;
}

Chart::Chart(uint16_t tokenCount) : tokenCount_(tokenCount), cells_(ChartCellIndex(tokenCount, 0)) {}

void Chart::AddChartFinePOS(CellEntry& entry, const FinePOS_EX& reading, uint32_t number) {
  if (readings_.size() > UINT16_MAX) throw HitLimitException("too many readings in one chart");
  readings_.push_back({reading, number});
  entry.daughterA = static_cast<uint16_t>(readings_.size() - 1);
}
