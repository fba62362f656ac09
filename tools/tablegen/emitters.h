// Generators of C++ table definitions from lexical table sources. Each returns the body of the
// definitions (inside namespace zr) and throws TableError on a malformed source.
#pragma once

#include <string>

#include "tools/tablegen/table_source.h"

namespace zr::tablegen {

// Numbered name list, lines "NUMBER NAME" with numbers first, first+1, ... and exactly count
// names: `const char* const symbol[count + 1]`, ending with a null pointer.
std::string EmitNames(const TableSource& source, const std::string& symbol, long first, long count);

// Rows of fields, one line per row, as an array of aggregate `type`. colspec gives each
// column: '#' a row number (checked to count from 0, not emitted), 'i' an integer, 's' a text
// (emitted as Shift-JIS). Exactly count rows.
std::string EmitRows(const TableSource& source, const std::string& symbol, const std::string& type,
                     const std::string& colspec, long count);

// Deinflection records: `TranslationDeinflectionTable[7]`; class numbers are checked against
// the class list (lines "NUMBER :NAME").
std::string EmitDeinflection(const TableSource& source, const TableSource& classes);

// Conjugation tables: `ConjugationTables[2]`.
std::string EmitConjugation(const TableSource& source);

}  // namespace zr::tablegen
