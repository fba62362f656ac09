// The column preferences of a pane with a header strip, in a private registry.
#include "dictworkbench/panes/header_columns.h"

#include <gtest/gtest.h>

#include "platform/registry/temporary_registry.h"

namespace {

// Three columns 1..3 whose defaults show every column with the first 18 pixels wide.
class ThreeColumns : public HeaderColumnSet {
 public:
  ThreeColumns() { prefs_.SetKeyNames("Zorvander", "HeaderTest", "Prefs"); }
  int defaultWrites = 0;

  std::string GetColumnKey(int column) override { return kKeys[column - 1]; }
  std::u16string GetColumnTitle(int column) override { return kTitles[column - 1]; }
  std::string GetShownSuffix() override { return "_Test_Shown"; }
  std::string GetWidthSuffix() override { return "_Test_Width"; }
  int GetFirstColumn() override { return 1; }
  int GetLastColumn() override { return 3; }
  RegistryInterface& GetPrefFile() override { return prefs_; }
  void WriteDefaultColumnPrefs() override {
    ++defaultWrites;
    for (int column = 1; column <= 3; ++column) SetColumnShown(column, true);
    SetColumnWidth(1, 18);
  }
  std::u16string GetPaneTitle() override { return u"Test"; }
  bool ShowsTitle(int column) override { return column != 1; }

 private:
  static constexpr const char* kKeys[] = {"Used in Search", "Name", "Path"};
  static constexpr const char16_t* kTitles[] = {u"Used", u"Name", u"Path"};
  PrefFile prefs_;
};

class HeaderColumnsTest : public testing::Test {
 protected:
  zr::TemporaryRegistry registry_;
  ThreeColumns pane_;
};

TEST_F(HeaderColumnsTest, DefaultsAreWrittenOnceAndNamedByKeyAndSuffix) {
  const std::vector<HeaderItem> expected = {{1, 18, u""}, {2, 100, u"Name"}, {3, 100, u"Path"}};
  EXPECT_EQ(pane_.ShownItems(), expected);
  EXPECT_EQ(pane_.ShownItems(), expected);
  EXPECT_EQ(pane_.defaultWrites, 1);
  DWORD width = 0;
  ASSERT_TRUE(pane_.GetPrefFile().GetDWORDValue("Used in Search_Test_Width", width));
  EXPECT_EQ(width, 18u);
}

TEST_F(HeaderColumnsTest, HiddenColumnsKeepTheirNumbersAndComeBackThroughTheMenu) {
  pane_.ShownItems();
  // The menu's commands are 5201 + the column number.
  ASSERT_TRUE(pane_.ToggleColumnCommand(5203));
  EXPECT_EQ(pane_.ShownItems(), (std::vector<HeaderItem>{{1, 18, u""}, {3, 100, u"Path"}}));
  // The widths of the later item go under its own key.
  pane_.SaveItemWidths({{1, 30, u""}, {3, 240, u"Path"}});
  EXPECT_EQ(pane_.GetColumnWidth(3), 240);
  EXPECT_EQ(pane_.GetColumnWidth(2), 100);

  // Every column hidden, the first included: an empty header, and nothing rewritten.
  ASSERT_TRUE(pane_.ToggleColumnCommand(5202));
  ASSERT_TRUE(pane_.ToggleColumnCommand(5204));
  EXPECT_TRUE(pane_.ShownItems().empty());
  EXPECT_EQ(pane_.defaultWrites, 1);
  for (int command : {5202, 5203, 5204}) ASSERT_TRUE(pane_.ToggleColumnCommand(command));
  EXPECT_EQ(pane_.ShownItems(), (std::vector<HeaderItem>{{1, 30, u""}, {2, 100, u"Name"}, {3, 240, u"Path"}}));
}

TEST_F(HeaderColumnsTest, StoredValuesOutsideRangeAndCommandsOfOtherColumns) {
  pane_.ShownItems();
  // A Shown value stored as 0 stays hidden; one never written is shown.
  pane_.GetPrefFile().SetDWORDValue("Name_Test_Shown", 0);
  pane_.GetPrefFile().DeleteValue("Path_Test_Shown");
  EXPECT_FALSE(pane_.IsColumnShown(2));
  EXPECT_TRUE(pane_.IsColumnShown(3));
  // Widths from outside stay within what an item can be.
  const struct {
    DWORD stored;
    int width;
  } widths[] = {{0, 8}, {7, 8}, {8, 8}, {5000, 5000}, {5001, 5000}, {0xFFFFFFFF, 5000}, {0x80000000, 5000}};
  for (const auto& c : widths) {
    pane_.GetPrefFile().SetDWORDValue("Path_Test_Width", c.stored);
    EXPECT_EQ(pane_.GetColumnWidth(3), c.width) << c.stored;
  }
  for (int command : {5201, 5205, 5299, 5300, 0}) EXPECT_FALSE(pane_.ToggleColumnCommand(command)) << command;
}

TEST(HitTestHeaderItemsTest, ItemsFromTheLeftEdgeToTheLastItem) {
  const std::vector<int> widths = {18, 100, 50};
  const struct {
    int x, left, right;
    int position, itemLeft, itemRight;
  } cases[] = {
      {0, 0, 400, 0, 0, 18},
      {18, 0, 400, 0, 0, 18},
      {19, 0, 400, 1, 18, 118},
      {168, 0, 400, 2, 118, 168},
      {169, 0, 400, -1, 0, 0},
      {-1, 0, 400, -1, 0, 0},
      // x exactly on the right edge still tests the items; beyond it nothing.
      {100, 0, 100, 1, 18, 118},
      {101, 0, 100, -1, 0, 0},
      // Scrolled 40 pixels: the header starts at 40.
      {40, 40, 440, 0, 40, 58},
      {60, 40, 440, 1, 58, 158},
  };
  for (const auto& c : cases) {
    int itemLeft = 0, itemRight = 0;
    EXPECT_EQ(HitTestHeaderItems(widths, c.x, c.left, c.right, itemLeft, itemRight), c.position) << c.x;
    if (c.position < 0) continue;
    EXPECT_EQ(itemLeft, c.itemLeft) << c.x;
    EXPECT_EQ(itemRight, c.itemRight) << c.x;
  }
  int itemLeft = 0, itemRight = 0;
  EXPECT_EQ(HitTestHeaderItems({}, 0, 0, 100, itemLeft, itemRight), -1);
}

}  // namespace
