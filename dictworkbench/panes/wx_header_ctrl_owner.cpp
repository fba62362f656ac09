// The header strip's owner: preferences to items and back, the column menu and the scroll range.
#include "dictworkbench/panes/wx_header_ctrl_owner.h"

#include <algorithm>
#include <limits>

#include <wx/control.h>
#include <wx/menu.h>

#include "platform/kernel/code_pages.h"

HeaderCtrlOwner::HeaderCtrlOwner(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                 long style)
    : wxWindow(parent, id, position, size, style | wxHSCROLL) {
  // One handler serves the whole id range; the id itself tells the column.
  Bind(wxEVT_MENU, &HeaderCtrlOwner::OnColumnCommand, this, kFirstColumnCommand, kLastColumnCommand);
}

void HeaderCtrlOwner::CreateHeader(wxWindowID id) {
  // The strip is a child window, which the toolkit destroys with its parent, so the plain pointer
  // is never deleted here. It must be set before RebuildHeader, which does nothing without a
  // strip.
  header_ = new zr::ui::HeaderCtrl(this, id);
  RebuildHeader();
}

void HeaderCtrlOwner::SaveColumnWidths() {
  if (!header_) return;
  std::vector<HeaderItem> items;
  for (int position = 0; position < header_->GetItemCount(); ++position)
    items.push_back({header_->GetItemColumn(position), header_->GetItemWidth(position), {}});
  SaveItemWidths(items);
}

void HeaderCtrlOwner::RebuildHeader() {
  if (!header_) return;
  header_->DeleteAllItems();
  for (const HeaderItem& item : ShownItems()) header_->AppendItem(item.column, item.width, item.title);
  Refresh();
  UpdateHorizontalScroll();
}

bool HeaderCtrlOwner::UpdateHorizontalScroll() {
  const int total = header_ ? header_->TotalWidth() : 0;
  // The strip goes back to the left to agree with the bar, which is set to position 0 below.
  if (header_) header_->ScrollTo(0);
  // The bar shows while the page is smaller than the range. At a client width of 300, columns
  // growing from 280 to 350 turn this from false to true, and the method returns true.
  auto showing = [this] { return GetScrollThumb(wxHORIZONTAL) < GetScrollRange(wxHORIZONTAL); };
  const bool before = showing();
  SetScrollbar(wxHORIZONTAL, 0, GetClientSize().x, total);
  return showing() != before;
}

std::vector<HeaderCtrlOwner::ColumnExtent> HeaderCtrlOwner::ColumnExtents(int width) const {
  std::vector<ColumnExtent> extents;
  if (!header_) return extents;
  // The strip's own x carries the scroll: at -50, columns 100 and 60 wide lie at -50 to 50 and 50
  // to 110.
  int left = header_->GetPosition().x;
  for (int position = 0; position < header_->GetItemCount(); ++position) {
    const int right = left + header_->GetItemWidth(position);
    extents.push_back({header_->GetItemColumn(position), left, right, right > 0 && left <= width});
    left = right;
  }
  return extents;
}

// The result may lie outside the range, such as -4 for a line left from 0; ScrollColumnsTo brings
// it back.
int HeaderCtrlOwner::HorizontalScrollTarget(const wxScrollWinEvent& event, int pageWidth) {
  const int position = GetScrollPos(wxHORIZONTAL);
  const auto type = event.GetEventType();
  if (type == wxEVT_SCROLLWIN_LINEUP) return position - 4;
  if (type == wxEVT_SCROLLWIN_LINEDOWN) return position + 4;
  if (type == wxEVT_SCROLLWIN_PAGEUP) return position - pageWidth;
  if (type == wxEVT_SCROLLWIN_PAGEDOWN) return position + pageWidth;
  if (type == wxEVT_SCROLLWIN_TOP) return 0;
  if (type == wxEVT_SCROLLWIN_BOTTOM) return GetScrollRange(wxHORIZONTAL) - pageWidth;
  return event.GetPosition();
}

void HeaderCtrlOwner::DrawCellText(wxDC& dc, const wxRect& cell, const std::u16string& text, int y) {
  // Clips as well as shortening, since in a very narrow cell even the ellipsis may not fit. The
  // text is measured in the font already set in `dc`.
  wxDCClipper clip(dc, cell);
  const wxString whole = wxString::FromUTF8(zr::Utf16ToUtf8(text));
  dc.DrawText(wxControl::Ellipsize(whole, dc, wxELLIPSIZE_END, cell.width - 1), cell.x + 1, y);
}

void HeaderCtrlOwner::ScrollColumnsTo(int position, int pageWidth) {
  // The max comes last so that columns narrower than the page give 0: 280 - 300 = -20 becomes 0.
  position = std::max(0, std::min(position, GetScrollRange(wxHORIZONTAL) - pageWidth));
  if (header_) header_->ScrollTo(position);
  SetScrollPos(wxHORIZONTAL, position);
}

void HeaderCtrlOwner::ShowColumnMenu(const wxPoint& screen) {
  // A choice from the menu rebuilds the header from the preferences, which would drop widths
  // dragged since the last save.
  SaveColumnWidths();
  wxMenu menu;
  for (int column = GetFirstColumn(); column <= GetLastColumn(); ++column) {
    menu.AppendCheckItem(kFirstColumnCommand + column, wxString::FromUTF8(zr::Utf16ToUtf8(GetColumnTitle(column))));
    menu.Check(kFirstColumnCommand + column, IsColumnShown(column));
  }
  PopupMenu(&menu, ScreenToClient(screen));
}

void HeaderCtrlOwner::ApplyColumnChange() {
  // The items come first because ColumnExtents reads them, and the pane may ask for it while
  // rebuilding its rows.
  RebuildHeader();
  ColumnsChanged();
}

int HeaderCtrlOwner::HitTestHeader(int x, wxRect& rect, std::u16string& title) {
  // Set even when the answer is -1, so the caller then holds the whole strip's rectangle.
  rect = wxRect(0, 0, GetClientSize().x, zr::ui::HeaderCtrl::kHeight);
  if (!header_) return -1;
  std::vector<int> widths;
  for (int position = 0; position < header_->GetItemCount(); ++position)
    widths.push_back(header_->GetItemWidth(position));
  if (x < rect.GetLeft() || x > rect.GetRight() + 1) return -1;
  // The items start at the strip's left edge, `scroll` pixels left of the pane's while scrolled.
  const int scroll = header_->Scroll();
  int left = 0, right = 0;
  const int position =
      HitTestHeaderItems(widths, x + scroll, rect.GetLeft(), std::numeric_limits<int>::max(), left, right);
  if (position < 0) return -1;
  // Back from strip to client coordinates. With widths 100 and 60 and a scroll of 50, x = 70 is
  // tested as 120, hits the second item, and gives left 100 - 50 = 50 and width 60.
  rect.SetLeft(left - scroll);
  rect.SetWidth(right - left);
  title = GetColumnTitle(header_->GetItemColumn(position));
  return position;
}

void HeaderCtrlOwner::OnColumnCommand(wxCommandEvent& event) {
  if (ToggleColumnCommand(event.GetId())) ApplyColumnChange();
}
