// Tests of the main window's command rules, the status bar's count texts and the found count's
// pace.
#include "dictworkbench/workbench_commands.h"

#include <gtest/gtest.h>

#include "appframework/tests/framework_test_support.h"
#include "dictworkbench/base/workbench_menus.h"

namespace {

TEST(WorkbenchCommandsTest, UpdateRules) {
  // Default state, from which the others are copied with a field or two changed. The rows using it
  // therefore also pin the defaults: own window, both bars on, generic editor chosen, nothing
  // active or focused.
  CommandState base;
  CommandState automation = base;
  automation.ownWindow = false;
  // Does not set editorCanMaximize, yet the maximise command is expected to be enabled, since here
  // it restores the size. The status bar command is disabled but keeps its check mark.
  CommandState maximized = base;
  maximized.editorMaximized = true;
  CommandState canMaximize = base;
  canMaximize.editorCanMaximize = true;
  CommandState listWithRows = base;
  // Expanding needs an active list that has rows, so both are set.
  listWithRows.entryListActive = true;
  listWithRows.entryListRows = 3;
  // Keeps the active list and its three rows, so only the busy flag can be what disables the
  // command. detailsActive likewise keeps the rows and clears only the active flag.
  CommandState listBusy = listWithRows;
  listBusy.entryListBusy = true;
  CommandState detailsActive = listWithRows;
  detailsActive.entryListActive = false;
  CommandState focusedPartlySelected = base;
  // Select All needs the focus and something left to select; focusedAllSelected below takes away
  // only the second.
  focusedPartlySelected.panelOrFrameHasFocus = true;
  focusedPartlySelected.fewerSelectedThanShown = true;
  CommandState focusedAllSelected = focusedPartlySelected;
  focusedAllSelected.fewerSelectedThanShown = false;
  CommandState engineEditor = base;
  engineEditor.useEngineEditor = true;
  // useEngineEditor stays at its default here, yet the engine's item is expected to be checked: a
  // fixed choice overrides the flag and disables the items that would change it.
  CommandState fixedChoice = base;
  fixedChoice.editorChoiceFixed = true;
  CommandState barsOff = base;
  barsOff.toolBarOn = barsOff.statusBarOn = false;
  CommandState paneShown = base;
  paneShown.dictionariesPaneShown = true;

  // Commands without a rule of their own come out enabled and unchecked, like Exit and the
  // language pairs. The copy range has 100 numbers: first + 99 still follows the range's rule and
  // is off, while first + 100 falls through to that default and is on.
  struct Case {
    const char* what;
    int command;
    CommandState state;
    bool enabled;
    bool checked;
  } cases[] = {
      {"about in the own window", kCmdAbout, base, true, false},
      {"about for an automation client", kCmdAbout, automation, false, false},
      {"open for an automation client", kCmdOpen, automation, false, false},
      {"new in the own window", kCmdNew, base, true, false},
      {"expand without an active list", kCmdExpand, base, false, false},
      {"expand with rows", kCmdExpand, listWithRows, true, false},
      {"collapse all while busy", kCmdCollapseAll, listBusy, false, false},
      {"expand all with the Details pane active", kCmdExpandAll, detailsActive, false, false},
      {"select all without focus", kCmdSelectAll, base, false, false},
      {"select all with some selected", kCmdSelectAll, focusedPartlySelected, true, false},
      {"select all with all selected", kCmdSelectAll, focusedAllSelected, false, false},
      {"deselect follows select all", kCmdDeselectAll, focusedPartlySelected, true, false},
      {"tool bar on", kCmdToolBar, base, true, true},
      {"tool bar off", kCmdToolBar, barsOff, true, false},
      {"status bar off", kCmdStatusBar, barsOff, true, false},
      {"status bar while maximised", kCmdStatusBar, maximized, false, true},
      {"dictionaries pane shown", kCmdDictionariesPane, paneShown, true, true},
      {"dictionaries pane while maximised", kCmdDictionariesPane, maximized, false, false},
      {"generic editor by default", kCmdGenericEditor, base, true, true},
      {"engine editor by default", kCmdEngineEditor, base, true, false},
      {"engine editor chosen", kCmdEngineEditor, engineEditor, true, true},
      {"generic editor when the engine's is chosen", kCmdGenericEditor, engineEditor, true, false},
      {"fixed choice counts as the engine's", kCmdEngineEditor, fixedChoice, false, true},
      {"toggle with a fixed choice", kCmdToggleEditor, fixedChoice, false, true},
      {"toggle by default", kCmdToggleEditor, base, true, false},
      {"maximise when the editor cannot", kCmdMaximizeEditor, base, false, false},
      {"maximise when it can", kCmdMaximizeEditor, canMaximize, true, false},
      {"restore while maximised", kCmdMaximizeEditor, maximized, true, false},
      {"exit", kCmdExit, base, true, false},
      {"a language pair", kCmdFirstLanguagePair + 3, base, true, false},
      // Until the panes and the entry editor route them, their commands stay off.
      {"export entries", kCmdExportEntries, base, false, false},
      {"save entry", kCmdSaveEntry, base, false, false},
      {"copy", kCmdCopy, focusedPartlySelected, false, false},
      {"custom search", kCmdCustomSearch, base, false, false},
      {"new entry in a user dictionary", kCmdFirstNewEntryIn + 7, base, false, false},
      {"import into a user dictionary", kCmdFirstImportInto + 98, base, false, false},
      {"copy to a user dictionary", kCmdFirstCopyTo + 99, base, false, false},
      {"past the copy range", kCmdFirstCopyTo + 100, base, true, false},
  };
  for (const Case& c : cases) {
    // Only the two flags are compared here; the caption, which is optional, has its own test
    // below.
    const CommandUpdate update = UpdateCommand(c.command, c.state);
    EXPECT_EQ(update.enabled, c.enabled) << c.what;
    EXPECT_EQ(update.checked, c.checked) << c.what;
  }
}

TEST(WorkbenchCommandsTest, TheEditorSizeItemSaysWhatItWillDo) {
  CommandState state;
  // UpdateCommand takes no language argument, so the interface language has to be set before the
  // calls.
  ScopedUILanguage japanese(kUILanguageJapanese);
  // The caption is given even though the item is disabled in this default state, where the editor
  // cannot be maximised.
  EXPECT_EQ(UpdateCommand(kCmdMaximizeEditor, state).text, "詳細表示ウィンドウを最大化する");
  state.editorMaximized = true;
  EXPECT_EQ(UpdateCommand(kCmdMaximizeEditor, state).text, "詳細表示ウィンドウの大きさを元に戻す");
  // No text means that the item's caption does not depend on the state, as with the tool bar,
  // which shows its state by a check mark.
  EXPECT_FALSE(UpdateCommand(kCmdToolBar, state).text.has_value());
}

TEST(WorkbenchCommandsTest, CountTextsInEachLanguage) {
  // kFoundPane and kSearchingPane stand for the same function, called without and with its
  // searching flag.
  enum Pane { kFoundPane, kSearchingPane, kSelectedPane, kDictionariesPane };
  struct Case {
    int language;
    Pane pane;
    int count;
    const char* expected;
  } cases[] = {
      {0, kFoundPane, 12, "Found: 12"},
      {0, kSearchingPane, 0, "**Searching**    Found: 0"},
      {0, kSelectedPane, 3, "Selected: 3"},
      {0, kDictionariesPane, 2, "Dictionaries: 2"},
      {1, kFoundPane, 5, "エントリ検出数： 5"},
      {1, kSearchingPane, 5, "**検索しています**   エントリ検出数： 5"},
      {1, kSelectedPane, 1, "エントリ選択数： 1"},
      {1, kDictionariesPane, 0, "辞書： 0"},
      {2, kSearchingPane, 7, "**Searching**    Encontradas: 7"},
      {2, kSelectedPane, 4, "Seleccionadas: 4"},
      {2, kDictionariesPane, 9, "Diccionarios: 9"},
  };
  // The texts are compared whole, so spacing counts: four blanks follow the searching mark in
  // English and Spanish, three in Japanese, where the colon is also full-width. Spanish keeps the
  // English mark, and a count of 0 is still written out.
  for (const Case& c : cases) {
    // Made anew for each row, since the count functions take the language from the interface
    // setting and not from an argument.
    ScopedUILanguage language(c.language);
    const std::string text = c.pane == kFoundPane       ? FoundCountText(c.count, false)
                             : c.pane == kSearchingPane ? FoundCountText(c.count, true)
                             : c.pane == kSelectedPane  ? SelectedCountText(c.count)
                                                        : DictionaryCountText(c.count);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(WorkbenchCommandsTest, TheFoundCountChangesAtMostEvery250Ms) {
  // The rows are one sequence in time, each depending on those before. The first call is due at
  // once. 1249 is 249 ms after 1000 and refused; 1250 is 250 ms after it and due, so a refused
  // call does not restart the wait. From 1250, 1400 is too early and 1500 is due.
  struct Case {
    uint32_t now;
    bool due;
  } cases[] = {
      {1000, true},
      {1001, false},
      {1249, false},
      {1250, true},
      {1400, false},
      {1500, true},
      // The tick clock wraps; the difference still counts.
      {0xFFFFFF00u, true},
      {0xFFFFFFF0u, false},
      {0x000000FAu, true},
  };
  // One throttle serves all rows because it carries the time of the last due call from row to row.
  // Across the wrap, 0x000000FA minus 0xFFFFFF00 is 506 in unsigned 32-bit arithmetic, so the call
  // is due; comparing the two values directly would put the new time before the old one.
  CountsPaneThrottle throttle;
  for (const Case& c : cases) EXPECT_EQ(throttle.Due(c.now), c.due) << c.now;
}

}  // namespace
