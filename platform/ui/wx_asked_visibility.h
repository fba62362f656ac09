// The visibility last asked of a top-level window, kept apart from the toolkit's own flag.
#pragma once

#include <wx/toplevel.h>

namespace zr::ui {

// A show and a hide asked in quick succession can meet a window manager that maps the frame only
// after the hide: the toolkit's map handler then takes the frame as shown again, and a client
// asking whether it is visible would hear "yes" after hiding it. The window tells this object of
// every request (from its `Show` override); clients read `Asked`, and a show event that
// contradicts the last request hides the frame again once the event has been handled.
class AskedVisibility {
 public:
  explicit AskedVisibility(wxTopLevelWindow& window);
  AskedVisibility(const AskedVisibility&) = delete;
  AskedVisibility& operator=(const AskedVisibility&) = delete;

  void Ask(bool show) { asked_ = show; }
  bool Asked() const { return asked_; }

 private:
  wxTopLevelWindow& window_;
  bool asked_;
};

}  // namespace zr::ui
