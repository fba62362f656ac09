// A small button that is only its picture (no button face), with a tooltip in the interface
// language: its normal picture, and where given the ones for pressed, focused and disabled.
// A click sends a button command with the control's id to the parent.
#pragma once

#include <string>

#include <wx/bitmap.h>
#include <wx/control.h>

class ToolTipAwareBitmapButton : public wxControl {
 public:
  ToolTipAwareBitmapButton(wxWindow* parent, int id, const std::string& toolTip, const wxBitmap& normal,
                           const wxBitmap& selected = wxNullBitmap, const wxBitmap& focus = wxNullBitmap,
                           const wxBitmap& disabled = wxNullBitmap);

  // The normal picture's size, read once.
  virtual wxSize GetBitmapSize();
  // Replaces the tooltip (held to kToolTipCharacters).
  virtual void SetToolTipText(const std::string& text);
  const std::string& ToolTipText() const { return toolTip_; }
  void SetBitmaps(const wxBitmap& normal, const wxBitmap& selected);

 protected:
  // The picture for the button's state; a subclass may choose otherwise.
  virtual const wxBitmap& PictureToDraw() const;
  bool Pressed() const { return pressed_; }
  wxSize DoGetBestSize() const override;
  const wxBitmap& Normal() const { return normal_; }
  const wxBitmap& Selected() const { return selected_; }
  const wxBitmap& Focus() const { return focus_; }
  const wxBitmap& Disabled() const { return disabled_; }

 private:
  void Paint();

  wxBitmap normal_, selected_, focus_, disabled_;
  std::string toolTip_;
  wxSize bitmapSize_{-1, -1};
  bool pressed_ = false;
};
