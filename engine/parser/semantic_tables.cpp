// Writing, loading and checking the semantic atom hierarchy.
#include "engine/parser/semantic_tables.h"

#include <cmath>

#include "engine/common/semantic_features.h"
#include "engine/parser/table_file.h"

namespace zr {

namespace {
// Converts the atom hierarchy to and from its binary sections and answers lookups on it. Load
// first copies the rows into vectors and then checks them as a whole, since atoms, depths and
// ancestors refer to each other. The lookups test only the atom number and rely on those checks
// for the indexes stored in the rows. The writer checks nothing itself, so bad data shows up when
// it is loaded.
constexpr char kSignature[] = "ZRSEMANT";
constexpr uint16_t kMajorVersion = 1;
enum Section : uint32_t { kAtoms = 1, kDepths, kAncestors, kIdioms };

// Atom 0 means "none" and is therefore not accepted as a reference.
bool IsAtom(uint32_t atom) { return atom >= 1 && atom < static_cast<uint32_t>(kSemanticAtomCount); }
}  // namespace

// Field order and record sizes must agree with what Load reads back. The one body buffer serves
// all sections, so it is cleared between them.
std::vector<uint8_t> SerializeSemanticTables(const SemanticTableData& data) {
  TableFileWriter writer(kSignature, kMajorVersion);
  std::vector<uint8_t> body;
  for (const AtomRow& a : data.atoms) {
    for (uint16_t w : {a.depthIndex, a.firstAncestor, a.ancestorCount, a.flags}) WriteU16(body, w);
  }
  writer.AddSection(kAtoms, 8, body);
  body.clear();
  for (const DepthRow& d : data.depths) {
    WriteU16(body, d.atom);
    // A negative depth is stored as its 16-bit pattern, and the cast in Load restores it: -1 is
    // written as 0xFFFF.
    WriteU16(body, static_cast<uint16_t>(d.depth));
  }
  writer.AddSection(kDepths, 4, body);
  body.clear();
  for (const AncestorEntry& e : data.ancestors) {
    WriteU16(body, e.atom);
    WriteU16(body, e.flag);
    WriteF32(body, e.depth);
  }
  writer.AddSection(kAncestors, 8, body);
  body.clear();
  for (uint16_t atom : data.idioms) WriteU16(body, atom);
  writer.AddSection(kIdioms, 2, body);
  return writer.Finish();
}

SemanticTables SemanticTables::Load(std::span<const uint8_t> bytes) {
  const TableFileReader reader(bytes, kSignature, kMajorVersion, "semantics");
  SemanticTables tables;
  SemanticTableData& data = tables.data_;
  const TableSection atoms = reader.Section(kAtoms, 8);
  // The exact count ties the file to the atom names built into the program, and it makes sure that
  // row 0 exists for the check below.
  if (atoms.count != static_cast<uint32_t>(kSemanticAtomCount)) {
    reader.Fail("atom table of " + std::to_string(atoms.count) + " rows, not " + std::to_string(kSemanticAtomCount));
  }
  for (uint32_t i = 0; i < atoms.count; ++i) {
    const uint8_t* p = atoms.Record(i);
    data.atoms.push_back({ReadU16(p), ReadU16(p + 2), ReadU16(p + 4), ReadU16(p + 6)});
  }
  const TableSection depths = reader.Section(kDepths, 4);
  for (uint32_t i = 0; i < depths.count; ++i) {
    data.depths.push_back({ReadU16(depths.Record(i)), static_cast<int16_t>(ReadU16(depths.Record(i) + 2))});
  }
  const TableSection ancestors = reader.Section(kAncestors, 8);
  for (uint32_t i = 0; i < ancestors.count; ++i) {
    const uint8_t* p = ancestors.Record(i);
    data.ancestors.push_back({ReadU16(p), ReadU16(p + 2), ReadF32(p + 4)});
  }
  const TableSection idioms = reader.Section(kIdioms, 2);
  for (uint32_t i = 0; i < idioms.count; ++i) data.idioms.push_back(ReadU16(idioms.Record(i)));

  if (!(data.atoms[0] == AtomRow{})) reader.Fail("atom 0 is not empty");
  for (size_t a = 1; a < data.atoms.size(); ++a) {
    const AtomRow& row = data.atoms[a];
    const std::string where = "atom " + std::to_string(a);
    if (row.flags > 1) reader.Fail(where + " has flags " + std::to_string(row.flags));
    // The depth row must name this atom in turn, which catches an index that is in range but
    // belongs to another atom.
    if (row.depthIndex >= data.depths.size() || data.depths[row.depthIndex].atom != a) {
      reader.Fail(where + " has depth index " + std::to_string(row.depthIndex));
    }
    // This has to come before the loop below, which indexes the ancestors through this range.
    if (size_t{row.firstAncestor} + row.ancestorCount > data.ancestors.size()) {
      reader.Fail(where + " has ancestors outside the table");
    }
    // An atom with no ancestors at all is accepted; a list that has entries must include the atom
    // itself.
    bool self = row.ancestorCount == 0;
    for (uint32_t k = 0; k < row.ancestorCount; ++k) {
      const AncestorEntry& e = data.ancestors[row.firstAncestor + k];
      // Strictly rising atom numbers rule out duplicates and are what the merge in
      // BestAncestorMatch depends on. An infinite or NaN depth would spoil its scores.
      if (!IsAtom(e.atom) || e.flag > 1 || !std::isfinite(e.depth) ||
          (k > 0 && e.atom <= data.ancestors[row.firstAncestor + k - 1].atom)) {
        reader.Fail(where + " has a bad ancestor entry " + std::to_string(row.firstAncestor + k));
      }
      if (e.atom == a) self = true;
    }
    if (!self) reader.Fail(where + " is missing from its own ancestor list");
  }
  for (uint16_t atom : data.idioms) {
    if (!IsAtom(atom)) reader.Fail("idiom atom " + std::to_string(atom) + " is not an atom");
  }
  return tables;
}

SemanticTables SemanticTables::LoadFile(const std::string& path) {
  // The mapping is needed only during Load, which copies the rows, so it may end with this
  // function.
  const MappedFile file = MapTableFile(path, "semantics");
  return Load({file.Data(), file.Size()});
}

float SemanticTables::Depth(int atom) const {
  if (atom <= 0 || atom >= static_cast<int>(data_.atoms.size())) return 0;
  // The depth index needs no test here, because Load has matched it to a row of this atom.
  return data_.depths[data_.atoms[atom].depthIndex].depth;
}

// The span points into the table's own storage, so it must not outlive the tables. Atom 0 and
// numbers outside the table give an empty span.
std::span<const AncestorEntry> SemanticTables::Ancestors(int atom) const {
  if (atom <= 0 || atom >= static_cast<int>(data_.atoms.size())) return {};
  const AtomRow& row = data_.atoms[atom];
  return {data_.ancestors.data() + row.firstAncestor, row.ancestorCount};
}

bool SemanticTables::IsFlagged(int atom) const {
  return atom > 0 && atom < static_cast<int>(data_.atoms.size()) && (data_.atoms[atom].flags & 1) != 0;
}

// An atom with an empty list does not even find itself here, which is why callers compare for
// equality first.
bool SemanticTables::HasPlainAncestor(int atom, int ancestor) const {
  for (const AncestorEntry& e : Ancestors(atom)) {
    if (e.atom == ancestor && e.flag == 0) return true;
  }
  return false;
}

}  // namespace zr
