// The workbench's status bar.
#include "dictworkbench/wx_lx_status_bar.h"

#include <algorithm>

namespace {

// The room the platform's pane keeps around its text, on both sides together.
constexpr int kPaneTextMargin = 24;
constexpr int kSizeGripWidth = 20;

}  // namespace

// The window layer refuses window ids above 32767, so the bar is known by its name rather than
// by the standard status-bar id 0xE801.
LXStatusBar::LXStatusBar(wxWindow* parent) : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE) {
  SetName("LXStatusBar");
}

void LXStatusBar::SetIndicators(const int* ids, int count) {
  ids_.assign(ids, ids + count);
  widths_.assign(count, 0);
  SetFieldsCount(count);
  widths_[0] = -1;
  for (int pane = 1; pane < count; ++pane) {
    SetStatusText(".", pane);
    FitPane(pane, ".", 0);
  }
  SetStatusWidths(count, widths_.data());
}

void LXStatusBar::FitPane(int pane, const wxString& text, int minimumWidth) {
  if (pane <= 0 || pane >= static_cast<int>(widths_.size())) return;
  int textWidth = text.empty() ? 0 : GetTextExtent(text).x + kPaneTextMargin;
  // The last pane shares its place with the size grip.
  if (textWidth > 0 && pane + 1 == static_cast<int>(widths_.size())) textWidth += kSizeGripWidth;
  widths_[pane] = std::max(textWidth, minimumWidth);
  SetStatusWidths(static_cast<int>(widths_.size()), widths_.data());
}

int LXStatusBar::PaneWidth(int pane) const {
  return pane >= 0 && pane < static_cast<int>(widths_.size()) ? widths_[pane] : 0;
}
