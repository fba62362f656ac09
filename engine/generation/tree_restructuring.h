// Fixed tree rewrites around the transfer rules: dissolving the grammar's intermediate nodes,
// and the restructuring passes that add what Japanese needs and English leaves implicit (the
// object particle, clause tense nodes) or drop what it does not (a noun complement's "for").
// Each pass returns whether it changed the tree; the record is local to the call, so
// translations running at once never see each other's changes.
#pragma once

#include "engine/parser/parse_graph_node.h"
#include "engine/parser/semantic_tables.h"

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

// Tense in coordination: a primed coordination (class 5) of two clauses of its tag joined by
// "but" gets the first clause's tense node between them.
bool AddCoordinationTense(ParseGraphNode* root);

// Existence verbs: "BE" after a clause's subject becomes "i-" (animate subject) or "ar-",
// "BE-Neg" "ina-" or "na-".
bool SetExistenceVerbs(ParseGraphNode* root, const SemanticTables& tables);

// Negation: a coordination with a negative word whose rightmost path holds a verb gets a NEG
// node after it; a clause with one gets a NEG node before its final predicate word.
bool AddNegationAfterCoordination(ParseGraphNode* root);
bool AddNegationInClause(ParseGraphNode* root);

// A clause with "only" gets "dakede-aru" after its tense node.
bool AddOnlyPhrase(ParseGraphNode* root);

// Subject particles: "ga" or "ha" on the empty Nom particle of subjects.
bool ChooseSubjectParticles(ParseGraphNode* root);

// The nine passes in order; true when any changed the tree.
bool RestructureSequence(ParseGraphNode* root, const SemanticTables& tables);

}  // namespace zr
