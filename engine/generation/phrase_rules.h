// Dictionary phrase rules: a small rewriting rule a dictionary translation carries in its extra
// text ("(for :=wo :PostP)"), matched backwards from the word that carries it over the words
// before it, whose actions then retag, recategorise, re-text or insert nodes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/parser/parse_graph_node.h"

namespace zr {

struct PhraseElement {
  static constexpr size_t kMaxName = 30, kMaxBraced = 81, kMaxActionText = 60, kMaxAngle = 62;
  enum Kind : uint8_t { kNone = 0, kTagName = 1, kHeadword = 2, kCategory = 3 };
  enum Repetition : uint8_t { kOne = 0, kGap = 1, kZeroOrMore = 2 };
  enum Operation : uint8_t {
    kInsertAfter = 0,      // "@"
    kInsertWithChild = 1,  // "+"
    kLastChild = 2,        // "="
    kNoOperation = 3,
    kItself = 4,            // "#"
    kInsertWithChild2 = 5,  // "-"
  };

  Kind kind = kNone;
  std::string name;
  bool primed = false, prefix = false, suffix = false;
  std::string braced;
  Repetition repetition = kOne;
  Operation operation = kNoOperation;
  int newTag = 0;       // 0 keeps the tag
  int newCategory = 0;  // 0 keeps the category
  std::string actionText;
  std::string angleText;
};

struct PhraseRule {
  static constexpr int kMaxElements = 10;
  std::array<PhraseElement, kMaxElements> elements;
  int count = 0;
  // Bound nodes by level: 0 the carrier, level k element count - k; null when unbound.
  std::array<ParseGraphNode*, kMaxElements + 1> bound{};
};

// Parses the notation within the text's bounds. Names and texts are cut to their limits; a text
// with more than ten elements is rejected (false, rule empty).
bool ParsePhraseRule(std::string_view text, PhraseRule& rule);

// Visits every node in pre-order; a node with a phrase rule in text2 whose elements match the
// words before it gets the rule's actions applied.
void ApplyDictionaryPhraseRules(ParseGraphNode* root);

}  // namespace zr
