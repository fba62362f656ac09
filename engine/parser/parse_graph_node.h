// A node of the parse tree that transfer and generation reshape: category, feature texts, span,
// output text and reading, semantic records, and the sibling/child links with their holder link.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/semantic_features.h"
#include "engine/dictionary/dictionary.h"

namespace zr {

// The reading a node shows: a fine part of speech and the chosen paraphrase.
struct NodeReading {
  FinePOS_EX finePOS;
  Paraphrase_EX paraphrase;
};

class ParseNodeArena;

// Nodes are linked by raw pointers and owned by the arena that made them (ParseNodeArena), which
// frees them all at once: a tree and everything made from it lives as long as the one rendering
// of a sentence it serves. Walks over children and siblings are iterative, so deep and long trees
// do not grow the stack.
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

  ParseGraphNode(const ParseGraphNode&) = delete;
  ParseGraphNode& operator=(const ParseGraphNode&) = delete;

  // The arena that made the node; new nodes of its tree come from there.
  ParseNodeArena& Arena() const { return *arena_; }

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

  // Takes the node, its children and its following siblings out of the tree: clears its holder's
  // link to it. The nodes stay in their arena until it goes. Null does nothing.
  static void DropSubtree(ParseGraphNode* node);
  // A deep copy of the node, its children and its following siblings, in the node's arena; null
  // gives null.
  static ParseGraphNode* CloneTree(const ParseGraphNode* node);
  // A copy of one node's fields without its links (texts duplicated, reading and records copied),
  // in the node's arena.
  static ParseGraphNode* CloneNode(const ParseGraphNode& node);
  // A copy of node takes over node's children; node's children become other then the copy
  // (otherFirst; other's next sibling is replaced) or the copy then other (other keeps what
  // follows it). Node then loses its texts and reading, its text kind and flags 0x08 and 0x10:
  // it becomes the phrase node above its own copy.
  static void InsertCopyWithChild(ParseGraphNode* node, ParseGraphNode* other, bool otherFirst);

  // The last node of the sibling chain that starts here.
  ParseGraphNode* LastSibling();

 private:
  friend class ParseNodeArena;
  ParseGraphNode() = default;

  ParseNodeArena* arena_ = nullptr;
};

// The owner of the nodes of one parse tree and of every node made from them while the tree is
// reshaped and rendered. Nodes come in blocks, so a tree costs a few allocations instead of one
// per node, and all are freed together when the arena goes.
class ParseNodeArena {
 public:
  ParseNodeArena();
  ~ParseNodeArena();
  ParseNodeArena(const ParseNodeArena&) = delete;
  ParseNodeArena& operator=(const ParseNodeArena&) = delete;

  // A blank node that lives as long as the arena.
  ParseGraphNode* NewNode();
  // The nodes made so far.
  size_t NodeCount() const { return count_; }

 private:
  static constexpr size_t kBlockNodes = 32;
  struct Block {
    ParseGraphNode nodes[kBlockNodes];
  };
  std::vector<std::unique_ptr<Block>> blocks_;
  size_t count_ = 0;
};

}  // namespace zr
