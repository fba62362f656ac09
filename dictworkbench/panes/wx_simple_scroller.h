// The scrolling check-box list: check boxes in columns on an inner window that the two scroll
// bars move.
#pragma once

#include <string>
#include <vector>

#include <wx/window.h>

class wxCheckBox;

class SimpleScroller : public wxWindow {
 public:
  SimpleScroller(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

  // One check box per text (ids 1000 + n) in `font` (the dialog's when not IsOk), in columns;
  // the inner window takes their extent and the scroll bars are set.
  std::vector<wxCheckBox*> AddCheckBoxes(const std::vector<std::u16string>& texts, const wxFont& font);
  // Both bars at 0, their ranges the inner window's size, their pages the visible size + 1.
  void UpdateScrollBars();
  wxWindow* Inner() const { return inner_; }

 private:
  void OnScroll(wxScrollWinEvent& event);

  wxWindow* inner_;
};
