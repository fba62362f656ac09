// The pop-up window's text pane: the notifying text field that can also lay its text out for a
// width other than its own, so that the window can fit itself to the text.
#pragma once

#include "appframework/wx_notifying_text_field.h"
#include "popuptranslator/window_fit.h"

class MainWindowEditView : public EditText_LedNotifying {
 public:
  MainWindowEditView(wxWindow* parent, wxWindowID id) : EditText_LedNotifying(parent, id, false) {}

  // The text wrapped as the pane wraps it (at spaces where it can, else between characters) for
  // `width` pixels: its rows, the first row's width and the height of all rows.
  TextMeasurer::Layout MeasureRows(int width);

 private:
  int RowWidth(const wxString& row);
};
