// The entry list's content: headings in order, lines merged by translation, the counters, the
// selection by click and key, expanding and collapsing, type-ahead, copying and removal.
#include "dictworkbench/panes/entry_list_model.h"

#include <gtest/gtest.h>

#include "dictworkbench/base/tests/fake_results.h"
#include "platform/kernel/code_pages.h"

namespace {

using lookup_testing::FakeResult;

// Stands in for the main window with plain fields: a test sets the answers beforehand, then reads
// back what the model wrote and how often it asked for an update.
class FakeHost : public EntryListHost {
 public:
  // When false, the model refuses an entry whose part of speech is "Special" unless it answers the
  // look-up's match object.
  bool anyPos = true;
  bool expandPreference = true;
  // A write sets this and nothing clears it, so a test can tell a written preference from one that
  // merely holds the expected value.
  bool preferenceWritten = false;
  // Selecting rows raises this too, so the selection tests take its value just before a step and
  // compare the difference.
  int deferredUpdates = 0;
  std::vector<std::u16string> inflectionNames{u"Singular", u"Plural"};

  bool IsAnyPOSSelected() override { return anyPos; }
  std::vector<std::u16string> SourceInflectionNames(const std::u16string&) override { return inflectionNames; }
  void PostDeferredUpdate() override { ++deferredUpdates; }
  bool ReadExpandNewGroups() override { return expandPreference; }
  // Writes the same field that ReadExpandNewGroups returns, which is how collapsing everything in
  // one look-up reaches the headings made in the next.
  void WriteExpandNewGroups(bool expand) override {
    expandPreference = expand;
    preferenceWritten = true;
  }
};

// The label becomes the heading and the translation the line under it, so two records that agree
// in both share a line even when their dictionaries differ.
CachedEntryRef Record(const std::u16string& label, const std::u16string& translation,
                      const std::u16string& dictionary = u"Main") {
  CachedEntryRef record = CachedEntryRef::Make(nullptr);
  record->title = label;
  // "pear (n)" gives "pear". Without a blank, find returns npos and substr takes the whole label,
  // so an empty label gives an empty source text.
  record->sourceText = label.substr(0, label.find(u' '));
  record->translationText = translation;
  record->sourcePartOfSpeech = u"Noun";
  record->dictionaryDisplayName = dictionary;
  return record;
}

class EntryListModelTest : public ::testing::Test {
 protected:
  // Adds one record per (label, translation) pair without a match object.
  void Add(std::initializer_list<std::pair<const char16_t*, const char16_t*>> records) {
    for (const auto& [label, translation] : records) list.AddLookupResult(Record(label, translation), {});
  }
  // Each row as "H:label" (a '-' for a collapsed heading) or "L:translation", '*' when selected.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.RowCount(); ++i) {
      const EntryListRow& row = list.Row(i);
      // The group is read only after IsHeading has said yes, so this makes no demand on the group
      // of a line's row.
      std::string text = row.IsHeading() ? (row.group->expanded ? "H:" : "H-:") : "L:";
      text += zr::Utf16ToUtf8(list.RowLabel(i));
      if (row.selected) text += "*";
      out.push_back(text);
    }
    return out;
  }

  // Must stay declared before list, which is constructed with a reference to it: members are built
  // in this order and destroyed in reverse.
  FakeHost host;
  EntryListModel list{host};
};

using Rows = std::vector<std::string>;

// "Apple" and "apple" are separate headings, the capital one first. "ringo2" arrives after
// "banana" yet joins "ringo" under the existing heading.
TEST_F(EntryListModelTest, HeadingsStayInOrderAndLabelsDifferingInCaseGetTwo) {
  Add({{u"pear (n)", u"nashi"},
       {u"apple (n)", u"ringo"},
       {u"Apple (n)", u"APPLE"},
       {u"banana (n)", u"banana"},
       {u"apple (n)", u"ringo2"}});
  EXPECT_EQ(Shown(), (Rows{"H:Apple (n)", "L:APPLE", "H:apple (n)", "L:ringo", "L:ringo2", "H:banana (n)", "L:banana",
                           "H:pear (n)", "L:nashi"}));
  // Headings are not lines: nine rows are shown, four of them headings, which leaves five lines.
  EXPECT_EQ(list.GetLineCount(), 5u);
  EXPECT_EQ(list.GetRecordCount(), 5u);
}

