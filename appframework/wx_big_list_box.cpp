// The big list box as a window.
#include "appframework/wx_big_list_box.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <utility>

#include "appframework/wx_offscreen_drawing.h"
#include "platform/kernel/code_pages.h"

namespace {

// Joins the list logic of MFCBigListBox to a wxWidgets window: mouse, key and scroll events become
// ClickAt, OnKey and OnScroll calls, and the window supplies text measuring, redrawing and the
// scroll bar. Painting runs from PaintOn through DrawItem to DrawItemText on an off-screen canvas
// that is copied to the target at the end. Measuring and drawing must use the same font and the
// same WrapTextLines, or item heights would not match the drawn lines. TextBigListBox adds a list
// of texts as the item source.
wxString FromUtf16(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

wxRect ToWx(const RECT& rect) { return wxRect(rect.left, rect.top, rect.Width(), rect.Height()); }

// RECT holds right and bottom edges where wxRect holds a size: a wxRect at 10, 20 of 100 by 15
// becomes {10, 20, 110, 35}.
RECT FromWx(const wxRect& rect) { return RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}; }

}  // namespace

// Fills each line as far as it fits. With room for five equally wide characters, "ab cdef"
// overflows at "e", breaks at the blank and gives "ab" and "cdef".
std::vector<wxString> WrapTextLines(const wxDC& dc, const wxString& text, int width) {
  std::vector<wxString> lines;
  wxString line;
  auto fits = [&](const wxString& candidate) { return dc.GetTextExtent(candidate).x <= width; };
  // The index runs one past the end so that the last line is stored by the same branch as a line
  // break. An empty text therefore gives one empty line, and "a\n" gives "a" and an empty line.
  for (size_t i = 0; i <= text.length(); ++i) {
    if (i == text.length() || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      continue;
    }
    wxString next = line + text[i];
    // An empty line takes its first character even when that is too wide; otherwise a very narrow
    // width would produce empty lines.
    if (line.empty() || fits(next)) {
      line = next;
      continue;
    }
    // Too wide: break after the last blank of the line when there is one, else before this
    // character.
    size_t blank = line.find_last_of(' ');
    // A blank that no longer fits ends the line and is dropped, so the next line does not begin
    // with it.
    if (text[i] == ' ') {
      lines.push_back(line);
      line.clear();
    } else if (blank != wxString::npos && blank > 0) {
      // A blank at position 0 is no place to break, as it would store an empty line.
      lines.push_back(line.substr(0, blank));
      line = line.substr(blank + 1) + text[i];
    } else {
      lines.push_back(line);
      line = text[i];
    }
  }
  return lines;
}

// wxWANTS_CHARS lets Enter and the arrow keys reach OnKeyDown instead of being used for dialog
// navigation. The paint background style leaves the whole client area to PaintOn.
BigListBox_Led::BigListBox_Led(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                               MFCBigListBoxOwner* owner, long style)
    : wxWindow(parent, id, position, size, style | wxVSCROLL | wxWANTS_CHARS),
      MFCBigListBox(owner),
      font_(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintOn(dc);
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Recalculate(true);
    event.Skip();
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { ClickAt(event.GetX(), event.GetY(), 0, false); });
  Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) { ClickAt(event.GetX(), event.GetY(), 0, true); });
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
    // Only the sign of the rotation counts: each wheel event scrolls one line, however large its
    // rotation.
    OnScroll(event.GetWheelRotation() > 0 ? BigListScroll::kLineUp : BigListScroll::kLineDown, 0);
  });
  Bind(wxEVT_KEY_DOWN, &BigListBox_Led::OnKeyDown, this);
  for (const wxEventTypeTag<wxScrollWinEvent>& type :
       {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(type, &BigListBox_Led::OnScrollEvent, this);
  // During construction, virtual calls stop at this class, so overrides in a derived class such as
  // TextBigListBox::GetItemText are not reached from here.
  Recalculate(true);
}

void BigListBox_Led::SetListFont(const wxFont& font) {
  font_ = font;
  // Item heights come from the font, so the layout is worked out again before the redraw.
  Recalculate(true);
  Refresh();
}

int BigListBox_Led::MeasureItemText(const std::u16string& text, int width, bool wrap) {
  wxClientDC dc(this);
  dc.SetFont(font_);
  // Unwrapped text counts as one line. Three wrapped lines at a character height of 16 measure 48.
  const int lines = wrap ? static_cast<int>(WrapTextLines(dc, FromUtf16(text), width).size()) : 1;
  return lines * dc.GetCharHeight();
}

void BigListBox_Led::DrawItemText(wxDC& dc, const std::u16string& text, const wxRect& rect, bool wrap) {
  const wxString shown = FromUtf16(text);
  if (!wrap) {
    dc.DrawText(wxControl::Ellipsize(shown, dc, wxELLIPSIZE_END, rect.width), rect.x, rect.y);
    return;
  }
  int y = rect.y;
  for (const wxString& line : WrapTextLines(dc, shown, rect.width)) {
    dc.DrawText(line, rect.x, y);
    y += dc.GetCharHeight();
  }
}

void BigListBox_Led::PaintOn(wxDC& target) {
  const wxSize size = GetClientSize();
  // A canvas needs a bitmap of at least one pixel each way.
  if (size.x <= 0 || size.y <= 0) return;
  CompatibleCDC canvas(target, size);
  canvas.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  canvas.Clear();
  canvas.SetFont(font_);
  canvas.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  canvas.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  int row = 0;
  // The row number counts from 0 at the first painted row, and DrawItem adds the top item to it:
  // with top item 5, row 2 is item 7. The rows must therefore come in order from the top item.
  for (const BigListRow& painted : RowsToPaint()) DrawItem(canvas, painted.text, ToWx(painted.rect), row++);
  canvas.CopyTo(target, 0, 0);
}

void BigListBox_Led::DrawItem(CompatibleCDC& dc, const std::u16string& text, const wxRect& rect, int row) {
  const BigListRow painted = RowOf(GetTopItem() + row, text, FromWx(rect));
  {
    // A tall item's text moves up under the row: it is cut at the row's edges.
    wxDCClipper clip(dc, rect);
    DrawItemText(dc, painted.text, ToWx(painted.textRect), painted.wrap);
  }
  if (painted.caretFrame) DrawCaretFrame(dc, rect, row);
  // Inverting comes last so that the background, the text and the caret frame are all reversed
  // together.
  if (painted.inverted) dc.InvertAreas({rect});
}

void BigListBox_Led::DrawCaretFrame(CompatibleCDC& dc, const wxRect& rect, int) {
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 1, wxPENSTYLE_DOT));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(rect);
}

