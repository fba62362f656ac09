// The learning slider's window: painting, dragging through the mouse-following loop, double-click
// and hover texts.
#include "dictworkbench/panes/wx_learning_slider.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "appframework/wx_language_fonts.h"
#include "appframework/wx_offscreen_drawing.h"
#include "dictworkbench/panes/entry_field_names.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/wx_sound_player.h"
#include "platform/ui/wx_track_mouse.h"
#include "platform/ui/wx_xpm.h"

namespace {

// Right and bottom lie one past the last pixel, which the half-open hit test in OnLeftDown counts
// on; wxRect's own GetRight is one less.
RECT ToRECT(const wxRect& rect) { return RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}; }

// The program's player of the slider's tones.
zr::ui::SoundPlayer& SliderSounds() {
  // The static makes the sounds go into the program's table once, at the first use; the comma only
  // gives the call a value to store.
  static const bool added = (AddLearningSliderSounds(zr::ui::ResourceTable::Program()), true);
  (void)added;
  // Kept to the end of the process: it is never destroyed after the toolkit's sound machinery.
  static auto* player = new zr::ui::WxSoundPlayer;
  return *player;
}

}  // namespace

// The pictures are registered at the first call, so callers need no setup. An unknown number gives
// an invalid bitmap, which DrawLearningScale tests for before drawing.
wxBitmap LearningThumbBitmap(int number) {
  static const bool added = (AddLearningSliderPictures(zr::ui::ResourceTable::Program()), true);
  (void)added;
  const std::string* xpm = zr::ui::ResourceTable::Program().Find("BITMAP", zr::ui::NumberedResourceName(number));
  return xpm ? zr::ui::BitmapFromXpmText(*xpm) : wxBitmap();
}

void DrawLearningScale(wxDC& dc, const wxRect& rect, const LearningValues& values, float defaultValue, int highlighted,
                       bool disabled) {
  // Drawn from back to front: the track, the blue mark of the default value, then the thumbs, so a
  // thumb covers the mark where they meet.
  const int left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
  const int x0 = left + 4, x1 = right - 4;
  // The track keeps 4 pixels free at each end, so a rectangle 100 wide at x 0 has it from 4 to 96,
  // and one of 8 pixels or less draws nothing.
  if (x0 >= x1) return;
  // With no known value and no known default there is not even a track, only the background the
  // caller has painted.
  bool anyKnown = defaultValue != kUnknownLearning;
  for (const auto& entry : values) anyKnown = anyKnown || entry.second != kUnknownLearning;
  if (anyKnown) {
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW), 1));
    const int y = top + (bottom - top) / 2;
    dc.DrawLine(x0, y, x1, y);
    dc.DrawLine(x0, y + 1, x1, y + 1);
  }
  if (defaultValue != kUnknownLearning) {
    dc.SetPen(wxPen(wxColour(0, 0, 255), 1));
    const int x = LearningScaleX(x0, x1, defaultValue);
    dc.DrawLine(x, top + 2, x, bottom - 2);
  }
  // Counts unknown values too, so that `highlighted` names a place in the whole set and not among
  // the thumbs drawn.
  int index = 0;
  for (const auto& [name, value] : values) {
    if (value != kUnknownLearning) {
      const wxBitmap thumb = LearningThumbBitmap(ThumbBitmapFor(value, index, highlighted, disabled));
      // Centred on its value: a thumb 11 wide for x = 50 starts at 45. White in the picture is
      // left out.
      if (thumb.IsOk())
        DrawTransparentBitmap(dc, thumb, LearningScaleX(x0, x1, value) - thumb.GetWidth() / 2,
                              top + (bottom - top - thumb.GetHeight()) / 2, *wxWHITE);
    }
    ++index;
  }
}

// The thumbs' places depend on the full width, so a resize must repaint everything and not only
// the newly uncovered strip.
LearningControl::LearningControl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxFULL_REPAINT_ON_RESIZE),
      HoverWndOwnerMixin(this),
      sounds_(&SliderSounds()) {
  SetName("LearningControl");
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &LearningControl::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &LearningControl::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &LearningControl::OnLeftDClick, this);
}

void LearningControl::SetValues(const LearningValues& values) {
  // The flag is left by a drag or a double-click. Clearing it here repaints and removes the hover
  // even when the new values equal the ones the user has just set, where the comparison below
  // would return early.
  if (changed) {
    changed = false;
    ValuesChanged();
  }
  if (values == values_) return;
  values_ = values;
  Refresh();
  // Paints at once instead of waiting for the event loop.
  Update();
}

// Replaces the whole set with this one value; other names are dropped.
void LearningControl::SetValue(const std::u16string& name, float value) { SetValues({{name, value}}); }

float LearningControl::GetValue(const std::u16string& name) const {
  // A missing name gives the same answer as a value stored as unknown.
  const auto found = values_.find(name);
  return found == values_.end() ? kUnknownLearning : found->second;
}

void LearningControl::SetDefaultValue(float value) {
  if (value == default_) return;
  default_ = value;
  ValuesChanged();
}

wxRect LearningControl::GetSliderRect() { return GetClientRect(); }

wxColour LearningControl::GetSliderBackgroundColour() {
  return IsEnabled() ? backgroundColour : wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR);
}

wxColour ButtonBackgroundLearningControl::GetSliderBackgroundColour() {
  return wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNFACE : wxSYS_COLOUR_SCROLLBAR);
}

