// The stand-in clipboard watcher of window-free tests.
#include "platform/ui/clipboard_watcher.h"

namespace zr::ui {

bool FakeClipboardWatcher::Start(std::function<void()> onChange) {
  onChange_ = std::move(onChange);
  onChange_();
  return true;
}

void FakeClipboardWatcher::SetText(std::u16string text, bool markedSecret) {
  text_ = std::move(text);
  if (onChange_ && !markedSecret) onChange_();
}

}  // namespace zr::ui
