// A Control Panel applet library for the host's tests: two items named "First" and "Second", a
// start that fails when ZR_APPLET_REFUSE is set, and every message since the last CPL_INIT kept
// in order.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/tools/control_panel.h"

namespace {
std::string messages;
const char* const kNames[] = {"First", "Second"};
}  // namespace

extern "C" {

__attribute__((visibility("default"))) LONG CPlApplet(HWND, UINT message, LPARAM first, LPARAM second) {
  if (message == CPL_INIT) messages.clear();
  messages += std::to_string(message) + ":" + std::to_string(first) + " ";
  switch (message) {
    case CPL_INIT: return std::getenv("ZR_APPLET_REFUSE") ? 0 : 1;
    case CPL_GETCOUNT: return 2;
    case CPL_INQUIRE: {
      auto* info = reinterpret_cast<CPLINFO*>(second);
      info->idIcon = 101;
      info->idName = static_cast<int>(first) + 1;
      info->idInfo = 10;
      info->lData = 40 + first;
      return 0;
    }
    default: return 0;
  }
}

__attribute__((visibility("default"))) int ZrModuleLoadString(UINT number, char* buffer, int size) {
  if (number < 1 || number > 2 || size <= 0) return 0;
  const char* name = kNames[number - 1];
  const int length = static_cast<int>(std::strlen(name)) < size ? static_cast<int>(std::strlen(name)) : size - 1;
  std::memcpy(buffer, name, length);
  buffer[length] = '\0';
  return length;
}

// The messages received so far, for the test that loads the same library.
__attribute__((visibility("default"))) const char* RecordedMessages() { return messages.c_str(); }
}
