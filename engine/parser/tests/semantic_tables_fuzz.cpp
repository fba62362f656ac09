// libFuzzer target: loads arbitrary bytes as a compiled atom hierarchy and, when they pass the
// checks, reads every atom's depth and ancestors. Damage may only raise CorruptLinguisticData.
#include <cstdint>
#include <cstdlib>

#include "engine/parser/corrupt_linguistic_data.h"
#include "engine/parser/semantic_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const zr::SemanticTables tables = zr::SemanticTables::Load({data, size});
    float sum = 0;
    for (int atom = 0; atom < 500; ++atom) {
      sum += tables.Depth(atom);
      for (const zr::AncestorEntry& e : tables.Ancestors(atom)) sum += e.depth + tables.Depth(e.atom);
      sum += tables.HasPlainAncestor(atom, 44) ? 1 : 0;
    }
    if (sum == -1.5f) abort();
  } catch (const zr::CorruptLinguisticData&) {
  }
  return 0;
}
