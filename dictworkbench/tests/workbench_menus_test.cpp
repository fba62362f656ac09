// Tests of the workbench's menus: the tables in three languages, the submenus filled as they
// open, the relabelled edit items, the tidied context menu and the command texts.
#include "dictworkbench/base/workbench_menus.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "appframework/standard_command_texts.h"
#include "appframework/tests/framework_test_support.h"
#include "dictworkbench/recent_file_list.h"
#include "dictworkbench/workbench_labels.h"

namespace {

// Walks the menu depth first and writes -1 for a submenu just before its contents, so two menus
// compare equal when their commands and the places where submenus begin agree. The end of a
// submenu leaves no mark in the list.
void CollectCommands(const std::vector<MenuItem>& items, std::vector<int>& out) {
  for (const MenuItem& item : items) {
    out.push_back(item.isPopup ? -1 : item.command);
    CollectCommands(item.popup, out);
  }
}

std::vector<int> Commands(const std::vector<MenuItem>& items) {
  std::vector<int> out;
  CollectCommands(items, out);
  return out;
}

// Searches depth first and tests a submenu before looking inside it, so an outer match wins over
// an inner one. The result points into the caller's vector and stays valid only until that vector
// is resized or destroyed. Null means that no submenu starts with the command.
MenuItem* FindSubmenu(std::vector<MenuItem>& items, int firstCommand) {
  for (MenuItem& item : items) {
    if (!item.isPopup) continue;
    if (FirstCommand(item) == firstCommand) return &item;
    if (MenuItem* inner = FindSubmenu(item.popup, firstCommand)) return inner;
  }
  return nullptr;
}

// Builds matching lists of `count` open dictionaries, user dictionaries and language pairs,
// numbered from 0. The pairs alternate, beginning with Japanese to English at index 0, so a long
// list repeats them. Tests that need another state change the returned copy.
DynamicMenuSource Dictionaries(int count, bool learning = true) {
  DynamicMenuSource source;
  source.offersLearning = learning;
  for (int i = 0; i < count; ++i) {
    source.openDictionaries.push_back({"Dict" + std::to_string(i), true});
    source.userDictionaries.push_back("User" + std::to_string(i));
    source.languagePairs.push_back(i % 2 ? "English to Japanese" : "Japanese to English");
  }
  source.entriesSelected = true;
  return source;
}

// The submenu that opens with `firstCommand`, filled from `source`.
std::vector<MenuItem> Filled(int firstCommand, const DynamicMenuSource& source, int language = 0) {
  // Must stay alive through the fill: FillDynamicSubmenu is given no language, yet its placeholder
  // texts and pair names depend on the current one.
  ScopedUILanguage scoped(language);
  std::vector<MenuItem> bar = MenuBar(language);
  // The copy-to submenu belongs to the context menu, so that menu joins the search. It has to be
  // added before FindSubmenu runs, because growing the vector could invalidate the pointer found.
  bar.push_back(MainContextMenu(language));
  MenuItem* popup = FindSubmenu(bar, firstCommand);
  EXPECT_NE(popup, nullptr) << firstCommand;
  // EXPECT_NE records the failure but carries on, so this return is what prevents the null
  // dereference below.
  if (!popup) return {};
  FillDynamicSubmenu(*popup, source);
  // Returns a copy, since the menus themselves end with this function.
  return popup->popup;
}

// The English commands are the yardstick for the other two languages, nesting included, because
// Commands marks submenus. Code that finds an item by its command or position in the bar can
// therefore work alike in all three.
TEST(WorkbenchMenusTest, EachLanguageHasTheSameItemsInTheSameOrder) {
  const std::vector<int> english = Commands(MenuBar(0));
  EXPECT_EQ(Commands(MenuBar(1)), english);
  EXPECT_EQ(Commands(MenuBar(2)), english);
  std::vector<std::string> bar;
  // Gathers the top-level titles language by language: six English, then six Japanese, then six
  // Spanish. Trailing spaces, as in the Navigation title, are part of the comparison.
  for (int language : {0, 1, 2}) {
    for (const MenuItem& item : MenuBar(language)) bar.push_back(item.text);
  }
  EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&Navigation ", "&Options", "&Window", "&Help", "ﾌｧｲﾙ(&F)",
                                           "編集(&E)", "ｼﾞｬﾝﾌﾟ(&N)", "ｵﾌﾟｼｮﾝ(&O)", "ｳｨﾝﾄﾞｳ(&W)", "ﾍﾙﾌﾟ(&H)", "&Archivo",
                                           "&Edición", "&Navegación ", "&Opciones", "&Ventana", "&Ayuda"}));
}

