// The entry editor panel's texts: the placeholder views' messages, the reasons named in the
// save question, and its context-menu additions (menu 4105).
#pragma once

#include <string>

#include "dictworkbench/base/workbench_menus.h"

enum class PlaceholderView { kEmpty, kNoEntry, kSeveralEntries, kCannotDisplay };
// The message of a placeholder view in `language` (UTF-8).
std::string PlaceholderMessage(PlaceholderView view, int language);

enum class SaveReason { kNavigating, kClosing, kAddingNewEntry };
// The reason as the save question names it, in `language` (UTF-8).
std::string SaveReasonText(SaveReason reason, int language);

// Menu 4105 in `language`: New Entry, Save Entry, Revert Entry, the editor's options and the
// maximize item, whose text its update handler sets.
MenuItem EditorContextMenu(int language);
