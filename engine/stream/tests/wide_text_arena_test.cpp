// Tests of the arena's block and free-run rules.
#include "engine/stream/wide_text_arena.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>

namespace {

TEST(WideTextArenaTest, RequestOf16381TakesAFullBlockAndLeavesThreeUnits) {
  WideTextArena arena;
  // 16384 - 16381 leaves 3 units, the shortest tail that is still kept as a free run.
  WCHAR* start = arena.Allocate(16381);
  ASSERT_EQ(arena.BlockCount(), 1u);
  EXPECT_EQ(arena.BlockSize(0), 16384u);
  ASSERT_EQ(arena.FreeRuns().size(), 1u);
  EXPECT_EQ(arena.FreeRuns()[0].start, start + 16381);
  EXPECT_EQ(arena.FreeRuns()[0].count, 3u);
}

TEST(WideTextArenaTest, RequestOf16382TakesABlockOfExactlyThatSize) {
  WideTextArena arena;
  // A 16384-unit block would leave a tail of 2 units, too short for a run, so the block gets
  // exactly the requested size.
  arena.Allocate(16382);
  EXPECT_EQ(arena.BlockSize(0), 16382u);
  EXPECT_TRUE(arena.FreeRuns().empty());
  arena.Allocate(100000);
  EXPECT_EQ(arena.BlockSize(1), 100000u);
}

TEST(WideTextArenaTest, RequestLargerThanMemoryIsRefused) {
  WideTextArena arena;
  arena.Allocate(10);
  EXPECT_THROW(arena.Allocate(std::numeric_limits<size_t>::max() - 1), std::bad_alloc);
  // At two bytes a unit, 2^63 units are 2^64 bytes, which wraps to 0 in a 64-bit size_t; an
  // unchecked product would ask for almost nothing.
  EXPECT_THROW(arena.Allocate(size_t{1} << 63), std::bad_alloc);
  // A refused request must leave the blocks and runs as they were.
  EXPECT_EQ(arena.BlockCount(), 1u);
  EXPECT_EQ(arena.FreeRuns().size(), 1u);
}

TEST(WideTextArenaTest, RunLeftWithFewerThanThreeUnitsIsDropped) {
  WideTextArena arena;
  arena.Allocate(16384 - 12);  // leaves a run of 12
  WCHAR* run = arena.FreeRuns()[0].start;
  EXPECT_EQ(arena.Allocate(7), run) << "12 - 7 leaves 5: the run shrinks from the front";
  EXPECT_EQ(arena.FreeRuns()[0].count, 5u);
  EXPECT_EQ(arena.Allocate(3), run + 7) << "5 - 3 leaves 2: the whole run goes";
  EXPECT_TRUE(arena.FreeRuns().empty());
  EXPECT_EQ(arena.BlockCount(), 1u);
}

TEST(WideTextArenaTest, FirstFittingRunIsUsedAndNewBlocksAddTheirTails) {
  WideTextArena arena;
  arena.Allocate(16384 - 10);  // run A: 10 units
  arena.Allocate(20);          // no run fits: block 2, run B: 16364 units
  ASSERT_EQ(arena.FreeRuns().size(), 2u);
  WCHAR* runA = arena.FreeRuns()[0].start;
  // Run A is taken because it comes first, although B is far larger: 10 - 4 leaves 6 and B keeps
  // its 16364.
  EXPECT_EQ(arena.Allocate(4), runA);
  EXPECT_EQ(arena.FreeRuns()[0].count, 6u);
  EXPECT_EQ(arena.FreeRuns()[1].count, 16364u);
}

TEST(WideTextArenaTest, LongAndShortRequestsTakeTheFirstRunThatFits) {
  WideTextArena arena;
  arena.Allocate(16384 - 5000);  // run A: 5000 units
  arena.Allocate(16384 - 50);    // run B: 50 units
  arena.Allocate(16384 - 3000);  // run C: 3000 units
  // This is a copy, because the calls below shrink and drop runs while the expected addresses are
  // worked out from the original starts.
  std::vector<WideTextArena::FreeRun> runs = arena.FreeRuns();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(arena.Allocate(4000), runs[0].start) << "a long request";
  EXPECT_EQ(arena.Allocate(2000), runs[2].start) << "A has 1000 left, C fits";
  EXPECT_EQ(arena.Allocate(40), runs[0].start + 4000) << "a short request takes A again";
  // A has given 4000 and 40 of its 5000 units, so 960 are left and 958 of them leave 2.
  EXPECT_EQ(arena.Allocate(958), runs[0].start + 4040) << "A left with 2 units is dropped";
  EXPECT_EQ(arena.FreeRuns().size(), 2u);
  // With A gone, B is the first run again, and its 50 units hold the 48.
  EXPECT_EQ(arena.Allocate(48), runs[1].start);
  EXPECT_EQ(arena.BlockCount(), 3u);
}

TEST(WideTextArenaTest, HandedOutUnitsAreWritableAndDoNotOverlap) {
  WideTextArena arena;
  std::vector<std::pair<WCHAR*, size_t>> texts;
  for (size_t i = 0; i < 5000; ++i) {
    // The remainder makes the lengths go 1, 40, 39, 38 and so on, so short and long requests are
    // mixed and runs are left over and used again.
    size_t count = 1 + (i * 7919) % 40;
    WCHAR* units = arena.Allocate(count);
    for (size_t k = 0; k < count; ++k) units[k] = static_cast<WCHAR>(i);
    texts.emplace_back(units, count);
  }
  // The check waits until every text is written, so a later text that overlaps an earlier one
  // shows up as a wrong number.
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t k = 0; k < texts[i].second; ++k) ASSERT_EQ(texts[i].first[k], static_cast<WCHAR>(i));
}

}  // namespace