// The context menu is the exception to the rule that the languages share their items, so code that
// looks up the export command there must be ready for a null result in Spanish.
TEST(WorkbenchMenusTest, TheSpanishContextMenuHasNoExportItem) {
  std::vector<MenuItem> english{MainContextMenu(0)};
  std::vector<MenuItem> spanish{MainContextMenu(2)};
  std::vector<MenuItem> japanese{MainContextMenu(1)};
  EXPECT_NE(FindMenuItem(english, kCmdExportEntries), nullptr);
  EXPECT_NE(FindMenuItem(japanese, kCmdExportEntries), nullptr);
  EXPECT_EQ(FindMenuItem(spanish, kCmdExportEntries), nullptr);
  EXPECT_EQ(FirstCommand(english.front()), kCmdContextHead);
}

TEST(WorkbenchMenusTest, DynamicSubmenusAreKnownByAnEmptyFirstItem) {
  std::vector<MenuItem> bar = MenuBar(0);
  int dynamic = 0;
  for (MenuItem& menu : bar) {
    // Looks one level down, at the submenus directly inside a top-level menu. IsDynamicSubmenu is
    // asked only about popups, and each hit adds 1.
    for (MenuItem& item : menu.popup) dynamic += item.isPopup && IsDynamicSubmenu(item);
  }
  EXPECT_EQ(dynamic, 5);  // pairs, close, reset, import, new entry
  // Once filled, a submenu's first item has a text and it is no longer refilled.
  MenuItem* close = FindSubmenu(bar, kCmdFirstClose);
  FillDynamicSubmenu(*close, Dictionaries(2));
  EXPECT_FALSE(IsDynamicSubmenu(*close));
}

// The part of a menu item that the fill tests compare. The field order matters, as the expected
// tables are brace lists of command, text and enabled state.
struct Shown {
  int command;
  std::string text;
  bool enabled;
};

std::vector<Shown> ShownItems(const std::vector<MenuItem>& items) {
  std::vector<Shown> out;
  for (const MenuItem& item : items) out.push_back({item.command, item.text, item.enabled});
  return out;
}

void ExpectItems(const std::vector<MenuItem>& items, const std::vector<Shown>& expected, const std::string& what) {
  const std::vector<Shown> shown = ShownItems(items);
  // A wrong size leaves this helper at once, which keeps the indexing below within both vectors.
  // It does not end the calling test, so the remaining cases still run.
  ASSERT_EQ(shown.size(), expected.size()) << what;
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].command, expected[i].command) << what << " item " << i;
    EXPECT_EQ(shown[i].text, expected[i].text) << what << " item " << i;
    EXPECT_EQ(shown[i].enabled, expected[i].enabled) << what << " item " << i;
  }
}

