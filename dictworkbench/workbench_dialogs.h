// The workbench's dialog templates, expanded by dlgexpand from the layouts and texts in
// dictworkbench/dialogs at build time.
#pragma once

namespace zr::ui {
class ResourceTable;
}

// Adds the workbench's dialog templates (every language) to the table.
void AddWorkbenchDialogResources(zr::ui::ResourceTable& table);
