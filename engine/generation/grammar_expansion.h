// Grammar-driven expansion of the parse tree and slot filling: each node's children are rebuilt
// from the generation groups of the rule that built it (structural nodes added, slot markers
// placed among the daughters), auxiliary "@" nodes dissolve, and constituents then move into
// the slot markers.
#pragma once

#include "engine/parser/grammar_tables.h"
#include "engine/parser/parse_graph_node.h"

namespace zr {

// Tags the expansion and slot filling create or look for.
enum GenerationTag : int {
  kTagSlotE = 18,   // "<e>"
  kTagGone = 21,    // "GONE": a daughter the rule's groups wanted but the node lacks
  kTagAux = 9,      // "AUX"
  kTagQcomp = 36,   // "QCOMP"
  kTagRcomp = 41,   // "RCOMP"
  kTagS1 = 45,      // "S1"
  kTagSlotT = 47,   // "<t>"
  kTagSlotT2 = 48,  // "<t2>"
  kTagSlotT3 = 49,  // "<t3>"
  kTagSlotT4 = 50,  // "<t4>"
  kTagSlotDe = 16,  // "<de>"
};

// Rebuilds every node's children from its rule's generation groups (bottom-up), removes the
// auxiliary nodes whose tag name begins with "@" and passes the noun features of class-12
// daughters up to generated class-12 nodes. Daughters left over when a rule's groups are used
// up are appended after the produced nodes; the return value counts them (a grammar data
// error for the trace).
int ExpandByGrammar(ParseGraphNode* root, const GrammarTables& tables);

// Moves constituents into the slot markers: a following generated "S1" into "<t4>", a clause's
// class-2 first word into "<e>" (with a "QCOMP"/"RCOMP" node before it), a primed class-8 word
// into "<t2>" and an "AUX" into "<t3>". A slot without a filler stays.
void FillSlots(ParseGraphNode* root);

}  // namespace zr
