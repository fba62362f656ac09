// The grammar and semantic tables of the installation, loaded once per process from the share
// folder beside the program's own folder (share/grammar.bin and share/semantics.bin).
#pragma once

#include <string>

#include "engine/parser/grammar_tables.h"
#include "engine/parser/semantic_tables.h"

struct LinguisticTables {
  zr::GrammarTables grammar;
  zr::SemanticTables semantics;
};

// The tables of a share folder; raises MissingLinguisticTable for a file that cannot be opened and
// CorruptLinguisticData for a damaged one.
LinguisticTables LoadLinguisticTables(const std::string& folder);

// The installed tables, loaded on first use (thread-safe). When either file is missing or damaged,
// every call raises that failure again: the translator cannot work without them, and a caller
// reports it instead of handing back the English.
const LinguisticTables& InstalledLinguisticTables();
