// The pop-up window's icon bar left of its text pane: the pushpin (keeps the window at a fixed
// place), the engine button (the current language pair; its menu offers the installed engines)
// and the menu button (the window's menu), each with a tooltip in the interface language. A drag
// on the bar itself moves the window; the buttons' commands go up to the window.
#pragma once

#include <wx/window.h>

#include "appframework/wx_engine_chooser_button.h"
#include "appframework/wx_tool_tip_aware_bitmap_button.h"
#include "popuptranslator/icon_bar_layout.h"

namespace keyglint {

inline constexpr int kIconBarId = 667;
inline constexpr int kPushpinId = 5005;
inline constexpr int kMenuButtonId = 5001;
inline constexpr int kEngineButtonId = 668;

// The pictures of the pushpin (not pinned, pinned) and the menu button, 16 by 15.
wxBitmap PushpinPicture(bool pinned);
wxBitmap MenuButtonPicture();

class PushPinIcon : public ToolTipAwareBitmapButton {
 public:
  explicit PushPinIcon(wxWindow* parent);
  void SetPinned(bool pinned);
  bool IsPinned() const { return pinned_; }

 protected:
  // The pinned picture while pinned, whatever the press.
  const wxBitmap& PictureToDraw() const override;

 private:
  bool pinned_ = false;
};

class MenuIcon : public ToolTipAwareBitmapButton {
 public:
  explicit MenuIcon(wxWindow* parent);
};

class MyEngineChooserButton : public EngineChooserButton_SupportEngineOptions {
 public:
  explicit MyEngineChooserButton(wxWindow* parent);
};

class IconBar : public wxWindow {
 public:
  explicit IconBar(wxWindow* parent);
  // Shows the chosen buttons in their places and sizes the bar (as tall as `height`); answers
  // the layout.
  IconBarLayout LayOutButtons(const IconBarShown& shown, int height);
  // The tooltips in the current interface language.
  void RefreshTexts();
  PushPinIcon* Pushpin() { return pushpin_; }
  MenuIcon* Menu() { return menu_; }
  MyEngineChooserButton* Engine() { return engine_; }

 private:
  PushPinIcon* pushpin_;
  MyEngineChooserButton* engine_;
  MenuIcon* menu_;
};

}  // namespace keyglint
