// The grammar and semantic tables of the installation, loaded once per process from the share
// folder beside the program's own folder (share/grammar.bin and share/semantics.bin).
#pragma once

#include "engine/parser/grammar_tables.h"
#include "engine/parser/semantic_tables.h"

struct LinguisticTables {
  zr::GrammarTables grammar;
  zr::SemanticTables semantics;
};

// The installed tables, loaded on first use (thread-safe); null when either file is missing or
// damaged, and then the sentence translator parses nothing.
const LinguisticTables* InstalledLinguisticTables();
