// English grammar codes: their names, the fine part-of-speech identifiers that clients see,
// the Japanese conjugation classes, and the word kind that decides how a translation inflects.
// Everything is constant data plus pure look-ups, callable from any thread.
#pragma once

#include <cstdint>

#include "engine/common/name_table.h"

namespace zr {

// The grammar-code name table: 1870 names, the code of a symbol being its position (code 0 is
// "<<BAD>>"), then a null pointer. Codes are stored in compiled dictionaries and never move.
extern const char* const GrammarCodeNames[1871];
constexpr int kGrammarCodeCount = 1870;
// Codes from this value up never index the name table; every test answers -1 (no kind).
constexpr int kFirstNonTableGrammarCode = 15000;

// One row of the fine part-of-speech table.
struct FinePOSRow {
  int32_t id;
  const char* name;
};
// The 610 fine part-of-speech rows, sorted by name in unsigned byte order.
extern const FinePOSRow FinePOSCodeTable[610];
constexpr int kFinePOSRowCount = 610;

// The 63 Japanese conjugation classes, each stored with a leading colon; class n (1..63) is
// element n - 1.
extern const char* const ConjugationClassNames[64];
constexpr int kConjugationClassCount = 63;

// The active grammar-code name table, set up once before first use (also by a static initializer
// at start-up) and only read afterwards.
const NameTable& ActiveGrammarCodeNames();
// Sets the active table to GrammarCodeNames and counts its names; runs at start-up.
void InstallGrammarCodeNames();

// The name of a grammar code; "" for a code the table does not hold.
const char* GrammarCodeName(int code);

// The fine part-of-speech identifier of a code's name; 1 when the name has no row.
int GrammarCodeToTableValue(int code);
// The code whose name the identifier's row carries; 0 when no row has the identifier; the
// identifier itself when the row's name is not a grammar-code name.
int TableValueToGrammarCode(int id);

// The translation inflection kind of a code: 0 adjective ("ADJ..." but not "ADJUNCT..."),
// 1 adverb ("ADV..."), 2 noun ("N", or two characters beginning with N), 3 verb ("VI"/"VT" and a
// digit), 5 preposition ("PREP..."), -1 otherwise.
int GrammarCodeInflectionKind(int code);
// Plain prefix tests for showing a translation in base form: "N" 2, "V" 3, "ADJ" 0, "ADV" 1,
// else -1.
int GrammarCodeCoarseKind(int code);

// The class name without its colon (n in 1..63; "" otherwise).
const char* ConjugationClassName(int n);
// 1..63 for a name with its leading colon; 0 when no class has that name.
int ConjugationClassNumber(const char* name);
// The Japanese symbol index of a class's name; the class number itself when no symbol has it.
int ConjugationClassSymbol(int n);

}  // namespace zr
