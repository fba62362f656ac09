// Semantic relations and the code and name tests over them.
#include "engine/text/semantic_relations.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace zr {

namespace {

// The shared test of a slot code and its atom list.
template <class Atom>
bool HasCode(int slotCode, const Atom (&atoms)[8], int16_t code, bool restrict, const SemanticRelationTable& table) {
  // The sign carries the question and the magnitude the code: -5 asks that no atom is 5 or lies
  // under 5. Widening to int before abs keeps -32768 representable.
  bool absent = code < 0;
  int asked = std::abs(static_cast<int>(code));
  // This comes before the atoms and ignores the sign, so a restricted slot code of 0x06 or 0x0A
  // fails even a test for absence, while 0x02 alone goes on to the atoms.
  if (restrict && (slotCode & 0x02) != 0 && (slotCode & 0x0C) != 0) return false;
  // The list ends at the first 0 or after eight atoms. An empty list therefore fails a positive
  // code and satisfies a negative one.
  for (int i = 0; i < 8 && atoms[i] != 0; ++i) {
    if (table.IsUnder(static_cast<int>(atoms[i]), asked)) return !absent;
  }
  return absent;
}

// With word offset 2, bit 37 lands in word 3 as bit 5. Bit 0 is dropped here, so callers pass a
// node's bits unchecked.
void SetBit(std::span<uint32_t> bits, int wordOffset, int bit) {
  if (bit == 0) return;
  size_t word = static_cast<size_t>(wordOffset) + static_cast<size_t>(bit / 32);
  if (word < bits.size()) bits[word] |= 1u << (bit % 32);
}

// Walks one trie with the bytes of a name in walking order.
void Walk(const std::vector<AffixTrieNode>& nodes, const AffixTrieNode& root, int wordOffset, const std::string& bytes,
          std::span<uint32_t> bits) {
  const AffixTrieNode* node = &root;
  size_t at = 0;
  // Each round reads a byte before testing the length, so `bytes` must not be empty; later rounds
  // are covered by the return at the last byte.
  while (node->childCount > 0) {
    unsigned char c = static_cast<unsigned char>(bytes[at]);
    const AffixTrieNode* match = nullptr;
    for (size_t k = 0; k < node->childCount; ++k) {
      size_t index = static_cast<size_t>(node->firstChild) + k;
      // Siblings descend by byte, so the first smaller one proves that no match follows. A node
      // array in another order would lose matches.
      if (index >= nodes.size() || nodes[index].byte < c) break;
      if (nodes[index].byte == c) {
        match = &nodes[index];
        break;
      }
    }
    if (match == nullptr) return;
    // The node where the name ends gets its pass bit too, then its end bit. Bits set before a
    // mismatch stay set, so a name that leaves the trie still marks the prefix it shared.
    SetBit(bits, wordOffset, match->passBit);
    if (++at == bytes.size()) {
      SetBit(bits, wordOffset, match->endBit);
      return;
    }
    node = match;
  }
}

}  // namespace

SemanticRelationTable::SemanticRelationTable(std::vector<SemanticCodeRow> rows, std::vector<SemanticRelation> relations)
    : rows_(std::move(rows)), relations_(std::move(relations)) {
  // These checks let RelationsOf cut its span without testing the row's bounds again.
  for (const SemanticCodeRow& row : rows_) {
    if (static_cast<size_t>(row.firstRelation) + row.relationCount > relations_.size()) {
      throw std::invalid_argument("semantic relation table: relations of '" + row.name + "' outside the list");
    }
  }
  for (const SemanticRelation& relation : relations_) {
    if (relation.related >= rows_.size()) throw std::invalid_argument("semantic relation table: unknown related code");
  }
}

SemanticRelationTable SemanticRelationTable::FromAtomNames() {
  const NameTable& atoms = ActiveSemanticAtoms();
  // Row 0 keeps an empty name, because 0 ends an atom list and is not used as a code.
  std::vector<SemanticCodeRow> rows(static_cast<size_t>(atoms.count));
  for (int code = 1; code < atoms.count; ++code) rows[static_cast<size_t>(code)].name = atoms.At(code);
  return SemanticRelationTable(std::move(rows), {});
}

// The pointer refers to the table's own string and is valid only as long as the table.
const char* SemanticRelationTable::NameOf(int code) const {
  return code >= 0 && code < CodeCount() ? rows_[static_cast<size_t>(code)].name.c_str() : "";
}

std::span<const SemanticRelation> SemanticRelationTable::RelationsOf(int code) const {
  if (code < 0 || code >= CodeCount()) return {};
  const SemanticCodeRow& row = rows_[static_cast<size_t>(code)];
  return std::span<const SemanticRelation>(relations_).subspan(row.firstRelation, row.relationCount);
}

// The look-up goes one step and does not climb: if 5 lists 9 and 9 lists 12, 5 is under 12 only
// when its own rows name 12. The equality test makes a code match itself even without rows.
bool SemanticRelationTable::IsUnder(int code, int asked) const {
  if (code == asked) return true;
  for (const SemanticRelation& relation : RelationsOf(code)) {
    if (relation.kind == 0 && relation.related == asked) return true;
  }
  return false;
}

bool SlotHasSemanticCode(const SemanticSlot& slot, int16_t code, bool restrict, const SemanticRelationTable& table) {
  return HasCode(slot.SlotCode(), slot.atoms, code, restrict, table);
}

bool FeatureRecordHasTag(const FeatureRecord& record, int16_t code, bool strict, const SemanticRelationTable& table) {
  return HasCode(record.flags & 0x0F, record.atoms, code, strict, table);
}

void MarkNameAffixBits(const NameAffixTrieSet& tries, const char* name, std::span<uint32_t> bits) {
  // Walk needs at least one byte, so empty names must stop here.
  if (name == nullptr || *name == '\0') return;
  std::string forward(name);
  Walk(tries.forward, tries.forwardRoot, tries.forwardOffset, forward, bits);
  // Reversing the name turns suffixes into prefixes, so the same walk serves both tries: "cat" is
  // walked as "tac".
  std::string backward(forward.rbegin(), forward.rend());
  Walk(tries.backward, tries.backwardRoot, tries.backwardOffset, backward, bits);
}

void MarkNodeSemanticNameBits(const FeatureRecord& record, const NameAffixTrieSet& tries, std::span<uint32_t> bits,
                              const SemanticRelationTable& table) {
  for (int i = 0; i < FeatureRecord::kMaxAtoms && record.atoms[i] != 0; ++i) {
    int code = record.atoms[i];
    MarkNameAffixBits(tries, table.NameOf(code), bits);
    for (const SemanticRelation& relation : table.RelationsOf(code)) {
      // A code that lists itself is marked twice, which changes nothing because bits are only ever
      // set.
      if (relation.kind == 0) MarkNameAffixBits(tries, table.NameOf(relation.related), bits);
    }
  }
}

bool TestBit(int bit, std::span<const uint32_t> bits) {
  // The sign is tested first because -1 / 32 is 0, which would pass the size test and lead to a
  // shift by a negative count.
  if (bit < 0 || static_cast<size_t>(bit / 32) >= bits.size()) return false;
  return (bits[static_cast<size_t>(bit / 32)] >> (bit % 32)) & 1u;
}

}  // namespace zr
