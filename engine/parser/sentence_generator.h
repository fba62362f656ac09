// The step after the parse: turning the parse tree of an analysed sentence into its Japanese
// tree, in place. Transfer and generation sit in a layer above the parser and implement it; the
// engine hands one to each sentence translator it makes.
#pragma once

#include "engine/parser/parse_graph_node.h"

class SentenceContext;

class SentenceGenerator {
 public:
  virtual ~SentenceGenerator() = default;
  // Rewrites the tree of the sentence's best analysis (a fragment cover when the context says
  // so) into the Japanese tree that output assembly reads. May raise HitLimitException.
  virtual void Generate(const SentenceContext& context, zr::ParseGraphNode* root) const = 0;
};
