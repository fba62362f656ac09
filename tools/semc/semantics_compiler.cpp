// Building the atom hierarchy's ancestor lists, depth table and idiom list.
#include "tools/semc/semantics_compiler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "engine/common/semantic_features.h"

namespace zr::lingc {

namespace {

// The idiom atoms in the order the scorer searches them.
constexpr uint16_t kIdiomAtoms[] = {203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 464,
                                    476, 477, 478, 479, 480, 481, 482, 483, 485, 486, 487, 489, 490, 491, 492};

// Rows the selectional scorer's constants assume: atom, depth, ancestors {atom, depth}.
struct FixedRow {
  // Ancestors are in ascending atom order and include the atom itself, as FillAtomRows writes
  // them, so CheckFixedRows can compare entry by entry. An empty list can be met only by an atom
  // with no line in the source, because a described atom has at least itself in its list.
  uint16_t atom;
  int depth;
  std::vector<std::pair<uint16_t, float>> ancestors;
};
const FixedRow kFixedRows[] = {
    {44, 0, {{44, 0}}},
    {50, 10, {{44, 0}, {50, 10}}},
    {72, 0, {}},
    {131, 0, {}},
    {151, 60, {{44, 0}, {151, 60}}},
    {287, 10, {{44, 0}, {287, 10}}},
    {325, 40, {{44, 0}, {163, 1}, {217, 20}, {325, 40}}},
    {356, 1, {{44, 0}, {356, 1}}},
    {443, 0, {}},
};

// What one source line says about an atom, before its ancestors are worked out. The line pointer
// goes into the caller's vector, which must stay unchanged while these are used for error
// positions. parents holds only the parents named on the line; AncestorClosure adds the rest.
struct AtomSource {
  const SourceLine* line = nullptr;
  std::vector<int> parents;
  int depth = 0;
  bool flag = false;
  std::vector<std::pair<int, float>> loose;
};

// Nine significant digits let a float survive being printed and read back by strtof: 59.4f prints
// as 59.4000015 and reads back as the same value, so a dump compiles to the same loose depths.
std::string Format(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The atoms of the idioms line, in its order; unknown names are reported and left out.
void ReadIdioms(const SourceLine& line, std::vector<uint16_t>& idioms, Diagnostics& diag) {
  const std::vector<Token>& t = line.tokens;
  for (size_t i = 1; i < t.size(); ++i) {
    const int atom = SemanticAtomCode(t[i].text.c_str());
    if (atom <= 0) {
      diag.Error(line, t[i], "unknown atom " + t[i].text);
    } else {
      idioms.push_back(static_cast<uint16_t>(atom));
    }
  }
}

// The words after an atom's name, from t[i]: "< parents...", "depth N", "flag", "~atom depth".
// True when a depth was given.
bool ReadAtomAttributes(const SourceLine& line, size_t i, AtomSource& source, Diagnostics& diag) {
  const std::vector<Token>& t = line.tokens;
  bool sawDepth = false;
  for (; i < t.size(); ++i) {
    const std::string& word = t[i].text;
    if (word == "<") {
      // Parents run until depth, flag or a word starting with ~, so "a < b c depth 3" gives two
      // parents. An unknown name is reported and skipped, and the scan goes on to find further
      // mistakes.
      while (i + 1 < t.size() && t[i + 1].text != "depth" && t[i + 1].text != "flag" && t[i + 1].text[0] != '~') {
        const int parent = SemanticAtomCode(t[++i].text.c_str());
        if (parent <= 0) {
          diag.Error(line, t[i], "unknown atom " + t[i].text);
        } else {
          source.parents.push_back(parent);
        }
      }
    } else if (word == "depth" && i + 1 < t.size()) {
      char* end = nullptr;
      const long depth = std::strtol(t[i + 1].text.c_str(), &end, 10);
      // The range is that of the int16_t in the depth table, so the cast in FillAtomRows loses
      // nothing of an accepted value. The test of *end catches trailing characters, as in 12x.
      if (*end != '\0' || depth < -32768 || depth > 32767) diag.Error(line, t[i + 1], "depth must be a whole number");
      source.depth = static_cast<int>(depth);
      // Set even after a bad number, so that one mistake does not also bring the error that the
      // depth is missing.
      sawDepth = true;
      ++i;
    } else if (word == "flag") {
      source.flag = true;
    } else if (word[0] == '~' && i + 1 < t.size()) {
      const int related = SemanticAtomCode(word.c_str() + 1);
      char* end = nullptr;
      // strtof also takes inf and nan, and turns 1e99 into infinity; isfinite below turns these
      // away.
      const float depth = std::strtof(t[i + 1].text.c_str(), &end);
      if (related <= 0) {
        diag.Error(line, t[i], "unknown atom " + word.substr(1));
      } else if (*end != '\0' || !std::isfinite(depth)) {
        diag.Error(line, t[i + 1], "\"" + t[i + 1].text + "\" is not a number");
      } else {
        source.loose.push_back({related, depth});
      }
      ++i;
    } else {
      diag.Error(line, t[i], "unexpected \"" + word + "\"");
    }
  }
  return sawDepth;
}

// One atom's line ("[@N] name attributes..."), added to `atoms` unless its name is unknown or
// already described.
void ReadAtomLine(const SourceLine& line, std::map<int, AtomSource>& atoms, Diagnostics& diag) {
  const std::vector<Token>& t = line.tokens;
  size_t i = 0;
  int pinned = -1;
  if (t[0].text[0] == '@') {
    pinned = std::atoi(t[0].text.c_str() + 1);
    ++i;
  }
  if (i >= t.size()) {
    diag.Error(line, t[0], "expected an atom name");
    return;
  }
  const int atom = SemanticAtomCode(t[i].text.c_str());
  if (atom <= 0) {
    diag.Error(line, t[i], "unknown atom " + t[i].text);
    return;
  }
  // A wrong @N is reported, but the line is still read under the atom its name gives; the number
  // does not choose the row.
  if (pinned >= 0 && pinned != atom) {
    diag.Error(line, t[0],
               "atom " + t[i].text + " is number " + std::to_string(atom) + ", not " + std::to_string(pinned));
  }
  if (atoms.count(atom)) {
    diag.Error(line, t[i], "atom " + t[i].text + " is described twice");
    return;
  }
  AtomSource& source = atoms[atom];
  source.line = &line;
  if (!ReadAtomAttributes(line, i + 1, source, diag))
    diag.Error(line, t[0], "atom " + t[pinned >= 0 ? 1 : 0].text + " needs a depth");
}

// Every atom's transitive ancestors (itself included). False, with the cycle reported, when the
// hierarchy has one.
bool AncestorClosure(const std::map<int, AtomSource>& atoms, std::map<int, std::set<int>>& closure, Diagnostics& diag) {
  // Walks upward, depth first. path holds the atoms on the current descent, so meeting one again
  // means a cycle. closure holds finished atoms and is tested first, so a parent shared by two
  // branches is not taken for a cycle. With c < b and b < a, collecting c finishes a as {a}, b as
  // {a, b}, then c as {a, b, c}.
  std::function<bool(int, std::set<int>&)> collect = [&](int atom, std::set<int>& path) -> bool {
    if (closure.count(atom)) return true;
    if (!path.insert(atom).second) return false;
    std::set<int> all{atom};
    const auto it = atoms.find(atom);
    if (it != atoms.end()) {
      for (int parent : it->second.parents) {
        if (!collect(parent, path)) return false;
        all.insert(closure[parent].begin(), closure[parent].end());
      }
    }
    path.erase(atom);
    closure[atom] = all;
    return true;
  };
  for (const auto& [atom, source] : atoms) {
    std::set<int> path;
    if (!collect(atom, path)) {
      diag.Error(*source.line, source.line->tokens[0],
                 "the hierarchy has a cycle through " + std::string(SemanticAtomNameTable[atom]));
      return false;
    }
  }
  return true;
}

// Tables in which every atom has depth 0, no flags and no ancestors, and is its own depth row.
SemanticTableData EmptyTables() {
  SemanticTableData data;
  data.atoms.resize(kSemanticAtomCount);
  data.depths.resize(kSemanticAtomCount);
  for (int atom = 1; atom < kSemanticAtomCount; ++atom) {
    data.depths[atom] = {static_cast<uint16_t>(atom), 0};
    data.atoms[atom].depthIndex = static_cast<uint16_t>(atom);
  }
  return data;
}

// The depth, flags and ancestor list of each described atom: its ancestors (flag 0) and its loose
// relations (flag 1), in atom order. False when the ancestor list outgrows its 16-bit index.
bool FillAtomRows(const std::map<int, AtomSource>& atoms, std::map<int, std::set<int>>& closure,
                  SemanticTableData& data, Diagnostics& diag) {
  for (const auto& [atom, source] : atoms) {
    AtomRow& row = data.atoms[atom];
    data.depths[atom].depth = static_cast<int16_t>(source.depth);
    row.flags = source.flag ? 1 : 0;
    // Keyed by atom number, so plain and loose entries come out merged in ascending order,
    // whatever order the source named them in.
    std::map<int, AncestorEntry> entries;
    for (int a : closure[atom]) {
      const auto it = atoms.find(a);
      // An ancestor that is named as a parent but has no line of its own counts as depth 0, which
      // is what EmptyTables left in its depth row.
      entries[a] = {static_cast<uint16_t>(a), 0, static_cast<float>(it == atoms.end() ? 0 : it->second.depth)};
    }
    for (const auto& [related, depth] : source.loose) {
      // The closure includes the atom itself, so a loose relation to itself is refused here too,
      // as is a relation listed twice; the entry already there stays.
      if (entries.count(related)) {
        diag.Error(*source.line, source.line->tokens[0],
                   "loose relation to " + std::string(SemanticAtomNameTable[related]) + ", already an ancestor");
        continue;
      }
      entries[related] = {static_cast<uint16_t>(related), 1, depth};
    }
    // Tested before appending, so firstAncestor, which is the list's size at this point, fits in
    // 16 bits.
    if (data.ancestors.size() + entries.size() > 65535) {
      diag.Error(*source.line, source.line->tokens[0], "more than 65535 ancestor entries");
      return false;
    }
    row.firstAncestor = static_cast<uint16_t>(entries.empty() ? 0 : data.ancestors.size());
    row.ancestorCount = static_cast<uint16_t>(entries.size());
    for (const auto& [a, entry] : entries) data.ancestors.push_back(entry);
  }
  return true;
}

// Reports each row the selectional scorer's constants assume that the tables do not have.
void CheckFixedRows(const std::vector<SourceLine>& lines, const std::map<int, AtomSource>& atoms,
                    const SemanticTableData& data, Diagnostics& diag) {
  for (const FixedRow& fixed : kFixedRows) {
    const AtomRow& row = data.atoms[fixed.atom];
    bool same = data.depths[fixed.atom].depth == fixed.depth && row.ancestorCount == fixed.ancestors.size();
    // Depths of plain ancestors come from whole numbers within 16 bits, which a float holds
    // exactly, so == is enough. The counts were compared first, which keeps the index inside this
    // atom's own entries.
    for (size_t k = 0; same && k < fixed.ancestors.size(); ++k) {
      const AncestorEntry& e = data.ancestors[row.firstAncestor + k];
      same = e.atom == fixed.ancestors[k].first && e.flag == 0 && e.depth == fixed.ancestors[k].second;
    }
    if (!same) {
      const auto it = atoms.find(fixed.atom);
      const std::string file = it == atoms.end() ? (lines.empty() ? "" : lines[0].file) : it->second.line->file;
      const int at = it == atoms.end() ? 0 : it->second.line->line;
      diag.Error(file, at, 1,
                 "atom " + std::string(SemanticAtomNameTable[fixed.atom]) + " must have depth " +
                     std::to_string(fixed.depth) + " and its fixed ancestors");
    }
  }
}

}  // namespace

// Reads all lines before building anything, since an atom may name a parent described further
// down. Each line needs at least one token. Tables are returned even after errors, so the caller
// must look at diag before using them. After a cycle or too many ancestor entries the result is
// partial: it has no idioms, and the fixed rows and idiom list go unchecked.
SemanticTableData CompileSemantics(const std::vector<SourceLine>& lines, Diagnostics& diag) {
  std::map<int, AtomSource> atoms;
  std::vector<uint16_t> idioms;
  bool sawIdioms = false;
  for (const SourceLine& line : lines) {
    if (line.tokens[0].text == "idioms") {
      sawIdioms = true;
      ReadIdioms(line, idioms, diag);
    } else {
      ReadAtomLine(line, atoms, diag);
    }
  }
  std::map<int, std::set<int>> closure;
  SemanticTableData data = EmptyTables();
  if (!AncestorClosure(atoms, closure, diag) || !FillAtomRows(atoms, closure, data, diag)) return data;
  data.idioms = idioms;
  CheckFixedRows(lines, atoms, data, diag);
  // With both end iterators given, std::equal also compares the lengths, so a missing, extra or
  // reordered atom fails. A second idioms line appends to the same list.
  if (!sawIdioms || !std::equal(idioms.begin(), idioms.end(), std::begin(kIdiomAtoms), std::end(kIdiomAtoms))) {
    diag.Error(lines.empty() ? "" : lines.back().file, 0, 0, "the idioms line must list the 30 idiom atoms in order");
  }
  return data;
}

// Turns tables back into lines that CompileSemantics reads. Plain ancestors are cut down to direct
// parents and their depths left out, because compiling takes those from the ancestors' own lines;
// loose relations keep their depth.
std::string DumpSemantics(const SemanticTables& tables) {
  const SemanticTableData& d = tables.Data();
  std::string out;
  for (size_t atom = 1; atom < d.atoms.size(); ++atom) {
    const AtomRow& row = d.atoms[atom];
    const int depth = d.depths[row.depthIndex].depth;
    // Such an atom looks just as EmptyTables made it, so leaving out its line loses nothing. An
    // atom described with depth 0 is still written, because it lists itself as an ancestor.
    if (depth == 0 && row.ancestorCount == 0 && row.flags == 0) continue;
    std::vector<int> plain;
    std::string loose;
    for (const AncestorEntry& e : tables.Ancestors(static_cast<int>(atom))) {
      if (e.flag) {
        loose += std::string(" ~") + SemanticAtomNameTable[e.atom] + " " + Format(e.depth);
      } else if (e.atom != atom) {
        plain.push_back(e.atom);
      }
    }
    // Direct parents: ancestors that are not ancestors of another ancestor.
    std::string parents;
    for (int a : plain) {
      bool direct = true;
      // An ancestor a is not direct when another ancestor b has a above it. Atom 325 has the plain
      // ancestors 44, 163 and 217, yet its dumped line names a single parent, because the other
      // two are reached through that one.
      for (int b : plain) direct = direct && (b == a || !tables.HasPlainAncestor(b, a));
      if (direct) parents += std::string(" ") + SemanticAtomNameTable[a];
    }
    out += "@" + std::to_string(atom) + " " + SemanticAtomNameTable[atom];
    if (!parents.empty()) out += " <" + parents;
    out += " depth " + std::to_string(depth) + (row.flags ? " flag" : "") + loose + "\n";
  }
  out += "idioms";
  for (uint16_t atom : d.idioms) out += std::string(" ") + SemanticAtomNameTable[atom];
  return out + "\n";
}

}  // namespace zr::lingc
