// The main window's status bar: the prompt pane and the panes of the engine and the counts,
// each pane as wide as its text.
#pragma once

#include <vector>

#include <wx/statusbr.h>

class LXStatusBar : public wxStatusBar {
 public:
  explicit LXStatusBar(wxWindow* parent);
  // One pane per identifier: the first (the prompt) takes the width the others leave, the
  // others start with the text "." at their text's width.
  void SetIndicators(const int* ids, int count);
  int PaneId(int pane) const { return pane >= 0 && pane < static_cast<int>(ids_.size()) ? ids_[pane] : 0; }
  // Makes pane `pane` as wide as `text` in the bar's font, or `minimumWidth` when that is wider;
  // an empty text with minimum 0 leaves the pane 0 pixels wide. The text itself is the caller's.
  void FitPane(int pane, const wxString& text, int minimumWidth);
  int PaneWidth(int pane) const;

 private:
  std::vector<int> ids_;
  std::vector<int> widths_;
};
