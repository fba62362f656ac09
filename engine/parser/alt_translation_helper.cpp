#include "engine/parser/alt_translation_helper.h"

#include <algorithm>
#include <vector>

bool FindNodeOutputSpan(TextSpan& output, const zr::ParseGraphNode* root, TextSpan source) {
  // Each entry is a node whose subtree and following siblings are still to be searched.
  std::vector<const zr::ParseGraphNode*> pending;
  if (root) pending.push_back(root);
  while (!pending.empty()) {
    const zr::ParseGraphNode* node = pending.back();
    pending.pop_back();
    if (node->sourceStart != zr::ParseGraphNode::kNoPosition && node->sourceStart == source.start &&
        node->sourceEnd == source.end) {
      output = {node->outputStart, node->outputEnd};
      return true;
    }
    if (node->nextSibling) pending.push_back(node->nextSibling);
    if (node->firstChild) pending.push_back(node->firstChild);
  }
  return false;
}

TextSpan AltTranslationHelper::ExtentSource() const {
  const std::vector<TokenRecord>& tokens = context_.tokenRecords;
  return {tokens[extent_.first].start, tokens[extent_.last].end};
}

void AltTranslationHelper::WordExtents(IntArray& extents, const zr::ParseGraphNode* tree) const {
  extents.Resize(0, 0);
  for (const TokenRecord& token : context_.tokenRecords) {
    TextSpan output;
    const bool found = token.start < token.end && FindNodeOutputSpan(output, tree, {token.start, token.end});
    extents.Append(found ? output.start : -1);
    extents.Append(found ? output.end : -1);
  }
}

int AltTranslationHelper::FindExtent(uint16_t start, uint16_t end) {
  const std::vector<TokenRecord>& tokens = context_.tokenRecords;
  if (tokens.empty() || start >= tokens.back().end || end <= tokens.front().start || start >= end) return kNoOutput;
  start = std::max(start, tokens.front().start);
  end = std::min(end, tokens.back().end);
  // The widest word that holds the whole range stands for it.
  int widest = -1;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TokenRecord& token = tokens[i];
    if (token.start <= start && end <= token.end &&
        (widest < 0 || token.end - token.start > tokens[widest].end - tokens[widest].start))
      widest = static_cast<int>(i);
  }
  int first = -1, last = -1;
  if (widest >= 0) {
    first = last = widest;
  } else {
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].end == tokens[i].start) continue;
      if (first < 0 && tokens[i].end > start) first = static_cast<int>(i);
      if (tokens[i].start < end) last = static_cast<int>(i);
    }
  }
  if (first < 0 || last < first) return kNoOutput;
  extent_ = {static_cast<uint16_t>(first), static_cast<uint16_t>(last)};
  for (const ChartNode& node : context_.forest.nodes)
    if (node.spanStart == extent_.first && node.spanEnd == extent_.last) return 0;
  return kNoOutput;
}
