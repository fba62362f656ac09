// The learning slider: one thumb per inflection's learning weight on a track from -1.0 to +1.0,
// a blue mark at the default, dragged or double-clicked by the user, with the weights as hover
// texts; and the slider's picture for panes that draw it in their cells.
#pragma once

#include <wx/window.h>

#include "appframework/wx_hover_window.h"
#include "dictworkbench/panes/learning_slider.h"
#include "platform/ui/sound_player.h"

class wxDC;

// The sounds of the slider: looped while a thumb is dragged, and once when a drag ends or on a
// double-click.
inline constexpr const char* kMoveWeightSound = "MoveWeightSound";
inline constexpr const char* kMoveWeightDoneSound = "MoveWeightDoneSound";

// Draws the track from rect.x + 4 to the right edge - 4, the default mark and the thumbs, thumb
// `highlighted` (an index into `values`, -1 none) highlighted. Nothing when the rectangle is
// narrower than 9 pixels.
void DrawLearningScale(wxDC& dc, const wxRect& rect, const LearningValues& values, float defaultValue, int highlighted,
                       bool disabled);

class LearningControl : public wxWindow, public HoverWndOwnerMixin {
 public:
  LearningControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);

  // Takes the values, clearing `changed` (and dropping the hover); repaints at once unless they
  // equal the current ones.
  void SetValues(const LearningValues& values);
  void SetValue(const std::u16string& name, float value);
  // -2.0 for a name the slider does not hold.
  float GetValue(const std::u16string& name) const;
  const LearningValues& GetValues() const { return values_; }
  void SetDefaultValue(float value);
  float GetDefaultValue() const { return default_; }
  // The sounds go to this player (not owned; the program's own player of the tones at first);
  // null plays none.
  void SetSoundPlayer(zr::ui::SoundPlayer* player) { sounds_ = player; }

  // The slider's rectangle: the client area.
  virtual wxRect GetSliderRect();
  // Enabled: the background colour (white unless set); disabled: the scroll bar colour.
  virtual wxColour GetSliderBackgroundColour();
  // Drops the hover and repaints.
  virtual void ValuesChanged();

  bool Enable(bool enable = true) override;
  bool GetHoverInfo(wxPoint& point, wxRect& rect, wxFont& font, std::vector<std::u16string>& texts) override;

  // Play the sounds while dragging and on double-click (off at first).
  bool soundOn = false;
  // The user changed a value since the values were last set.
  bool changed = false;
  wxColour backgroundColour = *wxWHITE;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftDClick(wxMouseEvent& event);
  void Play(const char* sound, bool loop);
  // Erases the slider and draws it with the current values.
  void DrawNow(int highlighted);

  LearningValues values_;
  float default_ = kUnknownLearning;
  zr::ui::SoundPlayer* sounds_ = nullptr;
};

// The slider on the button face.
class ButtonBackgroundLearningControl : public LearningControl {
 public:
  using LearningControl::LearningControl;
  wxColour GetSliderBackgroundColour() override;
};

// The thumb picture of the program's resources (added on first use).
wxBitmap LearningThumbBitmap(int number);
