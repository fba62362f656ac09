// Japanese grammar symbols (generation categories): their names, their codes for the
// dictionary side and their coarse word class.
#pragma once

#include "engine/common/name_table.h"

namespace zr {

// The Japanese symbol name table: 245 names in symbol order ("<<BAD>>", "<<UNKNOWN>>", "ADJ",
// ...), then a null pointer. A symbol index (0..244) is what dictionary entries store for a
// translation and what parse nodes carry as their text kind.
extern const char* const JapaneseSymbolNames[246];
constexpr int kJapaneseSymbolCount = 245;

// One row of the category-code table.
struct GrammarSymbolCodeRow {
  int code;
  const char* name;
};
// The 85 (code, name) rows, searched in order: 1 "OTHER", 2 "SUPPRESS", 11 "N", 21 "ADV", verb
// classes 31-47, adjectival classes 101-174, and a last row 2 "AuxWill".
extern const GrammarSymbolCodeRow GrammarSymbolCodeTable[85];

// The process-wide active symbol table, set up once before first use (also by a static
// initializer at start-up) and only read afterwards.
const NameTable& ActiveJapaneseSymbols();

// The name of a symbol index; "" for an index outside the table.
const char* JapaneseSymbolName(int index);

// The index of the first symbol with this name; 0 when there is none.
int JapaneseSymbolIndex(const char* name);

// The code of a symbol: the code of the first table row equal to its name (a name containing
// "DUMMY" is looked up as "SUPPRESS"); 0 when absent or for an index outside the table.
int GrammarSymbolCode(int index);

// The symbol index whose name is that of the first code-table row with this code; 0 when no
// row has the code or its name is not a symbol.
int CategoryIndexForCode(int code);

// Coarse word class of a symbol, by prefix tests on its name in this order: "VADJ" 3; "V" 2;
// "NA" 3; "ADJ" 3; "ADV" 4; exactly "N" 1; "PostP", "Acc" or "Nom" 5; otherwise 6.
int CategoryWordClass(int index);
// The same class under the name the dictionary side uses (2 verbs, 3 adjectival symbols).
inline int JapaneseSymbolKind(int index) { return CategoryWordClass(index); }

}  // namespace zr
