// A paint-only pass of the wxWidgets event loop.
#include "platform/ui/wx_paint_pass.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/thread.h>

namespace zr::ui {

namespace {

// Counts the paint events dispatched while it is installed, letting every event through.
class PaintCounter : public wxEventFilter {
 public:
  PaintCounter() { wxEvtHandler::AddFilter(this); }
  ~PaintCounter() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT) ++painted;
    return Event_Skip;
  }
  int painted = 0;
};

}  // namespace

bool RepaintWaitingWindows() {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (!wxTheApp || !wxIsMainThread() || !loop || loop->IsYielding()) return false;
  PaintCounter counter;
  // Events queued by the program (CallAfter and the like) count as drawing events to the loop;
  // holding them back keeps the program's own work out of the pass.
  wxTheApp->SuspendProcessingOfPendingEvents();
  loop->YieldFor(wxEVT_CATEGORY_UI);
  wxTheApp->ResumeProcessingOfPendingEvents();
  return counter.painted > 0;
}

bool WindowEventsWaiting() {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  return loop && loop->Pending();
}

}  // namespace zr::ui
