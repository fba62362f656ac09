// The desktop services of the pad's windows.
#include "translationpad/wx_pad_desktop.h"

namespace glanceword {

PadDesktop& PadDesktopServices() {
  static PadDesktop desktop;
  return desktop;
}

}  // namespace glanceword
