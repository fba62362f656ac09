// Putting text into another program's focused window on X11 as if the user typed it: each
// character through a spare keycode bound to its keysym for the moment, and key chords (a paste).
#pragma once

#include <memory>
#include <string>

#include "platform/ui/x11_connection.h"

namespace zr::ui {

class TextInjector {
 public:
  explicit TextInjector(std::shared_ptr<X11Connection> connection);
  ~TextInjector();
  TextInjector(const TextInjector&) = delete;
  TextInjector& operator=(const TextInjector&) = delete;

  // Whether the display offers the XTest extension.
  bool IsAvailable() const { return available_; }
  // Types the UTF-16 text into whatever has the keyboard focus; a line feed is typed as Return
  // and a tab as Tab. False when nothing could be typed (no XTest, no spare keycode).
  bool TypeText(const std::u16string& text);
  // Presses and releases a chord given as X keysym names joined by '+', modifiers first, with
  // "ctrl", "shift" and "alt" for the left modifier keys: "ctrl+v", "shift+Insert". False for a
  // name that names no keysym.
  bool SendChord(const std::string& chord);

 private:
  // Binds up to the spare keycodes' count of keysyms at once, types them and lets the server
  // deliver them before the codes are bound again.
  bool TypeKeysyms(const std::vector<unsigned long>& keysyms);
  unsigned char KeycodeFor(unsigned long keysym, bool& borrowed);
  void Restore();

  std::shared_ptr<X11Connection> connection_;
  bool available_ = false;
  std::vector<unsigned char> spare_;  // keycodes with no keysym
};

}  // namespace zr::ui