// An empty list still yields one disabled item that carries the first command of its range, with a
// text saying what is absent, though for import that text is empty. Close gets its separator and
// all-loaded item with two dictionaries but not with one.
TEST(WorkbenchMenusTest, SubmenusFillWithWhatIsOpen) {
  DynamicMenuSource secondLearns = Dictionaries(2);
  // With the first dictionary unable to reset its weights, the second keeps the command of its
  // place in the open list: 5100 + 1 = 5101, not 5100. This lets a command be mapped back to the
  // right dictionary even when others are left out.
  secondLearns.openDictionaries[0].canResetWeights = false;
  DynamicMenuSource noSelection = Dictionaries(2);
  noSelection.entriesSelected = false;
  struct Case {
    const char* what;
    int first;
    DynamicMenuSource source;
    int language;
    std::vector<Shown> items;
  } cases[] = {
      {"no engine", kCmdFirstLanguagePair, Dictionaries(0), 0, {{5050, "No engines found", false}}},
      {"no engine, Japanese",
       kCmdFirstLanguagePair,
       Dictionaries(0),
       1,
       {{5050, "翻訳エンジンが見つかりません", false}}},
      {"two pairs, Spanish",
       kCmdFirstLanguagePair,
       Dictionaries(2),
       2,
       {{5050, "japonés a inglés", true}, {5051, "inglés a japonés", true}}},
      {"close none", kCmdFirstClose, Dictionaries(0), 0, {{5151, "No dictionaries loaded", false}}},
      {"close one: no all-loaded item", kCmdFirstClose, Dictionaries(1), 0, {{5151, "Dict0", true}}},
      {"close two",
       kCmdFirstClose,
       Dictionaries(2),
       0,
       {{5151, "Dict0", true}, {5152, "Dict1", true}, {0, "", true}, {5200, "All loaded dictionaries", true}}},
      {"reset none", kCmdFirstResetWeights, Dictionaries(0), 2, {{5100, "No se cargó ningún diccionario", false}}},
      {"reset: only the second learns",
       kCmdFirstResetWeights,
       secondLearns,
       0,
       {{5101, "Dict1", true}, {0, "", true}, {5150, "All loaded dictionaries", true}}},
      {"reset without the learning interface",
       kCmdFirstResetWeights,
       Dictionaries(2, false),
       0,
       {{5100, "No dictionaries that support setting learning weights are loaded", false}}},
      {"new entry none", kCmdFirstNewEntryIn, Dictionaries(0), 1, {{5300, "ユーザ辞書が見つかりません", false}}},
      {"new entry two", kCmdFirstNewEntryIn, Dictionaries(2), 0, {{5300, "User0", true}, {5301, "User1", true}}},
      {"import none", kCmdFirstImportInto, Dictionaries(0), 0, {{5401, "", false}}},
      {"import one", kCmdFirstImportInto, Dictionaries(1), 0, {{5401, "User0", true}}},
      {"copy with a selection", kCmdFirstCopyTo, Dictionaries(1), 0, {{5500, "User0", true}}},
      {"copy without a selection",
       kCmdFirstCopyTo,
       noSelection,
       2,
       {{5500, "No hay ninguna entrada de diccionario cargada.", false}}},
  };
  for (const Case& c : cases) ExpectItems(Filled(c.first, c.source, c.language), c.items, c.what);
}

TEST(WorkbenchMenusTest, LongListsStopWhereTheirRangeEnds) {
  // 150 of everything: each list stops before its commands would run into the next range.
  const DynamicMenuSource many = Dictionaries(150);
  // The expected count is the size of the range: 5050 to 5099 holds 50 items, but close begins at
  // 5151, after the reset-all command 5150, and so holds 49 up to 5199. Import likewise begins at
  // 5401 and holds 99.
  struct Case {
    int first;
    size_t listed;
    int lastCommand;
  } cases[] = {
      {kCmdFirstLanguagePair, 50, 5099}, {kCmdFirstResetWeights, 50, 5149}, {kCmdFirstClose, 49, 5199},
      {kCmdFirstNewEntryIn, 100, 5399},  {kCmdFirstImportInto, 99, 5499},   {kCmdFirstCopyTo, 100, 5599},
  };
  for (const Case& c : cases) {
    const std::vector<MenuItem> items = Filled(c.first, many);
    size_t listed = 0;
    int last = 0;
    for (const MenuItem& item : items) {
      // Counts the items inside the range and keeps the highest command, so that both the number
      // listed and the last command are checked against the limit.
      if (item.command >= c.first && item.command <= c.lastCommand) {
        ++listed;
        last = std::max(last, item.command);
      } else {
        // Only the "all loaded" items stand outside the list's range.
        EXPECT_TRUE(item.command == 0 || item.command == kCmdResetAllWeights || item.command == kCmdCloseAll)
            << c.first << ": " << item.command;
      }
    }
    EXPECT_EQ(listed, c.listed) << c.first;
    EXPECT_EQ(last, c.lastCommand) << c.first;
  }
}

