// Pop-up menus made ready to open: disabled items and needless separators dropped, and a submenu
// found by its first command.
#pragma once

class wxMenu;

// Removes, top to bottom, every item that is disabled (submenus included) and every separator
// that would stand first or follow another separator; then the separators left at the bottom.
void RemoveDisabledMenuItems(wxMenu* menu);

// The first submenu of `menu` whose first item has the command id; null when none has.
wxMenu* FindSubMenuByFirstItemId(wxMenu* menu, int commandId);
