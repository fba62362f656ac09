// The registrar's message boxes over the window layer's alert sink.
#include "addinregistrar/registrar_messages.h"

#include <cstdio>

#include "addinregistrar/registrar_texts.h"

namespace zr::addinregistrar {
namespace {

// Turns text ids into alerts and shows them through the sink. Box puts OK first and adds the
// cancel button only for the titled question, whose answer goes back to the caller as the sink's
// result; the error and permission boxes discard theirs.
ui::AlertContent Box(const std::string& caption, const std::string& text, ui::AlertIcon icon, bool withCancel) {
  ui::AlertContent alert;
  alert.caption = caption;
  alert.text = text;
  alert.icon = icon;
  alert.buttons.push_back({kOk, "OK"});
  if (withCancel) alert.buttons.push_back({kCancel, "キャンセル"});
  return alert;
}

}  // namespace

int RegistrarMessages::ShowAppMessage(int id, ui::AlertIcon icon) {
  return sink_.Show(Box(RegistrarText(kTitleText), RegistrarText(id), icon, false));
}

int RegistrarMessages::ShowAppMessageTitled(int id, int titleId) {
  return sink_.Show(Box(RegistrarText(titleId), RegistrarText(id), ui::AlertIcon::kNone, true));
}

void RegistrarMessages::ShowSystemErrorMessage(unsigned long code, const std::string& systemText, int id,
                                               ui::AlertIcon icon) {
  char status[32];
  // The code is padded to eight hexadecimal digits: 22 gives "status = 00000016". Even a 64-bit
  // value of sixteen digits fits the buffer.
  std::snprintf(status, sizeof status, "status = %08lx", code);
  sink_.Show(Box(RegistrarText(kTitleText), RegistrarText(id) + "\n" + systemText + "\n" + status, icon, false));
}

void RegistrarMessages::ShowPermissionWarning(int id) {
  std::string lead = RegistrarText(id);
  // An id without a text gets this general lead, so the box does not begin with blank lines.
  if (lead.empty()) lead = "機能制限がされています。";
  // The box carries the registrar's title like every other box of the program.
  sink_.Show(Box(RegistrarText(kTitleText),
                 lead + "\r\n\r\n" + "レジストリへの書き込みができません。\r\n\r\n管理者に相談してください。",
                 ui::AlertIcon::kWarning, false));
}

}  // namespace zr::addinregistrar