wxBitmap BigListBox_Led::PaintedPicture() {
  wxClientDC screen(this);
  const wxSize size = GetClientSize();
  wxBitmap picture(size.x, size.y, screen);
  wxMemoryDC dc(picture);
  PaintOn(dc);
  // The bitmap has to be released from the device context before the caller can use it elsewhere.
  dc.SelectObject(wxNullBitmap);
  return picture;
}

wxString BigListBox_Led::GetLabel() const {
  wxString label;
  for (const BigListRow& row : const_cast<BigListBox_Led*>(this)->RowsToPaint()) {
    if (!label.empty()) label += '\n';
    // An inverted row is marked "* " even when it also has the caret frame; "> " marks a row with
    // the frame alone.
    label += row.inverted ? "* " : row.caretFrame ? "> " : "";
    label += FromUtf16(row.text);
  }
  return label;
}

void BigListBox_Led::RedrawRect(const RECT& rect, bool now) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  RefreshRect(ToWx(rect), false);
  // RefreshRect only marks the area for a later paint; Update carries that paint out before
  // returning.
  if (now) Update();
}

void BigListBox_Led::RepaintNow() {
  Refresh(false);
  Update();
}

void BigListBox_Led::SetScrollBar(int range, int page, int position) {
  // Positions 0 to the item count, as many as a page under the thumb; shown disabled when all
  // fit.
  SetScrollbar(wxVERTICAL, position, page, range + 1);
}

void BigListBox_Led::OnKeyDown(wxKeyEvent& event) {
  BigListKey key = BigListKey::kOther;
  switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: key = BigListKey::kEnter; break;
    case WXK_EXECUTE: key = BigListKey::kExecute; break;
    case WXK_UP:
    case WXK_NUMPAD_UP: key = BigListKey::kUp; break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: key = BigListKey::kDown; break;
    default: break;
  }
  // A key the list does not take goes on to the default handling.
  if (!OnKey(key)) event.Skip();
}

void BigListBox_Led::OnScrollEvent(wxScrollWinEvent& event) {
  static const std::pair<wxEventType, BigListScroll> kRequests[] = {
      {wxEVT_SCROLLWIN_TOP, BigListScroll::kTop},
      {wxEVT_SCROLLWIN_BOTTOM, BigListScroll::kBottom},
      {wxEVT_SCROLLWIN_LINEUP, BigListScroll::kLineUp},
      {wxEVT_SCROLLWIN_LINEDOWN, BigListScroll::kLineDown},
      {wxEVT_SCROLLWIN_PAGEUP, BigListScroll::kPageUp},
      {wxEVT_SCROLLWIN_PAGEDOWN, BigListScroll::kPageDown},
      {wxEVT_SCROLLWIN_THUMBTRACK, BigListScroll::kThumbTrack},
      {wxEVT_SCROLLWIN_THUMBRELEASE, BigListScroll::kThumbPosition},
  };
  for (const auto& [type, request] : kRequests)
    if (event.GetEventType() == type) {
      // The position is passed with each request, though it matters chiefly for thumb movement.
      OnScroll(request, event.GetPosition());
      return;
    }
}

void TextBigListBox::SetTexts(std::vector<std::u16string> texts) {
  texts_ = std::move(texts);
  const int count = static_cast<int>(texts_.size());
  // New texts can have other heights even when their number is unchanged, so the layout is
  // recalculated directly. The texts are replaced first, since either call may ask for them.
  if (count == GetItemCount())
    Recalculate(true);
  else
    SetItemCount(count);
}

std::u16string TextBigListBox::GetItemText(int index) {
  // An index outside the list, such as -1 or the item count, gives an empty text instead of
  // reading past the vector.
  return index >= 0 && index < static_cast<int>(texts_.size()) ? texts_[index] : std::u16string();
}
