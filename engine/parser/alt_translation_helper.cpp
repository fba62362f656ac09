/*
 * Turns a selected range of text into stretches of tokens that the parse forest has nodes over.
 * FindExtent clears the shared extents_ list and sends source ranges to FindSourceExtent, which
 * collects covering forest nodes, and output ranges to FindOutputExtent. The latter goes back to
 * the source search when the range lies within one word's output, and otherwise walks down the
 * rendered tree. FindNodeOutputSpan links the two sides by finding the rendered node for a given
 * source span.
 */
#include "engine/parser/alt_translation_helper.h"

#include <algorithm>

bool FindNodeOutputSpan(TextSpan& output, const zr::ParseGraphNode* root, TextSpan source) {
  // Each entry is a node whose subtree and following siblings are still to be searched.
  std::vector<const zr::ParseGraphNode*> pending;
  if (root) pending.push_back(root);
  while (!pending.empty()) {
    const zr::ParseGraphNode* node = pending.back();
    pending.pop_back();
    // Nodes without a source position are ruled out first, so they cannot match by an accidental
    // equal value.
    if (node->sourceStart != zr::ParseGraphNode::kNoPosition && node->sourceStart == source.start &&
        node->sourceEnd == source.end) {
      output = {node->outputStart, node->outputEnd};
      return true;
    }
    // The sibling is pushed before the child, so the child is popped first and the search stays in
    // pre-order.
    if (node->nextSibling) pending.push_back(node->nextSibling);
    if (node->firstChild) pending.push_back(node->firstChild);
  }
  return false;
}

int AltTranslationHelper::FindExtent(uint16_t start, uint16_t end, unsigned flags, const zr::ParseGraphNode* tree) {
  extents_.clear();
  // The list is already cleared here, so every kNoOutput answer leaves Extents() empty.
  if (context_.tokenRecords.empty()) return kNoOutput;
  return flags & kOutputPositions ? FindOutputExtent(start, end, flags & kExact, tree)
                                  : FindSourceExtent(start, end, tree);
}

int AltTranslationHelper::FindSourceExtent(uint16_t start, uint16_t end, const zr::ParseGraphNode* best) {
  const std::vector<TokenRecord>& tokens = context_.tokenRecords;
  if (start >= tokens.back().end || end <= tokens.front().start || start >= end) return kNoOutput;
  // Clamping lets a selection that runs past the first or last token still match the words it
  // touches.
  start = std::max(start, tokens.front().start);
  end = std::min(end, tokens.back().end);
  // The widest word that holds the whole range stands for it.
  int widest = -1;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TokenRecord& token = tokens[i];
    // The strict comparison keeps the earliest of equally wide words.
    if (token.start <= start && end <= token.end &&
        (widest < 0 || token.end - token.start > tokens[widest].end - tokens[widest].start))
      widest = static_cast<int>(i);
  }
  int first = -1, last = -1;
  if (widest >= 0) {
    first = last = widest;
  } else {
    // With tokens at [0,3), [4,8) and [9,12), the range [5,10) gives first 1 and last 2.
    for (size_t i = 0; i < tokens.size(); ++i) {
      // A token without text covers no part of the selection and must not become an end of the
      // stretch.
      if (tokens[i].end == tokens[i].start) continue;
      if (first < 0 && tokens[i].end > start) first = static_cast<int>(i);
      if (tokens[i].start < end) last = static_cast<int>(i);
    }
  }
  // A range lying between two words ends here: for [3,4) in tokens [0,3) and [4,8), first is 1 and
  // last is 0.
  if (first < 0 || last < first) return kNoOutput;
  // Every node over the words, narrowest first; among equally wide ones the forest's order.
  for (const ChartNode& node : context_.forest.nodes) {
    const TokenExtent extent{node.spanStart, node.spanEnd};
    // Several forest nodes can share one span, and the span is listed once.
    if (node.spanStart <= first && last <= node.spanEnd &&
        std::find(extents_.begin(), extents_.end(), extent) == extents_.end())
      extents_.push_back(extent);
  }
  std::stable_sort(extents_.begin(), extents_.end(),
                   [](const TokenExtent& a, const TokenExtent& b) { return a.last - a.first < b.last - b.first; });
  // Stretches that the best reading groups keep the rest of the sentence as it reads there.
  if (best) {
    // The partition is stable and runs after the sort, so both groups stay narrowest first.
    std::stable_partition(extents_.begin(), extents_.end(), [&](const TokenExtent& extent) {
      TextSpan unused;
      return FindNodeOutputSpan(unused, best, SourceOf(extent));
    });
  }
  return extents_.empty() ? kNoOutput : 0;
}

