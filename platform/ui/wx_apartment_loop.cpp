// The user-interface thread's apartment served by the wxWidgets event loop.
#include "platform/ui/wx_apartment_loop.h"

#include <wx/app.h>

#include "platform/com/apartment_wake.h"

namespace zr::ui {

WxApartmentLoop::WxApartmentLoop() : queued_(std::make_shared<std::atomic<bool>>(false)) {
  std::shared_ptr<std::atomic<bool>> queued = queued_;
  zr::SetApartmentWakeUp([queued] {
    // Queuing an event is safe from any thread and wakes whichever loop runs, modal ones too.
    if (!wxTheApp || queued->exchange(true)) return;
    wxTheApp->CallAfter([queued] {
      queued->store(false);
      zr::ServeApartmentCalls();
    });
  });
}

WxApartmentLoop::~WxApartmentLoop() { zr::SetApartmentWakeUp(nullptr); }

}  // namespace zr::ui
