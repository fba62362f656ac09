// A small semantic atom hierarchy for the generation and transfer tests: the atoms the tests name,
// each with its ancestor list, every other atom without ancestors.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/parser/semantic_tables.h"

namespace fixture {

// Each row: an atom and its ancestor entries {atom, flag, depth}, the atom itself included.
inline zr::SemanticTables AtomHierarchy(const std::vector<std::pair<uint16_t, std::vector<zr::AncestorEntry>>>& rows) {
  zr::SemanticTableData data;
  data.atoms.resize(494);
  data.depths.resize(494);
  for (uint16_t a = 1; a < 494; ++a) data.atoms[a].depthIndex = data.depths[a].atom = a;
  for (const auto& [atom, list] : rows) {
    data.atoms[atom].firstAncestor = static_cast<uint16_t>(data.ancestors.size());
    data.atoms[atom].ancestorCount = static_cast<uint16_t>(list.size());
    data.ancestors.insert(data.ancestors.end(), list.begin(), list.end());
  }
  return zr::SemanticTables::Load(zr::SerializeSemanticTables(data));
}

}  // namespace fixture
