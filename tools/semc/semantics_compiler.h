// semc's compiler: atoms.sem (the atom hierarchy, depths, loose relations and idiom atoms) in, the
// semantic tables out; and the canonical source of loaded tables.
#pragma once

#include <string>
#include <vector>

#include "engine/parser/semantic_tables.h"
#include "tools/gramc/source_text.h"

namespace zr::lingc {

// Lines: "[@n] name [< parent ...] depth D [flag] [~atom depth ...]" and "idioms atom ...". Atom
// names and numbers are those of the atom name table; "@n" restates a number and is checked. The
// rows of the fixed atoms (all, any, dospeak, nonhuman, place, reflex ...) and the idiom list are
// checked against the values the scorer relies on.
SemanticTableData CompileSemantics(const std::vector<SourceLine>& lines, Diagnostics& diagnostics);

std::string DumpSemantics(const SemanticTables& tables);

}  // namespace zr::lingc
