// System-wide hot keys: chords registered under an id, each press delivered to one handler on
// the user-interface thread.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "platform/ui/hot_key.h"

namespace zr::ui {

// The id of the hot key and the X server's time of the press (0 when unknown), which a window
// brought forward in answer passes on to the window manager.
using HotKeyHandler = std::function<void(int id, unsigned long time)>;

class HotKeyService {
 public:
  virtual ~HotKeyService() = default;
  // Takes the chord (MOD_* flags, virtual key) system-wide under the id, replacing what the id
  // held; false when the desktop or another program holds it already or the key is not on the
  // keyboard (the id then holds nothing).
  virtual bool Register(int id, UINT modifiers, UINT virtualKey) = 0;
  // Gives the id's chord back; nothing for an id that holds none.
  virtual void Unregister(int id) = 0;
};

// The stand-in for window-free tests: chords held by "other programs" fail to register, and
// Press plays a key press as the desktop would deliver it.
class FakeHotKeyService : public HotKeyService {
 public:
  explicit FakeHotKeyService(HotKeyHandler handler) : handler_(std::move(handler)) {}
  bool Register(int id, UINT modifiers, UINT virtualKey) override;
  void Unregister(int id) override;

  // Another program takes the chord: later registrations of it fail.
  void HoldElsewhere(HotKeyChord chord) { heldElsewhere_.insert({chord.modifiers, chord.virtualKey}); }
  // A press of the chord: the handler runs for the id that holds it; false when none does.
  bool Press(HotKeyChord chord, unsigned long time);
  // The ids' chords, for tests that check what a program registered.
  const std::map<int, HotKeyChord>& registered() const { return registered_; }

 private:
  HotKeyHandler handler_;
  std::map<int, HotKeyChord> registered_;
  std::set<std::pair<UINT, UINT>> heldElsewhere_;
};

}  // namespace zr::ui
