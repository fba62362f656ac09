// Another X client that holds a chord first: grabs Ctrl+Alt+T on the root window, says "HELD" on
// its output, and keeps the grab until its input closes.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <initializer_list>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const KeyCode key = XKeysymToKeycode(display, XK_t);
  // Every lock-key form, as a hot-key service grabs it.
  for (unsigned locks : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
    XGrabKey(display, key, ControlMask | Mod1Mask | locks, DefaultRootWindow(display), False, GrabModeAsync,
             GrabModeAsync);
  XSync(display, False);
  std::printf("HELD\n");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  XCloseDisplay(display);
  return 0;
}
