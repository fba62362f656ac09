// libFuzzer target: loads arbitrary bytes as a compiled grammar and, when they pass the checks,
// walks every rule through the index, its operations, conditions, groups and steps. Damage may
// only raise CorruptLinguisticData.
#include <cstdint>
#include <cstdlib>

#include "engine/parser/corrupt_linguistic_data.h"
#include "engine/parser/grammar_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const zr::GrammarTables tables = zr::GrammarTables::Load({data, size});
    unsigned sum = 0;
    for (size_t tag = 0; tag < tables.Data().index.size(); ++tag) {
      const zr::TagIndexRow& row = tables.IndexRow(static_cast<uint16_t>(tag));
      for (const zr::RightPair& pair : tables.RightPairs(row.plainPairs)) sum += pair.count;
      for (const zr::RightPair& pair : tables.RightPairs(row.markedPairs)) sum += pair.count;
    }
    for (size_t r = 1; r < tables.RuleCount(); ++r) {
      const auto rule = static_cast<uint16_t>(r);
      for (uint16_t w : tables.OperationsOf(rule)) sum += w;
      for (uint16_t c : tables.Rule(rule).leftCondition) sum += c ? tables.ConstraintAt(c)[0] : 0;
      const uint16_t row = tables.Rule(rule).row;
      for (const zr::GenerationGroup& g : tables.GroupsOfRow(row)) sum += tables.ItemsOfGroup(g).size();
      sum += tables.StepsOfRow(row).size();
      sum += static_cast<unsigned>(zr::RuleWeightScore(tables, 0, 0, rule, true));
    }
    if (sum == 0xFFFFFFFF) abort();
  } catch (const zr::CorruptLinguisticData&) {
  }
  return 0;
}
