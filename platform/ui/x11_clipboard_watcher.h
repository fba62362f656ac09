// The clipboard watched on X11: the XFixes extension reports each new owner of CLIPBOARD; before
// the notice goes out, the new owner's offer is checked for a password manager's mark.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/clipboard_watcher.h"
#include "platform/ui/x11_connection.h"

class wxTimer;

namespace zr::ui {

class X11ClipboardWatcher : public ClipboardWatcher {
 public:
  explicit X11ClipboardWatcher(std::shared_ptr<X11Connection> connection);
  ~X11ClipboardWatcher() override;

  // The notices come from the event loop once the owner has answered what it offers. An owner
  // that does not answer within a second gives no notice: its offer cannot be checked for the
  // password mark, and its text could not be read.
  bool Start(std::function<void()> onChange) override;
  void Stop() override;
  bool IsWatching() const override { return static_cast<bool>(onChange_); }
  // Through the toolkit's clipboard, as UTF-8 text; empty at once while the owner is one that
  // left the watcher's question unanswered (the toolkit would wait half a minute for it).
  std::u16string ReadClipboardText() override;
  // Whether the clipboard's present owner left the watcher's question unanswered.
  bool OwnerUnanswering();

 private:
  void OnEvent(XEvent& event);
  // Asks the owner what it offers, the answer to come to our window's property.
  void Check(unsigned long time);
  void OnTargets(unsigned long property);
  void OnHint(unsigned long property);
  void Notify();
  void GiveUpCheck();

  std::shared_ptr<X11Connection> connection_;
  int listener_;
  int fixesEvents_ = -1;      // the extension's first event code; -1 without it
  unsigned long window_ = 0;  // ours, unmapped: receives the owner's answers
  std::function<void()> onChange_;
  unsigned long checking_ = 0;  // the time of the owner change being checked
  bool checkPending_ = false;
  unsigned long unanswering_ = 0;      // the owner's window whose check ran out of time; 0 for none
  std::unique_ptr<wxTimer> patience_;  // ends a check the owner does not answer
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for calls queued to the event loop
};

}  // namespace zr::ui
