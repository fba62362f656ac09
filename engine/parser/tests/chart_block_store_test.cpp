/*
 * Checks how a ChartBlockStore lays out its items and how many blocks it takes. Configure settles
 * the item layout from a width alone, while Allocate works from the item count, width and flags of
 * the SentenceContext. Each test that allocates therefore fills in the context before it makes the
 * store.
 */
#include "engine/parser/chart_block_store.h"

#include <gtest/gtest.h>

#include "engine/parser/sentence_context.h"

namespace {

TEST(ChartBlockStoreTest, ItemSizesFollowTheWidth) {
  SentenceContext context{TranslatorSettings()};
  ChartBlockStore store(&context);
  const struct { uint16_t width, size, secondPart; } cases[] = {{2, 24, 8}, {3, 28, 8}, {4, 36, 12}, {5, 40, 12}};
  for (const auto& c : cases) {
    store.Configure(c.width);
    EXPECT_EQ(store.ItemSize(), c.size) << c.width;
    EXPECT_EQ(store.SecondPartOffset(), c.secondPart) << c.width;
  }
}

// The 2666 items fill exactly one block at width 2, yet two blocks are expected. Reading the last
// byte of the second shows that it has its full length and ends in zero.
TEST(ChartBlockStoreTest, BlocksAreTakenForTheAnnouncedItems) {
  SentenceContext context{TranslatorSettings()};
  context.translationCount = 2;
  context.chartItemCount = 2666;
  context.chartItemWidth = 2;
  ChartBlockStore store(&context);
  store.Allocate();
  EXPECT_TRUE(store.Ready());
  EXPECT_EQ(store.ItemSize(), 24);
  EXPECT_EQ(store.ItemsPerBlock(), 2666);
  EXPECT_EQ(store.BlockCount(), 2);
  EXPECT_EQ(store.Block(1)[ChartBlockStore::kBlockBytes - 1], 0);
}

TEST(ChartBlockStoreTest, TooManyItemsNarrowTheWidthOrFail) {
  SentenceContext context{TranslatorSettings()};
  // At width 4 (36 bytes, 1777 items a block) 190 blocks; at width 3 (28 bytes) 179 fit.
  context.chartItemCount = 1777 * 190;
  context.chartItemWidth = 4;
  ChartBlockStore narrowed(&context);
  narrowed.Allocate();
  EXPECT_TRUE(narrowed.Ready());
  EXPECT_LE(narrowed.BlockCount(), 179);
  EXPECT_LT(narrowed.Width(), 4);

  // The context is reused, but a new store is made, so the narrowing above has no part in this
  // failure.
  context.chartItemCount = 2666 * 200;  // more than 180 blocks even at width 2
  context.chartItemWidth = 2;
  ChartBlockStore failing(&context);
  EXPECT_THROW(failing.Allocate(), std::bad_alloc);
  EXPECT_FALSE(failing.Ready());
}

// The flag outweighs the item count: Allocate returns without throwing and the store stays
// unready.
TEST(ChartBlockStoreTest, ASingleTranslationTakesNoBlocks) {
  SentenceContext context{TranslatorSettings()};
  context.flags |= kContextSingleTranslation;
  context.chartItemCount = 100000;
  ChartBlockStore store(&context);
  store.Allocate();
  EXPECT_FALSE(store.Ready());
  EXPECT_EQ(store.BlockCount(), 0);
}

}  // namespace
