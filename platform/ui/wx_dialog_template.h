// Dialog templates: XRC documents kept in the program's resource table under type "DIALOG" and
// the per-language names of MakeResourceName ("214+1*10000"), whose root object, of class
// "DialogTemplate" and named like the resource, holds the dialog's title, its size and its
// controls and sizers as XRC writes them. Positions, sizes and borders written with a "d" suffix
// are dialog units, converted to pixels with the font of the window the template fills. A control
// named by a number gets that number as its id.
#pragma once

#include <string>

class wxWindow;

namespace zr::ui {

constexpr const char* kDialogResourceType = "DIALOG";

// Fills `window`, which exists already (a dialog, or a page of a sheet), with the template's
// controls: it becomes at least as large as the template's size, and a top-level window takes the
// template's title. False, with the window left as it was, when the program's resource table has
// no such template or it cannot be read.
bool LoadDialogTemplate(wxWindow* window, const std::string& name);

// Puts `control`, a child of `window` that the program made, in the place of the template's
// object of class "unknown" named by the control's id, which it then fills. False, with the
// control left where it was, when the loaded template has no such place.
bool AttachTemplateControl(wxWindow* window, wxWindow* control);

// The template's title as the window layer shows it ("&" still marks an access key); empty when
// there is no such template or it has no title.
std::string DialogTemplateTitle(const std::string& name);

}  // namespace zr::ui
