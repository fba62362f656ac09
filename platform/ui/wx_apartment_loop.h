// The single-threaded apartment of the user-interface thread served by the wxWidgets event loop:
// a call that another thread or process posts into the apartment wakes the loop, which runs it
// among its other events, in the main loop as in a modal dialog's. While the loop waits for
// events, the thread also reads its idle input itself (zr::IdleInput: the connection of the
// process that called it last), so that a stream of calls from another process reaches it without
// waking a second thread for each.
#pragma once

#include <atomic>
#include <memory>

namespace zr::ui {

class WxApartmentLoop {
 public:
  // Joins the calling thread's apartment to the application's event loop until destroyed.
  WxApartmentLoop();
  ~WxApartmentLoop();
  WxApartmentLoop(const WxApartmentLoop&) = delete;
  WxApartmentLoop& operator=(const WxApartmentLoop&) = delete;

 private:
  class IdleInputWatch;

  // Set while a serving pass is queued, so that a burst of calls queues one pass.
  std::shared_ptr<std::atomic<bool>> queued_;
  std::unique_ptr<IdleInputWatch> idleInput_;
};

}  // namespace zr::ui
