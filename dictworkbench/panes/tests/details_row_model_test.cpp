// The Details pane's rows: clicks with Shift and Ctrl, the press that may start a drag, the
// navigation commands, what the editor is told, sorting, removal and which selections may change.
#include "dictworkbench/panes/details_row_model.h"

#include <gtest/gtest.h>

#include "dictworkbench/panes/tests/details_fakes.h"

namespace {

using details_testing::MakeRecords;
using details_testing::RecordingHost;
using details_testing::SourceCell;

// Drives the Details pane's row model without a window, with a recording host standing in for the
// workbench. The fixture fills the model with one-letter records, and a string of '1' and '0' both
// sets up a selection and reads it back. The tests then send clicks, keys, sorts and removals, and
// check the selected flags, the selected count and the caret, which have to stay in step. What the
// editor was told is read from the host, whose last list is the newest. The host is declared
// before the model because the model is constructed with it.
struct RowModelFixture {
  RecordingHost host;
  DetailsRowModel model{host};
  explicit RowModelFixture(int rows = 6) {
    std::vector<std::u16string> sources;
    // Six rows get the texts "a" to "f"; with 0 rows the model is given an empty list.
    for (int i = 0; i < rows; ++i) sources.push_back(std::u16string(1, static_cast<char16_t>(u'a' + i)));
    model.SetEntries(MakeRecords(sources), SourceCell);
  }
  // The selected rows as a string of '1' and '0'.
  std::string Selection() const {
    std::string s;
    for (size_t i = 0; i < model.RowCount(); ++i) s += model.Row(i).selected ? '1' : '0';
    return s;
  }
  // Clears the selection first because a Control click toggles: filling the model has already
  // selected row 0, and clicking it for a leading '1' would switch it off again. The caret ends on
  // the last '1', so "011100" leaves it on row 3.
  void Select(const std::string& pattern) {
    model.SelectAll(false);
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == '1') model.ClickRow(static_cast<int>(i), model.Caret(), kDetailsControl, false);
    }
  }
};

TEST(DetailsRowModelTest, ClicksSelectAsTheModifiersSay) {
  struct Case {
    const char* name;
    std::string before;
    int caret;
    int row;
    int flags;
    std::string after;
  };
  // A Shift click selects one unbroken run and drops the rest. With rows 2 and 3 selected, a click
  // on row 5 runs from 2 to 5, while a click on row 0 runs from 3 back to 0. The caret column
  // counts only when nothing is selected, and -1 there means no earlier caret, which leaves the
  // clicked row alone.
  const Case cases[] = {
      {"plain click selects the row alone", "011010", 4, 2, 0, "001000"},
      {"ctrl selects an unselected row", "010000", 1, 3, kDetailsControl, "010100"},
      {"ctrl deselects a selected row", "010100", 3, 1, kDetailsControl, "000100"},
      {"shift below the selection runs from its first row", "001100", 3, 5, kDetailsShift, "001111"},
      {"shift above the selection runs from its last row", "001100", 2, 0, kDetailsShift, "111100"},
      {"shift inside the selection runs from its first row", "011110", 4, 3, kDetailsShift, "011100"},
      {"shift without a selection runs from the previous caret", "000000", 1, 3, kDetailsShift, "011100"},
      {"shift without a selection or caret selects the row", "000000", -1, 4, kDetailsShift, "000010"},
  };
  for (const Case& c : cases) {
    RowModelFixture f;
    f.Select(c.before);
    // The earlier caret is passed in, not read from the model, so a case can claim -1 although the
    // fixture's model has had a caret since it was filled.
    f.model.ClickRow(c.row, c.caret, c.flags, false);
    EXPECT_EQ(f.Selection(), c.after) << c.name;
    EXPECT_EQ(f.model.Caret(), c.row) << c.name;
    EXPECT_EQ(f.model.SelectedCount(), static_cast<int>(std::count(c.after.begin(), c.after.end(), '1'))) << c.name;
  }
}

