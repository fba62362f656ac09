// The header strip over wxWidgets' header control.
#include "platform/ui/wx_header_ctrl.h"

#include <algorithm>

#include "platform/kernel/code_pages.h"

namespace zr::ui {

HeaderCtrl::HeaderCtrl(wxWindow* parent, wxWindowID id)
    : wxHeaderCtrlSimple(parent, id, wxPoint(0, 0), wxSize(kWidth, kHeight), 0) {
  // Bound dynamically, so it runs before the base control's own handler, which `Skip` in
  // `OnResizing` lets follow.
  Bind(wxEVT_HEADER_RESIZING, &HeaderCtrl::OnResizing, this);
}

void HeaderCtrl::AppendItem(int column, int width, const std::u16string& title) {
  wxHeaderColumnSimple item(wxString::FromUTF8(Utf16ToUtf8(title)), std::max(width, kMinItemWidth), wxALIGN_CENTRE,
                            wxCOL_RESIZABLE);
  item.SetMinWidth(kMinItemWidth);
  AppendColumn(item);
  // Item i of the control and `columns_[i]` describe the same item, so every append or clear must
  // change both.
  columns_.push_back(column);
}

void HeaderCtrl::DeleteAllItems() {
  DeleteAllColumns();
  columns_.clear();
}

int HeaderCtrl::GetItemWidth(int position) const {
  if (position < 0 || position >= GetItemCount()) return 0;
  return GetColumn(static_cast<unsigned>(position)).GetWidth();
}

// The item is replaced by a new one with the same title at the same index. Its position does not
// change, so `columns_` needs no update; alignment, flags and minimum width must match those in
// `AppendItem`.
void HeaderCtrl::SetItemWidth(int position, int width) {
  if (position < 0 || position >= GetItemCount()) return;
  const unsigned index = static_cast<unsigned>(position);
  wxHeaderColumnSimple item(GetColumn(index).GetTitle(), std::max(width, kMinItemWidth), wxALIGN_CENTRE,
                            wxCOL_RESIZABLE);
  item.SetMinWidth(kMinItemWidth);
  DeleteColumn(index);
  InsertColumn(item, index);
}

int HeaderCtrl::GetItemColumn(int position) const {
  return position >= 0 && position < static_cast<int>(columns_.size()) ? columns_[position] : -1;
}

std::u16string HeaderCtrl::GetItemTitle(int position) const {
  if (position < 0 || position >= GetItemCount()) return {};
  return Utf8ToUtf16(GetColumn(static_cast<unsigned>(position)).GetTitle().utf8_string());
}

int HeaderCtrl::TotalWidth() const {
  int total = 0;
  for (int position = 0; position < GetItemCount(); ++position) total += GetItemWidth(position);
  return total;
}

void HeaderCtrl::ScrollTo(int scroll) {
  scroll_ = scroll;
  // The strip itself moves and the parent clips it: a scroll of 120 puts it at x = -120, leaving
  // 4880 of its 5000 pixels right of the parent's left edge.
  SetSize(-scroll, 0, kWidth, kHeight);
}

void HeaderCtrl::OnResizing(wxHeaderCtrlEvent& event) {
  // The width never drops below the smallest item, whatever the drag. The simple control then
  // sets the item's width and keeps the event to itself, so the parent hears it from here.
  if (event.GetWidth() < kMinItemWidth) event.SetWidth(kMinItemWidth);
  if (GetParent()) {
    // The parent gets a copy made after the width was raised to the minimum, so a drag to 3 pixels
    // is reported as 8, and whatever its handlers do to the copy leaves the original as it is for
    // the base control.
    wxHeaderCtrlEvent step(event);
    GetParent()->GetEventHandler()->ProcessEvent(step);
  }
  event.Skip();
}

}  // namespace zr::ui
