// Where alerts go: the window layer shows them as modal dialogs; tests record them.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zr::ui {

enum class AlertIcon { kNone, kError, kWarning, kInformation };

struct AlertButton {
  int id = 0;
  std::string label;  // UTF-8
  bool operator==(const AlertButton&) const = default;
};

// One alert ready to show: every text final and in UTF-8.
struct AlertContent {
  int alert = 0;  // the template's number
  std::string caption;
  std::string text;
  AlertIcon icon = AlertIcon::kNone;
  bool centred = false;
  std::vector<AlertButton> buttons;  // in the order they stand
};

// Shows alerts modally. Show returns the id of the button that closed the alert; it throws when
// the alert cannot be shown. Beep sounds the warning that replaces an alert that failed.
class AlertSink {
 public:
  virtual ~AlertSink() = default;
  virtual int Show(const AlertContent& alert) = 0;
  virtual void Beep() = 0;
};

// Keeps every alert and beep. Each alert is answered with the next scripted answer, else with
// its first button. `whileOpen`, when set, runs inside Show, as messages run inside a modal loop.
class RecordingAlertSink : public AlertSink {
 public:
  int Show(const AlertContent& alert) override;
  void Beep() override { ++beeps; }

  std::vector<AlertContent> shown;
  int beeps = 0;
  std::deque<int> answers;
  std::function<void(const AlertContent&)> whileOpen;
};

}  // namespace zr::ui
