// The pad's search commands on a pane: Find (6001) and Replace (6004) with their dialogs, Find
// Next (6002) and Use Selection for Find (6003); the settings are shared by both panes and both
// dialogs and kept in the pad's preferences.
#pragma once

#include "translationpad/pad_menus.h"

namespace glanceword {

class MainWindowEditView;

// Whether the command applies to the pane now: Find Next needs a stored search text, Use
// Selection for Find a selection.
bool IsPaneSearchCommandEnabled(MainWindowEditView& pane, int command);
// Runs a search command on the pane; false for a command that is not one of the four.
bool RunPaneSearchCommand(MainWindowEditView& pane, int command);

}  // namespace glanceword
