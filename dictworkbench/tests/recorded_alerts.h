// The alerts a window test shows, recorded instead of shown for as long as the recorder lives.
#pragma once

#include <vector>

#include "appframework/alerts.h"
#include "platform/ui/alert_sink.h"

class RecordedAlerts {
 public:
  RecordedAlerts() : previous_(CurrentAlertSink()) { SetAlertSink(&sink); }
  ~RecordedAlerts() { SetAlertSink(previous_); }
  RecordedAlerts(const RecordedAlerts&) = delete;
  RecordedAlerts& operator=(const RecordedAlerts&) = delete;
  // The alerts' template numbers, in the order shown.
  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    for (const zr::ui::AlertContent& alert : sink.shown) numbers.push_back(alert.alert);
    return numbers;
  }
  zr::ui::RecordingAlertSink sink;

 private:
  zr::ui::AlertSink* previous_;
};
