// The single-threaded apartment of the user-interface thread served by the wxWidgets event loop:
// a call that another thread or process posts into the apartment wakes the loop, which runs it
// among its other events, in the main loop as in a modal dialog's.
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
  // Set while a serving pass is queued, so that a burst of calls queues one pass.
  std::shared_ptr<std::atomic<bool>> queued_;
};

}  // namespace zr::ui
