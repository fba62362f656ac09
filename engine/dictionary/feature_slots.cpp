// Semantic slots to feature records and back.
#include "engine/dictionary/feature_slots.h"

#include <cstring>

namespace zr {

// The loop runs over the slots, so a record beyond the last slot keeps its initial state.
FeatureRecords FeatureRecordsFromSlots(const SemanticSlots& slots) {
  FeatureRecords records;
  for (size_t i = 0; i < slots.size(); ++i) {
    const SemanticSlot& slot = slots[i];
    FeatureRecord& record = records[i];
    record.flags = static_cast<uint8_t>(slot.SlotCode());
    for (int a = 0; a < FeatureRecord::kMaxAtoms && slot.atoms[a] != 0; ++a) {
      // The cast keeps the bit pattern: a stored 0xFFFB becomes -5, and SlotsFromFeatureRecords
      // turns it back into 0xFFFB.
      record.atoms[a] = static_cast<int16_t>(slot.atoms[a]);
    }
    for (int n = 0; n < 2; ++n) {
      // strncpy adds no terminator to a name of 11 bytes or more, so byte 11 must already be zero
      // in the fresh record.
      std::strncpy(record.names[n], slot.strings[n], FeatureRecord::kNameBytes - 1);
    }
  }
  return records;
}

SemanticSlots SlotsFromFeatureRecords(const FeatureRecords& records) {
  SemanticSlots slots;
  for (size_t i = 0; i < slots.size(); ++i) {
    const FeatureRecord& record = records[i];
    SemanticSlot& slot = slots[i];
    // Flag bits 4 to 7 are dropped: flags 0x13 give slot code 3.
    slot.code = static_cast<uint8_t>(record.flags & 0x0F);
    for (int a = 0; a < record.AtomCount(); ++a) slot.atoms[a] = static_cast<uint16_t>(record.atoms[a]);
    for (int n = 0; n < 2; ++n) std::memcpy(slot.strings[n], record.names[n], FeatureRecord::kNameBytes);
  }
  return slots;
}

}  // namespace zr
