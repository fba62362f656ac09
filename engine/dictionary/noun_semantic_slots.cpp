// The constant semantic slots of plain nouns and proper names.
#include "engine/dictionary/noun_semantic_slots.h"

#include "engine/dictionary/feature_slots.h"

namespace zr {

const SemanticSlots* PlainNounSemanticSlots() {
  static const SemanticSlots slots = SlotsFromFeatureRecords(NounFeatures());
  return &slots;
}

const SemanticSlots* ProperNameSemanticSlots() {
  static const SemanticSlots slots = SlotsFromFeatureRecords(ProperNounFeatures());
  return &slots;
}

}  // namespace zr
