// Tests of the compound-token records and the sentence database built on them.
#include "engine/stream/compound_token_database.h"

#include <gtest/gtest.h>

#include "engine/text/sentence_tokens_database.h"

namespace {

// Pins down how component lists are stored and found again. A miss returns false and leaves the
// caller's list alone; a hit replaces its contents, even with an empty list. The last test checks
// the same look-up on the sentence database.
TEST(CompoundTokenDatabaseTest, UnknownTokenLeavesTheCallersListAlone) {
  CompoundTokenDatabase compounds;
  std::vector<TokenValue> list = {7, 8};
  EXPECT_FALSE(compounds.FindComponents(0x517, list));
  EXPECT_EQ(list, (std::vector<TokenValue>{7, 8}));
}

TEST(CompoundTokenDatabaseTest, FirstListOfASerialIsKeptWhateverTheKind) {
  CompoundTokenDatabase compounds;
  compounds.AddCompound(0x517, {0x617, 0x717});
  compounds.AddCompound(0x512, {0x817});
  std::vector<TokenValue> list;
  // 0x517, 0x512 and 0x502 differ only in the low byte, so they share one entry, and the second
  // AddCompound does not replace the first list.
  ASSERT_TRUE(compounds.FindComponents(0x502, list));
  EXPECT_EQ(list, (std::vector<TokenValue>{0x617, 0x717}));
}

TEST(CompoundTokenDatabaseTest, EmptyListIsFoundAndAppendsGrowIt) {
  CompoundTokenDatabase compounds;
  compounds.AddCompound(0x117, {});
  std::vector<TokenValue> list = {1};
  ASSERT_TRUE(compounds.FindComponents(0x117, list));
  // The 1 is gone: a hit overwrites the list instead of adding to it.
  EXPECT_TRUE(list.empty());
  compounds.AppendComponent(0x117, 0x217);
  compounds.AppendComponent(0x117, 0x317);
  ASSERT_TRUE(compounds.FindComponents(0x117, list));
  EXPECT_EQ(list, (std::vector<TokenValue>{0x217, 0x317}));
}

TEST(SentenceTokensDatabaseTest, SentenceIsFoundFromItsEndToken) {
  SentenceTokensDatabase sentences;
  sentences.StoreSentence(0x302, {0x117, 0x212, 0x302});
  std::vector<TokenValue> list;
  ASSERT_TRUE(sentences.FindComponents(0x302, list));
  EXPECT_EQ(list, (std::vector<TokenValue>{0x117, 0x212, 0x302}));
}

}  // namespace
