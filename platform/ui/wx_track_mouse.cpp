// The mouse-following loop over a nested wx event loop.
#include "platform/ui/wx_track_mouse.h"

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace zr::ui {

// The handlers are lambdas over this call's locals, so they stay bound just while the nested loop
// runs and are unbound before the return. The events and the poll timer share `step` and `finish`,
// so a movement or an ending counts the same whichever notices it.
TrackEnd TrackMouse(wxWindow* window, const std::function<void(const wxPoint& screen)>& moved) {
  window->CaptureMouse();
  if (!window->HasCapture()) {
    if (wxWindow::GetCapture() == window) window->ReleaseMouse();
    return TrackEnd::CaptureLost;
  }
  wxGUIEventLoop loop;
  TrackEnd end = TrackEnd::ButtonUp;
  auto finish = [&](TrackEnd how) {
    // Exit needs this loop to be the active one. An ending that arrives while a loop nested inside
    // it runs is dropped here; a released button is then found by a later poll.
    if (!loop.IsRunning()) return;
    end = how;
    loop.Exit();
  };
  wxPoint last = wxGetMousePosition();
  auto step = [&] {
    const wxPoint now = wxGetMousePosition();
    if (now == last) return;
    // Stored before the callback, so that a step re-entered from `moved` does not report the same
    // position twice.
    last = now;
    moved(now);
  };
  auto onMotion = [&](wxMouseEvent& event) {
    step();
    event.Skip();
  };
  auto onUp = [&](wxMouseEvent&) {
    // The final position is reported before the loop ends.
    step();
    finish(TrackEnd::ButtonUp);
  };
  auto onLost = [&](wxMouseCaptureLostEvent&) { finish(TrackEnd::CaptureLost); };
  // Another window of the program took the capture.
  auto onChanged = [&](wxMouseCaptureChangedEvent& event) {
    if (event.GetCapturedWindow() != window) finish(TrackEnd::CaptureLost);
  };
  auto onKey = [&](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE)
      finish(TrackEnd::Escape);
    else
      event.Skip();
  };
  // Motion without events (the pointer moved by another program) and a release never reported.
  wxTimer poll;
  auto onPoll = [&](wxTimerEvent&) {
    step();
    if (!wxGetMouseState().LeftIsDown()) finish(TrackEnd::ButtonUp);
  };
  poll.Bind(wxEVT_TIMER, onPoll);
  window->Bind(wxEVT_MOTION, onMotion);
  window->Bind(wxEVT_LEFT_UP, onUp);
  window->Bind(wxEVT_MOUSE_CAPTURE_LOST, onLost);
  window->Bind(wxEVT_MOUSE_CAPTURE_CHANGED, onChanged);
  window->Bind(wxEVT_KEY_DOWN, onKey);
  wxWindow* top = wxGetTopLevelParent(window);
  // The hook catches Escape also when another child of the top-level window has the focus.
  if (top) top->Bind(wxEVT_CHAR_HOOK, onKey);
  poll.Start(30);
  loop.Run();
  poll.Stop();
  // Unbind finds a handler by the functor object itself, hence the named lambdas.
  if (top) top->Unbind(wxEVT_CHAR_HOOK, onKey);
  window->Unbind(wxEVT_KEY_DOWN, onKey);
  window->Unbind(wxEVT_MOUSE_CAPTURE_CHANGED, onChanged);
  window->Unbind(wxEVT_MOUSE_CAPTURE_LOST, onLost);
  window->Unbind(wxEVT_LEFT_UP, onUp);
  window->Unbind(wxEVT_MOTION, onMotion);
  if (window->HasCapture()) window->ReleaseMouse();
  return end;
}

}  // namespace zr::ui
