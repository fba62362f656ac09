// The clipboard watched on X11: the XFixes extension reports each new owner of CLIPBOARD; before
// the notice goes out, the new owner's offer is checked for a password manager's mark.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/clipboard_watcher.h"
#include "platform/ui/x11_connection.h"

namespace zr::ui {

class X11ClipboardWatcher : public ClipboardWatcher {
 public:
  explicit X11ClipboardWatcher(std::shared_ptr<X11Connection> connection);
  ~X11ClipboardWatcher() override;

  // The notices come from the event loop once the owner has answered what it offers; an owner
  // that never answers gives no notice.
  bool Start(std::function<void()> onChange) override;
  void Stop() override;
  bool IsWatching() const override { return static_cast<bool>(onChange_); }
  // Through the toolkit's clipboard, as UTF-8 text.
  std::u16string ReadClipboardText() override;

 private:
  void OnEvent(XEvent& event);
  // Asks the owner what it offers, the answer to come to our window's property.
  void Check(unsigned long time);
  void OnTargets(unsigned long property);
  void OnHint(unsigned long property);
  void Notify();

  std::shared_ptr<X11Connection> connection_;
  int listener_;
  int fixesEvents_ = -1;      // the extension's first event code; -1 without it
  unsigned long window_ = 0;  // ours, unmapped: receives the owner's answers
  std::function<void()> onChange_;
  unsigned long checking_ = 0;  // the time of the owner change being checked
  bool checkPending_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for calls queued to the event loop
};

}  // namespace zr::ui
