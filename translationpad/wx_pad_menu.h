// The pad's menus as toolkit menus: items of PadMenuItem with their status-bar prompts, the
// editing commands under the toolkit's own ids.
#pragma once

#include <vector>

#include "translationpad/pad_menus.h"

class wxMenu;
class wxMenuBar;

namespace glanceword {

// The toolkit's id of a pad command (the editing commands are the toolkit's own), and back (0
// for an id that is no pad command).
int ToolkitCommand(int command);
int PadCommandOf(int toolkitId);

wxMenu* BuildPadMenu(const std::vector<PadMenuItem>& items);
// Replaces every item of a menu by the items.
void RefillPadMenu(wxMenu* menu, const std::vector<PadMenuItem>& items);
// A menu bar of the items' pop-ups.
wxMenuBar* BuildPadMenuBar(const std::vector<PadMenuItem>& popups);

}  // namespace glanceword
