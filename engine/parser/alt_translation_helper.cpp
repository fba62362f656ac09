#include "engine/parser/alt_translation_helper.h"

#include <algorithm>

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
