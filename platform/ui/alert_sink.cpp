// The recording alert sink.
#include "platform/ui/alert_sink.h"

namespace zr::ui {

// Records the alert before running whileOpen, so the callback can inspect it and still queue its
// answer; without buttons, 2 is returned.
int RecordingAlertSink::Show(const AlertContent& alert) {
  shown.push_back(alert);
  if (whileOpen) whileOpen(alert);
  if (!answers.empty()) {
    int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return alert.buttons.empty() ? 2 : alert.buttons.front().id;
}

}  // namespace zr::ui