// The index is the command minus the first one of its range, and -1 outside it: 5199 - 5151 = 48
// for close. The neighbours matter most, since 5150 and 5200 are the all-loaded commands and must
// not be taken for a dictionary.
TEST(WorkbenchMenusTest, CommandsMapBackToListIndexesOnlyInsideTheirRange) {
  struct Case {
    DynamicRange range;
    int id;
    int index;
  } cases[] = {
      {kLanguagePairRange, 5050, 0},  {kLanguagePairRange, 5099, 49}, {kLanguagePairRange, 5100, -1},
      {kResetWeightsRange, 5149, 49}, {kResetWeightsRange, 5150, -1}, {kCloseRange, 5199, 48},
      {kCloseRange, 5200, -1},        {kImportRange, 5400, -1},       {kImportRange, 5499, 98},
      {kCopyToRange, 5600, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(DynamicIndex(c.range, c.id), c.index) << c.id;
}

// The whole text is replaced, mnemonic and accelerator included, so the mnemonic may move: Spanish
// delete is &Eliminar in general but E&liminar entradas for entries.
TEST(WorkbenchMenusTest, EditItemsAreRelabelledForWhatTheyActOn) {
  struct Case {
    int language;
    EditTarget target;
    int command;
    const char* text;
  } cases[] = {
      {0, EditTarget::Entries, kCmdCopy, "&Copy Entries\tCtrl+C"},
      {0, EditTarget::Text, kCmdCopy, "&Copy Text\tCtrl+C"},
      {0, EditTarget::Generic, kCmdDelete, "De&lete\tDel"},
      {0, EditTarget::Entries, kCmdSelectAll, "Select &All Entries\tCtrl+A"},
      {1, EditTarget::Text, kCmdPaste, "テキストの貼り付け(&P)\tCtrl+V"},
      {1, EditTarget::Entries, kCmdCut, "エントリの切り取り(&T)\tCtrl+X"},
      {2, EditTarget::Generic, kCmdDelete, "&Eliminar"},
      {2, EditTarget::Entries, kCmdDelete, "E&liminar entradas"},
      {2, EditTarget::Text, kCmdSelectAll, "Seleccionar &todo el texto\tCtrl+A"},
      // Items other than the five keep their text.
      {0, EditTarget::Entries, kCmdUndo, "&Undo\tCtrl+Z"},
  };
  for (const Case& c : cases) {
    // RelabelEditMenu takes no language, so the current one has to match the language the menu was
    // built in.
    ScopedUILanguage language(c.language);
    std::vector<MenuItem> context{MainContextMenu(c.language)};
    RelabelEditMenu(context, c.target);
    const MenuItem* item = FindMenuItem(context, c.command);
    ASSERT_NE(item, nullptr) << c.command;
    EXPECT_EQ(item->text, c.text) << c.command << " in " << c.language;
  }
}

// Separators are judged after the disabled items are gone. In the third case, dropping item 2
// brings two separators together and one is kept; in the last, just a separator would remain, so
// the list ends up empty. Separators at the start or end go as well.
TEST(WorkbenchMenusTest, TidyingDropsDisabledItemsAndNeedlessSeparators) {
  // Command 0 with an empty text stands for a separator; any other command gets a dummy text.
  auto item = [](int command, bool enabled = true) {
    MenuItem made;
    made.command = command;
    made.text = command ? "x" : "";
    made.enabled = enabled;
    return made;
  };
  struct Case {
    std::vector<MenuItem> items;
    std::vector<int> kept;
  } cases[] = {
      {{item(7777, false), item(1), item(0), item(2)}, {1, 0, 2}},
      {{item(7777, false), item(0), item(1), item(0), item(0), item(2), item(0)}, {1, 0, 2}},
      {{item(1), item(0), item(2, false), item(0), item(3)}, {1, 0, 3}},
      {{item(1, false), item(0), item(2, false)}, {}},
  };
  // The loop variable is not const because the tidying edits the list in place.
  for (Case& c : cases) {
    RemoveDisabledItems(c.items);
    EXPECT_EQ(Commands(c.items), c.kept);
  }
}

// A command text is a status-bar prompt, optionally followed by a newline and a tool tip. Options
// has a prompt alone, Open has both, and a command without a text gives an empty string.
TEST(WorkbenchMenusTest, CommandTextsComeFromTheWorkbenchThenTheStandardTable) {
  struct Case {
    int language;
    int command;
    const char* text;
  } cases[] = {
      {0, kCmdOptions, "Configure how Lexiscope will behave"},
      {1, kCmdExportEntries, "指定したエントリをファイルに書き出します\nエントリ書き出し"},
      {2, kCmdResetAllWeights,
       "Restaura todos los pesos de aprendizaje a los valores predeterminados de fábrica\nRestablecer todos los "
       "pesos del diccionario"},
      {0, kCmdToggleEditor,
       "Toggle between generic and engine specific editor\nToggle between generic and engine specific editor"},
      {0, kCmdOpen, "Open an existing document\nOpen"},
      {2, kCmdExit, "Sale de la aplicación; pregunta si desea guardar los documentos\nSalir"},
      {0, kCmdEditorPanel, ""},
  };
  for (const Case& c : cases) {
    ScopedUILanguage language(c.language);
    EXPECT_EQ(GetCommandText(c.command), c.text) << c.command;
  }
}

// The message pane's text for the command pointed at: the text before the first newline; the idle
// message only is blank while the status bar is off; nothing pointed at (a separator, a submenu's
// own item, the end of an item) and a tip-only text give an empty pane.
TEST(WorkbenchMenusTest, StatusLineShowsThePromptOfTheCommandPointedAt) {
  // The Exit and export texts carry a tip after the newline, so they show that the pane stops
  // before it. Commands 0 and -1 both give an empty pane, as does the second close command, whose
  // item is filled in at run time.
  struct Case {
    int language;
    int command;
    bool statusBarOn;
    const char* text;
  } cases[] = {
      {0, kCmdFirstEntry, true, "Go to first entry"},
      {1, kCmdExportEntries, true, "指定したエントリをファイルに書き出します"},
      {2, kCmdExit, true, "Sale de la aplicación; pregunta si desea guardar los documentos"},
      {0, kCmdOptions, true, "Configure how Lexiscope will behave"},
      {0, kCmdIdleMessage, true, "For Help, press F1"},
      {1, kCmdIdleMessage, true, "ヘルプを表示するには F1 キーを押してください"},
      {2, kCmdIdleMessage, true, "Para obtener Ayuda, presione F1"},
      {0, kCmdIdleMessage, false, ""},
      {0, kCmdFirstEntry, false, "Go to first entry"},
      {0, 0, true, ""},
      {0, -1, true, ""},
      {0, kCmdFirstClose + 1, true, ""},
      {0, 813, true, ""},
  };
  for (const Case& c : cases) {
    ScopedUILanguage language(c.language);
    EXPECT_EQ(StatusLineText(c.command, c.statusBarOn), c.text) << c.command << " in " << c.language;
  }
}

// Fills dynamic submenus at any depth. A filled one is not searched further; other submenus are
// entered to look for dynamic ones inside them.
void FillAll(std::vector<MenuItem>& items, const DynamicMenuSource& source) {
  for (MenuItem& item : items) {
    if (!item.isPopup) continue;
    if (IsDynamicSubmenu(item)) {
      FillDynamicSubmenu(item, source);
    } else {
      FillAll(item.popup, source);
    }
  }
}

// The ids are written as numbers, with 0 for a separator between groups, so a change of order or
// grouping in the menus shows up here. No separator stands at either end or next to another.
TEST(WorkbenchMenusTest, TheToolBarHoldsTheCommandsWithToolTipsInMenuOrder) {
  EXPECT_EQ(ToolBarCommands(),
            (std::vector<int>{57600, 57601, 5011, 57665, 0,    57643, 57635, 57634, 57637, 57632, 57642, 5022,
                              5023,  5012,  0,    5013,  5014, 5015,  5016,  5017,  5018,  5019,  5020,  0,
                              5024,  5003,  0,    5032,  5033, 5030,  5037,  0,     57670, 57664}));
}

TEST(WorkbenchMenusTest, ToolTipsAreTheTextAfterTheFirstNewlineCutTo80Bytes) {
  ScopedUILanguage japanese(kUILanguageJapanese);
  EXPECT_EQ(CommandToolTip(kCmdExportEntries), "エントリ書き出し");
  EXPECT_EQ(CommandToolTip(kCmdOptions), "");
  // 30 three-byte characters pass 80 bytes: the tip stops at the last whole character.
  std::string long_tip;
  // The 30 characters take 90 bytes. Twenty-six whole ones fit in 80 bytes, 26 * 3 = 78, and
  // cutting at 80 would split the next one and leave invalid UTF-8.
  for (int i = 0; i < 30; ++i) long_tip += "辞";
  // The three texts are in language order, so the long tip sits in the Japanese place, the
  // language this test runs in. The entry goes into the program's own table and is not removed
  // here, so its id must not collide with another string.
  ASSERT_TRUE(AddLocalizedString(zr::ui::ResourceTable::Program(), 31998, {"x", ("prompt\n" + long_tip).c_str(), "x"}));
  EXPECT_EQ(CommandToolTip(31998), long_tip.substr(0, 78));
}

std::string ReadText(const std::string& path) {
  // Binary mode keeps the bytes as stored, so line ends compare exactly. A file that cannot be
  // opened reads as empty text, which makes the dump comparison fail and the actual dump get
  // written.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The whole menus in each language, with two dictionaries open and entries selected, against
// the checked-in dumps (a changed dump is written beside the build's tests to compare).
TEST(WorkbenchMenusTest, MenusDumpAsExpected) {
  for (int language : {0, 1, 2}) {
    ScopedUILanguage scoped(language);
    std::vector<MenuItem> menus = MenuBar(language);
    menus.push_back(MainContextMenu(language));
    // Without this step the dynamic submenus would be dumped with their empty first items. The
    // context menu is already in the list, so copy-to is filled too.
    FillAll(menus, Dictionaries(2));
    const std::string name = "menus-" + std::to_string(language) + ".json";
    const std::string actual = MenuJson(menus);
    const std::string expected = ReadText(std::string(ZR_MENUS_EXPECTED_DIR) + "/" + name);
    // The file lands in the current directory and is written only when the dump differs. Checking
    // a plain truth value below keeps two whole JSON texts out of the failure message.
    if (actual != expected) std::ofstream(name, std::ios::binary) << actual;
    EXPECT_TRUE(actual == expected) << name << " differs; see the one written in the test's folder";
  }
}

// The File menu with two recent files (one in the current folder) in each language, against
// the checked-in dumps (a changed dump is written beside the build's tests to compare).
TEST(WorkbenchMenusTest, FileMenuWithRecentFilesDumpsAsExpected) {
  for (int language : {0, 1, 2}) {
    ScopedUILanguage scoped(language);
    std::vector<MenuItem> bar = MenuBar(language);
    // The first path lies in the folder given as the last argument and the second does not. The
    // names also test awkward characters: a non-ASCII letter, and an ampersand, which in a menu
    // text otherwise marks the mnemonic.
    FillRecentFileItems(bar, {"/home/ana/Mío.zruej", "/work/R&D/terms.zruej"}, "/home/ana");
    const std::string name = "file-menu-recent-" + std::to_string(language) + ".json";
    // Dumps the first menu of the bar alone. Its dynamic submenus are left unfilled here, unlike
    // in the whole-menu dumps.
    const std::string actual = MenuJson({bar.front()});
    const std::string expected = ReadText(std::string(ZR_MENUS_EXPECTED_DIR) + "/" + name);
    if (actual != expected) std::ofstream(name, std::ios::binary) << actual;
    EXPECT_TRUE(actual == expected) << name << " differs; see the one written in the test's folder";
  }
}

}  // namespace

namespace {

// The menu item's text as a person reads it: no mnemonic, no accelerator, no trailing dots.
std::string ShownItemText(std::string text) {
  text = text.substr(0, text.find('\t'));
  // Japanese items put the mnemonic in brackets after the text, as in (&F), which is exactly four
  // bytes. This must come before the ampersands are removed, or the search would miss it and leave
  // (F) behind.
  if (const size_t mnemonic = text.find("(&"); mnemonic != std::string::npos) text.erase(mnemonic, 4);
  std::erase(text, '&');
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// The no-dictionary notice sends the person to two items of the File menu: it names them as the
// menu shows them, in each interface language.
TEST(NoDictionaryNotice, NamesTheFileMenuItemsAsTheMenuShowsThem) {
  for (int language : {0, 1, 2}) {
    ScopedUILanguage scoped(language);
    std::vector<MenuItem> bar = MenuBar(language);
    // The pointers found here and below lead into `bar`, which must stay unchanged until the last
    // comparison.
    MenuItem* pairs = FindSubmenu(bar, kCmdFirstLanguagePair);
    ASSERT_NE(pairs, nullptr);
    const MenuItem* open = nullptr;
    // Looks at the direct items of the File menu only, so an open command inside a submenu would
    // not count.
    for (const MenuItem& item : bar.front().popup)
      if (item.command == kCmdOpen) open = &item;
    ASSERT_NE(open, nullptr);
    // Pick takes no language and follows the current one, so the notice and the menu are compared
    // in the same language.
    const std::string notice = kNoDictionaryChosen.Pick();
    // Searching for the item's text inside the notice leaves the rest of the sentence free to
    // change, while renaming the menu item without the notice fails the test.
    EXPECT_NE(notice.find(ShownItemText(open->text)), std::string::npos) << language << ": " << notice;
    EXPECT_NE(notice.find(ShownItemText(pairs->text)), std::string::npos) << language << ": " << notice;
  }
}
