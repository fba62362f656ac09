// The scored packed forest of a sentence: chart nodes (one distinct analysis of a cell entry each)
// with their alternatives (the ways the node was derived), and the store that owns them.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/common/semantic_features.h"
#include "engine/dictionary/dictionary.h"

class ChartNode;

// One derivation of a node: its daughters (none for a reading, one for a unary rule), the rule
// (0 for a reading) and the score.
struct ChartAlternative {
  ChartNode* left = nullptr;
  ChartNode* right = nullptr;
  uint16_t rule = 0;
  float score = 0;
  int32_t serial = 0;
};

// Flags of ChartNode::flags.
enum : uint16_t {
  kNodeEntryFlag04 = 0x01,    // the entry was a marked variant
  kNodeEntryFlag08 = 0x02,    // the entry carried the lexical-condition flag
  kNodeHasReading = 0x04,     // made from a dictionary reading
  kNodeBalanceTag = 0x08,     // the tag is one of the grammar's balance tags
  kNodeIntermediate = 0x10,   // an intermediate category (tag 15000 or above)
  kNodeBoundarySplit = 0x20,  // a boundary-checked split
  kNodeSourceWords = 0x40,    // a fragment of raw source words
  kNodeMarkedRule = 0x80,     // the entry's rule carries the mark bit
};

class ChartNode {
 public:
  uint16_t mark = 0;
  uint16_t tag = 0;
  bool hasVector = false;
  uint16_t vector[13] = {};  // the feature vector (a copy of the entry's)
  uint16_t flags = 0;
  FinePOS_EX reading;  // null for derived nodes
  Paraphrase_EX paraphrase;
  uint16_t spanStart = 0;
  uint16_t spanEnd = 0;
  uint8_t attributes[2] = {};
  float score = 0;  // the candidate's own score
  zr::FeatureRecords records{};
  std::vector<ChartAlternative*> alternatives;  // best first in single-translation mode
  float analysisCount = 0;
  int32_t serial = 0;
  // Balance state carried up through intermediate categories.
  uint8_t width = 0;
  uint8_t carriedMinimum = 0;
  float carriedRatio = 0;

  const uint16_t* Vector() const { return hasVector ? vector : nullptr; }
  // The best alternative score; -inf without alternatives.
  float BestScore() const;
};

// Owns every node and alternative of one sentence; nothing is freed before the sentence ends.
struct ChartForest {
  std::deque<ChartNode> nodes;
  std::deque<ChartAlternative> alternatives;
  std::vector<ChartNode*> parseHeads;

  ChartNode* NewNode() { return &nodes.emplace_back(); }
  ChartAlternative* NewAlternative() { return &alternatives.emplace_back(); }
  void Clear() {
    parseHeads.clear();
    alternatives.clear();
    nodes.clear();
  }
};
