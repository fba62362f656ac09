// Inflection-rule generation from the conjugation tables, and their dump.
#include "tools/conjc/inflection_rules.h"

#include <algorithm>
#include <sstream>

#include "engine/dictionary/lexical_strings.h"
#include "engine/dictionary/translation_inflection.h"

namespace zr::conjc {
namespace {

constexpr int kTableCount = 2;
const char* const kTableNames[kTableCount] = {"verb", "adjective"};

std::string Trim(const std::string& s) { return TrimTrailingWhitespace(TrimLeadingWhitespace(s)); }

int FormIndex(const ConjugationTableData& table, const std::string& name) {
  for (int f = 0; f < table.formCount; ++f) {
    if (name == table.formNames[f]) return f;
  }
  return -1;
}

// FORM "TAIL"
InflectionStyle ReadStyle(const std::string& text, const std::string& where) {
  std::string t = Trim(text);
  size_t open = t.find('"');
  if (open == std::string::npos || open == 0 || t.back() != '"' || t.size() - open < 2) {
    throw InflectionSourceError(where + ": expected FORM \"TAIL\"");
  }
  InflectionStyle style{Trim(t.substr(0, open)), t.substr(open + 1, t.size() - open - 2)};
  if (style.form.find_first_of(" \t") != std::string::npos || style.tail.find('"') != std::string::npos) {
    throw InflectionSourceError(where + ": expected FORM \"TAIL\"");
  }
  bool known = false;
  for (int n = 0; n < kTableCount; ++n) known = known || FormIndex(*ConjugationTable(n), style.form) >= 0;
  if (!known) throw InflectionSourceError(where + ": no conjugation table has the form " + style.form);
  return style;
}

std::string CellText(const ConjugationCell& cell) {
  std::string text = std::string(cell.stem) + "+" + cell.ending;
  if (cell.flags != 1) text += "/" + std::to_string(cell.flags);
  return text;
}

void WriteRule(std::ostringstream& out, const ConjugationTableData& table, int row, const InflectionLine& line,
               const InflectionStyle& style, const char* styleName, const char* politeness) {
  const std::string stem0 = table.Cell(row, 0).stem;
  const ConjugationCell& cell = table.Cell(row, FormIndex(table, style.form));
  std::string name = std::string("infl-") + table.rowNames[row];
  for (const std::string& tag : line.suffixTags) name += "-" + tag;
  out << "rule " << name << "-" << styleName << " when politeness=" << politeness << "\n";
  out << "  match [cat=" << table.rowNames[row] << " ja=*" << stem0 << "-]";
  // Each suffix node must come next (the search passes transparent nodes and enters phrase
  // nodes, but stops at another word), so that an attributive word never takes the clause's tense,
  // and lie in the word's own clause, so that a word at a clause's end never takes the tense of
  // the clause after it.
  for (const std::string& tag : line.suffixTags) out << " ; [tag=" << tag << " inclause]";
  // The word loses its "-": it is finished, so the class finaliser passes it over, and its
  // pending romaji runs into the first suffix node's text.
  out << "\n  do 1: end:\"" << stem0 << "-\"->\"" << cell.stem << "\" 2: text:=\"" << cell.ending << style.tail << "\"";
  for (size_t k = 1; k < line.suffixTags.size(); ++k) out << " " << k + 2 << ": tag:=GONE";
  out << "\n";
}

// The lines with the inner-clause tense nodes: a line that ends in a Present or Past node gets a
// twin ending in JPresent or Tense_Past2, the tense of a clause inside another clause, which takes
// the plain style in every politeness (彼が働かなければならないので, not 働かなければなりませんので),
// unless the source gives that line itself.
std::vector<InflectionLine> WithInnerClauseLines(const std::vector<InflectionLine>& lines) {
  std::vector<InflectionLine> out;
  for (const InflectionLine& line : lines) {
    out.push_back(line);
    const std::string& last = line.suffixTags.back();
    if (last != "Present" && last != "Past") continue;
    InflectionLine inner = line;
    inner.suffixTags.back() = last == "Present" ? "JPresent" : "Tense_Past2";
    inner.polite = inner.plain;
    const bool given = std::any_of(lines.begin(), lines.end(),
                                   [&](const InflectionLine& other) { return other.suffixTags == inner.suffixTags; });
    if (!given) out.push_back(std::move(inner));
  }
  return out;
}

}  // namespace

std::vector<InflectionLine> ReadInflectionSource(std::istream& in, const std::string& name) {
  std::vector<InflectionLine> lines;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    size_t hash = text.find('#');
    if (hash != std::string::npos && text.find('"') > hash) text.resize(hash);
    if (Trim(text).empty()) continue;
    const std::string where = name + ":" + std::to_string(number);
    size_t bar1 = text.find('|');
    size_t bar2 = bar1 == std::string::npos ? bar1 : text.find('|', bar1 + 1);
    if (bar2 == std::string::npos || text.find('|', bar2 + 1) != std::string::npos) {
      throw InflectionSourceError(where + ": expected SUFFIX-TAG... | PLAIN-FORM \"TAIL\" | POLITE-FORM \"TAIL\"");
    }
    InflectionLine line;
    line.lineNumber = number;
    std::istringstream tags(text.substr(0, bar1));
    for (std::string tag; tags >> tag;) line.suffixTags.push_back(tag);
    if (line.suffixTags.empty()) throw InflectionSourceError(where + ": a line names at least one suffix tag");
    line.plain = ReadStyle(text.substr(bar1 + 1, bar2 - bar1 - 1), where);
    line.polite = ReadStyle(text.substr(bar2 + 1), where);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string GenerateInflectionRules(const std::vector<InflectionLine>& lines) {
  // A rule with a longer suffix comes first, so "NEG Past" is not taken for a plain "Past"
  // with a gap before it.
  std::vector<InflectionLine> ordered = WithInnerClauseLines(lines);
  std::stable_sort(ordered.begin(), ordered.end(), [](const InflectionLine& a, const InflectionLine& b) {
    return a.suffixTags.size() > b.suffixTags.size();
  });
  std::ostringstream out;
  out << "# Generated by conjc from the conjugation tables and the inflection source.\n";
  for (const InflectionLine& line : ordered) {
    for (int n = 0; n < kTableCount; ++n) {
      const ConjugationTableData& table = *ConjugationTable(n);
      if (FormIndex(table, line.plain.form) < 0 || FormIndex(table, line.polite.form) < 0) continue;
      for (int row = 0; row < table.rowCount; ++row) {
        if (table.rowCodes[row] == 0) continue;
        WriteRule(out, table, row, line, line.plain, "da", "da|dearu");
        WriteRule(out, table, row, line, line.polite, "desu", "desu");
      }
    }
  }
  // Finalisers: a word still ending in "-" gets its dictionary form (form 0), or its pending
  // romaji would run into the next node.
  for (int n = 0; n < kTableCount; ++n) {
    const ConjugationTableData& table = *ConjugationTable(n);
    for (int row = 0; row < table.rowCount; ++row) {
      if (table.rowCodes[row] == 0) continue;
      const ConjugationCell& base = table.Cell(row, 0);
      out << "rule final-" << table.rowNames[row] << "\n  match [cat=" << table.rowNames[row] << " ja=*" << base.stem
          << "-]\n  do 1: end:\"" << base.stem << "-\"->\"" << base.stem << base.ending << "\"\n";
    }
  }
  return out.str();
}

std::string DumpConjugationTables() {
  std::ostringstream out;
  for (int n = 0; n < kTableCount; ++n) {
    const ConjugationTableData& table = *ConjugationTable(n);
    out << "table " << n << " " << kTableNames[n] << "\nforms";
    for (int f = 0; f < table.formCount; ++f) out << " " << table.formNames[f];
    out << "\n";
    for (int row = 0; row < table.rowCount; ++row) {
      out << "row " << row << " " << table.rowCodes[row] << " " << table.rowNames[row];
      for (int f = 0; f < table.formCount; ++f) out << " " << CellText(table.Cell(row, f));
      out << "\n";
    }
    for (int row = 0; row < table.rowCount; ++row) {
      for (int f = 0; f < table.formCount; ++f) {
        if (const ConjugationCell* cell = table.SetBCell(row, f)) {
          out << "setb " << row << " " << table.formNames[f] << " " << CellText(*cell) << "\n";
        }
      }
    }
  }
  return out.str();
}

}  // namespace zr::conjc
