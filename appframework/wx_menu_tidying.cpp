// Pop-up menus made ready to open.
#include "appframework/wx_menu_tidying.h"

#include <wx/menu.h>

// Prepares a pop-up menu in place: one pass drops disabled items and surplus separators, then a
// second loop trims separators from the end. Submenus are neither entered nor tidied inside. The
// separate search looks only at direct submenus and skips empty ones.
void RemoveDisabledMenuItems(wxMenu* menu) {
  if (!menu) return;
  bool lastKeptIsSeparator = true;  // nothing kept yet counts as a separator above
  for (size_t position = 0; position < menu->GetMenuItemCount();) {
    wxMenuItem* item = menu->FindItemByPosition(position);
    const bool drop = item->IsSeparator() ? lastKeptIsSeparator : !item->IsEnabled();
    if (drop) {
      menu->Destroy(item);
      // The following item has moved into this position, so the index stays.
      continue;
    }
    lastKeptIsSeparator = item->IsSeparator();
    ++position;
  }
  while (menu->GetMenuItemCount() > 0) {
    wxMenuItem* last = menu->FindItemByPosition(menu->GetMenuItemCount() - 1);
    if (!last->IsSeparator()) break;
    menu->Destroy(last);
  }
}

wxMenu* FindSubMenuByFirstItemId(wxMenu* menu, int commandId) {
  if (!menu) return nullptr;
  for (wxMenuItem* item : menu->GetMenuItems()) {
    wxMenu* sub = item->GetSubMenu();
    if (sub && sub->GetMenuItemCount() > 0 && sub->FindItemByPosition(0)->GetId() == commandId) return sub;
  }
  return nullptr;
}
