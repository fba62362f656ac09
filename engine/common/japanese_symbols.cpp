// Japanese grammar symbols: names, codes and word classes.
#include "engine/common/japanese_symbols.h"

#include <cstring>

namespace zr {

namespace {

// Installs the table at start-up, before any translation thread runs.
[[maybe_unused]] const NameTable& kInstalledAtStartup = ActiveJapaneseSymbols();

}  // namespace

// The table is a function-local static, so it is built by whichever call comes first, and C++
// makes that first call thread-safe.
const NameTable& ActiveJapaneseSymbols() {
  static const NameTable table = NameTable::Of(JapaneseSymbolNames);
  return table;
}

const char* JapaneseSymbolName(int index) { return ActiveJapaneseSymbols().At(index); }

int JapaneseSymbolIndex(const char* name) {
  int index = ActiveJapaneseSymbols().Find(name);
  // A miss becomes 0, which is also the index of "<<BAD>>", so the result alone does not tell the
  // two apart.
  return index < 0 ? 0 : index;
}

int GrammarSymbolCode(int index) {
  const char* name = JapaneseSymbolName(index);
  if (std::strstr(name, "DUMMY") != nullptr) name = "SUPPRESS";
  for (const GrammarSymbolCodeRow& row : GrammarSymbolCodeTable) {
    if (std::strcmp(row.name, name) == 0) return row.code;
  }
  return 0;
}

int CategoryIndexForCode(int code) {
  for (const GrammarSymbolCodeRow& row : GrammarSymbolCodeTable) {
    // The first row wins here, so code 2 leads to "SUPPRESS" and not to the later "AuxWill" row,
    // although both have that code.
    if (row.code == code) return JapaneseSymbolIndex(row.name);
  }
  return 0;
}

int CategoryWordClass(int index) {
  const char* name = JapaneseSymbolName(index);
  // Must stay ahead of the "V" test, which would otherwise class "VADJ" names as 2.
  if (NameStartsWith(name, "VADJ")) return 3;
  if (NameStartsWith(name, "V")) return 2;
  if (NameStartsWith(name, "NA") || NameStartsWith(name, "ADJ")) return 3;
  if (NameStartsWith(name, "ADV")) return 4;
  // Compared whole because a prefix test would also catch "Nom", which belongs to class 5.
  if (std::strcmp(name, "N") == 0) return 1;
  if (NameStartsWith(name, "PostP") || NameStartsWith(name, "Acc") || NameStartsWith(name, "Nom")) return 5;
  return 6;
}

}  // namespace zr
