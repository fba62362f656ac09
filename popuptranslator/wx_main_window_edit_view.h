// The pop-up window's text pane: the notifying text field that can also lay its text out for a
// width other than its own, so that the window can fit itself to the text, and that takes at most
// kMaxPaneText characters from the person at once.
#pragma once

#include "appframework/wx_notifying_text_field.h"
#include "popuptranslator/window_fit.h"

namespace keyglint {

// The most characters (UTF-16 units) the pane holds of what the person types, pastes or drops.
inline constexpr size_t kMaxPaneText = 200000;

class MainWindowEditView : public EditText_LedNotifying {
 public:
  MainWindowEditView(wxWindow* parent, wxWindowID id);

  // The text wrapped as the pane wraps it (before a word that follows a blank where it can, else
  // between characters) in a pane `width` pixels wide: its rows, the first row's width and the
  // height of all rows, the rows laid out only until their height passes `heightLimit`.
  TextMeasurer::Layout MeasureRows(int width, int heightLimit);

 private:
  // An insertion of the person's that would take the text past kMaxPaneText is cut to fit (after
  // a blank where one is near the limit), and the person is told so once it is in.
  void OnInsertCheck(wxStyledTextEvent& event);
  // How many characters of `line` from `start` end before `width` pixels (at least one while any
  // are left).
  size_t FittingLength(const wxString& line, size_t start, int width);
  int RowWidth(const wxString& row);
};

}  // namespace keyglint
