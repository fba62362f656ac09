// The window behind the pad and the place beside its caret.
#include "translationpad/pad_capture.h"

#include <vector>

namespace glanceword {

namespace {

// Finds the window to work on when the pad itself is in front, and a screen point just below the
// caret or pointer.
constexpr LONG kCaretDrop = 18;
constexpr LONG kWindowDrop = 20;

}  // namespace

zr::ui::WindowId FindWindowBehind(zr::ui::WindowStack& stack, zr::ui::WindowId own) {
  const std::vector<zr::ui::TopLevelWindow> windows = stack.ListTopFirst();
  zr::ui::WindowId front = stack.ActiveWindow();
  if (!front && !windows.empty()) front = windows.front().id;
  if (front != own) return front;
  // Windows are listed top first, so candidates count only after the pad's own entry; if it isn't
  // listed, the result is 0.
  bool below = false;
  for (const zr::ui::TopLevelWindow& window : windows) {
    if (window.id == own) {
      below = true;
      continue;
    }
    if (!below || !window.mapped || window.hidden || window.above || window.dock || window.desktop) continue;
    if (window.title == "Mode" || window.title == "Conv") continue;
    return window.id;
  }
  return 0;
}

POINT CaptureWindowTopLeft(const std::optional<RECT>& caret, POINT pointer) {
  // A caret top of 100 gives y 138; without a caret, a pointer at 100 gives 120.
  if (caret) return POINT{caret->left, caret->top + kCaretDrop + kWindowDrop};
  return POINT{pointer.x, pointer.y + kWindowDrop};
}

}  // namespace glanceword
