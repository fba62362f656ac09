// The scrolling check-box list's window.
#include "dictworkbench/panes/wx_simple_scroller.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "dictworkbench/panes/check_box_columns.h"
#include "platform/kernel/code_pages.h"

namespace {

ScrollRequest RequestOf(wxEventType type) {
  if (type == wxEVT_SCROLLWIN_LINEUP) return ScrollRequest::LineUp;
  if (type == wxEVT_SCROLLWIN_LINEDOWN) return ScrollRequest::LineDown;
  if (type == wxEVT_SCROLLWIN_PAGEUP) return ScrollRequest::PageUp;
  if (type == wxEVT_SCROLLWIN_PAGEDOWN) return ScrollRequest::PageDown;
  if (type == wxEVT_SCROLLWIN_TOP) return ScrollRequest::Top;
  if (type == wxEVT_SCROLLWIN_BOTTOM) return ScrollRequest::Bottom;
  if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE) return ScrollRequest::Thumb;
  return ScrollRequest::EndScroll;
}

}  // namespace

SimpleScroller::SimpleScroller(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxHSCROLL | wxVSCROLL | wxALWAYS_SHOW_SB) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  inner_ = new wxWindow(this, wxID_ANY, wxPoint(0, 0), wxSize(1000, 1000));
  inner_->SetBackgroundColour(GetBackgroundColour());
  for (auto type :
       {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(type, &SimpleScroller::OnScroll, this);
}

std::vector<wxCheckBox*> SimpleScroller::AddCheckBoxes(const std::vector<std::u16string>& texts, const wxFont& font) {
  const wxFont used = font.IsOk() ? font : GetParent()->GetFont();
  wxClientDC dc(this);
  dc.SetFont(used);
  std::vector<wxString> labels;
  std::vector<int> widths;
  for (const std::u16string& text : texts) {
    labels.push_back(wxString::FromUTF8(zr::Utf16ToUtf8(text)));
    widths.push_back(dc.GetTextExtent(labels.back()).x);
  }
  const wxSize units = GetParent()->ConvertDialogToPixels(wxSize(4, 8));
  const std::vector<RECT> boxes = CheckBoxColumns(widths, GetClientSize().y, {units.x, units.y});
  std::vector<wxCheckBox*> created;
  for (size_t n = 0; n < boxes.size(); ++n) {
    const RECT& box = boxes[n];
    auto* check = new wxCheckBox(inner_, 1000 + static_cast<int>(n), labels[n], wxPoint(box.left, box.top),
                                 wxSize(box.Width(), box.Height()));
    check->SetFont(used);
    created.push_back(check);
  }
  const RECT extent = CheckBoxesExtent(boxes);
  if (inner_->GetSize() != wxSize(extent.right, extent.bottom)) inner_->SetSize(extent.right, extent.bottom);
  UpdateScrollBars();
  return created;
}

void SimpleScroller::UpdateScrollBars() {
  const wxSize client = GetClientSize(), inner = inner_->GetClientSize();
  SetScrollbar(wxHORIZONTAL, 0, client.x + 1, inner.x);
  SetScrollbar(wxVERTICAL, 0, client.y + 1, inner.y);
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