int AltTranslationHelper::FindOutputExtent(uint16_t start, uint16_t end, bool exact,
                                           const zr::ParseGraphNode* rendered) {
  if (!rendered || rendered->outputEnd == zr::ParseGraphNode::kNoPosition || start >= rendered->outputEnd ||
      start >= end)
    return kNoOutput;
  // A selection reaching past the rendering's end is cut to it; otherwise no node could hold the
  // range.
  end = std::min(end, rendered->outputEnd);
  // A range inside one word's output asks for that word.
  IntArray words;
  WordExtents(words, rendered);
  for (uint32_t i = 0; i + 1 < words.Count(); i += 2) {
    // Words without a node of their own carry -1 and are passed over. Each token has two elements,
    // so i / 2 is its index.
    if (words[i] >= 0 && words[i] <= start && end <= words[i + 1]) {
      const TokenRecord& token = context_.tokenRecords[i / 2];
      // Passing no best reading leaves the stretches ordered by width alone.
      return FindSourceExtent(token.start, token.end, nullptr);
    }
  }
  CheckJExtentEquivGraphWalker(start, end, exact, rendered);
  return extents_.empty() ? kNoOutput : 0;
}

void AltTranslationHelper::CheckJExtentEquivGraphWalker(uint16_t start, uint16_t end, bool exact,
                                                        const zr::ParseGraphNode* rendered) {
  // Down the nodes that hold the range: at each level the first sibling that does.
  for (const zr::ParseGraphNode* level = rendered; level;) {
    const zr::ParseGraphNode* holder = level;
    while (holder && !(holder->outputStart <= start && end <= holder->outputEnd &&
                       holder->outputEnd != zr::ParseGraphNode::kNoPosition))
      holder = holder->nextSibling;
    // When no node at this level holds the whole range, the walk ends and the wider extents found
    // so far stand.
    if (!holder) break;
    if (holder->sourceStart != zr::ParseGraphNode::kNoPosition) {
      std::optional<TokenExtent> extent = TokensOf({holder->sourceStart, holder->sourceEnd});
      // Only stretches that the forest has a node over are kept. Inserting at the front while
      // descending puts the innermost first.
      if (extent && ForestHas(*extent) && std::find(extents_.begin(), extents_.end(), *extent) == extents_.end())
        extents_.insert(extents_.begin(), *extent);
    }
    // Without kExact the walk goes on into children with the same output span, whose extents then
    // come before this one.
    if (exact && holder->outputStart == start && holder->outputEnd == end) break;
    level = holder->firstChild;
  }
}

// Takes the first token that starts at the source start and the last that ends at its end. With
// tokens [0,3) and [4,8), the span [0,8) gives 0 to 1, while [1,8) gives nothing because it starts
// inside a word.
std::optional<TokenExtent> AltTranslationHelper::TokensOf(TextSpan source) const {
  const std::vector<TokenRecord>& tokens = context_.tokenRecords;
  std::optional<size_t> first, last;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!first && tokens[i].start == source.start) first = i;
    if (tokens[i].end == source.end) last = i;
  }
  if (!first || !last || *last < *first) return std::nullopt;
  return TokenExtent{static_cast<uint16_t>(*first), static_cast<uint16_t>(*last)};
}

bool AltTranslationHelper::ForestHas(const TokenExtent& extent) const {
  return std::any_of(context_.forest.nodes.begin(), context_.forest.nodes.end(), [&](const ChartNode& node) {
    return node.spanStart == extent.first && node.spanEnd == extent.last;
  });
}

// Indexes the token records directly, so the extent must come from this sentence.
TextSpan AltTranslationHelper::SourceOf(const TokenExtent& extent) const {
  const std::vector<TokenRecord>& tokens = context_.tokenRecords;
  return {tokens[extent.first].start, tokens[extent.last].end};
}

void AltTranslationHelper::WordExtents(IntArray& extents, const zr::ParseGraphNode* tree) const {
  extents.Resize(0, 0);
  for (const TokenRecord& token : context_.tokenRecords) {
    TextSpan output;
    // Tokens without text are not looked up, but still get their -1 pair so that positions keep
    // matching token indexes.
    const bool found = token.start < token.end && FindNodeOutputSpan(output, tree, {token.start, token.end});
    extents.Append(found ? output.start : -1);
    extents.Append(found ? output.end : -1);
  }
}