TEST_F(EntryListModelTest, ManyHeadingsInAnyArrivalOrderComeOutSorted) {
  std::vector<std::u16string> labels;
  for (char16_t c = u'a'; c <= u'z'; ++c) labels.push_back(std::u16string(1, c) + u" (n)");
  for (size_t i = 0; i < labels.size(); ++i) {
    // 7 and 26 have no common factor, so the steps a, h, o, v, c and so on visit each letter once,
    // out of order.
    size_t pick = (i * 7) % labels.size();
    list.AddLookupResult(Record(labels[pick], u"x"), {});
    list.AddLookupResult(Record(labels[pick], u"y"), {});
  }
  // Each label gives a heading and the lines "x" and "y", so heading i sits at row 3 * i.
  ASSERT_EQ(list.RowCount(), 26u * 3);
  for (size_t i = 0; i < 26; ++i) EXPECT_EQ(list.RowLabel(i * 3), labels[i]);
}

TEST_F(EntryListModelTest, SameTranslationFromTwoDictionariesIsOneLineCountingTwo) {
  list.AddLookupResult(Record(u"run (v)", u"hashiru", u"Main"), {});
  list.AddLookupResult(Record(u"run (v)", u"hashiru", u"Mine"), {});
  EXPECT_EQ(Shown(), (Rows{"H:run (v)", "L:hashiru"}));
  EXPECT_EQ(list.Row(1).records.size(), 2u);
  EXPECT_EQ(list.GetLineCount(), 1u);
  EXPECT_EQ(list.GetRecordCount(), 2u);
  // Selecting one merged line selects both records behind it, which is why the selected count is 2
  // while the line count is 1. Its heading becomes selected along with it.
  list.SetRowSelected(1, true);
  EXPECT_EQ(list.GetSelectedRecordCount(), 2u);
  EXPECT_EQ(list.GetSelectedEntries().size(), 2u);
  EXPECT_TRUE(list.IsRowSelected(0));
}

// Between BeginLookup and EndLookup, SelectAll(true) also holds for results still to come, whether
// they open a heading or join one. EndLookup stops that.
TEST_F(EntryListModelTest, SelectAllDuringALookUpSelectsLaterArrivals) {
  list.BeginLookup();
  Add({{u"a (n)", u"1"}});
  list.SelectAll(true);
  Add({{u"b (n)", u"2"}, {u"a (n)", u"3"}});
  EXPECT_EQ(Shown(), (Rows{"H:a (n)*", "L:1*", "L:3*", "H:b (n)*", "L:2*"}));
  EXPECT_EQ(list.GetSelectedRecordCount(), 3u);
  list.EndLookup();
  EXPECT_EQ(list.Caret(), 1);
  Add({{u"c (n)", u"4"}});
  // Headings a and b with their three lines fill rows 0 to 4, so row 5 is the new heading c, which
  // arrives unselected.
  EXPECT_FALSE(list.IsRowSelected(5));
}

TEST_F(EntryListModelTest, CollapseAllIsRememberedForTheNextLookUp) {
  Add({{u"a (n)", u"1"}, {u"b (n)", u"2"}});
  // The first argument is expand or collapse, the second limits the call to selected headings.
  list.ExpandOrCollapseAll(false, false);
  EXPECT_TRUE(host.preferenceWritten);
  EXPECT_FALSE(host.expandPreference);
  EXPECT_EQ(Shown(), (Rows{"H-:a (n)", "H-:b (n)"}));
  list.ClearRows();
  list.BeginLookup();
  Add({{u"c (n)", u"3"}, {u"c (n)", u"4"}});
  EXPECT_EQ(Shown(), (Rows{"H-:c (n)"}));
  // The collapsed heading shows one row but still holds both lines, so expanding it later brings
  // them back.
  EXPECT_EQ(list.Row(0).group->children.size(), 2u);
  list.ExpandOrCollapseAll(true, false);
  EXPECT_EQ(Shown(), (Rows{"H:c (n)", "L:3", "L:4"}));
}

