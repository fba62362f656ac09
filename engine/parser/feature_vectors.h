// Feature vectors of chart entries: the packed grammatical features of a reading or a derivation,
// the per-cell store that holds them, and the tests and operations the parse applies to them.
//
// Layout of a vector (16-bit words):
//   word 0      header: type of group 1 in bits 12-15, group 2 in bits 8-11, group 3 in bits 4-7
//               (bits 0-3 zero); type 0 = no group
//   words 1...  the words of groups 1, 2 and 3 in order; a group of type t takes
//               FeatureGroupWords(t) words (XADJ 3, XADV 3, XART 1, XAUX 4, XVP 4, XNP1 3, XNP2 3,
//               XNP3 3, XPP2 2, XPLUS 1, XS0 1; type 15, a free-feature code, 1)
// Bits of a group are numbered from the most significant bit of its first word.
//
// A constraint (an entry of the grammar's constraint table) on one group:
//   word 0      flags: low byte the group type; 0x100 required bits follow; 0x200 forbidden follow
//   then        the required mask (one word per group word), then the forbidden mask; for a type-15
//               group the single word after the flags is the code
//
// An operation list of a rule (the grammar's operation table), one 16-bit word per operation:
//   bits 12-14 kind, 7-11 sub-kind, 5-6 target group (0-2), 0-1 source group (0-2).
//   kind 1 unify the left daughter's target group with the right daughter's source group:
//          sub-kind 1 one feature pair (the next two words give the pair's first bit in the left
//          and in the right group; takes 3 words, as every operation of sub-kind 1 does, so the
//          semantic walker steps over it): the AND of both 2-bit values written at the left bit,
//          failing when it is 0; sub-kind 2 word-by-word AND (a code
//          group: equal codes, else failure); sub-kind 3 the left group copied
//   kind 2 copy the left daughter's source group; kind 3 copy the right daughter's source group
//   kind 4 sub-kind 1: set (flag bit 1 of the operation) or clear the feature at the first bit
//          given by the next word, and likewise (flag bit 0) the one at the word after it; takes 3
//          words. Other sub-kinds: the next word is a group type t and the FeatureGroupWords(t)
//          words after it are copied into the target group.
//   a sub-kind above 3 ends the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/dictionary/learning_weight.h"

// Largest vector: the header and three groups of at most four words.
constexpr int kMaxFeatureVectorWords = 13;
constexpr int kFeatureCodeGroup = 15;

// Words of a group of type `type` (0 for the unused types and anything above 15).
int FeatureGroupWords(int type);
// Words of a whole vector (header included).
int FeatureVectorWords(const uint16_t* vector);

// The words of group i (0-2) of the vector and its type; null and type 0 for a missing group.
const uint16_t* FeatureGroupAt(const uint16_t* vector, int i, int* type);

// The value of `count` bits from `firstBit` (most significant first).
uint32_t ReadFeatureBits(const uint16_t* words, int firstBit, int count);

// A cell's byte store of feature vectors, referred to by offset (0 = no vector).
class FeatureStore {
 public:
  // Largest used length at which another vector is still accepted.
  static constexpr uint16_t kLimit = 65000;

  // Appends the vector's bytes and returns their offset. The first vector lands at offset 2.
  // Throws HitLimitException when the store already holds kLimit bytes or more.
  uint16_t Store(const uint16_t* vector);
  // The vector at an offset handed out by Store; null for offset 0.
  const uint16_t* At(uint16_t offset) const;

  uint16_t Capacity() const { return capacity_; }
  uint16_t Used() const { return used_; }

 private:
  std::unique_ptr<uint8_t[]> buffer_;
  uint16_t capacity_ = 0;
  uint16_t used_ = 0;
};

// True when the vector meets the three group constraints (null = none): a code group must have
// every bit of the constraint's code; another group every required bit. A null vector meets only
// three null constraints. Forbidden bits are not tested.
bool FeaturesSatisfy(const uint16_t* const constraints[3], const uint16_t* vector);
// As FeaturesSatisfy, but a code group must equal the code and no forbidden bit may be set.
bool FeaturesMatch(const uint16_t* const constraints[3], const uint16_t* vector);

// Builds an entry's vector from a base vector: a group with a constraint takes the constraint's
// type, the base group's words when the base has that type there (else zeros), then the required
// bits set and forbidden bits cleared; a group without one is the base group unchanged. False
// (no vector) when all three groups come out empty.
bool BuildEntryFeatures(const uint16_t* const constraints[3], const uint16_t* base, uint16_t* out);

// Builds a derivation's vector from its daughters (either may be null) by `count` operation
// words; false when a unification fails.
bool BuildDerivedFeatures(const uint16_t* operations, size_t count, const uint16_t* left, const uint16_t* right,
                          uint16_t* out);

// Group i as text: a code group gives the free-feature registry's name of its code (empty when
// it has none); another group one letter per feature, "_" where the value has no letter.
std::string FeatureGroupText(const uint16_t* vector, int i);
