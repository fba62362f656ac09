// The joining of a fragment cover's pieces into one Japanese sentence. Where the grammar cannot
// parse a sentence whole, the parser covers it with pieces, each a phrase of the grammar that
// generation turns into Japanese on its own. Written one after the other in English order they
// read as a list of broken phrases; these steps put them in Japanese order and join them the way
// Japanese joins clauses and phrases.
#pragma once

#include "engine/parser/parse_graph_node.h"

namespace zr {

// Before the pieces are transferred, under the fragment top `root` (its children are the pieces):
// - a modifying piece (a prepositional phrase, a subordinate clause, an adverb phrase) that follows
//   a piece it can modify moves in front of it, as Japanese puts modifiers first;
// - a lone "and" piece after a clause goes into that clause's piece, and so does a lone comma after
//   it;
// - a piece that ends in a tense (a clause, a verb phrase) and is followed by more of the sentence
//   gets an "and" node at its end, so that the coordination rules give its -te form (読んで、);
//   before a lone "but" it keeps its tense, and "but" becomes が.
void ArrangeFragmentPieces(ParseGraphNode* root);

// After the pieces are transferred: は after a noun phrase piece that a verb phrase piece follows
// (its subject), and a comma (、) after every other piece that is followed by more of the sentence
// and does not already end in a comma, a -te form or a joining word of its own.
void JoinFragmentPieces(ParseGraphNode* root);

}  // namespace zr
