// The checked model of one grammar rule, between the source parser and the table generator.
#pragma once

#include <string>
#include <vector>

#include "engine/parser/grammar_tables.h"
#include "tools/gramc/feature_names.h"
#include "tools/gramc/source_text.h"

namespace zr::lingc {

struct DaughterSpec {
  int tag = 0;
  bool marked = false;
};

// A daughter condition or a mother template: a set and its conditions.
struct GroupSpec {
  int daughter = -1;  // -1: the mother
  int set = 0;
  std::vector<FeatureCondition> conditions;
};

struct AgreeSpec {
  int left = 0, leftSet = 0, leftFeature = 0;
  int right = 0, rightSet = 0, rightFeature = 0;
};

// "SET<-D" copies a daughter's group; "SET conds" is a template on the mother.
struct UpSpec {
  int set = 0;
  int daughter = -1;  // -1: a template
  std::vector<FeatureCondition> conditions;
};

struct SemSpec {
  int kind = 4;
  int source = 1;  // 1 check, 2/3 copy (written "copy D"), 4 keep, 5 record operation
  int left = -1, leftRecord = 0, right = -1, rightRecord = 0;
  int copied = -1;  // "copy D": the daughter
  int target = 0;   // "keep i"
  std::string text;
};

struct GenToken {
  enum Type { kDaughter, kItem, kMarker } type = kDaughter;
  int daughter = 0;
  int tag = 0;
  int children = 0;
  bool primed = false;
  int kind = 21;
};

struct RuleSpec {
  const SourceLine* line = nullptr;
  int mother = 0;
  bool marked = false;
  std::vector<DaughterSpec> daughters;
  float weight = 0;
  float balance = 1.0f;
  int minStart = 0;
  bool capseq = false;
  bool hasDialog = false;
  float dialog = 0;
  bool boundary = false;
  bool lexLeft = false, lexRight = false;
  std::vector<GroupSpec> needs;
  std::vector<AgreeSpec> agrees;
  std::vector<UpSpec> ups;
  std::vector<SemSpec> sems;
  bool hasGen = false;
  std::vector<GenToken> gen;
  std::vector<ConversionStep> pass0, pass1;
};

// Parses rule lines (a header "M -> D1 D2 ... options" and its indented lines) and "balance" lines.
struct GrammarSource {
  std::vector<RuleSpec> rules;
  std::vector<uint16_t> balanceTags;
};
GrammarSource ParseGrammarSource(const std::vector<SourceLine>& lines, const FeatureNames& features,
                                 Diagnostics& diagnostics);

// The set numbers of a named tag's three groups (0 where none).
std::vector<int> GroupLayout(int tag);

}  // namespace zr::lingc
