// A paint-only pass of the wxWidgets event loop.
#include "platform/ui/wx_paint_pass.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

namespace zr::ui {

namespace {

// While installed: counts the paint events dispatched, and holds back what the toolkit runs in the
// pass besides drawing: requests to close a window (the window manager's close button) are the
// user's input, asked again once the program's loop runs; timers are the program's work: a
// one-shot timer fires again just after (it is restarted), a periodic one at its next period.
class PaintPassFilter : public wxEventFilter {
 public:
  PaintPassFilter() { wxEvtHandler::AddFilter(this); }
  ~PaintPassFilter() override {
    wxEvtHandler::RemoveFilter(this);
    for (const wxWeakRef<wxWindow>& window : closes_)
      wxTheApp->CallAfter([window] {
        if (window) window->Close();
      });
  }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT) ++painted;
    if (event.GetEventType() == wxEVT_TIMER) {
      wxTimer& timer = static_cast<wxTimerEvent&>(event).GetTimer();
      if (timer.IsOneShot()) timer.StartOnce(1);
      return Event_Processed;
    }
    if (event.GetEventType() != wxEVT_CLOSE_WINDOW) return Event_Skip;
    if (auto* window = wxDynamicCast(event.GetEventObject(), wxWindow)) closes_.emplace_back(window);
    return Event_Processed;
  }
  int painted = 0;

 private:
  std::vector<wxWeakRef<wxWindow>> closes_;
};

}  // namespace

bool RepaintWaitingWindows() {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (!wxTheApp || !wxIsMainThread() || !loop || loop->IsYielding()) return false;
  int painted = 0;
  {
    PaintPassFilter filter;
    // Events queued by the program (CallAfter and the like) count as drawing events to the loop;
    // holding them back keeps the program's own work out of the pass.
    wxTheApp->SuspendProcessingOfPendingEvents();
    // Other programs asking for what this one holds on the clipboard are answered too: one that
    // is asked while this thread waits for that very program (a COM call to it) would otherwise
    // wait for this thread, and this thread for it.
    loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_CLIPBOARD);
    wxTheApp->ResumeProcessingOfPendingEvents();
    painted = filter.painted;
  }
  return painted > 0;
}

bool WindowEventsWaiting() {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  return loop && loop->Pending();
}

}  // namespace zr::ui
