// Tests of the part-of-speech annotation tags and the line-end conversions' neighbours.
#include "engine/text/pos_tags.h"

#include <gtest/gtest.h>

#include "engine/stream/token_tag_registry.h"

// The second registration must leave the numbers as they are. Other code tests tags by numeric
// range, so a name registered twice or in another order would shift kinds away from the values
// checked here.
TEST(POSTags, AreRegisteredUnderTheirNamesOnceOnFirstUse) {
  RegisterPOSTags();
  RegisterPOSTags();
  TokenTagRegistry& registry = TokenTagRegistry::Instance();
  EXPECT_EQ(registry.Lookup("POSNoun"), 43);
  EXPECT_EQ(registry.Lookup("EndPOSNoun"), 44);
  EXPECT_EQ(registry.Lookup("POSLiteral"), 63);
  EXPECT_EQ(registry.Lookup("POSAdjPhrase"), 65);
  EXPECT_EQ(registry.Lookup("EndPOSAdverbPhrase"), 68);
  EXPECT_EQ(registry.NameOf(62), "EndPOSPrepPhrase");
}

// The first and last tags of each kind and their neighbours on either side.
TEST(POSTags, StartAndEndTagsAlternateFrom43To68) {
  // Odd kinds from 43 to 67 are starts and even kinds from 44 to 68 are ends. The value -43 checks
  // that a test for odd or even is not applied without the range.
  enum Is { kNone, kStart, kEnd };
  const struct {
    int kind;
    Is is;
  } cases[] = {{0, kNone}, {42, kNone},  {43, kStart}, {44, kEnd},  {45, kStart}, {55, kStart}, {56, kEnd},
               {66, kEnd}, {67, kStart}, {68, kEnd},   {69, kNone}, {70, kNone},  {255, kNone}, {-43, kNone}};
  // All three predicates are checked for each kind, so no kind can count as both start and end.
  for (const auto& c : cases) {
    EXPECT_EQ(IsPOSStartTag(c.kind), c.is == kStart) << c.kind;
    EXPECT_EQ(IsPOSEndTag(c.kind), c.is == kEnd) << c.kind;
    EXPECT_EQ(IsPOSTag(c.kind), c.is != kNone) << c.kind;
  }
}

// The pairs 43 and 44, and 63 and 64, share one category. Kinds 23, 42 and 69 are not annotation
// tags and all give 0x0082.
TEST(POSTags, CategoryOfStartAndEndTagIsTheSame) {
  const struct {
    int kind;
    WORD category;
  } cases[] = {{43, 0x0001}, {44, 0x0001}, {54, 0x0006}, {55, 0x0081}, {58, 0x0041}, {61, 0x0043}, {63, 0x8000},
               {64, 0x8000}, {65, 0x0044}, {68, 0x0045}, {23, 0x0082}, {42, 0x0082}, {69, 0x0082}};
  for (const auto& c : cases) EXPECT_EQ(POSTagCategory(c.kind), c.category) << c.kind;
}
