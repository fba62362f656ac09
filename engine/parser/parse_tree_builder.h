// Building the parse tree of the chosen analysis from the scored forest: one ParseGraphNode per
// chart node on the path of the best alternatives, with the translation text each reading shows.
#pragma once

#include "engine/parser/forest_scores.h"
#include "engine/parser/parse_graph_node.h"
#include "engine/parser/sentence_context.h"

// The tree of the first parse head, following each node's first alternative (single-translation
// mode), or with `scores` the tree of place `place` of their top list, following the choice
// codes; null without a parse head or when the top list has no such place. The nodes live in
// `arena`.
zr::ParseGraphNode* BuildParseTree(zr::ParseNodeArena& arena, const SentenceContext& context,
                                   const ForestScores* scores = nullptr, int place = 0);

// The text a reading node shows: the translation's text (a surface-form marker gives the source
// word in braces), or without one the headword in braces with the ending its tag asks for.
void SetNodeText(const SentenceContext& context, zr::ParseGraphNode& node, const Paraphrase_EX& paraphrase);

// The tree in one line, for traces and tests: (TAG child ...), a reading as TAG:text.
std::string ParseTreeText(const zr::ParseGraphNode* root);
