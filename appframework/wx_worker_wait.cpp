// The user-interface thread's wait for a worker in a nested event loop.
#include "appframework/wx_worker_wait.h"

#include <wx/evtloop.h>

#include <memory>

#include "appframework/wx_app_base.h"

namespace {

// How long one dispatch waits for an event before the worker is looked at again.
constexpr unsigned long kPollMilliseconds = 20;

bool QuitRequested() {
  auto* app = dynamic_cast<AppBase*>(wxTheApp);
  return app && app->QuitRequested();
}

}  // namespace

bool WaitForWorkerInEventLoop(SimpleOLECallThread& worker) {
  std::unique_ptr<wxGUIEventLoop> own;
  std::unique_ptr<wxEventLoopActivator> activation;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (!loop) {
    own = std::make_unique<wxGUIEventLoop>();
    activation = std::make_unique<wxEventLoopActivator>(own.get());
    loop = own.get();
  }
  while (!worker.Ended()) {
    if (QuitRequested()) return false;
    // Its answer tells nothing here: -1 only says that no event came within the poll, and the
    // toolkit's "quit" answer also comes when no toolkit loop runs; a quit is the program's own
    // request, asked above.
    loop->DispatchTimeout(kPollMilliseconds);
    // Posted work (calls into the apartment among it) and the idlers run here.
    wxTheApp->ProcessPendingEvents();
    loop->ProcessIdle();
  }
  return true;
}

UiThreadPoster WxInterfaceThreadPoster() {
  return [](std::function<void()> work) {
    if (wxTheApp) wxTheApp->CallAfter(std::move(work));
  };
}
