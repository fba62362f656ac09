// The panes' context menu (menu 4123) as items in the interface language, and how its Exit and
// Hide items follow whether the pad is resident.
#pragma once

#include <string>
#include <vector>

// Command numbers of the pad's menus.
enum PadCommand {
  kCommandOptions = 5001,
  kCommandTranslationOptions = 5002,
  kCommandTranslate = 5003,
  kCommandDictionaryLookup = 5004,
  kCommandHide = 5009,
  kCommandMorninghint = 5010,
  kCommandSharedOptions = 5012,
  kCommandFirstUserDictionary = 5100,
  kCommandLastUserDictionary = 5199,
  kCommandFirstAlternative = 5300,
  kCommandLastAlternative = 5399,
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
