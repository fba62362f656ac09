// The semantic atom hierarchy: per atom its depth and its sorted ancestor list, the depth table
// and the idiom atoms; its checked loader and writer.
#pragma once

// ------------------------------------------------------------------------------------------------
// semantics.bin: the table container of table_file.h, signature "ZRSEMANT", major version 1.
// Sections (id: record size, meaning); numbers little-endian:
//   1 ATOMS (8): one row per atom 0..493 of the atom name table: {depth index u16, first ancestor
//       entry u16, ancestor count u16, flags u16 (bit 0)}; atom 0 is all zero.
//   2 DEPTHS (4): {atom u16, depth i16}; an atom's depth index names its own row.
//   3 ANCESTORS (8): {ancestor atom u16, flag u16 (0 or 1), depth f32}; an atom's run ascends by
//       atom number and holds the atom itself.
//   4 IDIOMS (2): the atoms that mark idiom records, in order.
// ------------------------------------------------------------------------------------------------

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zr {

struct AtomRow {
  uint16_t depthIndex = 0;
  uint16_t firstAncestor = 0;
  uint16_t ancestorCount = 0;
  uint16_t flags = 0;
  bool operator==(const AtomRow&) const = default;
};

struct DepthRow {
  uint16_t atom = 0;
  int16_t depth = 0;
  bool operator==(const DepthRow&) const = default;
};

struct AncestorEntry {
  uint16_t atom = 0;
  uint16_t flag = 0;
  float depth = 0;
  bool operator==(const AncestorEntry&) const = default;
};

struct SemanticTableData {
  std::vector<AtomRow> atoms;  // one per atom of the name table
  std::vector<DepthRow> depths;
  std::vector<AncestorEntry> ancestors;
  std::vector<uint16_t> idioms;
};

std::vector<uint8_t> SerializeSemanticTables(const SemanticTableData& data);

// The loaded hierarchy, read-only after Load.
class SemanticTables {
 public:
  // Checks every row and reference once; a damaged file raises CorruptLinguisticData.
  static SemanticTables Load(std::span<const uint8_t> bytes);
  static SemanticTables LoadFile(const std::string& path);

  const SemanticTableData& Data() const { return data_; }
  // 0 for atom 0 and for numbers outside the table.
  float Depth(int atom) const;
  std::span<const AncestorEntry> Ancestors(int atom) const;
  bool IsFlagged(int atom) const;
  // Whether `ancestor` is in atom's list with flag 0 (an atom is its own ancestor).
  bool HasPlainAncestor(int atom, int ancestor) const;
  const std::vector<uint16_t>& Idioms() const { return data_.idioms; }

 private:
  SemanticTableData data_;
};

}  // namespace zr
