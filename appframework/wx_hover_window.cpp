// The hover window of a main window's panes.
#include "appframework/wx_hover_window.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "platform/kernel/code_pages.h"

namespace {

constexpr int kMargin = 3;
constexpr int kMaxLineWidth = 1000;

// A tool-tip-like window of text lines.
class HoverPopup : public wxPopupWindow {
 public:
  HoverPopup(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_SIMPLE) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    Bind(wxEVT_PAINT, &HoverPopup::OnPaint, this);
  }
  void SetLines(const std::vector<std::u16string>& texts, const wxFont& font) {
    SetFont(font);
    lines_.clear();
    std::vector<wxSize> sizes;
    wxClientDC dc(this);
    dc.SetFont(font);
    for (const std::u16string& text : texts) {
      wxString line = wxString::FromUTF8(zr::Utf16ToUtf8(text));
      wxSize size = dc.GetTextExtent(line.empty() ? wxString(" ") : line);
      size.x = std::min(size.x, kMaxLineWidth);
      sizes.push_back(size);
      lines_.push_back(line);
    }
    SetClientSize(HoverWindowSize(sizes));
    Refresh();
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    int y = kMargin;
    for (const wxString& line : lines_) {
      dc.DrawText(line, kMargin, y);
      y += dc.GetTextExtent(line.empty() ? wxString(" ") : line).y;
    }
  }
  std::vector<wxString> lines_;
};

}  // namespace

wxSize HoverWindowSize(const std::vector<wxSize>& lines) {
  wxSize size(0, 0);
  for (const wxSize& line : lines) {
    size.x = std::max(size.x, line.x);
    size.y += line.y;
  }
  return wxSize(size.x + 2 * kMargin, size.y + 2 * kMargin);
}

HoverWndOwner::~HoverWndOwner() {
  if (hover_) hover_->Destroy();
}

bool HoverWndOwner::MayShowHover() { return owner_ && owner_->IsShownOnScreen(); }

wxRect HoverWndOwner::HoverRegion() {
  if (!owner_) return {};
  wxRect region = owner_->GetScreenRect();
  for (wxWindow* child : owner_->GetChildren())
    if (child->IsShown() && !child->IsTopLevel()) region.Union(child->GetScreenRect());
  return region;
}

uint32_t HoverWndOwner::HoverIdleWork(uint32_t now, wxPoint cursor) {
  if (!enabled_ || !MayShowHover()) return 0;
  const uint32_t waited = now - lastChange_;
  if (!HoverRegion().Contains(cursor) || rect_.Contains(cursor)) return 0;
  if (waited < GetHoverDelay()) return GetHoverDelay() - waited;
  wxPoint point = cursor;
  wxRect rect;
  wxFont font = owner_->GetFont();
  std::vector<std::u16string> texts;
  if (!GetHoverInfo(point, rect, font, texts)) {
    if (hover_ && hover_->IsShown()) DestroyHoverWnd(now);
    lastChange_ = now;
    return 0;
  }
  rect_ = rect;
  if (!hover_) hover_ = new HoverPopup(owner_);
  static_cast<HoverPopup*>(hover_)->SetLines(texts, font);
  hover_->Position(point, wxSize(0, 0));
  hover_->Show();
  lastChange_ = now;
  return 0;
}

void HoverWndOwner::DestroyHoverWnd(uint32_t now) {
  lastChange_ = now;
  rect_ = wxRect();
  if (hover_) {
    hover_->Destroy();
    hover_ = nullptr;
  }
}

void HoverWndOwner::NoteCursorMoved(uint32_t now, wxPoint cursor) {
  if (!rect_.Contains(cursor)) DestroyHoverWnd(now);
}