// Rows: 0 H:a, 1 L:1, 2 L:2, 3 H:b, 4 L:3, 5 L:4, 6 H:c, 7 L:5.
class SelectionTest : public EntryListModelTest {
 protected:
  void SetUp() override {
    Add({{u"a (n)", u"1"}, {u"a (n)", u"2"}, {u"b (n)", u"3"}, {u"b (n)", u"4"}, {u"c (n)", u"5"}});
  }
};

// The range runs from the first selected row, 3, to the row below the caret, 6, and not from the
// caret at 5. Row 6 is heading c, which brings in its line at row 7.
TEST_F(SelectionTest, ShiftDownExtendsFromTheFirstSelectedRow) {
  // The arguments start with the row, the anchor row (-1 for none) and the modifier keys.
  list.Select(4, -1, 0, true);
  list.Select(5, 4, kSelectControl, true);
  // Leaves the selection starting at row 3 while the caret stays at 5, so the two possible
  // starting points of the range differ.
  list.SetRowSelected(4, false);
  list.SetRowSelected(3, true);
  ASSERT_EQ(list.Caret(), 5);
  // 40 is the virtual key code of the Down arrow.
  list.KeyDown(40, kSelectShift, 10);
  EXPECT_EQ(Shown(), (Rows{"H:a (n)", "L:1", "L:2", "H:b (n)*", "L:3*", "L:4*", "H:c (n)*", "L:5*"}));
  EXPECT_EQ(list.Caret(), 6);
  EXPECT_EQ(list.GetSelectedRecordCount(), 3u);
}

TEST_F(SelectionTest, ShiftUpExtendsFromTheLastSelectedRowAndWithoutSelectionFromTheAnchor) {
  list.Select(4, -1, 0, true);
  // 38 is the Up arrow. The range covers rows 3 and 4, and heading b at row 3 takes in both of its
  // lines, hence two records.
  list.KeyDown(38, kSelectShift, 10);
  EXPECT_EQ(list.GetSelectedEntries().size(), 2u);  // rows 3 and 4: heading b and its first line
  list.SelectAll(false);
  // Nothing is selected here, so the range runs from the anchor, row 2, to the clicked row 1.
  // Heading a is marked because its lines are.
  list.Select(1, 2, kSelectShift, true);
  EXPECT_EQ(Shown(), (Rows{"H:a (n)*", "L:1*", "L:2*", "H:b (n)", "L:3", "L:4", "H:c (n)", "L:5"}));
}

TEST_F(SelectionTest, ClickOnTheOnlySelectedLineKeepsItAndControlClickDropsIt) {
  list.Select(2, -1, 0, true);
  // Taken after the first click, so an unchanged count shows that the repeated click asks the main
  // window for nothing.
  int updates = host.deferredUpdates;
  list.Select(2, 5, 0, true);
  EXPECT_EQ(host.deferredUpdates, updates);
  EXPECT_TRUE(list.IsRowSelected(2));
  list.Select(2, 2, kSelectControl, true);
  EXPECT_FALSE(list.IsRowSelected(2));
  EXPECT_FALSE(list.IsRowSelected(0));
  EXPECT_EQ(list.GetSelectedRecordCount(), 0u);
}

TEST_F(SelectionTest, AHeadingSelectsItsLinesAndStaysSelectedWhileOneIs) {
  list.Select(3, -1, 0, true);
  EXPECT_EQ(Shown(), (Rows{"H:a (n)", "L:1", "L:2", "H:b (n)*", "L:3*", "L:4*", "H:c (n)", "L:5"}));
  // Heading b still has a selected line at row 5 and stays selected. It is dropped only when that
  // line goes too.
  list.SetRowSelected(4, false);
  EXPECT_TRUE(list.IsRowSelected(3));
  list.SetRowSelected(5, false);
  EXPECT_FALSE(list.IsRowSelected(3));
  // A plain click on a heading that is the whole selection changes nothing more.
  list.Select(3, -1, 0, true);
  int updates = host.deferredUpdates;
  list.Select(3, -1, 0, true);
  EXPECT_EQ(host.deferredUpdates, updates);
  EXPECT_EQ(list.GetSelectedRecordCount(), 2u);
}

