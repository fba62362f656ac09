// Finds the stretch of a parsed sentence that a selection of its text picks out, so that other
// readings can be asked for that differ at that stretch only, and finds where a stretch of the
// source sits in a rendering.
#pragma once

#include <cstdint>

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

  explicit AltTranslationHelper(const SentenceContext& context) : context_(context) {}

  // Maps the text range [start, end) of the sentence (offsets as its tokens count them) to the
  // tokens it covers: a range inside one word becomes that word. Answers 0 when some analysis
  // of the forest has a node over exactly those tokens, else kNoOutput.
  int FindExtent(uint16_t start, uint16_t end);
  const TokenExtent& Extent() const { return extent_; }
  // The source text of the found extent.
  TextSpan ExtentSource() const;
  // Two elements per token of the sentence, in order: the output start and end of the word in
  // the rendered tree, or -1 and -1 when the word has no node of its own there.
  void WordExtents(IntArray& extents, const zr::ParseGraphNode* tree) const;

 private:
  const SentenceContext& context_;
  TokenExtent extent_;
};
