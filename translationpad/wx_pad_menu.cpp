// The pad's menus as toolkit menus.
#include "translationpad/wx_pad_menu.h"

#include <wx/menu.h>

#include "translationpad/pad_texts.h"

namespace glanceword {

namespace {

// Translates command numbers between the pad and the toolkit and builds toolkit menus from
// PadMenuItem lists. Editing commands take the stock ids of this table; the others are shifted by
// a fixed base, and PadCommandOf undoes exactly what ToolkitCommand did. Both menu builders and
// the refill go through AppendPadItems, which calls BuildPadMenu again for nested pop-ups.
constexpr std::pair<int, int> kToolkitCommands[] = {
    {kCommandUndo, wxID_UNDO},           {kCommandRedo, wxID_REDO},   {kCommandCut, wxID_CUT},
    {kCommandCopy, wxID_COPY},           {kCommandPaste, wxID_PASTE}, {kCommandClear, wxID_CLEAR},
    {kCommandSelectAll, wxID_SELECTALL},
};

}  // namespace

// The toolkit takes menu ids below 0x7FFF and gives its stock items the ids 5000 to 5999, which
// the pad's own numbers would hit: the pad's commands move up by 20000, the framework's numbers
// from 57344 on to 30000 and on.
constexpr int kPadCommandBase = 20000;
constexpr int kFrameworkCommandBase = 30000;
constexpr int kFirstFrameworkCommand = 57344;

// For example, 6001 becomes 26001 and 57345 becomes 30001. A pad number must stay below 10000, or
// it would run into the framework's range.
int ToolkitCommand(int command) {
  for (auto [pad, toolkit] : kToolkitCommands)
    if (pad == command) return toolkit;
  if (command >= kFirstFrameworkCommand) return kFrameworkCommandBase + command - kFirstFrameworkCommand;
  return kPadCommandBase + command;
}

int PadCommandOf(int toolkitId) {
  for (auto [pad, toolkit] : kToolkitCommands)
    if (toolkit == toolkitId) return pad;
  // The higher base is tested first, since framework ids also lie above kPadCommandBase.
  if (toolkitId >= kFrameworkCommandBase) return toolkitId - kFrameworkCommandBase + kFirstFrameworkCommand;
  if (toolkitId >= kPadCommandBase) return toolkitId - kPadCommandBase;
  return 0;
}

namespace {

void AppendPadItems(wxMenu* menu, const std::vector<PadMenuItem>& items) {
  for (const PadMenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->AppendSeparator();
    } else if (!item.popup.empty()) {
      menu->AppendSubMenu(BuildPadMenu(item.popup), wxString::FromUTF8(item.text));
    } else {
      const wxString prompt = wxString::FromUTF8(CommandPrompt(GlancewordCommandText(item.command)));
      // Only a checked item is made checkable, because Check must not be called on a normal item.
      wxMenuItem* added = menu->Append(ToolkitCommand(item.command), wxString::FromUTF8(item.text), prompt,
                                       item.checked ? wxITEM_CHECK : wxITEM_NORMAL);
      if (item.checked) added->Check(true);
      added->Enable(item.enabled);
    }
  }
}

}  // namespace

wxMenu* BuildPadMenu(const std::vector<PadMenuItem>& items) {
  auto* menu = new wxMenu;
  AppendPadItems(menu, items);
  return menu;
}

// Empties and refills the same wxMenu object, so the parent item that holds it as a sub-menu stays
// valid.
void RefillPadMenu(wxMenu* menu, const std::vector<PadMenuItem>& items) {
  while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
  AppendPadItems(menu, items);
}

wxMenuBar* BuildPadMenuBar(const std::vector<PadMenuItem>& popups) {
  auto* bar = new wxMenuBar;
  for (const PadMenuItem& popup : popups) bar->Append(BuildPadMenu(popup.popup), wxString::FromUTF8(popup.text));
  return bar;
}

}  // namespace glanceword