// At either end the move stays put: previous from row 0 gives 0 and next from row 7 gives 7, and
// the row reached ends up selected in each case.
TEST_F(SelectionTest, NavigationMovesAndSelectsWithinTheRows) {
  struct Case {
    void (EntryListModel::*go)();
    int from, caret;
  } cases[] = {
      {&EntryListModel::GoToFirst, 4, 0}, {&EntryListModel::GoToPrevious, 4, 3}, {&EntryListModel::GoToPrevious, 0, 0},
      {&EntryListModel::GoToNext, 4, 5},  {&EntryListModel::GoToNext, 7, 7},     {&EntryListModel::GoToLast, 1, 7},
  };
  for (const Case& c : cases) {
    list.Select(c.from, -1, 0, true);
    (list.*c.go)();
    EXPECT_EQ(list.Caret(), c.caret) << "from " << c.from;
    EXPECT_TRUE(list.IsRowSelected(c.caret));
  }
  list.SetCaret(7);
  EXPECT_FALSE(list.CanGoToNext());
  EXPECT_FALSE(list.CanGoToLast());
  EXPECT_TRUE(list.IsAtLast());
  // -1 means no caret, from which neither previous nor next is possible, although the list has
  // rows.
  list.SetCaret(-1);
  EXPECT_FALSE(list.CanGoToPrevious());
  EXPECT_FALSE(list.CanGoToNext());
}

TEST_F(SelectionTest, KeysExpandAndCollapseTheHeadingUnderTheCaret) {
  list.SetCaret(3);
  list.KeyDown(37, 0, 10);  // Left
  EXPECT_EQ(Shown(), (Rows{"H:a (n)", "L:1", "L:2", "H-:b (n)", "H:c (n)", "L:5"}));
  // Left on a heading that is already collapsed changes nothing: the count stays at 6, the eight
  // rows less b's two lines.
  list.KeyDown(37, 0, 10);
  EXPECT_EQ(list.RowCount(), 6u);
  list.KeyDown(39, 0, 10);  // Right
  EXPECT_EQ(list.RowCount(), 8u);
  // This key toggles: on the expanded heading it collapses, taking the rows from 8 back to 6.
  list.KeyDown(107, 0, 10);  // keypad +
  EXPECT_EQ(list.RowCount(), 6u);
  // False tells the caller that the list did not use the key.
  EXPECT_FALSE(list.KeyDown(46, 0, 10));  // Delete goes to the main window
}

TEST_F(SelectionTest, CollapsingAboveTheCaretKeepsItOnItsRow) {
  list.SetCaret(7);
  // Heading a hides its two lines, which lie above the caret, so row 7 becomes row 5 and the caret
  // must move with it.
  list.ToggleGroup(0);
  EXPECT_EQ(list.Caret(), 5);
  EXPECT_EQ(list.RowLabel(5), u"5");
  list.ToggleGroup(0);
  EXPECT_EQ(list.Caret(), 7);
  list.ExpandOrCollapseAll(false, false);
  EXPECT_EQ(list.Caret(), 2);  // the heading whose line it was on
  // The caret moved to heading c during the collapse and stays on that heading, now row 6, instead
  // of returning to the line at 7.
  list.ExpandOrCollapseAll(true, false);
  EXPECT_EQ(list.Caret(), 6);
}

TEST_F(SelectionTest, ExpandOrCollapseOnlySelectedTouchesSelectedHeadingsByEitherPath) {
  // One selected line of five: headings are toggled one by one; all selected: the one-pass rebuild.
  for (bool selectAll : {false, true}) {
    // Undoes the collapse of the previous pass, so that both passes start from eight rows and row
    // 4 is the same line.
    list.ExpandOrCollapseAll(true, false);
    list.SelectAll(false);
    if (selectAll)
      list.SelectAll(true);
    else
      list.Select(4, -1, 0, true);
    list.ExpandOrCollapseAll(false, true);
    for (size_t row = 0; row < list.RowCount(); ++row)
      if (list.Row(row).IsHeading()) {
        // After collapsing only the selected headings, a heading is expanded exactly when it is
        // not selected: a and c in the first pass, none in the second.
        EXPECT_EQ(list.Row(row).group->expanded, !list.IsRowSelected(row));
      }
    // Collapsing hides lines without deselecting them, so the counts are those from before the
    // collapse.
    EXPECT_EQ(list.GetSelectedRecordCount(), selectAll ? 5u : 1u);
  }
}

