// libFuzzer target: loads arbitrary bytes as a compiled transfer-rule table and, when they pass
// the checks, applies it over a small tree in two option settings. Damage may only raise
// CorruptLinguisticData; a runaway row only HitLimitException.
#include <cstdint>

#include "engine/generation/transfer_rules.h"
#include "engine/parser/corrupt_linguistic_data.h"
#include "engine/parser/hit_limit_exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const zr::TransferRuleTable table = zr::TransferRuleTable::Load({data, size});
    for (int politeness : {zr::kPolitenessDa, zr::kPolitenessDesu}) {
      zr::ParseNodeArena nodes;
      zr::ParseGraphNode* root = nodes.NewNode();
      root->tag = 42;  // S
      zr::ParseGraphNode* np = root->SetFirstChild(nodes.NewNode());
      np->tag = 26;                                  // NP
      np->SetFirstChild(nodes.NewNode())->tag = 22;  // N
      np->firstChild->text = "neko";
      np->SetNextSibling(nodes.NewNode())->tag = 90;  // PRD
      zr::TransferOptions options{};
      options[zr::kOptionPoliteness] = politeness;
      try {
        zr::ApplyTransferRules(root, options, false, table, zr::TransferBudget{20000, 50});
      } catch (const HitLimitException&) {
      }
    }
  } catch (const zr::CorruptLinguisticData&) {
  }
  return 0;
}
