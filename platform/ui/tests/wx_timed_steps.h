// Test steps run one by one from whichever event loop runs then, for window tests that must act
// while the toolkit sits in a loop of its own (a pointer drag, a modal dialog).
#pragma once

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "platform/ui/tests/wx_settle.h"

#include <functional>
#include <memory>
#include <vector>

// Runs the steps one by one, 100 ms apart, from the event loop that is running then (a drag's own
// loop included); the timer goes once the last step has run.
inline void RunSteps(std::vector<std::function<void()>> steps) {
  auto* timer = new wxTimer;
  auto next = std::make_shared<size_t>(0);
  timer->Bind(wxEVT_TIMER, [timer, next, steps](wxTimerEvent&) {
    if (*next < steps.size()) steps[(*next)++]();
    if (*next == steps.size()) {
      timer->Stop();
      wxTheApp->CallAfter([timer] { delete timer; });
    }
  });
  timer->Start(100);
}

// Lets the toolkit handle what is pending for about `milliseconds` (a fixed wait: prefer
// zr::ui::SettleUntil of wx_settle.h).
inline void Settle(int milliseconds) { zr::ui::PumpFor(std::chrono::milliseconds(milliseconds)); }
