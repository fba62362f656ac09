// Fixed tree rewrites around the transfer rules: dissolving the grammar's intermediate nodes,
// and the restructuring passes that add what Japanese needs and English leaves implicit (the
// object particle, clause tense nodes) or drop what it does not (a noun complement's "for").
// Each pass returns whether it changed the tree; the record is local to the call, so
// translations running at once never see each other's changes.
#pragma once

#include "engine/parser/parse_graph_node.h"

namespace zr {

// Replaces every node below the root whose tag is 15000 or more by its children, in place;
// nested such nodes all disappear. Returns true.
bool CollapseLexicalNodes(ParseGraphNode* root);

// Object particle: a noun-headed node (category N on it or on its rightmost path) followed by a
// verb (transparent nodes passed over, other nodes entered at their first child) takes an
// accusative "-wo" after it, through InsertCopyWithChild.
bool AddObjectParticles(ParseGraphNode* root);

// Clause tense: every clause node (tag class 4) whose verb, found down the last (or
// before-a-final-NEG/CLOSEQ) children, has tense code 1 or 2 gets a Tns node with a Present or
// Past child after its last child.
bool AddClauseTense(ParseGraphNode* root);

// A noun complement loses a first child that is the preposition "for" with nothing after it.
bool DropForInNounComplements(ParseGraphNode* root);

}  // namespace zr
