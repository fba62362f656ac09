// Watching the desktop's clipboard: a notice on the user-interface thread whenever its owner
// changes, and its text.
#pragma once

#include <functional>
#include <string>

namespace zr::ui {

class ClipboardWatcher {
 public:
  virtual ~ClipboardWatcher() = default;
  // Starts watching: one notice at once (the clipboard as it is now), then one for each change,
  // our own copies included. A change whose text a password manager marks secret
  // (x-kde-passwordManagerHint "secret") gives no notice. Starting again replaces the callback;
  // false when the desktop offers no owner-change notices.
  virtual bool Start(std::function<void()> onChange) = 0;
  // Stops watching; no notice follows, also none already under way.
  virtual void Stop() = 0;
  virtual bool IsWatching() const = 0;
  // The clipboard's text (UTF-16); empty when it holds none or cannot be read.
  virtual std::u16string ReadClipboardText() = 0;
};

// The stand-in for window-free tests: SetText plays another program's copy.
class FakeClipboardWatcher : public ClipboardWatcher {
 public:
  bool Start(std::function<void()> onChange) override;
  void Stop() override { onChange_ = nullptr; }
  bool IsWatching() const override { return static_cast<bool>(onChange_); }
  std::u16string ReadClipboardText() override { return text_; }

  // The clipboard gets the text; the watcher is told unless the text is marked secret.
  void SetText(std::u16string text, bool markedSecret = false);

 private:
  std::function<void()> onChange_;
  std::u16string text_;
};

}  // namespace zr::ui
