// A push button that shows the label the program gives it. wxWidgets puts the toolkit's stock
// button in place of one whose id and label are a stock pair (OK, Cancel), and the toolkit then
// shows its own text for it in its message language ("OK(_O)" in Japanese for "OK").
#pragma once

#include <wx/button.h>

namespace zr::ui {

// A button made as wxButton(parent, id, label) would be, showing `label` as given (its "&" marking
// the access key).
wxButton* MakeOwnLabelButton(wxWindow* parent, wxWindowID id, const wxString& label);

// Shows the button's current label as given, also where wxWidgets made it the toolkit's stock button
// (a button a dialog template or another piece made with a stock pair).
void KeepOwnLabel(wxButton* button);

}  // namespace zr::ui
