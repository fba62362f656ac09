// Keyglint's two pop-up menus in the three interface languages (the window's context menu, also
// behind the menu button, and the tray icon's menu), their command ids, the texts set when a menu
// opens, and the resources they and the alternate chooser are made from.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/menu_template.h"

namespace keyglint {

// Command ids of the menus.
inline constexpr int kAboutCommand = 5001;
inline constexpr int kOptionsCommand = 5002;
inline constexpr int kTranslateCommand = 5004;
inline constexpr int kHideCommand = 5008;
inline constexpr int kNewTranslationCommand = 5012;
inline constexpr int kFixedLocationCommand = 5009;
inline constexpr int kHotKeyPageCommand = 5013;
inline constexpr int kPrefdeckCommand = 5014;
inline constexpr int kEnginePlaceholder = 5200;
inline constexpr int kHelpCommand = 57670;
inline constexpr int kUndoCommand = 57643;
inline constexpr int kRedoCommand = 57644;
inline constexpr int kCutCommand = 57635;
inline constexpr int kCopyCommand = 57634;
inline constexpr int kPasteCommand = 57637;
inline constexpr int kClearCommand = 57632;
inline constexpr int kSelectAllCommand = 57642;
// The menus.
inline constexpr int kWindowMenu = 4122;
inline constexpr int kTrayMenu = 4124;

// One item: a command (id and text), a separator (id 0, no items), or a pop-up (id 0, its items).
using MenuEntry = zr::ui::MenuTemplateItem;

// The alternate chooser's dialog.
inline constexpr int kAltWordDialog = 101;

// Adds the menus and the chooser's dialog in every language (made from popuptranslator/dialogs at
// build time) to the program's resource table; later calls do nothing. User-interface thread only.
void EnsureKeyglintResources();

// Menu kWindowMenu or kTrayMenu in interface language 0 (English), 1 (Japanese) or 2 (Spanish),
// from the program's resource table (EnsureKeyglintResources first).
std::vector<MenuEntry> KeyglintMenu(int menu, int language);

// Texts given when a menu opens: Translate (or Commit while the translation shows) with its key;
// Hide, with ESC while the window is empty; the hot-key item by whether a hot key is in use.
std::string TranslateItemText(bool showingTranslation, int language);
std::string HideItemText(bool hasText, int language);
std::string HotKeyItemText(bool useHotKey, int language);

}  // namespace keyglint
