// The stand-in hot-key service of window-free tests.
#include "platform/ui/hot_key_service.h"

namespace zr::ui {

// Keeps at most one chord per id and one id per chord, so Press has a single id to notify. The
// id's old chord is erased before any check, which lets an id take its own chord again and leaves
// it empty after a refusal.
bool FakeHotKeyService::Register(int id, UINT modifiers, UINT virtualKey) {
  registered_.erase(id);
  if (heldElsewhere_.count({modifiers, virtualKey}) || !VirtualKeyToKeysym(virtualKey)) return false;
  for (const auto& [otherId, chord] : registered_)
    if (chord == HotKeyChord{modifiers, virtualKey}) return false;
  registered_[id] = HotKeyChord{modifiers, virtualKey};
  return true;
}

void FakeHotKeyService::Unregister(int id) { registered_.erase(id); }

bool FakeHotKeyService::Press(HotKeyChord chord, unsigned long time) {
  for (const auto& [id, held] : registered_) {
    if (held == chord) {
      // Returning straight after the handler matters: the handler may register or unregister keys,
      // which changes the map being walked.
      handler_(id, time);
      return true;
    }
  }
  return false;
}

}  // namespace zr::ui
