// The base of the panes that show their rows in columns under a header strip: it owns the strip,
// builds it from the column preferences, saves the widths the user dragged, offers the column
// menu and keeps the horizontal scroll range at the total column width.
#pragma once

#include <string>
#include <vector>

#include <wx/dc.h>
#include <wx/window.h>

#include "dictworkbench/panes/header_columns.h"
#include "platform/ui/wx_header_ctrl.h"

class HeaderCtrlOwner : public wxWindow, public HeaderColumnSet {
 public:
  // A window with a horizontal scroll bar; the derived pane calls CreateHeader once its own
  // window stands.
  HeaderCtrlOwner(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0);

  // Writes every shown column's current width (before the column menu opens and when the pane
  // closes; not while the user drags).
  virtual void SaveColumnWidths();
  // Rebuilds the header items from the preferences, repaints, updates the scroll range.
  virtual void RebuildHeader();
  // Scroll range 0 .. total column width, page the client width, position 0, the strip back at
  // the left edge: true when the scroll bar appeared or disappeared.
  virtual bool UpdateHorizontalScroll();
  // The pane rebuilds its rows for the new column set.
  virtual void ColumnsChanged() = 0;
  // The column menu at the screen point: one checked or unchecked entry per column.
  virtual void ShowColumnMenu(const wxPoint& screen);

  // RebuildHeader, then ColumnsChanged.
  void ApplyColumnChange();
  // The header item under the client x-coordinate (the strip's scroll added): its position, with
  // `rect` the item's rectangle in client coordinates and `title` its column's title; -1 when
  // none.
  int HitTestHeader(int x, wxRect& rect, std::u16string& title);

  // Null until CreateHeader.
  zr::ui::HeaderCtrl* GetHeaderCtrl() const { return header_; }

  // A shown column's place in the rows below the strip (their client x).
  struct ColumnExtent {
    int column;
    int left;
    int right;
    bool visible;  // some of it lies within 0..width of the rows
  };
  // The shown columns left to right, moved with the strip's scroll, for rows `width` wide.
  std::vector<ColumnExtent> ColumnExtents(int width) const;
  // The position a horizontal scroll event asks for: a line is 4 pixels, a page `pageWidth`.
  int HorizontalScrollTarget(const wxScrollWinEvent& event, int pageWidth);
  // A cell's text at height `y` in the cell, cut with an ellipsis where it is wider (the hover
  // shows it whole).
  static void DrawCellText(wxDC& dc, const wxRect& cell, const std::u16string& text, int y);
  // Scrolls the strip and the bar to `position`, kept within 0 .. the columns' width less
  // `pageWidth`; the pane repaints its rows.
  void ScrollColumnsTo(int position, int pageWidth);

 protected:
  // Creates the strip with the control id (200 in the Dictionaries pane) and builds its items.
  void CreateHeader(wxWindowID id);

 private:
  void OnColumnCommand(wxCommandEvent& event);

  zr::ui::HeaderCtrl* header_ = nullptr;
};
