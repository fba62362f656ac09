// The alert sink of the window layer: each alert a modal wxWidgets dialog in the platform's
// message-box layout, 242 dialog units wide.
#pragma once

#include <functional>

#include "platform/ui/alert_sink.h"

class wxDialog;
class wxWindow;

namespace zr::ui {

// Control ids of an alert dialog.
constexpr int kAlertIconId = 666;
constexpr int kAlertTextId = 667;

class WxAlertSink : public AlertSink {
 public:
  // The owner of the alerts; null gives the application's top window.
  explicit WxAlertSink(wxWindow* owner = nullptr) : owner_(owner) {}
  // Shows the alert modally and answers the button that closed it (2 when it was closed
  // otherwise). Without an owner on the screen the alert is kept above other windows.
  // `whenShown`, when set, runs once the dialog is on the screen (inside its modal loop), e.g. to
  // record it or press a button.
  int Show(const AlertContent& alert) override;
  void Beep() override;

  std::function<void(wxDialog&)> whenShown;

 private:
  wxWindow* owner_;
};

}  // namespace zr::ui
