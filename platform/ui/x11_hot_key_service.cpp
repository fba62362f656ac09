// Hot keys as key grabs on the root window of the services' connection.
#include "platform/ui/x11_hot_key_service.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace zr::ui {
namespace {

constexpr unsigned int kChordMask = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

unsigned int XModifiers(UINT modifiers) {
  unsigned int mask = 0;
  if (modifiers & MOD_SHIFT) mask |= ShiftMask;
  if (modifiers & MOD_CONTROL) mask |= ControlMask;
  if (modifiers & MOD_ALT) mask |= Mod1Mask;
  if (modifiers & MOD_WIN) mask |= Mod4Mask;
  return mask;
}

// The modifier bit the keyboard map gives Num Lock (usually Mod2); 0 when it has none.
unsigned int NumLockMask(Display* display) {
  const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
  XModifierKeymap* map = XGetModifierMapping(display);
  unsigned int mask = 0;
  for (int modifier = 0; map && numLock && modifier < 8 && !mask; ++modifier)
    for (int k = 0; k < map->max_keypermod; ++k)
      if (map->modifiermap[modifier * map->max_keypermod + k] == numLock) mask = 1u << modifier;
  if (map) XFreeModifiermap(map);
  return mask;
}

}  // namespace

X11HotKeyService::X11HotKeyService(std::shared_ptr<X11Connection> connection, HotKeyHandler handler)
    : connection_(std::move(connection)), handler_(std::move(handler)) {
  listener_ = connection_->AddListener([this](XEvent& event) { OnEvent(event); });
}

X11HotKeyService::~X11HotKeyService() {
  connection_->RemoveListener(listener_);
  for (const auto& [id, grab] : grabs_) Ungrab(grab);
  XFlush(connection_->display());
}

std::vector<unsigned int> X11HotKeyService::LockVariants() {
  const unsigned int numLock = NumLockMask(connection_->display());
  if (!numLock) return {0, LockMask};
  return {0, LockMask, numLock, LockMask | numLock};
}

void X11HotKeyService::Ungrab(const Grab& grab) {
  for (unsigned int variant : LockVariants())
    XUngrabKey(connection_->display(), grab.keycode, grab.modifiers | variant, connection_->root());
}

bool X11HotKeyService::Register(int id, UINT modifiers, UINT virtualKey) {
  Unregister(id);
  Display* display = connection_->display();
  const auto keysym = VirtualKeyToKeysym(virtualKey);
  const KeyCode keycode = keysym ? XKeysymToKeycode(display, *keysym) : 0;
  if (!keycode) return false;
  const Grab grab{keycode, XModifiers(modifiers)};
  // Grabbing the same key twice on one connection would not fail, so an id of ours holding it
  // counts as someone else holding it.
  for (const auto& [otherId, held] : grabs_)
    if (held.keycode == grab.keycode && held.modifiers == grab.modifiers) return false;
  int error;
  {
    X11ErrorTrap trap(display);
    for (unsigned int variant : LockVariants())
      XGrabKey(display, keycode, grab.modifiers | variant, connection_->root(), False, GrabModeAsync, GrabModeAsync);
    error = trap.Sync();
    if (error) {
      // Only those of the four forms that we got are given back; the others stay another's.
      Ungrab(grab);
      trap.Sync();
    }
  }
  connection_->Drain();
  if (error) return false;
  grabs_[id] = grab;
  return true;
}

void X11HotKeyService::Unregister(int id) {
  auto it = grabs_.find(id);
  if (it == grabs_.end()) return;
  Ungrab(it->second);
  grabs_.erase(it);
  connection_->Drain();
}

void X11HotKeyService::OnEvent(XEvent& event) {
  if (event.type != KeyPress || event.xkey.window != connection_->root()) return;
  const unsigned int modifiers = event.xkey.state & kChordMask;
  for (const auto& [id, grab] : grabs_) {
    if (grab.keycode == event.xkey.keycode && grab.modifiers == modifiers) {
      handler_(id, event.xkey.time);
      return;
    }
  }
}

}  // namespace zr::ui
