// A hover pop-up: a small window of text lines on pale yellow that never takes the focus, lets
// every click through to the window beneath and stays inside the display's work area.
#pragma once

#include <string>
#include <vector>

#include <wx/popupwin.h>

namespace zr::ui {

class HoverPopup : public wxPopupWindow {
 public:
  explicit HoverPopup(wxWindow* parent);

  // The lines, each word-wrapped at 1000 pixels in `font`; the window becomes the widest line
  // plus 6 pixels wide and the summed heights plus 6 high (0 x 0 without lines).
  void SetLines(const std::vector<std::u16string>& lines, const wxFont& font);
  const std::vector<std::u16string>& Lines() const { return lines_; }
  // Shows the pop-up with its top-left corner at `point` (screen), moved into the work area of
  // the display there; never activates it.
  void ShowAt(const wxPoint& point);

  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }

 private:
  void OnPaint(wxPaintEvent& event);

  std::vector<std::u16string> lines_;
  // The lines as drawn, after wrapping.
  std::vector<wxString> shown_;
};

// `rect` moved into `area`: cut to the area's size when larger, then moved left or up when it
// sticks out at the right or bottom, right or down when it sticks out at the left or top.
wxRect FitIntoArea(wxRect rect, const wxRect& area);

// The text wrapped at blanks so that no line is wider than `width` in the DC's font (a word
// wider than that stands alone on its line).
std::vector<wxString> WrapText(wxDC& dc, const wxString& text, int width);

}  // namespace zr::ui
