// The programs' icons: our own simple drawings (a rounded square in the program's colour with a
// white "Z" across it and a red dot at the top right, on a transparent background), compiled into the program's
// resource table as XPM texts of type "ICON" under their numbers ("#128").
#pragma once

#include <string>

#include "platform/ui/resource_table.h"

constexpr int kProgramIconSize = 32;

// The XPM text of the icon in `colour` ("#1F3A93"), its lines joined by '\n'.
std::string DrawProgramIcon(const std::string& colour);
// Adds icon `number` in `colour` to the table; one already there stays.
void AddProgramIcon(zr::ui::ResourceTable& table, int number, const std::string& colour);
// The XPM text of icon `number`, or null when the table has none.
const std::string* FindProgramIcon(const zr::ui::ResourceTable& table, int number);
