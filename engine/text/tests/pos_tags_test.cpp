// Tests of the part-of-speech annotation tags and the line-end conversions' neighbours.
#include "engine/text/pos_tags.h"

#include <gtest/gtest.h>

#include "engine/stream/token_tag_registry.h"

TEST(POSTags, AreRegisteredUnderTheirNamesAtStartUp) {
  TokenTagRegistry& registry = TokenTagRegistry::Instance();
  EXPECT_EQ(registry.Lookup("POSNoun"), 43);
  EXPECT_EQ(registry.Lookup("EndPOSNoun"), 44);
  EXPECT_EQ(registry.Lookup("POSLiteral"), 63);
  EXPECT_EQ(registry.Lookup("POSAdjPhrase"), 65);
  EXPECT_EQ(registry.Lookup("EndPOSAdverbPhrase"), 68);
  EXPECT_EQ(registry.NameOf(62), "EndPOSPrepPhrase");
}

TEST(POSTags, StartAndEndTagsAlternateFrom43To68) {
  for (int kind = 0; kind < 256; ++kind) {
    const bool inRange = kind >= 43 && kind <= 68;
    EXPECT_EQ(IsPOSStartTag(kind), inRange && kind % 2 == 1) << kind;
    EXPECT_EQ(IsPOSEndTag(kind), inRange && kind % 2 == 0) << kind;
    EXPECT_EQ(IsPOSTag(kind), inRange) << kind;
  }
}

TEST(POSTags, CategoryOfStartAndEndTagIsTheSame) {
  const struct {
    int kind;
    WORD category;
  } cases[] = {{43, 0x0001}, {44, 0x0001}, {54, 0x0006}, {55, 0x0081}, {58, 0x0041}, {61, 0x0043}, {63, 0x8000},
               {64, 0x8000}, {65, 0x0044}, {68, 0x0045}, {23, 0x0082}, {42, 0x0082}, {69, 0x0082}};
  for (const auto& c : cases) EXPECT_EQ(POSTagCategory(c.kind), c.category) << c.kind;
}
