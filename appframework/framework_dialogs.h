// The framework's own dialog templates, expanded by dlgexpand from the layouts and texts in
// appframework/dialogs at build time.
#pragma once

#include <string>

namespace zr::ui {
class ResourceTable;
}

// Adds the framework's dialog templates (every language) to the table.
void AddFrameworkDialogResources(zr::ui::ResourceTable& table);

// The name of framework dialog `number` in the current interface language, the framework's
// templates added to the program's resource table on first use.
std::string FrameworkDialogName(int number);
