// The thread's posted messages handed to its apartment.
#include "platform/ui/thread_messages.h"

#include "platform/com/marshal.h"
#include "platform/kernel/message_queue.h"

namespace zr::ui {

bool DispatchThreadMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<INT>(msg.wParam));
      return false;
    }
    zr::DispatchApartmentMessage(msg);
  }
  return true;
}

}  // namespace zr::ui
