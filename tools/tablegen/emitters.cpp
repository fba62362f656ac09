// Generators of C++ table definitions from lexical table sources.
#include "tools/tablegen/emitters.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

namespace zr::tablegen {

namespace {

// Callers index the tokens straight after this, so they depend on Fail not returning. The null
// token is for an error about the line as a whole, with no single field to point at.
void ExpectTokens(const TableSource& source, const SourceLine& line, size_t count) {
  if (line.tokens.size() != count) {
    source.Fail(line, nullptr,
                "expected " + std::to_string(count) + " fields, found " + std::to_string(line.tokens.size()));
  }
}

// Table text goes through ShiftJis before it becomes a literal. The form names and cells of the
// conjugation tables skip this step and go straight to CppStringLiteral.
std::string Literal(const TableSource& source, const SourceLine& line, const Token& token) {
  return CppStringLiteral(source.ShiftJis(line, token));
}

// A C++ array with too few initialisers still compiles, with the rest zeroed, so a short table has
// to be caught here.
void ExpectCount(const TableSource& source, size_t found, long count) {
  if (static_cast<long>(found) != count) {
    throw TableError(source.path() + ": error: expected " + std::to_string(count) + " rows, found " +
                     std::to_string(found));
  }
}

}  // namespace

// Rows must be numbered without gaps from first on, so a name's index is its number minus first.
// With first 1 and count 3, rows 1, 2 and 3 are accepted and the array gets four elements, the
// last being nullptr.
std::string EmitNames(const TableSource& source, const std::string& symbol, long first, long count) {
  std::ostringstream os;
  os << "extern const char* const " << symbol << "[" << count + 1 << "] = {\n";
  long expected = first;
  for (const SourceLine& line : source.lines()) {
    ExpectTokens(source, line, 2);
    if (source.Integer(line, line.tokens[0]) != expected) {
      source.Fail(line, &line.tokens[0], "expected number " + std::to_string(expected));
    }
    os << "    " << Literal(source, line, line.tokens[1]) << ",\n";
    ++expected;
  }
  ExpectCount(source, source.lines().size(), count);
  os << "    nullptr,\n};\n";
  return os.str();
}

// Each character of colspec stands for one field: # is a row number, counted from 0, that is
// checked but not written; i is an integer; any other is a string. With colspec "#is" the fields
// 0, 5 and ab become {5, "ab"}.
std::string EmitRows(const TableSource& source, const std::string& symbol, const std::string& type,
                     const std::string& colspec, long count) {
  std::ostringstream os;
  os << "extern const " << type << " " << symbol << "[" << count << "] = {\n";
  long row = 0;
  for (const SourceLine& line : source.lines()) {
    ExpectTokens(source, line, colspec.size());
    os << "    {";
    bool firstField = true;
    for (size_t c = 0; c < colspec.size(); ++c) {
      const Token& token = line.tokens[c];
      if (colspec[c] == '#') {
        if (source.Integer(line, token) != row) {
          source.Fail(line, &token, "expected row number " + std::to_string(row));
        }
        continue;
      }
      // Commas follow the fields written, not the columns, since a # column writes nothing and may
      // come first.
      if (!firstField) os << ", ";
      firstField = false;
      if (colspec[c] == 'i') {
        os << source.Integer(line, token);
      } else {
        os << Literal(source, line, token);
      }
    }
    os << "},\n";
    ++row;
  }
  ExpectCount(source, source.lines().size(), count);
  os << "};\n";
  return os.str();
}

// Works in two passes. The first reads the class names, then the records with their forms,
// checking each line. The second lays the forms of all records end to end in kForms, where each
// record points at its first form, and gives each kind a start and a count in kRecords. It has to
// wait because a record's form count is known only once its last form has been read.
std::string EmitDeinflection(const TableSource& source, const TableSource& classes) {
  std::map<long, std::string> classNames;
  for (const SourceLine& line : classes.lines()) {
    ExpectTokens(classes, line, 2);
    const std::string& name = line.tokens[1].text;
    if (name.empty() || name[0] != ':') classes.Fail(line, &line.tokens[1], "a class name starts with ':'");
    // The colon is dropped because form lines name the class without it.
    classNames[classes.Integer(line, line.tokens[0])] = name.substr(1);
  }

  struct Record {
    const SourceLine* line;
    long kind;
    std::vector<std::string> forms;  // emitted form initialisers
  };
  constexpr long kKinds = 7;
  std::vector<Record> records;
  for (const SourceLine& line : source.lines()) {
    const std::string& head = line.tokens[0].text;
    if (head == "record") {
      ExpectTokens(source, line, 4);
      long kind = source.Integer(line, line.tokens[1]);
      // Kinds may repeat but not fall, so the records of one kind lie next to each other and a
      // start and a count are enough to describe them.
      if (kind < 0 || kind >= kKinds || (!records.empty() && kind < records.back().kind)) {
        source.Fail(line, &line.tokens[1], "kinds run from 0 to 6 in order");
      }
      const std::string& boundary = line.tokens[3].text;
      if (boundary != "boundary" && boundary != "free") {
        source.Fail(line, &line.tokens[3], "expected 'boundary' or 'free'");
      }
      records.push_back({&line, kind, {}});
    } else if (head == "form") {
      if (records.empty()) source.Fail(line, nullptr, "a form before any record");
      ExpectTokens(source, line, 7);
      for (int i = 1; i <= 4; ++i) {
        if (!line.tokens[i].quoted) source.Fail(line, &line.tokens[i], "expected quoted text");
      }
      long number = source.Integer(line, line.tokens[5]);
      auto known = classNames.find(number);
      // A form gives its class by number and by name, and both must agree with the class list;
      // only the number is written out.
      if (known == classNames.end() || known->second != line.tokens[6].text) {
        source.Fail(line, &line.tokens[5], "class " + std::to_string(number) + " is not '" + line.tokens[6].text + "'");
      }
      records.back().forms.push_back("{" + Literal(source, line, line.tokens[1]) + ", " +
                                     Literal(source, line, line.tokens[2]) + ", " +
                                     Literal(source, line, line.tokens[3]) + ", " +
                                     Literal(source, line, line.tokens[4]) + ", " + std::to_string(number) + "}");
    } else {
      source.Fail(line, &line.tokens[0], "expected 'record' or 'form'");
    }
  }

  std::vector<long> firstRecord(kKinds, -1), recordCount(kKinds, 0);
  std::ostringstream forms, list;
  // Index in kForms of the next record's first form. Records with 2 and 3 forms start at 0 and 2,
  // and the one after them at 5.
  long formIndex = 0;
  for (size_t r = 0; r < records.size(); ++r) {
    const Record& record = records[r];
    if (record.forms.empty() || record.forms.size() > 4) {
      source.Fail(*record.line, nullptr, "a record has 1 to 4 forms");
    }
    if (firstRecord[record.kind] < 0) firstRecord[record.kind] = static_cast<long>(r);
    ++recordCount[record.kind];
    list << "    {" << Literal(source, *record.line, record.line->tokens[2]) << ", "
         << (record.line->tokens[3].text == "boundary" ? "true" : "false") << ", " << record.forms.size()
         << ", &kForms[" << formIndex << "]},\n";
    for (const std::string& form : record.forms) forms << "    " << form << ",\n";
    formIndex += static_cast<long>(record.forms.size());
  }
  for (long kind = 0; kind < kKinds; ++kind) {
    // For a kind with no record firstRecord is still -1, which would otherwise be written as an
    // array index.
    if (recordCount[kind] == 0) {
      throw TableError(source.path() + ": error: kind " + std::to_string(kind) + " has no record");
    }
  }
  std::ostringstream out;
  // kForms comes before kRecords, and both before the kind table, because each takes addresses in
  // the one before it.
  out << "namespace {\nconst DeinflectionForm kForms[] = {\n" << forms.str() << "};\n";
  out << "const DeinflectionRecord kRecords[] = {\n" << list.str() << "};\n}  // namespace\n\n";
  out << "extern const DeinflectionKindList TranslationDeinflectionTable[" << kKinds << "] = {\n";
  for (long kind = 0; kind < kKinds; ++kind) {
    out << "    {&kRecords[" << firstRecord[kind] << "], " << recordCount[kind] << "},\n";
  }
  out << "};\n";
  return out.str();
}

// Each line applies to the latest table: "table" opens one, "forms" fixes its columns, "row" fills
// it, and "setb" adds a second spelling for a cell of a row already read. The output text for
// codes, names and cells grows as rows arrive, while set B waits in a map because its lines may
// come in any order of place.
std::string EmitConjugation(const TableSource& source) {
  struct Table {
    std::vector<std::string> forms;
    std::ostringstream codes, names, cells;
    long rows = 0;
    // Set B: other romanisations of some cells, keyed by row * formCount + form.
    std::map<long, std::string> setB;
  };
  std::vector<Table> tables;
  // One cell STEM+ENDING[/FLAGS] as a C++ initializer.
  auto cell = [&source](const SourceLine& line, const Token& token) {
    const std::string& t = token.text;
    size_t plus = t.find('+');
    size_t slash = t.find('/');
    // In kak+u/3 the plus is at 3 and the slash at 5, which gives stem kak, ending u and flags 3.
    // A slash before the plus is refused, as the ending's length is counted from the plus to the
    // slash. Stem or ending may be empty.
    if (plus == std::string::npos || t.find('+', plus + 1) != std::string::npos ||
        (slash != std::string::npos && slash < plus)) {
      source.Fail(line, &token, "a cell is STEM+ENDING[/FLAGS]");
    }
    std::string stem = t.substr(0, plus);
    std::string ending = t.substr(plus + 1, slash == std::string::npos ? std::string::npos : slash - plus - 1);
    long flags = 1;
    if (slash != std::string::npos) {
      // The flags get a token of their own with a shifted column, so an error in the number points
      // at them and not at the cell's start. For a cell at column 10 with the slash at offset 5,
      // that is column 16.
      Token flagToken{t.substr(slash + 1), false, token.column + static_cast<int>(slash) + 1};
      flags = source.Integer(line, flagToken);
      if (flags < 0 || flags > 0xFFFF) source.Fail(line, &token, "flags are 16-bit");
    }
    for (char c : stem + ending) {
      // char may be signed, and bytes from 0x80 up are then negative; the cast makes the
      // comparison work either way.
      if (static_cast<unsigned char>(c) >= 0x80) source.Fail(line, &token, "cells are romanised (ASCII)");
    }
    return "{" + CppStringLiteral(stem) + ", " + CppStringLiteral(ending) + ", " + std::to_string(flags) + "}";
  };
  for (const SourceLine& line : source.lines()) {
    const std::string& head = line.tokens[0].text;
    if (head == "table") {
      ExpectTokens(source, line, 3);
      if (source.Integer(line, line.tokens[1]) != static_cast<long>(tables.size())) {
        source.Fail(line, &line.tokens[1], "tables are numbered from 0 in order");
      }
      tables.emplace_back();
    } else if (head == "forms") {
      // The forms are given once and before the rows, because the width of a row and the set-B
      // keys depend on how many there are.
      if (tables.empty() || !tables.back().forms.empty()) source.Fail(line, nullptr, "one 'forms' line per table");
      for (size_t i = 1; i < line.tokens.size(); ++i) tables.back().forms.push_back(line.tokens[i].text);
      if (tables.back().forms.empty() || tables.back().forms.size() > 45) {
        source.Fail(line, nullptr, "a table has 1 to 45 forms");
      }
    } else if (head == "row") {
      if (tables.empty() || tables.back().forms.empty()) source.Fail(line, nullptr, "a row before the forms");
      Table& table = tables.back();
      // Four tokens come before the cells: the word row, the row number, the code and the name. A
      // table with 10 forms therefore needs 14.
      ExpectTokens(source, line, 4 + table.forms.size());
      if (source.Integer(line, line.tokens[1]) != table.rows) {
        source.Fail(line, &line.tokens[1], "expected row " + std::to_string(table.rows));
      }
      // rows counts the rows read so far, so the last one accepted is number 69.
      if (table.rows == 70) source.Fail(line, nullptr, "a table has at most 70 rows");
      table.codes << source.Integer(line, line.tokens[2]) << ", ";
      table.names << Literal(source, line, line.tokens[3]) << ", ";
      table.cells << "    ";
      for (size_t i = 4; i < line.tokens.size(); ++i) table.cells << cell(line, line.tokens[i]) << ", ";
      table.cells << "\n";
      ++table.rows;
    } else if (head == "setb") {
      if (tables.empty() || tables.back().forms.empty()) source.Fail(line, nullptr, "a set-B cell before the forms");
      Table& table = tables.back();
      ExpectTokens(source, line, 4);
      long row = source.Integer(line, line.tokens[1]);
      if (row < 0 || row >= table.rows) source.Fail(line, &line.tokens[1], "a set-B cell of an unknown row");
      auto form = std::find(table.forms.begin(), table.forms.end(), line.tokens[2].text);
      if (form == table.forms.end()) source.Fail(line, &line.tokens[2], "a set-B cell of an unknown form");
      // With 10 forms, the fourth form of row 2 gets key 2 * 10 + 3 = 23, which is also the index
      // of that cell in kCells.
      long key = row * static_cast<long>(table.forms.size()) + (form - table.forms.begin());
      if (!table.setB.emplace(key, cell(line, line.tokens[3])).second) {
        source.Fail(line, &line.tokens[2], "a second set-B cell for this place");
      }
    } else {
      source.Fail(line, &line.tokens[0], "expected 'table', 'forms', 'row' or 'setb'");
    }
  }
  if (tables.size() != 2) throw TableError(source.path() + ": error: expected tables 0 and 1");
  std::ostringstream out;
  out << "namespace {\n";
  for (size_t n = 0; n < tables.size(); ++n) {
    Table& t = tables[n];
    out << "const char* const kForms" << n << "[] = {";
    for (const std::string& f : t.forms) out << CppStringLiteral(f) << ", ";
    out << "};\nconst int32_t kRowCodes" << n << "[] = {" << t.codes.str() << "};\n";
    out << "const char* const kRowNames" << n << "[] = {" << t.names.str() << "};\n";
    out << "const ConjugationCell kCells" << n << "[] = {\n" << t.cells.str() << "};\n";
    out << "const ConjugationCell kSetB" << n << "[] = {\n";
    // Writes one set-B entry for each cell of kCells, in the same order, with a null entry where
    // the source gave none, so one index serves both arrays.
    for (long i = 0; i < t.rows * static_cast<long>(t.forms.size()); ++i) {
      auto found = t.setB.find(i);
      out << (found == t.setB.end() ? "{nullptr, nullptr, 0}" : found->second) << ",\n";
    }
    out << "};\n";
  }
  out << "}  // namespace\n\nextern const ConjugationTableData ConjugationTables[2] = {\n";
  for (size_t n = 0; n < tables.size(); ++n) {
    out << "    {" << tables[n].forms.size() << ", kForms" << n << ", " << tables[n].rows << ", kRowCodes" << n
        << ", kRowNames" << n << ", kCells" << n << ", kSetB" << n << "},\n";
  }
  out << "};\n";
  return out.str();
}

}  // namespace zr::tablegen
