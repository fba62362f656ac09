// The Details pane's columns and menu 4103 in the three interface languages.
#include "dictworkbench/panes/details_texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Checks the Details pane's context menu, column names and cell text in interface languages 0, 1
// and 2. The menu is tested in two ways: as a list of command numbers held in the code, and as
// JSON text compared with stored dumps. Escaping and JSON building serve the dumps only, so a
// change in either alters the text and makes the comparison fail.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Quotes and backslashes get a backslash in front and are then copied themselves, while a tab
    // is replaced altogether, as JSON allows no raw tab inside a string.
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\t') {
      out += "\\t";
      continue;
    }
    out += c;
  }
  return out;
}

// The menu as JSON, one item a line: its command (a pop-up's: its one item's) and text.
std::string MenuJson(const MenuItem& menu) {
  std::string json = "[\n";
  for (const MenuItem& item : menu.popup) {
    // The opening "[\n" is 2 characters long, so a longer text means that an item has been written
    // and a comma is due.
    if (json.size() > 2) json += ",\n";
    json += "  {\"id\": " + std::to_string(item.isPopup ? FirstCommand(item) : item.command) +
            (item.isPopup ? ", \"popup\": true" : "") + ", \"text\": \"" + Escaped(item.text) + "\"}";
  }
  return json + "\n]\n";
}

std::vector<int> Commands(const MenuItem& menu) {
  std::vector<int> commands;
  for (const MenuItem& item : menu.popup) commands.push_back(item.isPopup ? -FirstCommand(item) : item.command);
  return commands;
}

TEST(DetailsTextsTest, Menu4103ListsItsItemsPerLanguage) {
  // Pop-ups are given as the negated command of their one item, separators as 0.
  const std::vector<int> englishAndJapanese{7777, 57635, 57634, -5500, 57632, 5011, 0,   57642,
                                            5012, 0,     -5300, 5022,  5023,  5004, 5024};
  // Spanish lacks 5011 and 5004 and has its first separator after 57642, so later positions
  // differ: pop-up 5300 is at index 9 here and at 10 in the other two.
  const std::vector<int> spanish{7777, 57635, 57634, -5500, 57632, 57642, 0, 5012, 0, -5300, 5022, 5023, 5024};
  EXPECT_EQ(Commands(DetailsContextMenu(0)), englishAndJapanese);
  EXPECT_EQ(Commands(DetailsContextMenu(1)), englishAndJapanese);
  EXPECT_EQ(Commands(DetailsContextMenu(2)), spanish);

  struct Case {
    int language;
    size_t index;
    const char* text;
  };
  // The index counts separators and pop-ups too, so {1, 13} is command 5004 and {2, 12} is 5024.
  const Case texts[] = {
      {0, 0, ""},
      {0, 3, "Copy Entries To"},
      {1, 5, "エントリの書き出し(&E)..."},
      {1, 13, "エントリ項目ウィンドウ環境設定(&D)..."},
      {2, 5, "Seleccionar &todo\tCtrl+A"},
      {2, 12, "&Opciones de Dictionary Entry Editor..."},
  };
  for (const Case& c : texts) EXPECT_EQ(DetailsContextMenu(c.language).popup[c.index].text, c.text);
  // The pop-ups are the ones the main window fills as they open.
  EXPECT_TRUE(IsDynamicSubmenu(DetailsContextMenu(2).popup[3]));
  EXPECT_TRUE(IsDynamicSubmenu(DetailsContextMenu(2).popup[9]));
}

TEST(DetailsTextsTest, Menu4103MatchesItsCheckedInDumps) {
  for (int language : {0, 1, 2}) {
    const std::string name = "menu-4103-" + std::to_string(language) + ".json";
    const std::string actual = MenuJson(DetailsContextMenu(language));
    // Binary mode keeps line ends as they are, so the comparison is byte for byte. A dump that
    // cannot be opened reads as empty, which also differs and gets the actual text written out.
    std::ifstream in(std::string(ZR_DETAILS_EXPECTED_DIR) + "/" + name, std::ios::binary);
    std::ostringstream expected;
    expected << in.rdbuf();
    if (actual != expected.str()) std::ofstream(name, std::ios::binary) << actual;
    // Comparing inside EXPECT_TRUE keeps both long texts out of the failure message.
    EXPECT_TRUE(actual == expected.str()) << name << " differs; see the one written in the test's folder";
  }
}

TEST(DetailsTextsTest, ColumnKeysAreEnglishExceptThePreferredPartOfSpeech) {
  struct Case {
    int column;
    int language;
    const char* key;
    const char* title;
  };
  // Column 3 keeps the key "POS" even where its title is "CG", but column 15 uses its title as the
  // key. Numbers past either end, 16 and -1, give empty texts.
  const Case cases[] = {
      {0, 1, "Source", "原語"},
      {3, 2, "POS", "CG"},
      {14, 1, "Weight", "ウエイト"},
      {15, 0, "Preferred POS", "Preferred POS"},
      {15, 1, "品詞優先", "品詞優先"},
      {15, 2, "CG de preferencia", "CG de preferencia"},
      {16, 0, "", ""},
      {-1, 0, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetailsColumnKey(c.column, c.language), c.key) << c.column;
    EXPECT_EQ(DetailsColumnTitle(c.column, c.language), c.title) << c.column;
  }
  std::vector<int> shown;
  for (int column = kDetailsFirstColumn; column <= kDetailsLastColumn; ++column) {
    if (DetailsColumnShownByDefault(column)) shown.push_back(column);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 3, 6, 13, 14}));
}

TEST(DetailsTextsTest, PreferredPartOfSpeechCellIsEmptyOutsideUserDictionaries) {
  // The value 1 means preferred and 0 normal, each worded per language; other values, such as -1
  // and 2, give an empty cell.
  EXPECT_EQ(PreferredPOSText(1, 0), u"yes");
  EXPECT_EQ(PreferredPOSText(0, 1), u"通常");
  EXPECT_EQ(PreferredPOSText(1, 2), u"sí");
  EXPECT_EQ(PreferredPOSText(-1, 0), u"");
  EXPECT_EQ(PreferredPOSText(2, 1), u"");
}

}  // namespace
