// The Details pane's fixed texts in the three interface languages: its sixteen columns (registry
// keys, titles, which are shown at first), its title, the preferred-part-of-speech cell, the hover
// text of a Weight cell without learning data, and its context menu 4103.
#pragma once

#include <string>

#include "dictworkbench/base/workbench_menus.h"

inline constexpr int kDetailsFirstColumn = 0;
inline constexpr int kDetailsLastColumn = 15;
inline constexpr int kDetailsWeightColumn = 14;

// The column's registry key: the prefix of its "_DictEntryDetails_Shown" and "_Width" values.
// Column 15's key is its title in `language`, so its values differ per interface language.
// Empty for numbers outside 0 to 15.
std::string DetailsColumnKey(int column, int language);
// The header title in `language` (0 English, 1 Japanese, any other Spanish), UTF-8; empty for
// numbers outside 0 to 15.
std::string DetailsColumnTitle(int column, int language);
// Whether the column is shown before the user chose.
bool DetailsColumnShownByDefault(int column);

std::string DetailsPaneTitle(int language);
// The preferred-part-of-speech cell: 0 "no", 1 "yes", anything else (not a user-dictionary
// entry) empty.
std::u16string PreferredPOSText(int state, int language);
std::string LearningNotSupportedText(int language);

// Menu 4103: one pop-up. The Spanish menu has neither Export Entries nor Detail Pane Options.
MenuItem DetailsContextMenu(int language);
