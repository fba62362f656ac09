// System-wide hot keys on X11: passive grabs of the chord's key on the root window.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/hot_key_service.h"
#include "platform/ui/x11_connection.h"

namespace zr::ui {

class X11HotKeyService : public HotKeyService {
 public:
  // Presses reach the handler from the event loop, with the key event's time.
  X11HotKeyService(std::shared_ptr<X11Connection> connection, HotKeyHandler handler);
  ~X11HotKeyService() override;

  // Grabs the key in four forms, with and without Caps Lock and Num Lock, so that the chord works
  // whatever the lock keys; another client's grab of any of them (BadAccess) fails the whole.
  bool Register(int id, UINT modifiers, UINT virtualKey) override;
  void Unregister(int id) override;

 private:
  struct Grab {
    unsigned char keycode;
    unsigned int modifiers;  // X modifier mask
  };
  void Ungrab(const Grab& grab);
  std::vector<unsigned int> LockVariants();
  void OnEvent(XEvent& event);

  std::shared_ptr<X11Connection> connection_;
  HotKeyHandler handler_;
  int listener_;
  std::map<int, Grab> grabs_;
};

}  // namespace zr::ui
