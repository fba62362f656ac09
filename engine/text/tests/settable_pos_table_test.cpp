// Tests of the settable part-of-speech table.
#include "engine/text/settable_pos_table.h"

#include <gtest/gtest.h>

#include <string>

// Checks the order and tag pairs of the part-of-speech table, and that looking up a name yields
// its row or else the "Group" row.
TEST(SettablePOSTable, ListsNounFirstAndUntranslatedLast) {
  EXPECT_EQ(std::u16string(kSettablePOSTable.front().name), u"Noun");
  EXPECT_EQ(std::u16string(kSettablePOSTable.back().name), u"Untranslated");
  for (const SettablePOS& row : kSettablePOSTable) EXPECT_EQ(row.endTag, row.startTag + 1) << row.startTag;
}

// Case and blanks count: "noun", "Noun " and the empty name all miss and get the row with tag 55
// and code 129.
TEST(SettablePOSTable, NamesMatchExactlyElseGroup) {
  const struct {
    std::u16string name;
    BYTE startTag;
    WORD code;
  } cases[] = {
      {u"Noun", 43, 1},
      {u"Verb Phrase", 59, 66},
      {u"Adjective Phrase", 65, 68},
      {u"Prepositional Phrase", 61, 67},
      {u"Untranslated", 63, 0x8000},
      {u"Group", 55, 129},
      {u"noun", 55, 129},
      {u"Noun ", 55, 129},
      {u"", 55, 129},
  };
  for (const auto& c : cases) {
    const SettablePOS& row = FindSettablePOS(c.name);
    EXPECT_EQ(row.startTag, c.startTag);
    EXPECT_EQ(row.adjusterCode, c.code);
  }
}
