// Getting another program's selection as a user would: the clipboard taken (and so emptied) by a
// window of our own, the copy keys sent to the focused window through XTest, the new owner of the
// clipboard awaited, and its text converted, also incrementally. Runs on a display connection of
// its own, whose events it reads itself; every wait is bounded.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/selection_data.h"
#include "platform/ui/window_stack.h"
#include "platform/ui/x11_connection.h"

namespace zr::ui {

class SelectionGrabber {
 public:
  using Clock = std::chrono::steady_clock;

  // A connection of its own to the display named by DISPLAY; null without a display or without
  // the XTest and XFixes extensions.
  static std::unique_ptr<SelectionGrabber> Open();
  ~SelectionGrabber();
  SelectionGrabber(const SelectionGrabber&) = delete;
  SelectionGrabber& operator=(const SelectionGrabber&) = delete;

  // The X server's current time (read from a property change on our window); CurrentTime (0) when
  // the server does not answer within a second.
  unsigned long ServerTime();
  // Makes our window the owner of CLIPBOARD, which empties it for everyone: true when it is ours.
  bool TakeClipboard(unsigned long time);
  // Gives CLIPBOARD up when it is still ours.
  void ReleaseClipboard(unsigned long time);
  // Waits until no modifier key is held, at most `wait`: true when none is.
  bool WaitForModifiersReleased(std::chrono::milliseconds wait);
  // Whether the input focus is on the window or inside it.
  bool FocusIsWithin(WindowId window);
  // Waits for the focus to be within the window, at most `wait`.
  bool WaitForFocus(WindowId window, std::chrono::milliseconds wait);
  // Presses and releases the chord's keys as the keyboard would, to the focused window.
  void SendChord(CopyChord chord);
  // Waits until another client owns CLIPBOARD, at most `wait`: true when one does.
  bool WaitForClipboardOwner(std::chrono::milliseconds wait);
  // The owner window of a selection ("PRIMARY", "CLIPBOARD"); 0 for none.
  WindowId SelectionOwner(const char* selection);
  // Whether two windows belong to the same X client (the same resource-id base).
  bool SameClient(WindowId a, WindowId b) const;
  // The selection's text as UTF-8, asked as UTF8_STRING, else STRING; nullopt when the owner
  // gives none by `deadline` (and at most 2 s), or more than the cap.
  std::optional<std::string> ReadSelection(const char* selection, unsigned long time, Clock::time_point deadline);

 private:
  SelectionGrabber(std::shared_ptr<X11Connection> connection, int fixesEvents);
  // Reads events until `done` answers true for one, or the deadline passes; requests for our own
  // selection are refused on the way. True when `done` did.
  bool WaitForEvent(const std::function<bool(XEvent&)>& done, Clock::time_point deadline);
  void Refuse(XEvent& request);
  std::optional<std::string> Convert(unsigned long selection, unsigned long target, unsigned long time,
                                     Clock::time_point deadline);

  std::shared_ptr<X11Connection> connection_;
  int fixesEvents_;
  unsigned long window_ = 0;  // ours, unmapped: owns CLIPBOARD and receives transfers
  unsigned long property_ = 0;
};

}  // namespace zr::ui
