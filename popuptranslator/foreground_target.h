// The program in front that the pop-up window opens beside and puts its translation into, and how
// the translation gets into it: typed, or through the clipboard and that program's paste chord.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/window_stack.h"

namespace keyglint {

// The active window, or the topmost window when none is active, passed over (to the next one
// down) while it is the pop-up window itself, a panel or the desktop, kept above the others,
// hidden or unmapped, or titled exactly "Mode" or "Conv" (input-method status windows).
std::optional<zr::ui::TopLevelWindow> ChooseForegroundTarget(const std::vector<zr::ui::TopLevelWindow>& topFirst,
                                                             zr::ui::WindowId active, zr::ui::WindowId self);

// How the translation reaches the target.
struct CommitRoute {
  enum class Kind { kType, kPaste };
  Kind kind = Kind::kType;
  // The paste chord as the X keysyms' names joined by '+' ("ctrl+v"); empty for typing.
  std::string pasteChord;
  // The text also goes to the primary selection, which the chord pastes in some programs.
  bool primaryToo = false;
  friend bool operator==(const CommitRoute&, const CommitRoute&) = default;
};

// Typing by default; the translation pad and the writer ("Zorvander Glanceword…" and
// "Zorvander Scriventa -…" titles) get Ctrl+V; terminals (by WM_CLASS) get their paste chord and
// are never typed into, as a typed line feed would be Return there.
CommitRoute RouteFor(const zr::ui::TopLevelWindow& target);

}  // namespace keyglint
