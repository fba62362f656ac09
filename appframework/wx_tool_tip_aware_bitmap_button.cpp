// A picture-only button with a tooltip.
#include "appframework/wx_tool_tip_aware_bitmap_button.h"

#include <wx/dcbuffer.h>

#include "appframework/tool_tip_text.h"

// Draws a borderless control that is only a picture and turns mouse presses into button commands.
// The constructor stores the four pictures, sizes the control and binds the handlers. These change
// the shared pressed flag and ask for a repaint, and Paint then draws what PictureToDraw picks for
// the current state. A command goes out on release, not on press.
ToolTipAwareBitmapButton::ToolTipAwareBitmapButton(wxWindow* parent, int id, const std::string& toolTip,
                                                   const wxBitmap& normal, const wxBitmap& selected,
                                                   const wxBitmap& focus, const wxBitmap& disabled)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      normal_(normal),
      selected_(selected),
      focus_(focus),
      disabled_(disabled) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetToolTipText(toolTip);
  SetInitialSize(DoGetBestSize());
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
  // A press soon after another reaches the window as a double click alone: a press all the same.
  for (const auto& press : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK})
    Bind(press, [this](wxMouseEvent&) {
      pressed_ = true;
      // With the mouse captured, a release outside the button still arrives here and ends the
      // press.
      CaptureMouse();
      Refresh();
    });
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
    // A release whose press began elsewhere, or whose capture was lost, sends no command.
    if (!pressed_) return;
    pressed_ = false;
    if (HasCapture()) ReleaseMouse();
    Refresh();
    // Dragging off the button before letting go cancels the click.
    if (!GetClientRect().Contains(event.GetPosition())) return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
  });
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
    pressed_ = false;
    Refresh();
  });
}

wxSize ToolTipAwareBitmapButton::GetBitmapSize() {
  if (bitmapSize_.x < 0 && normal_.IsOk()) bitmapSize_ = normal_.GetSize();
  return bitmapSize_;
}

void ToolTipAwareBitmapButton::SetToolTipText(const std::string& text) {
  toolTip_ = CutTipText(text, kToolTipCharacters);
  SetToolTip(wxString::FromUTF8(toolTip_));
}

void ToolTipAwareBitmapButton::SetBitmaps(const wxBitmap& normal, const wxBitmap& selected) {
  normal_ = normal;
  selected_ = selected;
  // A negative width marks the size as unread, so the next GetBitmapSize takes it from the new
  // picture.
  bitmapSize_ = {-1, -1};
  Refresh();
}

const wxBitmap& ToolTipAwareBitmapButton::PictureToDraw() const {
  // Disabled outranks pressed, and pressed outranks focused; a state without a picture falls
  // through to the next.
  if (!IsEnabled() && disabled_.IsOk()) return disabled_;
  if (pressed_ && selected_.IsOk()) return selected_;
  if (HasFocus() && focus_.IsOk()) return focus_;
  return normal_;
}

wxSize ToolTipAwareBitmapButton::DoGetBestSize() const { return normal_.IsOk() ? normal_.GetSize() : wxSize(16, 16); }

void ToolTipAwareBitmapButton::Paint() {
  // The area is validated even when there is nothing to draw.
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(GetParent()->GetBackgroundColour());
  dc.Clear();
  const wxBitmap& picture = PictureToDraw();
  if (normal_.IsOk() && picture.IsOk()) dc.DrawBitmap(picture, 0, 0, true);
}
