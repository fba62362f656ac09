// The constant semantic slots given to nouns without semantics of their own: plain nouns and
// proper names (built from the feature texts "N" and "N townname personname product").
#pragma once

#include "engine/dictionary/semantic_slots.h"

namespace zr {

// Both sets are built once, on first use (thread-safe), and live until the program ends.
const SemanticSlots* PlainNounSemanticSlots();
const SemanticSlots* ProperNameSemanticSlots();

}  // namespace zr
