// Finds the stretch of a parsed sentence that a selection of its text picks out, so that other
// readings can be asked for that differ at that stretch only, and finds where a stretch of the
// source sits in a rendering.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/markup/int_array.h"
#include "engine/parser/forest_scores.h"
#include "engine/parser/parse_graph_node.h"
#include "engine/parser/sentence_context.h"

// Tokens `first` to `last` (inclusive) of the sentence.
struct TokenExtent {
  uint16_t first = 0;
  uint16_t last = 0;
  bool operator==(const TokenExtent&) const = default;
};

// Positions [start, end) of a text: of the sentence's source, or of a rendering's output.
struct TextSpan {
  uint16_t start = 0;
  uint16_t end = 0;
  bool operator==(const TextSpan&) const = default;
};

// Searches a rendered tree in pre-order (a node, its children, then its following siblings) for
// the first node made from a parse node over exactly `source`; `output` gets that node's output
// span. False, with `output` untouched, when there is none.
bool FindNodeOutputSpan(TextSpan& output, const zr::ParseGraphNode* root, TextSpan source);

class AltTranslationHelper {
 public:
  static constexpr int kNoOutput = 101;
  // Flags of FindExtent: the range is given in positions of a rendering's output; a node of the
  // rendering whose output is exactly the range stops the search for a narrower one.
  enum : unsigned { kOutputPositions = 1, kExact = 2 };

  explicit AltTranslationHelper(const SentenceContext& context) : context_(context) {}

  // Maps the range [start, end) to the stretches of tokens that readings can vary over, kept in
  // Extents(). In source offsets (as the sentence's tokens count them): a range inside one word
  // becomes that word, and the stretches are those of the forest's nodes that cover the range's
  // words, narrowest first, those that `tree` (the best reading, when given) has a node over
  // before the others. In output positions of `tree` (a rendering of the sentence): a range
  // inside the output of one word stands for that word; otherwise the nodes of the rendering made
  // from the parse that hold the range, innermost first. Answers 0, or kNoOutput when nothing
  // corresponds.
  int FindExtent(uint16_t start, uint16_t end, unsigned flags = 0, const zr::ParseGraphNode* tree = nullptr);
  const std::vector<TokenExtent>& Extents() const { return extents_; }
  // The source text of tokens `extent`.
  TextSpan SourceOf(const TokenExtent& extent) const;
  // Two elements per token of the sentence, in order: the output start and end of the word in
  // the rendered tree, or -1 and -1 when the word has no node of its own there.
  void WordExtents(IntArray& extents, const zr::ParseGraphNode* tree) const;

 private:
  int FindSourceExtent(uint16_t start, uint16_t end, const zr::ParseGraphNode* best);
  int FindOutputExtent(uint16_t start, uint16_t end, bool exact, const zr::ParseGraphNode* rendered);
  // The nodes of the rendering made from the parse whose output holds [start, end), innermost
  // first.
  void CheckJExtentEquivGraphWalker(uint16_t start, uint16_t end, bool exact, const zr::ParseGraphNode* rendered);
  // The tokens of a source stretch, when they start and end with it.
  std::optional<TokenExtent> TokensOf(TextSpan source) const;
  bool ForestHas(const TokenExtent& extent) const;

  const SentenceContext& context_;
  std::vector<TokenExtent> extents_;
};
