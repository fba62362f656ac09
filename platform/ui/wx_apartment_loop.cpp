// The user-interface thread's apartment served by the wxWidgets event loop.
#include "platform/ui/wx_apartment_loop.h"

#include <glib.h>
#include <wx/app.h>

#include "platform/com/apartment_wake.h"
#include "platform/kernel/idle_input.h"

namespace zr::ui {

namespace {

// A source of the toolkit's main context that holds the thread's idle input only while the loop
// polls: taken as the loop prepares its poll, read and let go as soon as the poll returns, before
// any event runs (its priority puts it first), so that a call the thread runs, which may wait for
// a reply read by another thread, never finds the reading role held by its own thread. The
// descriptor stays registered with the context while it stays the same: registering or dropping
// one wakes the context's poll at once, so doing either on every pass kept the loop spinning.
// Between passes it is not polled (polls happen only between prepare and check).
struct IdleInputSource {
  GSource base;
  gpointer tag;  // the registered descriptor's, or null
  int fd;        // the registered descriptor, or -1
  bool held;     // the idle input is held for this pass
};

gboolean PrepareIdleInput(GSource* source, gint* timeout) {
  auto* watch = reinterpret_cast<IdleInputSource*>(source);
  *timeout = -1;
  IdleInput* input = CurrentIdleInput();
  int fd = -1;
  if (!watch->held && input) {
    fd = input->Begin();
    watch->held = fd >= 0;
  }
  if (fd != watch->fd) {
    // Added and removed through the context, which keeps its descriptors in order.
    if (watch->tag) g_source_remove_unix_fd(source, watch->tag);
    watch->tag =
        fd >= 0 ? g_source_add_unix_fd(source, fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR)) : nullptr;
    watch->fd = fd;
  }
  return FALSE;
}

gboolean CheckIdleInput(GSource* source) {
  auto* watch = reinterpret_cast<IdleInputSource*>(source);
  if (!watch->held) return FALSE;
  IdleInput* input = CurrentIdleInput();
  if (watch->tag && g_source_query_unix_fd(source, watch->tag) != 0) input->Take();
  watch->held = false;
  input->Finish();
  return FALSE;
}

gboolean DispatchIdleInput(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }

void FinalizeIdleInput(GSource* source) {
  auto* watch = reinterpret_cast<IdleInputSource*>(source);
  if (IdleInput* input = CurrentIdleInput(); watch->held && input) input->Finish();
}

GSourceFuncs g_idleInputFuncs = {PrepareIdleInput,  CheckIdleInput, DispatchIdleInput,
                                 FinalizeIdleInput, nullptr,        nullptr};

}  // namespace

class WxApartmentLoop::IdleInputWatch {
 public:
  IdleInputWatch() : source_(g_source_new(&g_idleInputFuncs, sizeof(IdleInputSource))) {
    auto* watch = reinterpret_cast<IdleInputSource*>(source_);
    watch->tag = nullptr;
    watch->fd = -1;
    watch->held = false;
    g_source_set_priority(source_, G_PRIORITY_HIGH);
    g_source_attach(source_, nullptr);
  }
  ~IdleInputWatch() {
    g_source_destroy(source_);
    g_source_unref(source_);
  }
  IdleInputWatch(const IdleInputWatch&) = delete;
  IdleInputWatch& operator=(const IdleInputWatch&) = delete;

 private:
  GSource* source_;
};

WxApartmentLoop::WxApartmentLoop()
    : queued_(std::make_shared<std::atomic<bool>>(false)), idleInput_(std::make_unique<IdleInputWatch>()) {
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
