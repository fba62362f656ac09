// The constant semantic slots of plain nouns and proper names.
#include "engine/dictionary/noun_semantic_slots.h"

#include <cstring>

#include "engine/common/semantic_features.h"

namespace zr {

namespace {

// A feature record and a semantic slot share their layout: the flag byte is the slot code byte,
// the atoms are the semantic codes, the names are the slot's strings.
SemanticSlots SlotsFromFeatures(const FeatureRecords& records) {
  SemanticSlots slots;
  for (size_t i = 0; i < slots.size(); ++i) {
    const FeatureRecord& record = records[i];
    SemanticSlot& slot = slots[i];
    slot.code = static_cast<uint8_t>(record.flags & 0x0F);
    for (int a = 0; a < FeatureRecord::kMaxAtoms && record.atoms[a] != 0; ++a) {
      slot.atoms[a] = static_cast<uint16_t>(record.atoms[a]);
    }
    for (int n = 0; n < 2; ++n) {
      std::memcpy(slot.strings[n], record.names[n], FeatureRecord::kNameBytes);
    }
  }
  return slots;
}

}  // namespace

const SemanticSlots* PlainNounSemanticSlots() {
  static const SemanticSlots slots = SlotsFromFeatures(NounFeatures());
  return &slots;
}

const SemanticSlots* ProperNameSemanticSlots() {
  static const SemanticSlots slots = SlotsFromFeatures(ProperNounFeatures());
  return &slots;
}

}  // namespace zr
