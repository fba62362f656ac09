// The semantic relation table (which semantic codes lie under which broader classes) and the
// tests over it that parse scoring and transfer ask of a word's semantic codes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/common/semantic_features.h"
#include "engine/dictionary/semantic_slots.h"

namespace zr {

// One relation of a semantic code. Kind 0: the code is the related code or lies under it (every
// code with rows lists itself, and "all" with weight 0); kind 1 is a looser relation that the
// tests here ignore.
struct SemanticRelation {
  uint16_t related;
  uint16_t kind;
  float weight;
};

// One semantic code: its name, a second number and a flag for parse scoring, and its rows in the
// relation list.
struct SemanticCodeRow {
  std::string name;
  uint16_t number = 0;
  uint16_t firstRelation = 0;
  uint16_t relationCount = 0;
  uint16_t flag = 0;
};

// Read-only once built; shared by every translation without locks.
class SemanticRelationTable {
 public:
  // Rows in code order. Throws std::invalid_argument when a row's relations lie outside the list
  // or a relation names a code outside the rows.
  SemanticRelationTable(std::vector<SemanticCodeRow> rows, std::vector<SemanticRelation> relations);

  // A table of the semantic atom names without relations: every code matches only itself.
  static SemanticRelationTable FromAtomNames();

  int CodeCount() const { return static_cast<int>(rows_.size()); }
  // The name of a code; "" outside the table.
  const char* NameOf(int code) const;
  // The relation rows of a code; none outside the table.
  std::span<const SemanticRelation> RelationsOf(int code) const;
  // code is asked, or one of its kind-0 rows names asked.
  bool IsUnder(int code, int asked) const;

 private:
  std::vector<SemanticCodeRow> rows_;
  std::vector<SemanticRelation> relations_;
};

// Whether a slot has the code (directly or through a broader class). A negative code asks for
// its absence. With restrict set, a slot whose slot code has bit 1 with bit 2 or bit 3 fails
// whatever the sign.
bool SlotHasSemanticCode(const SemanticSlot& slot, int16_t code, bool restrict, const SemanticRelationTable& table);
// The same test on a feature record (its flag bits 0-3 are the slot code).
bool FeatureRecordHasTag(const FeatureRecord& record, int16_t code, bool strict, const SemanticRelationTable& table);
// The test a parse node makes on its first feature record: not strict.
inline bool TestFeatureWithNegation(const FeatureRecord& record, int16_t code, const SemanticRelationTable& table) {
  return FeatureRecordHasTag(record, code, false, table);
}

// One node of a name-affix trie. Children are consecutive in the node array, sorted by byte in
// descending order. Bit numbers 0 mean "no bit".
struct AffixTrieNode {
  uint8_t byte = 0;
  uint16_t endBit = 0;
  uint16_t passBit = 0;
  uint16_t childCount = 0;
  uint16_t firstChild = 0;
};

// The forward trie spells names from their first byte, the backward trie from their last; each
// sets its bits from its own word offset in a caller's bit array.
struct NameAffixTrieSet {
  std::vector<AffixTrieNode> forward;
  AffixTrieNode forwardRoot;
  uint16_t forwardOffset = 0;
  std::vector<AffixTrieNode> backward;
  AffixTrieNode backwardRoot;
  uint16_t backwardOffset = 0;
};

// Sets, in bits, the pass bit of every trie node the name passes and the end bit of the node
// where it ends, in both tries. Children outside the node array and bits outside the array are
// ignored. An empty name sets nothing.
void MarkNameAffixBits(const NameAffixTrieSet& tries, const char* name, std::span<uint32_t> bits);
// MarkNameAffixBits for the name of each semantic code of the record and of every code it lies
// under (kind-0 relations).
void MarkNodeSemanticNameBits(const FeatureRecord& record, const NameAffixTrieSet& tries, std::span<uint32_t> bits,
                              const SemanticRelationTable& table);
// Bit b of the array (bit b mod 32 of word b / 32); false outside it.
bool TestBit(int bit, std::span<const uint32_t> bits);

}  // namespace zr
