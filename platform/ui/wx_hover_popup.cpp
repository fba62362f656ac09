// The hover pop-up over GTK: an empty input shape passes clicks to the window beneath.
#include "platform/ui/wx_hover_popup.h"

#include <dlfcn.h>

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/display.h>

#include "platform/kernel/code_pages.h"

namespace zr::ui {
namespace {

constexpr int kMargin = 3;
// Limits the text alone, in pixels; the margins come on top, and a single word wider than this
// still widens the pop-up.
constexpr int kWrapWidth = 1000;
const wxColour kBackground(255, 255, 208);

// Gives the toplevel widget an empty input shape, through the toolkit's own calls found in the
// process (wxWidgets links GTK and cairo), so that no GTK headers are needed.
void MakeClickThrough(wxWindow* window) {
  using CreateRegion = void* (*)();
  using DestroyRegion = void (*)(void*);
  using CombineInputShape = void (*)(void*, void*);
  // Each symbol is looked up once per process. If one is missing, the pop-up still works but takes
  // clicks itself.
  static const auto create = reinterpret_cast<CreateRegion>(dlsym(RTLD_DEFAULT, "cairo_region_create"));
  static const auto destroy = reinterpret_cast<DestroyRegion>(dlsym(RTLD_DEFAULT, "cairo_region_destroy"));
  static const auto combine =
      reinterpret_cast<CombineInputShape>(dlsym(RTLD_DEFAULT, "gtk_widget_input_shape_combine_region"));
  if (!create || !destroy || !combine || !window->GetHandle()) return;
  // An empty region is not the same as a null one: empty leaves no point that accepts input, while
  // null would remove the shape and make the whole window clickable again. The caller still owns
  // its region after the call and releases it.
  void* empty = create();
  combine(window->GetHandle(), empty);
  destroy(empty);
}

// An empty line is measured as a blank, so it keeps a full line's height. `SetLines` and `OnPaint`
// both use this, which keeps the measured height equal to the painted one.
int LineHeight(wxDC& dc, const wxString& line) { return dc.GetTextExtent(line.empty() ? wxString(" ") : line).y; }

}  // namespace

HoverPopup::HoverPopup(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_SIMPLE) {
  SetBackgroundColour(kBackground);
  SetForegroundColour(*wxBLACK);
  Bind(wxEVT_PAINT, &HoverPopup::OnPaint, this);
  MakeClickThrough(this);
}

void HoverPopup::SetLines(const std::vector<std::u16string>& lines, const wxFont& font) {
  SetFont(font);
  lines_ = lines;
  shown_.clear();
  wxClientDC dc(this);
  dc.SetFont(font);
  wxSize size(0, 0);
  for (const std::u16string& line : lines)
    for (const wxString& part : WrapText(dc, wxString::FromUTF8(Utf16ToUtf8(line)), kWrapWidth)) {
      size.x = std::max(size.x, dc.GetTextExtent(part).x);
      size.y += LineHeight(dc, part);
      shown_.push_back(part);
    }
  // Widest part by summed heights, plus a margin on each side: two parts 120 and 80 wide, each 15
  // high, give 126 by 36.
  SetClientSize(lines.empty() ? wxSize(0, 0) : wxSize(size.x + 2 * kMargin, size.y + 2 * kMargin));
  Refresh();
}

void HoverPopup::ShowAt(const wxPoint& point) {
  int display = wxDisplay::GetFromPoint(point);
  // A point on no display falls back to the first one, and `FitIntoArea` then pulls the pop-up
  // into it.
  if (display == wxNOT_FOUND) display = 0;
  const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
  // Uses the current size, so `SetLines` has to come before this call for the pop-up to be placed
  // by its new text.
  SetSize(FitIntoArea(wxRect(point, GetSize()), area));
  if (!IsShown()) Show();
}

void HoverPopup::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetFont(GetFont());
  dc.SetTextForeground(GetForegroundColour());
  int y = kMargin;
  for (const wxString& line : shown_) {
    dc.DrawText(line, kMargin, y);
    y += LineHeight(dc, line);
  }
}

wxRect FitIntoArea(wxRect rect, const wxRect& area) {
  // Shrinking comes first, so that the shifts below can always bring the whole rectangle inside.
  rect.width = std::min(rect.width, area.width);
  rect.height = std::min(rect.height, area.height);
  // `GetRight` is the last pixel inside, hence the + 1: in an area 1920 wide from 0, a rectangle
  // at 1900 of width 100 ends at 1999 and moves to 1919 - 100 + 1 = 1820.
  if (rect.GetRight() > area.GetRight()) rect.x = area.GetRight() - rect.width + 1;
  if (rect.GetBottom() > area.GetBottom()) rect.y = area.GetBottom() - rect.height + 1;
  rect.x = std::max(rect.x, area.x);
  rect.y = std::max(rect.y, area.y);
  return rect;
}

std::vector<wxString> WrapText(wxDC& dc, const wxString& text, int width) {
  std::vector<wxString> lines;
  size_t start = 0;
  while (dc.GetTextExtent(text.substr(start)).x > width) {
    // The last blank at which the line still fits, else the first blank (a long word alone).
    size_t cut = wxString::npos;
    // Searching from `start + 1` keeps a leading blank from being the cut, so each pass takes at
    // least one character and the loop ends. With room for ten equal-width characters, "alpha beta
    // gamma" is cut at blank 10, giving "alpha beta" and "gamma".
    for (size_t blank = text.find(' ', start + 1); blank != wxString::npos; blank = text.find(' ', blank + 1)) {
      if (cut != wxString::npos && dc.GetTextExtent(text.substr(start, blank - start)).x > width) break;
      cut = blank;
    }
    // No blank is left to cut at, so the rest becomes one line wider than `width`.
    if (cut == wxString::npos) break;
    lines.push_back(text.substr(start, cut - start));
    start = cut + 1;
  }
  // Runs for empty text too, so the result has at least one line and blank input lines stay
  // visible.
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace zr::ui
