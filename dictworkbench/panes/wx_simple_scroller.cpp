// The scrolling check-box list's window.
#include "dictworkbench/panes/wx_simple_scroller.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "dictworkbench/panes/check_box_columns.h"
#include "platform/kernel/code_pages.h"

namespace {

// Scrolls a column layout of check boxes by moving one large child window behind the visible area.
// AddCheckBoxes creates the boxes on that child, lays them out, fits the child to them and resets
// the scroll bars. From then on each scroll event is translated to a request, turned into a
// position and applied to both the child and the bar, which must agree.
ScrollRequest RequestOf(wxEventType type) {
  if (type == wxEVT_SCROLLWIN_LINEUP) return ScrollRequest::LineUp;
  if (type == wxEVT_SCROLLWIN_LINEDOWN) return ScrollRequest::LineDown;
  if (type == wxEVT_SCROLLWIN_PAGEUP) return ScrollRequest::PageUp;
  if (type == wxEVT_SCROLLWIN_PAGEDOWN) return ScrollRequest::PageDown;
  if (type == wxEVT_SCROLLWIN_TOP) return ScrollRequest::Top;
  if (type == wxEVT_SCROLLWIN_BOTTOM) return ScrollRequest::Bottom;
  if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE) return ScrollRequest::Thumb;
  // The constructor binds just the eight types tested above, so none of its bindings ends here.
  return ScrollRequest::EndScroll;
}

}  // namespace

// The bars are always shown, so the client height that the columns are fitted to does not change
// as scrolling becomes needed or not.
SimpleScroller::SimpleScroller(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxHSCROLL | wxVSCROLL | wxALWAYS_SHOW_SB) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // A provisional size; AddCheckBoxes fits the window to its boxes.
  inner_ = new wxWindow(this, wxID_ANY, wxPoint(0, 0), wxSize(1000, 1000));
  inner_->SetBackgroundColour(GetBackgroundColour());
  for (auto type :
       {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(type, &SimpleScroller::OnScroll, this);
}

// The result follows the order of `texts`. The boxes belong to the inner window, which destroys
// them, so callers must not delete them.
std::vector<wxCheckBox*> SimpleScroller::AddCheckBoxes(const std::vector<std::u16string>& texts, const wxFont& font) {
  const wxFont used = font.IsOk() ? font : GetParent()->GetFont();
  // The boxes are made first, so that each text is measured with the room the toolkit's check
  // mark takes beside it (more than the 20 pixels the layout allows for it).
  std::vector<wxCheckBox*> created;
  std::vector<int> widths;
  for (size_t n = 0; n < texts.size(); ++n) {
    auto* check = new wxCheckBox(inner_, 1000 + static_cast<int>(n), wxString::FromUTF8(zr::Utf16ToUtf8(texts[n])));
    check->SetFont(used);
    // A best width of 130 gives 110; one under 20 gives 0 rather than a negative width.
    widths.push_back(std::max(0, check->GetBestSize().x - 20));
    created.push_back(check);
  }
  // Four by eight dialog units are one average character cell of the parent's font.
  const wxSize units = GetParent()->ConvertDialogToPixels(wxSize(4, 8));
  const std::vector<RECT> boxes = CheckBoxColumns(widths, GetClientSize().y, {units.x, units.y});
  std::vector<RECT> shown = boxes;
  for (size_t n = 0; n < shown.size(); ++n) {
    RECT& box = shown[n];
    // As high as the toolkit draws a check box, within the row.
    box.bottom = box.top + std::max(box.Height(), std::min(created[n]->GetBestSize().y, units.y / 2 + 12));
    created[n]->SetSize(box.left, box.top, box.Width(), box.Height());
  }
  // Taken from the adjusted boxes, so that a heightened last row is not cut off.
  const RECT extent = CheckBoxesExtent(shown);
  if (inner_->GetSize() != wxSize(extent.right, extent.bottom)) inner_->SetSize(extent.right, extent.bottom);
  UpdateScrollBars();
  return created;
}

void SimpleScroller::UpdateScrollBars() {
  const wxSize client = GetClientSize(), inner = inner_->GetClientSize();
  SetScrollbar(wxHORIZONTAL, 0, client.x + 1, inner.x);
  SetScrollbar(wxVERTICAL, 0, client.y + 1, inner.y);
  // Both bars were just set to 0, so the child has to return to the origin to match them.
  inner_->Move(0, 0);
}

void SimpleScroller::OnScroll(wxScrollWinEvent& event) {
  const int orientation = event.GetOrientation();
  const int extent = orientation == wxHORIZONTAL ? GetClientSize().x : GetClientSize().y;
  const int position = ScrolledPosition(RequestOf(event.GetEventType()), GetScrollPos(orientation), event.GetPosition(),
                                        GetScrollRange(orientation), extent);
  wxPoint at = inner_->GetPosition();
  (orientation == wxHORIZONTAL ? at.x : at.y) = -position;
  inner_->Move(at);
  SetScrollPos(orientation, position);
}
