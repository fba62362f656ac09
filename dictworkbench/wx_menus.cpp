// Window-layer menus made from the workbench's menu items.
#include "dictworkbench/wx_menus.h"

namespace {

// Turns the workbench's MenuItem trees into wxWidgets menus and reads such menus back into items.
// MakeMenuBar and MakeMenu build through AppendItems, which calls MakeMenu again for a popup, so
// nesting is followed to its full depth; MenuItemsOf recurses the same way in the other direction.
// Command numbers pass through ToolkitId going in and CommandOfToolkitId coming out. Both rest on
// the ranges below, so a changed bound or shift has to suit both.
constexpr int kStandardFirst = 0xE000;
constexpr int kStandardLast = 0xE7FF;
constexpr int kToolkitFirst = 0x7000;
constexpr int kWorkbenchFirst = 5000;
constexpr int kWorkbenchLast = 5999;
constexpr int kWorkbenchShift = 20000;

void AppendItems(wxMenu* menu, const std::vector<MenuItem>& items, DynamicMenus* dynamic) {
  for (const MenuItem& item : items) {
    if (item.isPopup) {
      wxMenu* sub = MakeMenu(item.popup, dynamic);
      // The key is the submenu's own pointer, so an entry means something only while that wxMenu
      // lives.
      if (dynamic && IsDynamicSubmenu(item)) (*dynamic)[sub] = FirstCommand(item);
      wxMenuItem* made = menu->AppendSubMenu(sub, wxString::FromUTF8(item.text));
      made->Enable(item.enabled);
    } else if (item.IsSeparator()) {
      menu->AppendSeparator();
    } else {
      // wxWidgets fixes an item's kind when it is made and allows Check only on a checkable one.
      // The commands named here are therefore check items even while unchecked; others become so
      // only if checked when built.
      const bool checkable = item.checked || item.command == kCmdToolBar || item.command == kCmdStatusBar ||
                             item.command == kCmdDictionariesPane || item.command == kCmdEngineEditor ||
                             item.command == kCmdGenericEditor;
      // An item without text (a submenu's placeholder) still needs a label the layer accepts.
      const wxString label = item.text.empty() ? wxString(" ") : wxString::FromUTF8(item.text);
      // The item's prompt is the main window's to show, by its command (MainWindow::OnMenuHighlight).
      wxMenuItem* made =
          menu->Append(ToolkitId(item.command), label, wxString(), checkable ? wxITEM_CHECK : wxITEM_NORMAL);
      made->Enable(item.enabled);
      if (checkable) made->Check(item.checked);
    }
  }
}

}  // namespace

int ToolkitId(int command) {
  if (command >= kStandardFirst && command <= kStandardLast) return command - kStandardFirst + kToolkitFirst;
  if (command >= kWorkbenchFirst && command <= kWorkbenchLast) return command + kWorkbenchShift;
  return command;
}

// Undoes ToolkitId: 0xE001 went in as 0x7001 and comes back as 0xE001, 5003 went in as 25003 and
// comes back as 5003.
int CommandOfToolkitId(int id) {
  if (id >= kToolkitFirst && id <= kToolkitFirst + (kStandardLast - kStandardFirst))
    return id - kToolkitFirst + kStandardFirst;
  if (id >= kWorkbenchFirst + kWorkbenchShift && id <= kWorkbenchLast + kWorkbenchShift) return id - kWorkbenchShift;
  return id;
}

wxMenu* MakeMenu(const std::vector<MenuItem>& items, DynamicMenus* dynamic) {
  auto* menu = new wxMenu;
  AppendItems(menu, items, dynamic);
  return menu;
}

wxMenuBar* MakeMenuBar(const std::vector<MenuItem>& menus, DynamicMenus* dynamic) {
  auto* bar = new wxMenuBar;
  for (const MenuItem& menu : menus) bar->Append(MakeMenu(menu.popup, dynamic), wxString::FromUTF8(menu.text));
  return bar;
}

// The wxMenu itself is kept, so pointers to it, such as a DynamicMenus key, stay valid while its
// items are destroyed from the front.
void ReplaceMenuItems(wxMenu* menu, const std::vector<MenuItem>& items) {
  while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
  AppendItems(menu, items, nullptr);
}

std::vector<MenuItem> MenuItemsOf(wxMenu* menu) {
  std::vector<MenuItem> items;
  for (wxMenuItem* made : menu->GetMenuItems()) {
    MenuItem item;
    item.isPopup = made->IsSubMenu();
    // Submenus and separators carry no command of the workbench, so they read as 0.
    item.command = item.isPopup || made->IsSeparator() ? 0 : CommandOfToolkitId(made->GetId());
    item.text = made->GetItemLabel().utf8_string();
    // Takes back the single space that AppendItems gives an item without text.
    if (item.text == " ") item.text.clear();
    item.enabled = made->IsEnabled();
    item.checked = made->IsCheckable() && made->IsChecked();
    if (item.isPopup) item.popup = MenuItemsOf(made->GetSubMenu());
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<MenuItem> MenuItemsOf(wxMenuBar* bar) {
  std::vector<MenuItem> menus;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    MenuItem menu;
    menu.isPopup = true;
    menu.text = bar->GetMenuLabel(i).utf8_string();
    menu.popup = MenuItemsOf(bar->GetMenu(i));
    menus.push_back(std::move(menu));
  }
  return menus;
}
