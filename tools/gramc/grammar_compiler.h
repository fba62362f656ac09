// gramc's compiler: grammar sources (*.grm) and feature names (features.def) in, the grammar
// tables out. Stages: parse each rule into a checked model, binarise it into pieces through
// intermediate tags, then lay out rules, index, rows, constraints, operations, groups and steps.
#pragma once

#include <string>
#include <vector>

#include "engine/parser/grammar_tables.h"
#include "tools/gramc/feature_names.h"
#include "tools/gramc/source_text.h"

namespace zr::lingc {

// Compiles the rule lines; mistakes go to diagnostics (the result is then not to be used). Also
// returns one listing line per piece ("rule N: line L piece P MOTHER -> LEFT RIGHT") in `listing`.
GrammarTableData CompileGrammar(const std::vector<SourceLine>& lines, const FeatureNames& features,
                                Diagnostics& diagnostics, std::vector<std::string>* listing = nullptr);

// The canonical source of loaded tables: one rule per original grammar line (blank lines keep the
// line numbers), with its options and its need, agree, up, sem, gen and conv lines.
std::string DumpGrammar(const GrammarTables& tables, const FeatureNames& features);

}  // namespace zr::lingc
