// The pad's menus as items in the interface language: the panes' context menu (4123), the menu
// bar with and without the Translation menu (4126, 4127) and the tray menu (4128), and how their
// Exit and Hide items follow whether the pad is resident.
#pragma once

#include <string>
#include <vector>

namespace glanceword {

// Command numbers of the pad's menus.
enum PadCommand {
  kCommandOptions = 5001,
  kCommandTranslationOptions = 5002,
  kCommandTranslate = 5003,
  kCommandDictionaryLookup = 5004,
  kCommandDictionariesOptions = 5005,
  kCommandPin = 5007,
  kCommandRemoveTrayIcon = 5008,
  kCommandHide = 5009,
  kCommandMorninghint = 5010,
  kCommandHotKeyOptions = 5011,
  kCommandSharedOptions = 5012,
  kCommandFirstUserDictionary = 5100,
  kCommandLastUserDictionary = 5199,
  kCommandEnginePlaceholder = 5200,
  kCommandFirstAlternative = 5300,
  kCommandLastAlternative = 5399,
  kCommandShowTrayMenu = 5501,
  kCommandFind = 6001,
  kCommandFindNext = 6002,
  kCommandUseSelectionForFind = 6003,
  kCommandReplace = 6004,
  kCommandFirstEngine = 1234,
  kCommandLastEngine = 1334,
  kCommandAbout = 57664,
  kCommandExit = 57665,
  kCommandHelp = 57670,
  kCommandUndo = 57643,
  kCommandRedo = 57644,
  kCommandCut = 57635,
  kCommandCopy = 57634,
  kCommandPaste = 57637,
  kCommandClear = 57632,
  kCommandSelectAll = 57642,
  kCommandNextPane = 57680,
  kCommandPreviousPane = 57681,
};

// One item: a command (0 a separator) with its UTF-8 text, or a pop-up with its items.
struct PadMenuItem {
  int command = 0;
  std::string text;
  std::vector<PadMenuItem> popup;
  bool enabled = true;
  bool checked = false;
  bool IsSeparator() const { return command == 0 && text.empty() && popup.empty(); }
};

// Menu 4123's items in the interface language.
std::vector<PadMenuItem> PaneContextMenu(int language);
// The menu bar's pop-ups: menu 4126 while the pad translates as the text changes, else 4127 with
// the Translation menu and its Translate command.
std::vector<PadMenuItem> PadMenuBar(bool autoTranslate, int language);
// The tray menu (4128) as it opens: the hot-key item reads "Edit" or "Add" by `useHotKey`, the
// engine list stands in the "Translation Engine" pop-up (its placeholder 5200 replaced; a
// disabled placeholder when there are no engines, the current one checked), and Hide and Exit
// follow the resident state.
std::vector<PadMenuItem> TrayMenu(bool resident, bool useHotKey, const std::vector<std::string>& engines,
                                  int currentEngine, int language);

// The menu as a pop-up opens: without residency the Hide items go; with it Hide stands before
// Exit once; Exit reads as the resident state says. The user-dictionary pop-up (its first item
// 5100) lists `userDictionaries` (at most 100; the first with "\tCtrl+W"), greyed without an
// engine, or the single disabled "No User Dictionaries Loaded..." item.
void PrepareMenu(std::vector<PadMenuItem>& items, bool resident, int language);
void FillUserDictionaryMenu(std::vector<PadMenuItem>& popup, const std::vector<std::string>& userDictionaries,
                            bool haveEngine, int language);

// The alternatives part of the context menu: the texts as commands 5300 on (at most 100), the
// first equal to the current word checked and disabled, or "No alternates available" disabled;
// then a separator and the pop-up "Alternate Words" when there are alternatives.
void AddAlternatives(std::vector<PadMenuItem>& items, const std::vector<std::string>& alternatives,
                     const std::string& currentWord, int language);

}  // namespace glanceword