// Pressing a selected row cannot shrink the selection at once, or a drag of several rows would
// lose all but one. The decision is left to EndPress, which selects the row alone only when there
// was no drag and the release came within the click time.
TEST(DetailsRowModelTest, APressOnASelectedRowWaitsForTheReleaseToDecide) {
  struct Case {
    const char* name;
    bool dragged;
    bool withinClickTime;
    std::string after;
  };
  const Case cases[] = {
      {"a quick release without a drag selects the row alone", false, true, "001000"},
      {"a drag keeps the selection", true, true, "011100"},
      {"a slow release keeps the selection", false, false, "011100"},
  };
  for (const Case& c : cases) {
    RowModelFixture f;
    f.Select("011100");
    // The last argument says that the button is still down; row 2 is one of the selected rows 1 to
    // 3, so the press stays pending.
    f.model.ClickRow(2, f.model.Caret(), 0, true);
    EXPECT_EQ(f.Selection(), "011100") << c.name;
    EXPECT_TRUE(f.model.PressPending()) << c.name;
    f.model.EndPress(c.dragged, c.withinClickTime);
    EXPECT_EQ(f.Selection(), c.after) << c.name;
    EXPECT_FALSE(f.model.PressPending()) << c.name;
  }
  // A plain click on an unselected row with the button down selects at once.
  RowModelFixture f;
  f.Select("011100");
  f.model.ClickRow(5, 3, 0, true);
  EXPECT_EQ(f.Selection(), "000001");
  EXPECT_FALSE(f.model.PressPending());
}

TEST(DetailsRowModelTest, TheEditorHearsOfOneRowTheFirstTwoOrNone) {
  RowModelFixture f;
  ASSERT_EQ(f.host.shown.size(), 1u);  // SetEntries clicked row 0
  EXPECT_EQ(f.host.shown.back(), std::vector<CachedEntryRef>{f.model.Row(0).entry});

  // Rows 1, 3 and 4 are selected, but the editor gets just the first two in row order, 1 and 3.
  f.Select("010110");
  EXPECT_EQ(f.host.shown.back(), (std::vector<CachedEntryRef>{f.model.Row(1).entry, f.model.Row(3).entry}));

  // Control clicks take the three rows out one by one; the last of them empties the selection, and
  // the editor is told so with an empty list.
  f.model.ClickRow(4, 4, kDetailsControl, false);
  f.model.ClickRow(3, 4, kDetailsControl, false);
  f.model.ClickRow(1, 3, kDetailsControl, false);
  EXPECT_TRUE(f.host.shown.back().empty());

  // With an unsaved new entry in the editor, an empty selection is not passed on.
  f.host.newEntry = true;
  const size_t told = f.host.shown.size();
  f.model.ClickRow(-1, 1, 0, false);
  EXPECT_EQ(f.host.shown.size(), told);
}

TEST(DetailsRowModelTest, NewEntriesSelectTheFirstRowUnlessTheEditorHoldsANewEntry) {
  RecordingHost host;
  DetailsRowModel model{host};
  model.SetEntries(MakeRecords({u"x", u"y"}), SourceCell);
  EXPECT_EQ(model.Caret(), 0);
  EXPECT_EQ(model.SelectedCount(), 1);

  // With a new entry in the editor, filling the model selects nothing and leaves the caret at -1,
  // so the host's list does not grow and the unsaved entry stays in the editor.
  host.newEntry = true;
  const size_t told = host.shown.size();
  model.SetEntries(MakeRecords({u"p", u"q", u"r"}), SourceCell);
  EXPECT_EQ(model.RowCount(), 3u);
  EXPECT_EQ(model.Caret(), -1);
  EXPECT_EQ(model.SelectedCount(), 0);
  EXPECT_EQ(host.shown.size(), told);

  host.newEntry = false;
  // An empty list is still reported: the editor last showed "x", and now has to be given nothing.
  model.SetEntries({}, SourceCell);
  EXPECT_EQ(model.RowCount(), 0u);
  EXPECT_EQ(model.Caret(), -1);
  EXPECT_TRUE(host.shown.back().empty());
}

