// The capture, step by step, on the X display.
#include "selectioncapture/capture.h"

#include "platform/kernel/code_pages.h"
#include "platform/ui/front_window.h"
#include "platform/ui/x11_window_stack.h"
#include "selectioncapture/copy_tables.h"

namespace grabwatch {

namespace {

using namespace std::chrono_literals;
using zr::ui::SelectionGrabber;

// The user's hot-key keys must be up before the chord goes, or they would join it.
constexpr auto kModifierWait = 500ms;
// A window activated for the copy is given this long to take the focus.
constexpr auto kFocusWait = 200ms;
// The copy shows as a new owner of the clipboard within this time or not at all.
constexpr auto kCopyWait = 400ms;
// The whole capture ends within this time, also when the other program hangs.
constexpr auto kCaptureLimit = 2900ms;

}  // namespace

std::u16string CaptureSelection(zr::ui::WindowStack& stack, SelectionGrabber& grabber,
                                const zr::ui::TopLevelWindow& window) {
  const auto deadline = SelectionGrabber::Clock::now() + kCaptureLimit;
  const unsigned long time = grabber.ServerTime();
  std::optional<std::string> text;
  // Owning the clipboard empties it, so that a new owner can only be the window's copy.
  const bool emptied = grabber.TakeClipboard(time);
  const zr::ui::CopyChord chord = CopyChordForWindow(window);
  // A modifier still held after the wait gets no chord at all: releasing it for the user would
  // leave the keyboard in a state the user did not make.
  if (emptied && chord != zr::ui::CopyChord::kNone && grabber.WaitForModifiersReleased(kModifierWait)) {
    bool focused = grabber.FocusIsWithin(window.id);
    if (!focused && stack.ActivateWindow(window.id, time)) focused = grabber.WaitForFocus(window.id, kFocusWait);
    if (focused) {
      grabber.SendChord(chord);
      if (grabber.WaitForClipboardOwner(kCopyWait))
        text = grabber.ReadSelection("CLIPBOARD", grabber.ServerTime(), deadline);
    }
  }
  if (!text || text->empty()) {
    // The window's own primary selection only: another program's would not be this window's.
    if (grabber.SameClient(grabber.SelectionOwner("PRIMARY"), window.id))
      text = grabber.ReadSelection("PRIMARY", grabber.ServerTime(), deadline);
  }
  // A clipboard left with us would stay without anyone to serve it: it is let go, empty.
  grabber.ReleaseClipboard(grabber.ServerTime());
  return text ? zr::Utf8ToUtf16(*text) : std::u16string();
}

std::u16string CaptureFrontmostWindowSelection() {
  auto grabber = SelectionGrabber::Open();
  if (!grabber) return {};
  // The window stack on a connection of its own, whose events nobody reads: it only asks.
  auto connection = zr::ui::X11Connection::OpenUnwatched();
  if (!connection) return {};
  zr::ui::X11WindowStack stack(connection);
  const auto front = zr::ui::FindFrontmostWindow(stack, zr::ui::InWaylandSession());
  return front ? CaptureSelection(stack, *grabber, *front) : std::u16string();
}

}  // namespace grabwatch
