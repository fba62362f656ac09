// A node of the parse tree that transfer and generation reshape: category, feature texts, span,
// output text and reading, semantic records, and the sibling/child links with their holder link.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/common/semantic_features.h"
#include "engine/dictionary/dictionary.h"

namespace zr {

// The reading a node shows: a fine part of speech and the chosen paraphrase.
struct NodeReading {
  FinePOS_EX finePOS;
  Paraphrase_EX paraphrase;
};

// Nodes are linked by raw pointers and owned by the tree: DeleteSubtree frees a node with its
// children and following siblings. Walks over children and siblings are iterative, so deep and
// long trees do not grow the stack.
class ParseGraphNode {
 public:
  enum Flags : uint16_t {
    kChartFlag1 = 0x01,
    kChartFlag2 = 0x02,
    kGenerated = 0x04,  // made by generation or conversion; the nodes tag searches look at
    kHasReading = 0x08,
    kChartBuilt = 0x10,
    kPriorityText = 0x20,
    kSourceWords = 0x40,
    kPreferredOther = 0x80,
  };
  static constexpr uint16_t kNoPosition = 0xFFFF;
  static constexpr uint16_t kSourceWordsRule = 0xFFFF;
  static constexpr int kFeatureTextBytes = 101;

  ParseGraphNode() = default;
  ParseGraphNode(const ParseGraphNode&) = delete;
  ParseGraphNode& operator=(const ParseGraphNode&) = delete;

  ParseGraphNode* nextSibling = nullptr;
  ParseGraphNode* firstChild = nullptr;
  ParseGraphNode* holder = nullptr;
  int32_t tag = 0;
  char featureText[3][kFeatureTextBytes] = {};
  uint16_t flags = 0;
  uint16_t roleMarks = 0;
  uint16_t ruleId = 0;  // grammar row of the rule that built the node; 0 none, 0xFFFF source words
  uint16_t spanExtent = 0;
  uint16_t spanEnd = 0;
  uint16_t outputStart = kNoPosition, outputEnd = kNoPosition;
  uint16_t sourceStart = kNoPosition, sourceEnd = kNoPosition;
  std::string text;
  std::string text2;
  int32_t textKind = 0;
  int32_t readingKind = 0;
  std::unique_ptr<NodeReading> entryPair;
  FeatureRecords features{};

  // Link operations; each also sets or clears the holder link of the node it links.
  ParseGraphNode* SetNextSibling(ParseGraphNode* node);
  ParseGraphNode* SetFirstChild(ParseGraphNode* node);
  ParseGraphNode* DetachNextSibling();
  ParseGraphNode* DetachFirstChild();
  bool IsFirstChild() const { return holder && holder->firstChild == this; }
  // `node` takes this node's place in its holder's link and this node follows it; returns the
  // holder. This node must have a holder.
  ParseGraphNode* InsertBefore(ParseGraphNode* node);

  // Frees the node's children, then its following siblings, clears its holder's link to it and
  // frees the node. Null does nothing.
  static void DeleteSubtree(ParseGraphNode* node);
  // A deep copy of the node, its children and its following siblings; null gives null.
  static ParseGraphNode* CloneTree(const ParseGraphNode* node);
  // A copy of one node's fields without its links (texts duplicated, reading and records copied).
  static ParseGraphNode* CloneNode(const ParseGraphNode& node);
  // A copy of node takes over node's children; node's children become other then the copy
  // (otherFirst; other's next sibling is replaced) or the copy then other (other keeps what
  // follows it). Node then loses its texts and reading, its text kind and flags 0x08 and 0x10:
  // it becomes the phrase node above its own copy.
  static void InsertCopyWithChild(ParseGraphNode* node, ParseGraphNode* other, bool otherFirst);

  // The last node of the sibling chain that starts here.
  ParseGraphNode* LastSibling();
};

}  // namespace zr
