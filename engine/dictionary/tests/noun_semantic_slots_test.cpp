// Tests of the constant semantic slots of plain nouns and proper names.
#include "engine/dictionary/noun_semantic_slots.h"

#include <gtest/gtest.h>

#include "engine/common/semantic_features.h"

namespace zr {
namespace {

TEST(NounSemanticSlots, PlainNounsHaveTheNounCodeAndNoAtoms) {
  const SemanticSlots* slots = PlainNounSemanticSlots();
  ASSERT_NE(slots, nullptr);
  EXPECT_EQ((*slots)[0].SlotCode(), 3);
  // A zero atom is an empty place, so this slot holds the noun code and nothing more.
  EXPECT_EQ((*slots)[0].atoms[0], 0);
  EXPECT_EQ((*slots)[1].SlotCode(), 0);
  // Every call must return the same address, so all callers share one set of slots.
  EXPECT_EQ(PlainNounSemanticSlots(), slots) << "built once";
}

TEST(NounSemanticSlots, ProperNamesCarryTheirThreeAtoms) {
  const SemanticSlots& slots = *ProperNameSemanticSlots();
  EXPECT_EQ(slots[0].SlotCode(), 3);
  EXPECT_EQ(slots[0].atoms[0], SemanticAtomCode("townname"));
  EXPECT_EQ(slots[0].atoms[1], SemanticAtomCode("personname"));
  // Also pins the number itself, so renumbering the atom table fails here even though the look-up
  // by name would still agree.
  EXPECT_EQ(slots[0].atoms[1], 320);
  EXPECT_EQ(slots[0].atoms[2], SemanticAtomCode("product"));
  EXPECT_EQ(slots[0].atoms[3], 0);
  EXPECT_EQ(slots[0].strings[0][0], '\0');
  EXPECT_EQ(slots[2].atoms[0], 0);
}

}  // namespace
}  // namespace zr