// Headings stand at rows 0, 2, 4 and 6. "c" and "ca" find "cab" at 2, and "caT" finds "cat" at 4
// without regard to case. "+" leaves the text alone; as part of it, "cat+" would sort after "cat
// (n)" and move the caret to "dog".
TEST_F(SelectionTest, TypeAheadFindsTheFirstHeadingNotBelowTheTypedText) {
  list.ClearRows();
  Add({{u"banana (n)", u"1"}, {u"cab (n)", u"2"}, {u"cat (n)", u"3"}, {u"dog (n)", u"4"}});
  struct Step {
    char16_t c;
    uint32_t at;
    // Gaps of 1500 continue the typed text, while the longer gaps before "b" and "z" start it
    // afresh. No heading reaches "z", so the caret keeps its row, 0.
    int caret;
  } steps[] = {{u'c', 10000, 2}, {u'a', 11500, 2}, {u'T', 13000, 4},
               {u'+', 13100, 4}, {u'b', 16500, 0}, {u'z', 20000, 0}};
  for (const Step& step : steps) {
    list.TypeCharacter(step.c, step.at);
    EXPECT_EQ(list.Caret(), step.caret) << "after " << char(step.c);
  }
  EXPECT_EQ(list.TypedText(), u"z");
  // Type-ahead moves the caret but selects nothing.
  EXPECT_EQ(list.GetSelectedRecordCount(), 0u);
}

TEST_F(SelectionTest, CopyListsSelectedTopLevelRowsOnly) {
  EXPECT_EQ(list.CopyText(), u"");
  list.Select(0, -1, 0, true);
  // Collapsing a moves heading c from row 6 to row 4. The lines of a stay selected but have no
  // rows, so the copied text leaves them out, while c's visible line "5" is included.
  list.ToggleGroup(0);
  list.Select(4, -1, kSelectControl, true);
  EXPECT_EQ(list.CopyText(), u"a (n) c (n) 5");
}

TEST_F(SelectionTest, SelectedEntriesCoverCollapsedChildren) {
  list.Select(0, -1, 0, true);
  list.Select(7, -1, kSelectControl, true);
  list.ToggleGroup(0);
  auto selected = list.GetSelectedEntries();
  // The hidden lines "1" and "2" count as well as the visible "5", and the entries come back in
  // list order.
  ASSERT_EQ(selected.size(), 3u);
  EXPECT_EQ(selected[0]->translationText, u"1");
  EXPECT_EQ(selected[2]->translationText, u"5");
}

// The list goes back to the entries the editor kept: exactly their lines (collapsed ones
// through their heading), the caret on the first, the counters following.
TEST_F(SelectionTest, SelectingRecordsSelectsExactlyTheirLines) {
  list.Select(4, -1, 0, true);
  list.Select(5, -1, kSelectControl, true);
  list.ToggleGroup(6);
  const CachedEntryRef two = list.Row(2).records.front();
  // Heading c is collapsed and its line has no row, so the record is reached through the group.
  const CachedEntryRef five = list.Row(6).group->children.front().records.front();
  const int updates = host.deferredUpdates;
  // Passed in reverse of the list's order: the caret still goes to row 2, the topmost match, and
  // not to the first record passed.
  list.SelectRecords({five, two});
  EXPECT_EQ(Shown(), (Rows{"H:a (n)*", "L:1", "L:2*", "H:b (n)", "L:3", "L:4", "H-:c (n)*"}));
  EXPECT_EQ(list.Caret(), 2);
  EXPECT_EQ(list.GetSelectedRecordCount(), 2u);
  EXPECT_EQ(list.GetSelectedEntries().size(), 2u);
  EXPECT_GT(host.deferredUpdates, updates);
  // A record no longer in the list selects nothing and leaves the caret.
  list.SelectRecords({Record(u"z (n)", u"9")});
  EXPECT_EQ(list.GetSelectedRecordCount(), 0u);
  EXPECT_EQ(list.Caret(), 2);
}

