// English grammar codes, fine part-of-speech identifiers and conjugation classes.
#include "engine/dictionary/grammar_codes.h"

#include <algorithm>
#include <cstring>

#include "engine/common/japanese_symbols.h"

namespace zr {

namespace {

// Installs the table at start-up, before any dictionary is opened.
[[maybe_unused]] const NameTable& kInstalledAtStartup = ActiveGrammarCodeNames();

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The function-local static is built once, on the first call, even with concurrent callers.
// Initializers in other source files can therefore call this before kInstalledAtStartup has been
// set.
const NameTable& ActiveGrammarCodeNames() {
  static const NameTable table = NameTable::Of(GrammarCodeNames);
  return table;
}

void InstallGrammarCodeNames() { (void)ActiveGrammarCodeNames(); }

const char* GrammarCodeName(int code) { return ActiveGrammarCodeNames().At(code); }

// The binary search needs the rows in strcmp order; a row added out of order could make other
// names unfindable.
int GrammarCodeToTableValue(int code) {
  const char* name = GrammarCodeName(code);
  const FinePOSRow* end = FinePOSCodeTable + kFinePOSRowCount;
  const FinePOSRow* row = std::lower_bound(FinePOSCodeTable, end, name, [](const FinePOSRow& r, const char* n) {
    return std::strcmp(r.name, n) < 0;  // strcmp compares as unsigned bytes
  });
  // lower_bound gives the first row not below the name, which may be a different name or the end,
  // so equality is checked.
  return (row != end && std::strcmp(row->name, name) == 0) ? row->id : 1;
}

int TableValueToGrammarCode(int id) {
  // The rows are sorted by name, not by identifier, hence the linear search. If two rows share an
  // identifier, the one whose name sorts first wins.
  const FinePOSRow* row = std::find_if(FinePOSCodeTable, FinePOSCodeTable + kFinePOSRowCount,
                                       [id](const FinePOSRow& r) { return r.id == id; });
  if (row == FinePOSCodeTable + kFinePOSRowCount) return 0;
  int code = ActiveGrammarCodeNames().Find(row->name);
  return code < 0 ? id : code;
}

int GrammarCodeInflectionKind(int code) {
  if (code >= kFirstNonTableGrammarCode) return -1;
  const char* name = GrammarCodeName(code);
  // "ADJUNCT" also begins with "ADJ" but does not inflect as an adjective.
  if (NameStartsWith(name, "ADJ") && !NameStartsWith(name, "ADJUNCT")) return 0;
  if (NameStartsWith(name, "ADV")) return 1;
  // The test of name[1] comes first so that name[2] is not read past the end of "N". "NP" and "N1"
  // give 2, "Nom" gives -1.
  if (name[0] == 'N' && (name[1] == '\0' || name[2] == '\0')) return 2;
  // "VT01" gives 3, while "VP" and "VPI" fall through to -1.
  if (name[0] == 'V' && (name[1] == 'I' || name[1] == 'T') && IsAsciiDigit(name[2])) return 3;
  if (NameStartsWith(name, "PREP")) return 5;
  return -1;
}

// Looser than GrammarCodeInflectionKind: here "NOR" gives 2, "VP" gives 3 and "ADJUNCT" gives 0,
// and prepositions have no kind.
int GrammarCodeCoarseKind(int code) {
  if (code >= kFirstNonTableGrammarCode) return -1;
  const char* name = GrammarCodeName(code);
  if (name[0] == 'N') return 2;
  if (name[0] == 'V') return 3;
  if (NameStartsWith(name, "ADJ")) return 0;
  if (NameStartsWith(name, "ADV")) return 1;
  return -1;
}

const char* ConjugationClassName(int n) {
  if (n < 1 || n > kConjugationClassCount) return "";
  // The + 1 steps over the stored colon. The result therefore does not match in
  // ConjugationClassNumber, which compares with the colon included.
  return ConjugationClassNames[n - 1] + 1;
}

int ConjugationClassNumber(const char* name) {
  for (int n = 1; n <= kConjugationClassCount; ++n) {
    if (std::strcmp(ConjugationClassNames[n - 1], name) == 0) return n;
  }
  return 0;
}

int ConjugationClassSymbol(int n) {
  int symbol = ActiveJapaneseSymbols().Find(ConjugationClassName(n));
  return symbol < 0 ? n : symbol;
}

}  // namespace zr
