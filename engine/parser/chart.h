// The chart of one sentence: one cell per span of tokens, each with its analyses (cell entries),
// the feature vectors they refer to, and the marks that look-up and the parse leave on it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/dictionary/dictionary.h"
#include "engine/parser/feature_vectors.h"

class ChartNode;
struct CategoryDirectory;

// Values of CellEntry::kind besides a binary split.
constexpr uint8_t kLexicalEntryKind = 254;
constexpr uint8_t kUnaryEntryKind = 255;

// One analysis of a span.
struct CellEntry {
  uint16_t tag = 0;        // category; below 15000 a lexical tag
  uint16_t features = 0;   // offset of the feature vector in the cell's store; 0 none
  uint8_t entryFlags = 0;  // meanings given by look-up and the parse
  uint8_t kind = 0;        // kLexicalEntryKind, kUnaryEntryKind, or the split of a binary derivation
  uint16_t daughterA = 0;  // lexical: index in the chart's readings; derived: left or only daughter
  uint16_t daughterB = 0;  // the right daughter
  uint16_t rule = 0;       // rule number in the low 15 bits, bit 15 a mark
  float score = 0;
};

// Flags of CellEntry::entryFlags.
enum : uint8_t {
  kEntryNotFirst = 0x01,          // stored: not the first entry of its edge (or dropped)
  kEntryFollowed = 0x02,          // stored: another entry of the same edge follows
  kEntryMarked = 0x04,            // the marked variant of its category
  kEntryLexicalCondition = 0x08,  // the lexical condition flag
  kEntryPreferred = 0x10,         // a preferred reading
  kEntryNodesBuilt = 0x20,        // scoring: the edge's chart nodes exist
  kEntryNodesInProgress = 0x40,   // scoring: the edge's chart nodes are being built
  kEntryCarried = 0x80,           // inherited from any daughter that has it
};

// Flags of ChartCell::cellFlags.
enum : uint8_t {
  kCellStartsCapital = 0x01,      // single token: it starts with an ASCII capital
  kCellTokenMixedCase = 0x02,     // single token: token flag 0x04
  kCellHeadwordCapital = 0x04,    // single token: a headword is capitalised here
  kCellHeadwordLowerCase = 0x08,  // single token: a headword is lower-case here
  kCellCapitalSequence = 0x10,    // holds a capital-sequence reading
  kCellSegment = 0x20,            // an island for the parse (POS settings, clause splits)
  kCellNoFixedUnits = 0x80,       // kept out of the fixed-unit step
};
// Flags of ChartCell::cellFlags2.
enum : uint8_t {
  kCellPOSSettingApplied = 0x01,  // the POS setting is strict, or its own readings replaced the span's
  kCellFixedUnitEnforced = 0x02,
  kCellHasFixedUnit = 0x04,
  kCellBeyondSequenceReading = 0x08,
};

// One cell. Its entries are an array the cell owns: `entries` points at its entryCapacity
// elements (null when there are none), of which the first entryCount are in use.
struct ChartCell {
  ChartCell() = default;
  ChartCell(const ChartCell&) = delete;
  ChartCell& operator=(const ChartCell&) = delete;

  // Appends a zeroed entry, growing the array by 30 entries when it is full; returns it.
  CellEntry& AppendEntry();
  // Removes entry i; the following ones move down.
  void RemoveEntry(uint16_t i);
  void RemoveAllEntries() { entryCount = 0; }
  // Cuts a heap array to entryCount entries (at least 1).
  void ShrinkEntries();
  void ReleaseEntries();
  // Replaces the entries by `stored`, all of them in use.
  void ReplaceEntries(std::vector<CellEntry> stored);

  CellEntry* entries = nullptr;
  uint16_t entryCapacity = 0;
  uint16_t entryCount = 0;
  FeatureStore featureStore;
  CategoryDirectory* categoryDirectory = nullptr;
  std::vector<std::pair<uint16_t, std::vector<ChartNode*>>> entryNodeLists;
  uint16_t fragmentCost = 0;
  uint16_t fragmentSplit = 0;
  std::unique_ptr<FinePOS_EX> preferredFinePOS;
  int16_t posSetting = 0;
  std::vector<std::pair<FinePOS_EX, uint32_t>> setPOSFinePOS;
  uint8_t cellFlags = 0;
  uint8_t cellFlags2 = 0;

 private:
  // Makes `array` the entries' storage (its size the capacity), keeping entryCount.
  void Adopt(std::vector<CellEntry> array);

  std::vector<CellEntry> storage_;
};

// The reading a lexical entry refers to (by its index in the chart's list), with a number.
struct ChartReading {
  FinePOS_EX reading;
  uint32_t number = 0;
};

// Index of the cell of the span that ends at token j and reaches back e tokens.
constexpr size_t ChartCellIndex(size_t j, size_t e) { return j * (j + 1) / 2 + e; }

// The cells of a sentence of n tokens and the readings their lexical entries name.
class Chart {
 public:
  explicit Chart(uint16_t tokenCount);

  uint16_t TokenCount() const { return tokenCount_; }
  size_t CellCount() const { return cells_.size(); }
  ChartCell& Cell(size_t j, size_t e) { return cells_[ChartCellIndex(j, e)]; }
  const ChartCell& Cell(size_t j, size_t e) const { return cells_[ChartCellIndex(j, e)]; }
  ChartCell& CellAt(size_t index) { return cells_[index]; }

  // Appends {reading, number} to the reading list and stores its index in entry.daughterA.
  void AddChartFinePOS(CellEntry& entry, const FinePOS_EX& reading, uint32_t number = 0);
  // The reading a lexical entry refers to (a new handle on it).
  FinePOS_EX ChartFinePOS(const CellEntry& entry) const { return readings_[entry.daughterA].reading; }
  const std::vector<ChartReading>& Readings() const { return readings_; }
  // Whether a cell whose span crosses the span of extent tokens ending at last (overlaps it
  // without containing it or lying inside it) has a flag of mask (cellFlags in the low byte,
  // cellFlags2 in the high byte).
  bool CrossingSpanHasFlags(int extent, int last, uint16_t mask) const;

 private:
  uint16_t tokenCount_;
  std::vector<ChartCell> cells_;
  std::vector<ChartReading> readings_;
};