TEST_F(SelectionTest, RemovingDeletedEntriesDropsEmptiedLinesAndHeadings) {
  list.Select(1, -1, 0, true);
  list.Select(4, -1, kSelectControl, true);
  list.Select(5, -1, kSelectControl, true);
  list.Select(7, -1, kSelectControl, true);
  // Hides a line that is about to be deleted, so the removal must also reach lines without a row.
  // Headings b and c then lose their last lines and disappear.
  list.ToggleGroup(6);
  std::vector<CachedEntryRef> deleted = list.GetSelectedEntries();
  ASSERT_EQ(deleted.size(), 4u);
  list.RemoveEntries(deleted);
  EXPECT_EQ(Shown(), (Rows{"H:a (n)*", "L:2"}));
  EXPECT_EQ(list.GetRecordCount(), 1u);
  EXPECT_EQ(list.GetSelectedRecordCount(), 0u);
  EXPECT_EQ(list.GetLineCount(), 5u);  // lines made since the last clear
  EXPECT_EQ(list.Caret(), -1);
  // A removed line's translation comes back as a new line; a kept one's joins it.
  Add({{u"b (n)", u"3"}, {u"a (n)", u"2"}});
  EXPECT_EQ(Shown(), (Rows{"H:a (n)*", "L:2", "H:b (n)", "L:3"}));
  // Only "3" makes a new line, taking the count from 5 to 6, since "2" joins the line that was
  // kept.
  EXPECT_EQ(list.GetLineCount(), 6u);
  EXPECT_EQ(list.Row(1).records.size(), 2u);
}

// While a look-up fills the list with a line selected, only results that land in a selected line
// ask the main window to show the selection again: the others leave the Details pane alone, so
// that a large look-up does not rebuild it once per result.
TEST_F(SelectionTest, OnlyResultsLandingInASelectedLineAskForTheSelectionAgain) {
  list.Select(1, -1, 0, true);
  list.BeginLookup();
  const struct {
    const char* what;
    const char16_t* label;
    const char16_t* translation;
    int updates;
  } cases[] = {
      {"a new heading", u"d (n)", u"6", 0},
      {"a new line under the selected line's heading", u"a (n)", u"7", 0},
      {"a line of another heading", u"b (n)", u"3", 0},
      {"the selected line itself", u"a (n)", u"1", 1},
  };
  for (const auto& c : cases) {
    const int before = host.deferredUpdates;
    Add({{c.label, c.translation}});
    list.RowCount();  // the rows are merged, as the pane does when it next draws
    EXPECT_EQ(host.deferredUpdates - before, c.updates) << c.what;
  }
  // Many results in one batch, one of them joining the selected line: one request.
  const int before = host.deferredUpdates;
  for (int i = 0; i < 100; ++i) Add({{u"e (n)", u"8"}});
  Add({{u"a (n)", u"1"}});
  list.RowCount();
  EXPECT_EQ(host.deferredUpdates - before, 1);
  // The three are the line's original record, the one from the last table case and the one from
  // this batch.
  EXPECT_EQ(list.GetSelectedEntries().size(), 3u);
}

// The list has rows 0 to 7, so 8 is the first index past the end. Each call throws instead of
// ignoring the row.
TEST_F(SelectionTest, RowsOutsideTheListAreRefused) {
  EXPECT_THROW(list.SetRowSelected(8, true), std::out_of_range);
  EXPECT_THROW(list.Select(8, -1, 0, true), std::out_of_range);
  EXPECT_THROW(list.RowLabel(99), std::out_of_range);
}

