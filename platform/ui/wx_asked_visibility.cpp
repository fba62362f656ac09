#include "platform/ui/wx_asked_visibility.h"

namespace zr::ui {

// A top-level window starts hidden.
AskedVisibility::AskedVisibility(wxTopLevelWindow& window) : window_(window), asked_(false) {
  window_.Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown() || asked_) return;
    // Queued on the window, so it goes with the window; by then a new request may have come.
    window_.CallAfter([this] {
      if (!asked_ && window_.IsShown()) window_.Show(false);
    });
  });
}

}  // namespace zr::ui
