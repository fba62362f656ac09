// Conversions between a paraphrase's stored semantic slots and the semantic feature records that
// parsing and generation work with.
#pragma once

#include "engine/dictionary/semantic_slots.h"
#include "engine/common/semantic_features.h"

namespace zr {

// The three feature records of three slots (record 3 stays empty): the slot code becomes flag
// bits 0-3, the atoms are copied up to the first 0 (a stored atom above 0x7FFF is a negated
// atom), the names are cut to 11 bytes.
FeatureRecords FeatureRecordsFromSlots(const SemanticSlots& slots);

// The three slots of the first three feature records: flag bits 0-3 become the slot code, the
// atoms are copied up to the first 0, the names are copied.
SemanticSlots SlotsFromFeatureRecords(const FeatureRecords& records);

}  // namespace zr
