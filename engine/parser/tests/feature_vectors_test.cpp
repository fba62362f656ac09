/*
 * Checks feature vectors, which are arrays of 16-bit words: a header naming up to three group
 * types, then the bits of those groups. The tests go from reading (length, groups, single bits) to
 * storing vectors at byte offsets, testing them against constraints, and building new ones from
 * constraints or from a list of operations. The last ones cover the text form and the learning
 * weight. Expected values are written as raw words, so a change of bit order or packing shows up
 * at once.
 */
#include "engine/parser/feature_vectors.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/dictionary/grammar_feature_sets.h"
#include "engine/parser/hit_limit_exception.h"

namespace {

constexpr int XART = 3, XVP = 5, XNP3 = 8, XS0 = 11;

// Packs three types into four bits each from the top and leaves the lowest four clear: Header(5,
// 8, 11) is 0x58B0. A type must fit in 0 to 15, or it spills into its neighbour.
uint16_t Header(int a, int b = 0, int c = 0) { return static_cast<uint16_t>(a << 12 | b << 8 | c << 4); }

TEST(FeatureVectorTest, LengthFollowsTheGroupTypesOfTheHeader) {
  const uint16_t empty[] = {0};
  EXPECT_EQ(FeatureVectorWords(empty) * 2, 2);
  const uint16_t three[] = {Header(XVP, XNP3, XS0), 1, 2, 3, 4, 5, 6, 7, 8};
  // One header word and eight words of groups make nine words, or 18 bytes; the empty vector above
  // is its header alone.
  EXPECT_EQ(FeatureVectorWords(three) * 2, 18);
  int type = 0;
  const uint16_t* group = FeatureGroupAt(three, 1, &type);
  EXPECT_EQ(type, XNP3);
  // The first group takes the words 1 to 4, so the second starts at the word holding 5.
  EXPECT_EQ(group[0], 5);
  EXPECT_EQ(FeatureGroupAt(empty, 2, &type), nullptr);
  // A missing group resets the type as well, overwriting the XNP3 left by the call before.
  EXPECT_EQ(type, 0);
}

TEST(FeatureVectorTest, BitsAreReadFromTheMostSignificantBitOfTheFirstWord) {
  const uint16_t words[] = {0x8001, 0xC000};
  EXPECT_EQ(ReadFeatureBits(words, 0, 1), 1u);
  // Crosses a word boundary: the last bit of 0x8001 and the first two of 0xC000 are all 1, giving
  // 7.
  EXPECT_EQ(ReadFeatureBits(words, 15, 3), 0b111u);
  EXPECT_EQ(ReadFeatureBits(words, 14, 2), 0b01u);
}

TEST(FeatureStoreTest, FirstVectorLandsAtTwoAndTheStoreStopsAt65000Bytes) {
  FeatureStore store;
  const uint16_t empty[] = {0};
  // Offsets count bytes. The first vector starts at 2 because offset 0 means no vector, as the
  // null from At(0) in the next test shows.
  EXPECT_EQ(store.Store(empty), 2);
  EXPECT_EQ(store.Store(empty), 4);
  while (store.Used() < 64998) store.Store(empty);
  // An empty vector takes two bytes, so the even count lands on 64998 exactly. The vector that
  // reaches 65000 is still taken, and the next one throws.
  EXPECT_EQ(store.Used(), 64998);
  store.Store(empty);  // below the limit: accepted
  EXPECT_EQ(store.Used(), 65000);
  EXPECT_THROW(store.Store(empty), HitLimitException);
}

TEST(FeatureStoreTest, GrowingKeepsEarlierVectors) {
  FeatureStore store;
  const uint16_t first[] = {Header(XART), 0xABCD};
  uint16_t at = store.Store(first);
  std::vector<uint16_t> big = {Header(XVP, XNP3, XS0), 1, 2, 3, 4, 5, 6, 7, 8};
  for (int i = 0; i < 40; ++i) store.Store(big.data());
  // The vector is looked up again by its offset, which stays valid while the store grows; a
  // pointer taken before the 40 stores might not.
  EXPECT_EQ(store.At(at)[1], 0xABCD);
  EXPECT_EQ(store.At(0), nullptr);
}

// An XART constraint requiring bit 0 and forbidding bit 1.
const uint16_t kArtConstraint[] = {XART | 0x100 | 0x200, 0x8000, 0x4000};

TEST(FeatureConstraintTest, MatchTestsForbiddenBitsWhereSatisfyDoesNot) {
  // The constraint requires 0x8000 and forbids 0x4000. 0xC000 has both bits, so it satisfies but
  // does not match; 0x4000 lacks the required bit and fails even the looser test.
  const uint16_t* constraints[3] = {kArtConstraint, nullptr, nullptr};
  const uint16_t clean[] = {Header(XART), 0x8000};
  const uint16_t forbidden[] = {Header(XART), 0xC000};
  const uint16_t missing[] = {Header(XART), 0x4000};
  EXPECT_TRUE(FeaturesSatisfy(constraints, clean));
  EXPECT_TRUE(FeaturesMatch(constraints, clean));
  EXPECT_TRUE(FeaturesSatisfy(constraints, forbidden));
  EXPECT_FALSE(FeaturesMatch(constraints, forbidden));
  EXPECT_FALSE(FeaturesSatisfy(constraints, missing));
}

TEST(FeatureConstraintTest, CodeGroupsAndMissingVectors) {
  const uint16_t code[] = {15 | 0x100, 0x0003};
  const uint16_t* constraints[3] = {code, nullptr, nullptr};
  // 7 contains the required bits of 3, which is enough to satisfy. Matching refuses it although no
  // forbidden word is given.
  const uint16_t superset[] = {Header(15), 0x0007};
  EXPECT_TRUE(FeaturesSatisfy(constraints, superset));
  EXPECT_FALSE(FeaturesMatch(constraints, superset));
  const uint16_t* none[3] = {nullptr, nullptr, nullptr};
  // Without constraints even a null vector passes; a single constraint is enough to refuse it.
  EXPECT_TRUE(FeaturesSatisfy(none, nullptr));
  EXPECT_FALSE(FeaturesSatisfy(constraints, nullptr));
}

TEST(FeatureBuildTest, EntryFeaturesApplyRequiredAndForbiddenBits) {
  const uint16_t* constraints[3] = {kArtConstraint, nullptr, nullptr};
  const uint16_t base[] = {Header(XART, XS0), 0x4001, 0x1234};
  uint16_t out[kMaxFeatureVectorWords] = {};
  ASSERT_TRUE(BuildEntryFeatures(constraints, base, out));
  EXPECT_EQ(out[0], Header(XART, XS0));
  // 0x4001 gains the required 0x8000 and loses the forbidden 0x4000, which gives 0x8001. The
  // second group has no constraint and is copied as it is.
  EXPECT_EQ(out[1], 0x8001);
  EXPECT_EQ(out[2], 0x1234);
  const uint16_t* none[3] = {nullptr, nullptr, nullptr};
  const uint16_t empty[] = {0};
  EXPECT_FALSE(BuildEntryFeatures(none, empty, out));
}

// Kind in the top four bits, then five for the sub-kind, two for the target group and five for the
// source: Op(3, 0, 1, 1) is 0x3021.
uint16_t Op(int kind, int subKind, int target, int source) {
  return static_cast<uint16_t>(kind << 12 | subKind << 7 | target << 5 | source);
}

TEST(FeatureBuildTest, DerivedFeaturesUnifyAndCopyGroups) {
  const uint16_t left[] = {Header(XART), 0b1100'0000'0000'0000};
  const uint16_t right[] = {Header(XART, XS0), 0b0100'0000'0000'0000, 0x0F00};
  // Agreement of the pair at bit 0, then the right daughter's second group as group 2.
  const uint16_t ops[] = {Op(1, 1, 0, 0), 0, 0, Op(3, 0, 1, 1)};
  uint16_t out[kMaxFeatureVectorWords] = {};
  ASSERT_TRUE(BuildDerivedFeatures(ops, 4, left, right, out));
  EXPECT_EQ(out[0], Header(XART, XS0));
  // The two words after the operation are the bit positions in the left and right groups. Here 11
  // & 01 leaves 01, which is 0x4000.
  EXPECT_EQ(out[1], 0x4000);
  EXPECT_EQ(out[2], 0x0F00);

  const uint16_t disagree[] = {Header(XART), 0b0010'0000'0000'0000};
  const uint16_t pair[] = {Op(1, 1, 0, 0), 1, 1};
  // At bit 1 the left pair is 10 and the right one 01. They share no bit, so unification fails and
  // so does the whole build.
  EXPECT_FALSE(BuildDerivedFeatures(pair, 3, left, disagree, out));
  // The pair at bit 1 of the left group against bit 0 of the right one: 10 & 11 = 10.
  const uint16_t right2[] = {Header(XART), 0b1100'0000'0000'0000};
  const uint16_t left2[] = {Header(XART), 0b0100'0000'0000'0000};
  const uint16_t shifted[] = {Op(1, 1, 0, 0), 1, 0};
  ASSERT_TRUE(BuildDerivedFeatures(shifted, 3, left2, right2, out));
  // The result goes back at the left group's position: 10 from bit 1 is 0x4000, while from bit 0
  // it would be 0x8000.
  EXPECT_EQ(out[1], 0x4000);
}

TEST(FeatureBuildTest, ConstantsAndPairFlagsAndTheEndOfTheList) {
  const uint16_t ops[] = {Op(4, 0, 0, 0), XART, 0x1200, Op(4, 1, 0, 2), 0, 1, Op(2, 5, 1, 0), Op(2, 0, 2, 0)};
  const uint16_t left[] = {Header(XART), 0xFFFF};
  uint16_t out[kMaxFeatureVectorWords] = {};
  // The right vector may be null because no operation that runs reads from it. The count of 8
  // includes the operand words.
  ASSERT_TRUE(BuildDerivedFeatures(ops, 8, left, nullptr, out));
  // Bit 0 set (flag bit 1), bit 1 cleared (flag bit 0 clear); the sub-kind 5 ends the list.
  EXPECT_EQ(out[0], Header(XART));
  EXPECT_EQ(out[1], 0x9200);
}

TEST(FeatureTextTest, LettersPerFeatureAndUnderscoreWithoutOne) {
  // XART: feature 1 is one bit ("0=1 1=0"), feature 2 three bits ("S=4 P=2 C=6 D=1").
  const uint16_t art[] = {Header(XART), 0b1100'0000'0000'0000};
  std::string text = FeatureGroupText(art, 0);
  ASSERT_EQ(text.size(), static_cast<size_t>(zr::FeatureCount(XART)));
  // The leading bit 1 gives "0", and the next three bits, 100, are 4, which gives "S".
  EXPECT_EQ(text.substr(0, 2), "0S");
  const uint16_t noLetter[] = {Header(XART), 0b0111'0000'0000'0000};  // feature 2 value 7
  EXPECT_EQ(FeatureGroupText(noLetter, 0).substr(0, 2), "1_");
  const uint16_t code[] = {Header(15), zr::FreeFeatureRegistry::Process().IndexOf("for")};
  EXPECT_EQ(FeatureGroupText(code, 0), "for");
}

TEST(LearningWeightTest, RaisesTowardOne) {
  // Each step closes 0.0025 of the distance to 1: 0.5 gains 0.00125, and 1 stays where it is.
  EXPECT_FLOAT_EQ(RaiseLearningWeight(0.0f), 0.0025f);
  EXPECT_FLOAT_EQ(RaiseLearningWeight(0.5f), 0.50125f);
  EXPECT_FLOAT_EQ(RaiseLearningWeight(1.0f), 1.0f);
}

}  // namespace