TEST(DetailsRowModelTest, NavigationCommandsFollowTheCaret) {
  struct Case {
    const char* name;
    int rows;
    int caret;
    bool first, atFirst, previous, next, last, atLast;
  };
  // Without a caret, first and last can be reached but previous and next cannot, as they need a
  // row to start from. On an end row, the command leading to that end is off and the matching "at"
  // state is on.
  const Case cases[] = {
      {"no rows", 0, -1, false, false, false, false, false, false},
      {"no caret", 4, -1, true, false, false, false, true, false},
      {"caret on row 0", 4, 0, false, true, false, true, true, false},
      {"caret in the middle", 4, 2, true, false, true, true, true, false},
      {"caret on the last row", 4, 3, true, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    RowModelFixture f(c.rows);
    // Row -1 stands for no row, so this click also takes away the caret that filling the model put
    // on row 0.
    f.model.ClickRow(c.caret, -1, 0, false);
    EXPECT_EQ(f.model.CanGoToFirst(), c.first) << c.name;
    EXPECT_EQ(f.model.IsAtFirst(), c.atFirst) << c.name;
    EXPECT_EQ(f.model.CanGoToPrevious(), c.previous) << c.name;
    EXPECT_EQ(f.model.CanGoToNext(), c.next) << c.name;
    EXPECT_EQ(f.model.CanGoToLast(), c.last) << c.name;
    EXPECT_EQ(f.model.IsAtLast(), c.atLast) << c.name;
  }
  RowModelFixture f(4);
  f.model.GoToLast();
  EXPECT_EQ(f.Selection(), "0001");
  f.model.GoToPrevious();
  EXPECT_EQ(f.Selection(), "0010");
  f.model.GoToFirst();
  f.model.GoToNext();
  EXPECT_EQ(f.Selection(), "0100");
  EXPECT_EQ(f.model.Caret(), 1);
}

TEST(DetailsRowModelTest, KeysMoveAndExtendTheSelection) {
  // The caret starts on row 0 and moves with the arrow keys: to 1, to 2, then back to 1, which is
  // the row that Control+Return toggles out again.
  RowModelFixture f(4);
  EXPECT_TRUE(f.model.KeyDown(0x28, kDetailsShift));  // Shift+Down from row 0
  EXPECT_EQ(f.Selection(), "1100");
  EXPECT_TRUE(f.model.KeyDown(0x28, 0));
  EXPECT_EQ(f.Selection(), "0010");
  EXPECT_TRUE(f.model.KeyDown(0x26, kDetailsControl));  // Ctrl+Up toggles row 1 in
  EXPECT_EQ(f.Selection(), "0110");
  EXPECT_TRUE(f.model.KeyDown(0x0D, 0));  // Return alone does nothing
  EXPECT_EQ(f.Selection(), "0110");
  EXPECT_TRUE(f.model.KeyDown(0x0D, kDetailsControl));  // Ctrl+Return toggles the caret row
  EXPECT_EQ(f.Selection(), "0010");
  EXPECT_FALSE(f.model.KeyDown(0x41, 0));

  // Without rows an arrow key still counts as handled, though there is nowhere to move; the letter
  // key above is handed back as unhandled.
  RowModelFixture empty(0);
  EXPECT_TRUE(empty.model.KeyDown(0x28, 0));
  EXPECT_EQ(empty.model.Caret(), -1);
}

TEST(DetailsRowModelTest, SortingOrdersByTheCellWithoutRegardToCaseAndKeepsTheSelection) {
  RecordingHost host;
  DetailsRowModel model{host};
  model.SetEntries(MakeRecords({u"pear", u"Apple", u"banana", u"apricot", u"Pea", u"peach"}), SourceCell);
  model.ClickRow(1, 0, kDetailsControl, false);  // "Apple" too
  const int caret = model.Caret();
  model.SortByCell(0);
  // By plain character codes "Pea" would come before "apricot", so this order shows that case is
  // ignored.
  std::vector<std::u16string> order;
  for (size_t i = 0; i < model.RowCount(); ++i) order.push_back(model.Row(i).cells[0]);
  EXPECT_EQ(order, (std::vector<std::u16string>{u"Apple", u"apricot", u"banana", u"Pea", u"peach", u"pear"}));
  EXPECT_TRUE(model.Row(0).selected);  // "Apple"
  EXPECT_TRUE(model.Row(5).selected);  // "pear"
  EXPECT_EQ(model.SelectedCount(), 2);
  // The selected flags travel with their records, but the caret keeps its row number, 1, where
  // "apricot" now stands.
  EXPECT_EQ(model.Caret(), caret);
  model.SortByCell(7);  // a cell the rows lack: every key is empty
  EXPECT_EQ(model.RowCount(), 6u);
}

TEST(DetailsRowModelTest, SelectionIsModifiableOnlyWhenEveryLookedAtRecordIsInAChangeableDictionary) {
  RecordingHost host;
  DetailsRowModel model{host};
  // With no records at all the answer is false for both arguments. Below, false asks about the
  // selected rows and true about all rows, whatever is selected.
  EXPECT_FALSE(model.SelectionIsModifiable(false));
  EXPECT_FALSE(model.SelectionIsModifiable(true));

  auto records = MakeRecords({u"a", u"b", u"c"});
  records[2]->dictionaryModifiable = false;
  model.SetEntries(records, SourceCell);  // row 0 selected
  EXPECT_TRUE(model.SelectionIsModifiable(false));
  EXPECT_FALSE(model.SelectionIsModifiable(true));
  model.ClickRow(2, 0, kDetailsControl, false);
  EXPECT_FALSE(model.SelectionIsModifiable(false));
  model.SelectAll(false);
  EXPECT_FALSE(model.SelectionIsModifiable(true));
}

TEST(DetailsRowModelTest, RemovingRecordsDropsTheirRowsAndKeepsTheCountsExact) {
  RowModelFixture f(5);
  f.Select("11010");
  // The records are taken before the removal because row numbers shift afterwards: rows 0, 2 and 3
  // become 0, 1 and 2. Of the two removed only row 1 was selected, so the count falls from 3 to 2.
  const std::vector<CachedEntryRef> gone{f.model.Row(1).entry, f.model.Row(4).entry};
  f.model.RemoveRecords(gone);
  EXPECT_EQ(f.model.RowCount(), 3u);
  EXPECT_EQ(f.Selection(), "101");
  EXPECT_EQ(f.model.SelectedCount(), 2);
  EXPECT_EQ(f.model.Caret(), -1);
  EXPECT_EQ(f.model.ShownEntries().size(), 3u);
  f.model.RebuildRows(SourceCell);  // the removed records do not come back
  EXPECT_EQ(f.model.RowCount(), 3u);
}

TEST(DetailsRowModelTest, RefreshingARecordRecomputesTheCellsOfItsRowsOnly) {
  RecordingHost host;
  DetailsRowModel model{host};
  auto records = MakeRecords({u"a", u"b"});
  // One record fills rows 0 and 2, so a single refresh has to find both and return their numbers
  // in order.
  model.SetEntries({records[0], records[1], records[0]}, SourceCell);
  records[0]->sourceText = u"changed";
  EXPECT_EQ(model.RefreshEntry(records[0], SourceCell), (std::vector<size_t>{0, 2}));
  EXPECT_EQ(model.Row(2).cells[0], u"changed");
  EXPECT_EQ(model.Row(1).cells[0], u"b");
}

}  // namespace
