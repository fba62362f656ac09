// The workbench's menus as items in the interface language: the menu bar, the main window's
// context menu, the submenus filled as they open, the edit items relabelled for what they act on,
// and the command texts of the status line and tool tips.
#pragma once

#include <string>
#include <vector>

// Command numbers of the workbench's menus and bars.
enum WorkbenchCommand {
  kCmdOptions = 5001,
  kCmdMorninghint = 5002,
  kCmdPrefdeck = 5003,
  kCmdDetailPaneOptions = 5004,
  kCmdDeselectAll = 5010,
  kCmdExportEntries = 5011,
  kCmdResetWeights = 5012,
  kCmdFirstEntry = 5013,
  kCmdPreviousEntry = 5014,
  kCmdNextEntry = 5015,
  kCmdLastEntry = 5016,
  kCmdExpand = 5017,
  kCmdExpandAll = 5018,
  kCmdCollapse = 5019,
  kCmdCollapseAll = 5020,
  kCmdNewEntry = 5021,
  kCmdSaveEntry = 5022,
  kCmdRevertEntry = 5023,
  kCmdEditorOptions = 5024,
  kCmdCustomSearch = 5025,
  kCmdEditorHelp = 5026,
  kCmdToolBar = 5030,
  kCmdEditorPanel = 5031,
  kCmdDictionariesPane = 5032,
  kCmdStatusBar = 5033,
  kCmdEngineEditor = 5034,
  kCmdGenericEditor = 5035,
  kCmdToggleEditor = 5036,
  kCmdMaximizeEditor = 5037,
  kCmdFirstLanguagePair = 5050,
  kCmdFirstResetWeights = 5100,
  kCmdResetAllWeights = 5150,
  kCmdFirstClose = 5151,
  kCmdCloseAll = 5200,
  kCmdFirstNewEntryIn = 5300,
  kCmdFirstImportInto = 5401,
  kCmdFirstCopyTo = 5500,
  kCmdContextHead = 7777,
  kCmdStatusEngine = 23401,
  kCmdStatusFound = 23402,
  kCmdStatusSelected = 23403,
  kCmdStatusDictionaries = 23404,
  kCmdIdleMessage = 57345,  // the status line's message between prompts
  kCmdNew = 57600,
  kCmdOpen = 57601,
  kCmdRecentFile = 57616,
  kCmdDelete = 57632,
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdPaste = 57637,
  kCmdSelectAll = 57642,
  kCmdUndo = 57643,
  kCmdAbout = 57664,
  kCmdExit = 57665,
  kCmdHelp = 57670,
};

// The number of items each dynamic submenu can hold: its commands run up to the next range.
struct DynamicRange {
  int first;  // the command of the first item, and of the notice when there is nothing to list
  int capacity;
};
inline constexpr DynamicRange kLanguagePairRange{kCmdFirstLanguagePair, 50};
inline constexpr DynamicRange kResetWeightsRange{kCmdFirstResetWeights, 50};
inline constexpr DynamicRange kCloseRange{kCmdFirstClose, 49};
inline constexpr DynamicRange kNewEntryRange{kCmdFirstNewEntryIn, 100};
inline constexpr DynamicRange kImportRange{kCmdFirstImportInto, 99};
inline constexpr DynamicRange kCopyToRange{kCmdFirstCopyTo, 100};
// The list index command `id` stands for in `range`, or -1 when the id is outside it.
int DynamicIndex(const DynamicRange& range, int id);

// One item: a command (0 a separator) with its UTF-8 text, or a pop-up with its items.
struct MenuItem {
  int command = 0;
  std::string text;
  std::vector<MenuItem> popup;
  bool isPopup = false;
  bool enabled = true;
  bool checked = false;
  bool IsSeparator() const { return !isPopup && command == 0; }
};

// Menu 4101 (the menu bar: one pop-up per bar menu) and menu 4100 (the context menu's one pop-up)
// in the interface language `language` (0 English, 1 Japanese, any other Spanish).
std::vector<MenuItem> MenuBar(int language);
MenuItem MainContextMenu(int language);

// The command of a submenu's first item (0 for an empty one); a submenu whose first item has an
// empty text and one of the first commands of the dynamic ranges is filled as it opens.
int FirstCommand(const MenuItem& popup);
bool IsDynamicSubmenu(const MenuItem& popup);

// What the dynamic submenus list, at the moment one opens.
struct OpenDictionaryEntry {
  std::string displayName;
  bool canResetWeights = false;
};
struct DynamicMenuSource {
  std::vector<std::string> languagePairs;  // as the engines name them ("English to Japanese")
  std::vector<OpenDictionaryEntry> openDictionaries;
  bool offersLearning = false;  // the finder's browsing object can reset weights
  std::vector<std::string> userDictionaries;
  bool entriesSelected = false;
};
// Replaces the items of the dynamic submenu `popup` (known by its first command) with what
// `source` holds now, in the current interface language; other submenus are left alone. Each list stops
// at its range's capacity; a notice standing for an empty list is disabled.
void FillDynamicSubmenu(MenuItem& popup, const DynamicMenuSource& source);

// What the edit items will act on.
enum class EditTarget { Generic = 0, Text = 1, Entries = 2 };
// Relabels Select All, Copy, Cut, Paste and Delete (found by command at any depth) for `target`
// in the current interface language.
void RelabelEditMenu(std::vector<MenuItem>& items, EditTarget target);

// Drops disabled items, then separators standing first, last or after another separator.
void RemoveDisabledItems(std::vector<MenuItem>& items);
// The first item with the command at any depth, or null.
MenuItem* FindMenuItem(std::vector<MenuItem>& items, int command);

// The command's status prompt, a newline and its tool tip (or the prompt alone) in the current
// interface language: the workbench's own 24 texts, then the standard commands' texts.
std::string GetCommandText(int command);

// Tool bar 128: the menu bar's commands whose text carries a tool tip, in menu order, with a 0
// (a gap) between the commands of two bar menus.
std::vector<int> ToolBarCommands();
// The tool tip of a command: its text after the first newline, at most 80 bytes (never cutting
// a character in two); empty when there is none.
std::string CommandToolTip(int command);
// The status-line prompt of a command: its text before the first newline, the whole text when it
// has none; empty for no command (0 or below: a separator, a submenu, nothing pointed at).
std::string CommandPrompt(int command);
// What the status line's message pane shows while `command` is pointed at: its prompt, except
// that the idle message shows empty while the status bar is off.
std::string StatusLineText(int command, bool statusBarOn);

// The items as a JSON array of {"id", "text", "enabled", "checked"} with "items" for a submenu
// (whose id is -1), for tests and dumps.
std::string MenuJson(const std::vector<MenuItem>& items);
