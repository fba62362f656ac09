/*
 * Checks the parse chart's triangular cell numbering, how a cell's entry array grows and shrinks,
 * and how lexical entries refer to readings held by the chart.
 */
#include "engine/parser/chart.h"

#include <gtest/gtest.h>

TEST(ChartTest, ASentenceOfNTokensHasATriangleOfCells) {
  Chart chart(4);
  EXPECT_EQ(chart.CellCount(), 10u);
  // Cell (j, e) covers tokens j - e to j.
  EXPECT_EQ(ChartCellIndex(0, 0), 0u);
  EXPECT_EQ(ChartCellIndex(1, 0), 1u);
  EXPECT_EQ(ChartCellIndex(1, 1), 2u);
  // Token j's cells start at j(j+1)/2, so (3, 3) is 6 + 3 = 9, the last of the ten.
  EXPECT_EQ(ChartCellIndex(3, 3), 9u);
  EXPECT_EQ(&chart.Cell(3, 3), &chart.CellAt(9));
}

TEST(ChartTest, EntriesGrowByThirtyAndAreCutToSize) {
  Chart chart(1);
  ChartCell& cell = chart.Cell(0, 0);
  for (int i = 0; i < 31; ++i) cell.AppendEntry().tag = static_cast<uint16_t>(i);
  // The 31st entry does not fit in 30 slots, so capacity steps to 60.
  EXPECT_EQ(cell.entryCapacity, 60);
  cell.RemoveEntry(0);
  EXPECT_EQ(cell.entryCount, 30);
  EXPECT_EQ(cell.entries[0].tag, 1);
  cell.ShrinkEntries();
  EXPECT_EQ(cell.entryCapacity, 30);
  EXPECT_EQ(cell.entries[29].tag, 30);
  cell.RemoveAllEntries();
  cell.ShrinkEntries();
  // Shrinking an emptied cell still leaves one slot.
  EXPECT_EQ(cell.entryCapacity, 1);
}

TEST(ChartTest, LexicalEntriesNameTheirReadingByIndex) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  FinePOS_EX first = dictionary.AddEntry("apple").AddFinePOS();
  FinePOS_EX second = dictionary.AddEntry("pear").AddFinePOS();
  Chart chart(2);
  CellEntry& a = chart.Cell(0, 0).AppendEntry();
  chart.AddChartFinePOS(a, first);
  CellEntry& b = chart.Cell(1, 0).AppendEntry();
  chart.AddChartFinePOS(b, second, 7);
  // For these entries daughterA is a position in Readings(), in order of adding.
  EXPECT_EQ(a.daughterA, 0);
  EXPECT_EQ(b.daughterA, 1);
  EXPECT_TRUE(chart.ChartFinePOS(b).IsSameFinePOS(second));
  EXPECT_EQ(chart.Readings()[1].number, 7u);
}