void LearningControl::ValuesChanged() {
  // The hover text is made from the values, so one still showing would be out of date.
  RemoveHover();
  Refresh();
}

bool LearningControl::Enable(bool enable) {
  const bool result = wxWindow::Enable(enable);
  // The background and the thumbs' pictures both depend on the enabled state.
  Refresh();
  return result;
}

void LearningControl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(GetSliderBackgroundColour()));
  dc.Clear();
  DrawLearningScale(dc, GetSliderRect(), values_, default_, -1, !IsEnabled());
}

// Draws straight to the window so the thumb follows the cursor during a drag without waiting for a
// paint event. The old picture is covered with the background first; -1 highlights no thumb.
void LearningControl::DrawNow(int highlighted) {
  wxClientDC dc(this);
  const wxRect slider = GetSliderRect();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(GetSliderBackgroundColour()));
  dc.DrawRectangle(slider);
  DrawLearningScale(dc, slider, values_, default_, highlighted, !IsEnabled());
}

void LearningControl::Play(const char* sound, bool loop) {
  if (soundOn && sounds_) sounds_->Play(sound, loop);
}

void LearningControl::OnLeftDown(wxMouseEvent& event) {
  const wxBitmap thumb = LearningThumbBitmap(kThumbBitmap);
  const RECT slider = ToRECT(GetSliderRect());
  const wxPoint at = event.GetPosition();
  auto dragged = values_.end();
  // The thumb picture serves only for its size here. Where thumbs overlap, the first in the set's
  // order is taken, and a press that hits none leaves without a sound.
  for (auto entry = values_.begin(); entry != values_.end(); ++entry) {
    const RECT hit = ThumbHitRect(slider, entry->second, thumb.GetWidth(), thumb.GetHeight());
    if (at.x >= hit.left && at.x < hit.right && at.y >= hit.top && at.y < hit.bottom) {
      dragged = entry;
      break;
    }
  }
  if (dragged == values_.end()) return;
  RemoveHover();
  Play(kMoveWeightSound, true);
  // The track in screen coordinates, and the band of the control the cursor must stay in.
  const wxRect screen = GetScreenRect();
  // Screen coordinates because the loop below reports the cursor that way. A control 100 wide at
  // screen x 0 gives 4 to 97, with the right end one pixel past the drawn track's 96.
  const int trackLeft = screen.x + 4, trackRight = screen.x + screen.width - 3;
  DrawNow(0);
  bool moved = false;
  zr::ui::TrackMouse(this, [&](const wxPoint& cursor) {
    if (cursor.y < screen.y || cursor.y >= screen.y + screen.height) return;
    const float value = LearningValueAt(cursor.x, trackLeft, trackRight);
    // Cursor moves that leave the value as it was cause no redraw.
    if (value == dragged->second) return;
    // Written through the iterator into the set itself, with no entry added or removed, so DrawNow
    // already shows the new place.
    dragged->second = value;
    moved = true;
    DrawNow(0);
  });
  DrawNow(-1);
  // However the drag ended (a lost capture or Escape as a release), the closing sound ends the
  // looping one.
  Play(kMoveWeightDoneSound, false);
  // A press and release without a new value leaves `changed` alone, so it stands only for a real
  // edit and stays set until SetValues clears it.
  if (moved) {
    changed = true;
    ValuesChanged();
  }
}

void LearningControl::OnLeftDClick(wxMouseEvent& event) {
  const wxRect slider = GetSliderRect();
  // The same track ends as in a drag, but in client coordinates, as the event gives them.
  const float value = LearningValueAt(event.GetPosition().x, slider.x + 4, slider.x + slider.width - 3);
  Play(kMoveWeightDoneSound, false);
  // The tone sounds on each double-click, while the flag and the repaint wait for this call to
  // answer true.
  if (SetKnownValues(values_, value)) {
    changed = true;
    ValuesChanged();
  }
}

bool LearningControl::GetHoverInfo(wxPoint& point, wxRect& rect, wxFont& font, std::vector<std::u16string>& texts) {
  if (!IsShownOnScreen()) return false;
  const wxPoint client = ScreenToClient(point);
  const wxBitmap thumb = LearningThumbBitmap(kThumbBitmap);
  const wxRect slider = GetSliderRect();
  RECT hover = ToRECT(slider);
  // `hover` goes in as the slider's area and comes back as the area the text belongs to, which
  // becomes the hover's rectangle below.
  const std::u16string text = LearningHoverText(values_, hover, client.x, client.y, thumb.GetWidth(), thumb.GetHeight(),
                                                CurrentUILanguage(), hover);
  // Nothing to tell at this point; the caller's arguments are still untouched.
  if (text.empty()) return false;
  const LOGFONTA logFont = GetLanguageLogFont(zr::Utf8ToUtf16(UILanguageNameString()), true);
  font = FontOfLogFont(logFont);
  texts = {text};
  rect = wxRect(ClientToScreen(wxPoint(hover.left, hover.top)), wxSize(hover.Width(), hover.Height()));
  // A LOGFONT height is negative when it means character height, so its size is taken: -13 sets
  // the text 13 pixels above the rectangle. The cap at 1000 keeps an extreme height within an int.
  const long long raise = std::min(std::llabs(static_cast<long long>(logFont.lfHeight)), 1000LL);
  point = rect.GetTopLeft() - wxPoint(0, static_cast<int>(raise));
  return true;
}
