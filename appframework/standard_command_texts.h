// The status prompts and tool tips of the platform's standard commands in the three interface
// languages, with the program's own string table behind them.
#pragma once

#include <string>

#include "appframework/ui_texts.h"
#include "platform/ui/resource_table.h"

// The resource type of the program's strings: each string is added once per interface language
// under MakeResourceName(id, language).
inline constexpr const char* kStringResourceType = "STRING";

// Adds string `id` in its three languages to `table`; false when the table already holds it.
bool AddLocalizedString(zr::ui::ResourceTable& table, int id, const UIText& text);

// The command text of `id` in the current interface language (UTF-8): the part before the first
// newline is the status-bar prompt, the part after it the tool tip. The platform's standard
// commands (file, edit, window, help, print, view and system-menu ids, the idle prompt 57345) and
// the engine picker's 813 and 814 come from the built-in table; any other id is the string of
// that number in `programStrings`, and the empty text when it has none.
std::string GetLocalizedCommandText(int id, const zr::ui::ResourceTable& programStrings);
// The same over the program's own resource table.
std::string GetLocalizedCommandText(int id);

// The status-bar prompt of `id`: its command text up to (not including) the first newline, the
// whole text when it has none.
std::string GetLocalizedCommandPrompt(int id, const zr::ui::ResourceTable& programStrings);
std::string GetLocalizedCommandPrompt(int id);
