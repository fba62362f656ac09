// The Dictionaries pane without a window: cell texts, grouping, sorting, single selection, the
// rules of menu 4102 and the drop test.
#include "dictworkbench/panes/dictionary_summary.h"

#include <gtest/gtest.h>

#include "platform/kernel/code_pages.h"

namespace {

// Tests what the Dictionaries pane shows and allows, using records made in memory and no window or
// host. Text functions are checked one by one with tables of column, language and expected
// wording. The row tests share a fixture of three dictionaries, whose cells are built from the
// chosen columns and then sorted and selected. The menu and drop rules are plain functions of a
// state or a record, so their cases need no setup beyond that value.
OpenDictionaryInfo Info(const std::u16string& name, DictionaryKind kind, bool modifiable, int32_t entries, int32_t size,
                        bool browsed = true) {
  OpenDictionaryInfo info;
  info.mangledName = u"file:///dicts/" + name + u".zruej";
  info.displayName = name;
  info.path = u"/dicts";
  info.kind = kind;
  info.modifiable = modifiable;
  info.browsed = browsed;
  info.entryCount = entries;
  info.fileSize = size;
  return info;
}

// Lets the results be compared with ordinary UTF-8 literals and printed readably when a test
// fails.
std::string U8(const std::u16string& text) { return zr::Utf16ToUtf8(text); }

TEST(DictionarySummaryTexts, GroupedNumbers) {
  const struct {
    int64_t number;
    const char* text;
  } cases[] = {{0, "0"},          {999, "999"},   {1000, "1,000"},     {1234567, "1,234,567"},
               {-1234, "-1,234"}, {-999, "-999"}, {100000, "100,000"}, {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto& c : cases) EXPECT_EQ(U8(GroupedNumber(c.number)), c.text) << c.number;
}

TEST(DictionarySummaryTexts, CellsPerColumnAndLanguage) {
  const OpenDictionaryInfo user = Info(u"Mine", DictionaryKind::User, true, 1234, 1048576);
  const OpenDictionaryInfo system = Info(u"System", DictionaryKind::System, false, 5, 0, false);
  const struct {
    const OpenDictionaryInfo* info;
    int column;
    int language;
    const char* text;
  } cases[] = {
      {&user, 0, 0, "Used in search"},
      {&system, 0, 0, "Not used in search"},
      {&user, 0, 1, "検索に使用"},
      {&system, 0, 2, "No utilizado en la búsqueda"},
      {&user, 1, 0, "Mine"},
      {&user, 2, 0, "/dicts"},
      {&user, 3, 0, "User Dictionary"},
      {&system, 3, 1, "システム辞書"},
      {&system, 3, 2, "Diccionario del sistema"},
      {&user, 4, 0, "Modifiable"},
      {&system, 4, 1, "変更不可"},
      {&system, 4, 2, "de sólo lectura"},
      {&user, 5, 0, "1,234"},
      // A file of 0 bytes shows 1KB, one of 1,048,576 bytes 1,025KB.
      {&system, 6, 0, "1KB"},
      {&user, 6, 0, "1,025KB"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(U8(DictSummaryCellText(*c.info, c.column, c.language)), c.text) << c.column << " " << c.language;
  // A translation memory has a kind text of its own, while the unknown kind leaves the cell empty.
  OpenDictionaryInfo memory = Info(u"Archive", DictionaryKind::TranslationMemory, false, 0, 0);
  EXPECT_EQ(U8(DictSummaryCellText(memory, 3, 2)), "AMT");
  memory.kind = DictionaryKind::Unknown;
  EXPECT_EQ(U8(DictSummaryCellText(memory, 3, 0)), "");
}

TEST(DictionarySummaryTexts, ColumnTitlesAndKeys) {
  EXPECT_EQ(DictSummaryColumnKey(0), "Used in Search");
  EXPECT_EQ(DictSummaryColumnKey(5), "# Entries");
  // The columns run from 0 to 6, so 7 is the first number past the end and has an empty key.
  EXPECT_EQ(DictSummaryColumnKey(7), "");
  EXPECT_EQ(DictSummaryColumnTitle(6, 1), "ファイルサイズ");
  EXPECT_EQ(DictSummaryColumnTitle(2, 2), "Ubicación");
  EXPECT_EQ(DictSummaryPaneTitle(2), "Panel Diccionarios");
}

class DictionarySummaryRowsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The columns shown are 1, 5 and 6, so a row's cell 0 holds the name, cell 1 the entry count
    // and cell 2 the file size. The fixture is set up anew for each test, so no sort or selection
    // carries over.
    rows.SetDictionaries({Info(u"beta", DictionaryKind::User, true, 20, 1000 * 1024),
                          Info(u"Alpha", DictionaryKind::System, false, 3, 999 * 1024),
                          Info(u"gamma", DictionaryKind::Technical, false, 100, 5 * 1024)},
                         {1, 5, 6}, 0);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (size_t i = 0; i < rows.RowCount(); ++i) names.push_back(U8(rows.Row(i).info.displayName));
    return names;
  }
  DictSummaryRows rows;
};

TEST_F(DictionarySummaryRowsTest, SortsByNameIgnoringCaseAndNumbersByValue) {
  // The first argument is the cell's place in the row and the second the column it shows, which
  // decides how the cells are compared: names as text without case, counts and sizes as numbers.
  rows.SortByCell(0, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // The counts are 3, 20 and 100. Compared as text, "100" would come first and "3" last, the
  // reverse of this order.
  rows.SortByCell(1, 5);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // The digits count, not the text: "6KB" before "1,000KB" before "1,001KB".
  rows.SortByCell(2, 6);
  EXPECT_EQ(Names(), (std::vector<std::string>{"gamma", "Alpha", "beta"}));
  EXPECT_EQ(U8(rows.Row(1).cells[2]), "1,000KB");
  EXPECT_EQ(U8(rows.Row(2).cells[2]), "1,001KB");
}

TEST_F(DictionarySummaryRowsTest, SelectionIsSingleAndFollowsTheSort) {
  rows.SelectOnly(2);
  // Selecting row 0 replaces row 2, so the count stays at 1.
  rows.SelectOnly(0);
  EXPECT_EQ(rows.SelectedCount(), 1);
  ASSERT_EQ(rows.GetSelectedRows().size(), 1u);
  EXPECT_EQ(U8(rows.GetSelectedRows().front().info.displayName), "beta");
  rows.SortByCell(0, 1);
  // The caret moves with its record: "beta" was row 0 and is row 1 once "Alpha" has sorted above
  // it.
  EXPECT_EQ(rows.Caret(), 1);
  rows.SelectOnly(-1);
  EXPECT_EQ(rows.SelectedCount(), 0);
  rows.SetRowSelected(1, true);
  // Selecting a row twice must count it once, or the selected count would drift from the flags.
  rows.SetRowSelected(1, true);
  EXPECT_EQ(rows.SelectedCount(), 1);
  // Row 7 does not exist among the three, so the call changes nothing.
  rows.SetRowSelected(7, true);
  EXPECT_EQ(rows.SelectedCount(), 1);
}

TEST(DictionarySummaryTexts, DigitsValue) {
  // Characters other than digits are skipped, even a minus sign, so "1,000KB" gives 1000 and "-12"
  // gives 12. A text without digits gives 0, and a number too large for 64 bits stops at
  // UINT64_MAX instead of wrapping round.
  EXPECT_EQ(DigitsValue(u"1,000KB"), 1000u);
  EXPECT_EQ(DigitsValue(u"-12"), 12u);
  EXPECT_EQ(DigitsValue(u""), 0u);
  EXPECT_EQ(DigitsValue(u"99999999999999999999999"), UINT64_MAX);
}

TEST(DictionarySummaryMenu, ItemsAndSeparatorsInEachLanguage) {
  // A 0 stands for a separator. The same list has to hold in the three languages, as only the
  // texts may differ.
  const std::vector<int> expected = {kCmdContextHead,     kCmdOpen,        kCmdDelete, kCmdBrowseDictionary,  0,
                                     kCmdFirstImportInto, kCmdPaste,       0,          kCmdFirstResetWeights, 0,
                                     kCmdOptions,         kCmdCustomSearch};
  for (int language = 0; language < 3; ++language) {
    std::vector<int> commands;
    for (const MenuItem& item : DictSummaryContextMenu(language).popup) commands.push_back(item.command);
    EXPECT_EQ(commands, expected) << language;
  }
  // Indexes count the head item and the separators, so 3 is the browse command and 6 is paste.
  EXPECT_EQ(DictSummaryContextMenu(1).popup[3].text, "新しいウィンドウで開く(&B)");
  EXPECT_EQ(DictSummaryContextMenu(2).popup[6].text, "&Pegar entradas");
}

TEST(DictionarySummaryMenu, EnablingRules) {
  // A state in which the commands for a selected dictionary are enabled. Custom search is left at
  // its default, which the cases below expect to be off.
  DictSummaryMenuState one;
  one.selectedRows = 1;
  one.selectedModifiable = true;
  one.canOpenAndClose = true;
  one.openDictionaries = 2;
  one.clipboardHasEntries = true;
  // Changes a copy, so each case differs from the base state in one field and the others start
  // from it unaltered.
  const auto with = [&](auto change) {
    DictSummaryMenuState state = one;
    change(state);
    return state;
  };
  // Each condition is switched off alone to show which command depends on it. Resetting weights
  // needs a selection but not a modifiable dictionary, browsing is off when just one dictionary is
  // open, and options work without a selection.
  const struct {
    const char* what;
    DictSummaryMenuState state;
    int command;
    bool enabled;
  } cases[] = {
      {"open", one, kCmdOpen, true},
      {"open in a client's window", with([](auto& s) { s.canOpenAndClose = false; }), kCmdOpen, false},
      {"remove", one, kCmdDelete, true},
      {"remove without a selection", with([](auto& s) { s.selectedRows = 0; }), kCmdDelete, false},
      {"browse", one, kCmdBrowseDictionary, true},
      {"browse with one dictionary open", with([](auto& s) { s.openDictionaries = 1; }), kCmdBrowseDictionary, false},
      {"import", one, kCmdFirstImportInto, true},
      {"import into a read-only one", with([](auto& s) { s.selectedModifiable = false; }), kCmdFirstImportInto, false},
      {"paste", one, kCmdPaste, true},
      {"paste without entries", with([](auto& s) { s.clipboardHasEntries = false; }), kCmdPaste, false},
      {"reset weights of a read-only one", with([](auto& s) { s.selectedModifiable = false; }), kCmdFirstResetWeights,
       true},
      {"reset weights without a selection", with([](auto& s) { s.selectedRows = 0; }), kCmdFirstResetWeights, false},
      {"options", with([](auto& s) { s.selectedRows = 0; }), kCmdOptions, true},
      {"custom search", one, kCmdCustomSearch, false},
      {"custom search allowed", with([](auto& s) { s.customSearchEnabled = true; }), kCmdCustomSearch, true},
      {"the empty head item", one, kCmdContextHead, false},
  };
  for (const auto& c : cases) EXPECT_EQ(DictSummaryCommandEnabled(c.command, c.state), c.enabled) << c.what;
}

TEST(DictionarySummaryDrop, OnlyModifiableUserDictionariesTakeEntries) {
  // Both conditions are needed: a read-only user dictionary is refused, and so are system and
  // technical ones even when marked modifiable.
  EXPECT_TRUE(AcceptsEntryDrop(Info(u"u", DictionaryKind::User, true, 0, 0)));
  EXPECT_FALSE(AcceptsEntryDrop(Info(u"u", DictionaryKind::User, false, 0, 0)));
  EXPECT_FALSE(AcceptsEntryDrop(Info(u"s", DictionaryKind::System, true, 0, 0)));
  EXPECT_FALSE(AcceptsEntryDrop(Info(u"t", DictionaryKind::Technical, true, 0, 0)));
}

}  // namespace
