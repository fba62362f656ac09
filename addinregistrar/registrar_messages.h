// The registrar's message boxes: application messages, system errors and the permission warning.
#pragma once

#include <string>

#include "platform/ui/alert_sink.h"

namespace zr::addinregistrar {

constexpr int kOk = 1;
constexpr int kCancel = 2;

class RegistrarMessages {
 public:
  explicit RegistrarMessages(ui::AlertSink& sink) : sink_(sink) {}

  // String `id` under the registrar's title with an OK button (and Cancel when asked); the button
  // that closed it.
  int ShowAppMessage(int id, ui::AlertIcon icon);
  // The question with string `id` under string `titleId`, OK and Cancel; the button that closed it.
  int ShowAppMessageTitled(int id, int titleId);
  // String `id`, then the system's text for the error, then "status = " and its code in hex.
  void ShowSystemErrorMessage(unsigned long code, const std::string& systemText, int id, ui::AlertIcon icon);
  // The warning that the machine part of the registry cannot be written, led by string `id`.
  void ShowPermissionWarning(int id);

  // Off while everything is removed at the clearing start: running programs and permission
  // failures then stop an action silently.
  bool messagesOn = true;

 private:
  ui::AlertSink& sink_;
};

}  // namespace zr::addinregistrar
