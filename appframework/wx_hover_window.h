// The hover window a main window shows over its panes when the mouse rests on a word: a small
// pop-up of text lines that never takes the focus, shown after a delay and removed when the
// mouse leaves the rectangle it describes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>

class wxPopupWindow;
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
  // removes the hover. Answers in how many milliseconds the hover wants the next step (0: none).
  uint32_t HoverIdleWork(uint32_t now, wxPoint cursor);
  // Notes the time, forgets the rectangle and removes the hover window.
  void DestroyHoverWnd(uint32_t now);
  // The cursor moved: outside the current rectangle the hover goes.
  void NoteCursorMoved(uint32_t now, wxPoint cursor);

  wxPopupWindow* HoverWindow() const { return hover_; }
  const wxRect& HoverRect() const { return rect_; }
  void SetHoverEnabled(bool on) { enabled_ = on; }
  bool HoverEnabled() const { return enabled_; }

 private:
  wxWindow* owner_ = nullptr;
  wxRect rect_;
  wxPopupWindow* hover_ = nullptr;
  uint32_t lastChange_ = 0;
  bool enabled_ = true;
};

// The size of a hover for lines of the given sizes: the widest line and the summed heights, each
// with 6 pixels more.
wxSize HoverWindowSize(const std::vector<wxSize>& lines);