TEST_F(SelectionTest, ResettingWeightsTouchesOnlyThatDictionarysRecords) {
  // Joins the "Main" record on row 1, so one line holds records of two dictionaries and only the
  // second may change.
  list.AddLookupResult(Record(u"a (n)", u"1", u"Mine"), {});
  for (size_t row = 0; row < list.RowCount(); ++row)
    for (const CachedEntryRef& record : list.Row(row).records) {
      record->learningCounts[u"Singular"] = 0.9f;
      record->defaultLearningCounts[u"Singular"] = 0.1f;
    }
  // With the heading collapsed, the reset has to find its records without a row to go through.
  list.ToggleGroup(0);
  list.ResetCachedWeights(u"Mine");
  const auto& line = list.Row(0).group->children[0];
  ASSERT_EQ(line.records.size(), 2u);
  EXPECT_EQ(line.records[0].GetLearningCount(u"Singular"), 0.9f);
  EXPECT_EQ(line.records[1].GetLearningCount(u"Singular"), 0.1f);
}

// A look-up for one entry: the records that match the object arrive selected.
TEST(EntryListMatchTest, MatchObjectTable) {
  auto entry = zr::MakeObject<FakeResult>();
  entry->source = {{u"Singular", {u"mouse"}}, {u"Plural", {u"mice"}}};
  entry->translation = {{u"Singular", {u"nezumi"}}, {u"Plural", {u"nezumi-tachi"}}};
  struct Case {
    const char* what;
    std::u16string sourceText, translationText, gender, dictionary;
    bool skipDetails, matches;
  } cases[] = {
      {"same texts", u"mouse", u"nezumi", u"", u"", false, true},
      {"texts differ in case", u"MOUSE", u"Nezumi", u"", u"", false, true},
      {"Unknown says nothing", u"Unknown", u"Unknown", u"Unknown", u"", false, true},
      {"other dictionary", u"mouse", u"nezumi", u"", u"Other", false, false},
      {"other gender", u"mouse", u"nezumi", u"male", u"", false, false},
      {"other gender, details skipped", u"mouse", u"nezumi", u"male", u"", true, true},
      {"another form of the entry", u"mice", u"nezumi-tachi", u"", u"", false, true},
      {"the form's translation differs", u"mice", u"neko", u"", u"", false, false},
      {"another form, no translation asked", u"mice", u"", u"", u"", false, true},
      {"no such form", u"rat", u"nezumi", u"", u"", false, false},
  };
  for (const Case& c : cases) {
    FakeHost host;
    EntryListModel list(host);
    CachedEntryRef record = Record(u"mouse (n)", u"nezumi");
    // The record's own texts name just "mouse" and "nezumi". The "mice" cases can match only
    // through the forms this entry supplies.
    record->entry = zr::ComPtr<IDispatch>(entry->AsDispatch());
    record->sourceGender = u"neuter";
    LookupMatchObject match{true, c.skipDetails, Record(u"", c.translationText, c.dictionary)};
    match.object->sourceText = c.sourceText;
    match.object->sourceGender = c.gender;
    EXPECT_TRUE(list.AddLookupResult(record, match)) << c.what;
    EXPECT_EQ(list.IsRowSelected(1), c.matches) << c.what;
    EXPECT_EQ(list.GetSelectedRecordCount(), c.matches ? 1u : 0u) << c.what;
    EXPECT_EQ(host.deferredUpdates, c.matches ? 1 : 0) << c.what;
  }
}

TEST(EntryListMatchTest, SpecialEntriesNeedAnyPartOfSpeechOrAMatch) {
  FakeHost host;
  EntryListModel list(host);
  CachedEntryRef special = Record(u"Mr. (Special)", u"san");
  special->sourcePartOfSpeech = u"Special";
  EXPECT_TRUE(list.AddLookupResult(special, {}));
  list.ClearRows();
  host.anyPos = false;
  EXPECT_FALSE(list.AddLookupResult(special, {}));
  EXPECT_EQ(list.GetRecordCount(), 0u);
  LookupMatchObject match{true, false, Record(u"", u"san")};
  // The empty label left the source text empty and Record fills in "Noun", so both are set to what
  // the special entry has: "Mr." is its label up to the blank.
  match.object->sourceText = u"Mr.";
  match.object->sourcePartOfSpeech = u"Special";
  // The host still reports that not every part of speech is wanted. The match alone lets the entry
  // in, and it arrives selected.
  EXPECT_TRUE(list.AddLookupResult(special, match));
  EXPECT_TRUE(list.IsRowSelected(1));
}

}  // namespace
