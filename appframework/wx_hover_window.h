// The hover window a main window shows over its panes when the mouse rests on a word: a small
// pop-up of text lines that never takes the focus, shown after a delay and removed when the
// mouse leaves the rectangle it describes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/event.h>
#include <wx/timer.h>

#include "platform/ui/wx_hover_popup.h"

class wxWindow;

class HoverWndOwner {
 public:
  HoverWndOwner() = default;
  virtual ~HoverWndOwner();
  HoverWndOwner(const HoverWndOwner&) = delete;
  HoverWndOwner& operator=(const HoverWndOwner&) = delete;

  // The window the hover belongs to (not owned).
  void SetHoverOwnerWindow(wxWindow* owner) { owner_ = owner; }
  // Whether a hover may show now; by default while the owner is shown.
  virtual bool MayShowHover();
  // What to show for the cursor at `point` (screen): true with the rectangle (screen) the texts
  // describe, their font and lines, and `point` moved to where the hover's top-left goes.
  virtual bool GetHoverInfo(wxPoint& point, wxRect& rect, wxFont& font, std::vector<std::u16string>& texts) = 0;
  virtual uint32_t GetHoverDelay() { return 200; }
  // Where the hover is looked for: the owner's screen rectangle with its shown children's.
  virtual wxRect HoverRegion();

  // One idle step at `now` (milliseconds) with the cursor at `cursor` (screen): shows, moves or
  // removes the hover; a hover shown goes when it may not show any more or the cursor has left its
  // rectangle. Answers in how many milliseconds the hover wants the next step (0: none).
  uint32_t HoverIdleWork(uint32_t now, wxPoint cursor);
  // Notes the time, forgets the rectangle and removes the hover window.
  void DestroyHoverWnd(uint32_t now);
  // The cursor moved: outside the current rectangle the hover goes.
  void NoteCursorMoved(uint32_t now, wxPoint cursor);

  zr::ui::HoverPopup* HoverWindow() const { return hover_; }
  const wxRect& HoverRect() const { return rect_; }
  void SetHoverEnabled(bool on) { enabled_ = on; }
  bool HoverEnabled() const { return enabled_; }

 private:
  wxWindow* owner_ = nullptr;
  wxRect rect_;
  zr::ui::HoverPopup* hover_ = nullptr;
  uint32_t lastChange_ = 0;
  bool enabled_ = true;
};

// A hover owner that drives itself on its window: a mouse move outside the hover's rectangle
// removes it and wakes the next step after the delay (a one-shot timer, as no idle passes come
// without input), the wheel or a change of visibility removes it. Hovers show only while the
// window is shown and its top-level window is active.
class HoverWndOwnerMixin : public HoverWndOwner {
 public:
  explicit HoverWndOwnerMixin(wxWindow* window);
  ~HoverWndOwnerMixin() override;
  bool MayShowHover() override;
  // Milliseconds of a steady clock, the time of the hover's steps.
  static uint32_t HoverTickCount();
  // Removes the hover now.
  void RemoveHover() { DestroyHoverWnd(HoverTickCount()); }

 private:
  void Wake(uint32_t milliseconds);
  void OnTimer(wxTimerEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnShow(wxShowEvent& event);

  wxWindow* window_;
  wxTimer timer_;
};
