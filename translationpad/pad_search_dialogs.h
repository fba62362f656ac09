// The pad's search dialogs (104 Find, 105 Replace, 115 the not-found notice), expanded by
// dlgexpand from the layouts and texts in translationpad/dialogs at build time.
#pragma once

namespace zr::ui {
class ResourceTable;
}

// Adds the templates (every language) to the table; a template already there stays.
void AddPadSearchDialogResources(zr::ui::ResourceTable& table);
