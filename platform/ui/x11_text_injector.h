// Putting text into another program's focused window on X11 as if the user typed it: each
// character through a spare keycode bound to its keysym for the moment, and key chords (a paste).
// A program reads the key map only when it comes to a key after a mapping change, which under
// load may be long after the key was pressed: a lent keycode is bound anew only once the program
// has answered a ping sent after the keys that used it, so it never reads a later binding.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
  // and a tab as Tab. False when nothing could be typed (no XTest, no keycode to lend) or the
  // program stopped answering before all of it was typed (the rest is not typed then). A
  // program whose window takes no pings (_NET_WM_PING) gets pauses between rebindings instead.
  bool TypeText(const std::u16string& text);
  // Presses and releases a chord given as X keysym names joined by '+', modifiers first, with
  // "ctrl", "shift" and "alt" for the left modifier keys: "ctrl+v", "shift+Insert". False for a
  // name that names no keysym or a key the keyboard lacks.
  bool SendChord(const std::string& chord);

 private:
  // The keycode of a key that types the keysym without modifiers; 0 when the keyboard has none.
  unsigned char OwnKeycode(unsigned long keysym);
  void Restore();

  std::shared_ptr<X11Connection> connection_;
  bool available_ = false;
  // A run of consecutive keycodes lent for typing: the highest ones of the keyboard (keys rarely
  // present), none of them a modifier. Their two halves are bound in turn, each with one mapping
  // change, to the keysyms of the next stretch of text; their own keysyms come back after each text.
  unsigned char poolFirst_ = 0;
  int poolSize_ = 0;
  std::vector<unsigned long> saved_;  // the pool's own keysyms, perKeycode_ per keycode
  int perKeycode_ = 0;
  bool poolBound_ = false;
};

}  // namespace zr::ui
