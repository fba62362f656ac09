// A two-rule grammar built in memory ("NP -> ART N" and the marked "S0' -> S0"), for the table tests.
#pragma once

#include "engine/parser/grammar_tables.h"

namespace zr::testing {

inline GrammarTableData TinyGrammar() {
  GrammarTableData g;
  g.rules.resize(3);
  GrammarRule& np = g.rules[1];
  np.mother = 26;  // NP
  np.left = 8;     // ART
  np.right = 22;   // N
  np.leftCondition[0] = 1;
  np.row = 1;
  np.opCount = 7;
  np.opPlace = 0;
  np.balanceWeight = 0.5f;
  np.flags = GrammarRule::kDialog;
  GrammarRule& frag = g.rules[2];
  frag.flags = GrammarRule::kMarkedMother;
  frag.mother = 43;  // S0'
  frag.left = 43;
  frag.row = 2;
  frag.opPlace = 2;
  frag.opCount = 0;
  g.index.resize(1870);
  g.index[8] = {1, 0, 1, 0, 0, 1, 0};
  g.index[43] = {2, 1, 0, 0, 0, 0, 0};
  g.pairs = {{}, {44, 1}, {}};
  g.rows.resize(3);
  g.rows[1].fields[1] = 10;
  g.rows[1].fields[2] = static_cast<uint16_t>(-2048);
  g.rows[1].fields[6] = 3;
  g.rows[1].fields[8] = 2;
  g.rows[2].fields[1] = 11;
  g.constraints.assign(54369, 0);
  g.constraints[1] = 0x103;  // XART, required bits follow
  g.constraints[2] = 0x4000;
  g.constraints[54365] = 0x108;
  g.constraints[54368] = 0x8000;
  // Agreement of the article's number with the noun's, the noun's three groups copied, records
  // copied from the noun; then an empty list at place 2.
  g.operations = {0x1080, 1, 0, 0x3000, 0x3021, 0x3042, 0x3200, 0, 0, 0};
  g.boundary = {0, 1, 0};
  g.balanceTags = {22};
  g.dialog = {{10, -1526, "dialog"}};
  g.groups = {{8, 21, 0, 0}, {22, 21, 0, 0}, {0, 0, 1, 0}};
  g.items = {{1658, 21, 0}};
  g.steps = {{1, 0}, {ConversionStep::kSeparator, 0}};
  return g;
}

}  // namespace zr::testing
