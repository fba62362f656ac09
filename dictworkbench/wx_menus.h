// The workbench's menu items as window-layer menus, and back: a menu bar or pop-up made from
// items, a submenu's items replaced while it opens, and the items a shown menu holds.
#pragma once

#include <map>
#include <vector>

#include <wx/menu.h>

#include "dictworkbench/base/workbench_menus.h"

// The window layer takes menu ids below 0x7FFF only and gives the ids 5000 to 5999 stock labels
// and accelerators of its own: the standard commands' numbers (0xE000 to 0xE7FF) stand as 0x7000
// to 0x77FF in its menus and events, the workbench's 5000 to 5999 as 25000 to 25999, every other
// number as itself.
int ToolkitId(int command);
int CommandOfToolkitId(int id);

// The submenus filled as they open, each with the first command of its range.
using DynamicMenus = std::map<wxMenu*, int>;

// A menu of the items; every submenu that is filled as it opens is noted in `dynamic`. Each
// command item carries its status prompt as help text.
wxMenu* MakeMenu(const std::vector<MenuItem>& items, DynamicMenus* dynamic);
wxMenuBar* MakeMenuBar(const std::vector<MenuItem>& menus, DynamicMenus* dynamic);
// Replaces every item of `menu` with `items` (submenus made anew).
void ReplaceMenuItems(wxMenu* menu, const std::vector<MenuItem>& items);
// The items of a shown menu or menu bar, with their enabled and checked states.
std::vector<MenuItem> MenuItemsOf(wxMenu* menu);
std::vector<MenuItem> MenuItemsOf(wxMenuBar* bar);
