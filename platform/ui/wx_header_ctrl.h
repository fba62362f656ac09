// The header strip over the columns of a pane: a 16-pixel strip 5000 pixels wide whose items
// carry the number of the column they show, are never narrower than 8 pixels and cannot be
// reordered. While a divider is dragged the parent gets wxEVT_HEADER_RESIZING for each step (the
// item's width follows at once), wxEVT_HEADER_END_RESIZE when the width is set, and
// wxEVT_HEADER_CLICK / wxEVT_HEADER_RIGHT_CLICK on clicks; GetColumn() of each event is the
// item's position.
#pragma once

#include <string>

#include <wx/headerctrl.h>

namespace zr::ui {

class HeaderCtrl : public wxHeaderCtrlSimple {
 public:
  static constexpr int kHeight = 16;
  static constexpr int kWidth = 5000;
  static constexpr int kMinItemWidth = 8;

  HeaderCtrl(wxWindow* parent, wxWindowID id);

  // Appends an item with its text centred; widths below 8 become 8.
  void AppendItem(int column, int width, const std::u16string& title);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(GetColumnCount()); }
  int GetItemWidth(int position) const;
  void SetItemWidth(int position, int width);
  // The column number stored with the item; -1 for a position without an item.
  int GetItemColumn(int position) const;
  std::u16string GetItemTitle(int position) const;
  int TotalWidth() const;
  // Puts the strip at the parent's top, `scroll` pixels left of its left edge.
  void ScrollTo(int scroll);
  int Scroll() const { return scroll_; }

 private:
  void OnResizing(wxHeaderCtrlEvent& event);

  std::vector<int> columns_;
  int scroll_ = 0;
};

}  // namespace zr::ui
