// The one wait of the window tests: the toolkit's events are handled until what the test waits
// for has happened, never for a fixed time.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <memory>
#include <source_location>
#include <string_view>

namespace zr::ui {

// Handles what the toolkit has pending: an event loop a test made active without running it (one
// that serves the desktop services' connection) waits up to 10 ms for its next event; otherwise
// the application yields (events, queued work, one idle pass) and waits up to 10 ms for more.
inline void PumpEventsOnce() {
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive(); loop && !loop->IsRunning() && !loop->IsYielding()) {
    loop->DispatchTimeout(10);
    wxTheApp->ProcessPendingEvents();
    return;
  }
  wxTheApp->Yield(true);
  // A loop of its own, not made active, only waits: work another thread or process hands this
  // thread (a call into its apartment, queued work) then ends the wait at once, as it wakes a
  // running loop.
  wxGUIEventLoop wait;
  wait.DispatchTimeout(10);
}

// Handles the toolkit's events until `condition` holds: true as soon as it does, false when
// `timeout` passes first. For a wait whose other outcome the test checks itself.
template <class Condition>
bool PumpUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  wxStopWatch watch;
  while (!condition()) {
    if (watch.Time() > timeout.count()) return condition();
    PumpEventsOnce();
  }
  return true;
}

// As PumpUntil, and a test failure at the caller's line when the condition never held, naming
// what was awaited and for how long.
template <class Condition>
bool SettleUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10),
                 std::string_view what = "the condition",
                 std::source_location caller = std::source_location::current()) {
  if (PumpUntil(condition, timeout)) return true;
  ADD_FAILURE_AT(caller.file_name(), static_cast<int>(caller.line()))
      << "waited " << timeout.count() << " ms for " << what << ", in vain";
  return false;
}

// Refreshes `window` and answers a condition that holds once it has been drawn again: a window the
// test showed has then been mapped by the window manager and laid out, and what it shows is on the
// screen. SettleUntil(DrawnAgain(window), ...) waits for that.
inline std::function<bool()> DrawnAgain(wxWindow* window) {
  auto drawn = std::make_shared<bool>(false);
  window->Bind(wxEVT_PAINT, [drawn](wxPaintEvent& event) {
    *drawn = true;
    event.Skip();
  });
  window->Refresh();
  return [drawn] { return *drawn; };
}

// Handles the toolkit's events for `time`: for checking that something does not happen within
// it, and for the fixed waits that are still to be turned into SettleUntil.
inline void PumpFor(std::chrono::milliseconds time) {
  wxStopWatch watch;
  do PumpEventsOnce();
  while (watch.Time() < time.count());
}

}  // namespace zr::ui
