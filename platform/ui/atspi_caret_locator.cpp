// Reading another program's caret through libatspi, every call bounded in time.
#include "platform/ui/atspi_caret_locator.h"

#include <atspi/atspi.h>

#include <chrono>
#include <deque>
#include <utility>

namespace zr::ui {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLimit = std::chrono::milliseconds(200);
constexpr int kCallTimeoutMs = 100;  // each call; the walk stops at kLimit
constexpr size_t kMostAccessibles = 2000;

// Holds one reference of a GObject from libatspi.
template <class T>
class Ref {
 public:
  explicit Ref(T* object = nullptr) : object_(object) {}
  ~Ref() {
    if (object_) g_object_unref(object_);
  }
  Ref(Ref&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  Ref& operator=(Ref&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_;
};

// A failed call's error is dropped: the caller sees the call's empty answer.
class Error {
 public:
  ~Error() { g_clear_error(&error_); }
  GError** out() {
    g_clear_error(&error_);
    return &error_;
  }
  bool failed() const { return error_ != nullptr; }

 private:
  GError* error_ = nullptr;
};

bool HasState(AtspiAccessible* accessible, AtspiStateType state) {
  Ref<AtspiStateSet> states(atspi_accessible_get_state_set(accessible));
  return states && atspi_state_set_contains(states.get(), state);
}

// The application accessible of the process; empty when none is registered.
Ref<AtspiAccessible> ApplicationOf(unsigned long pid, Clock::time_point deadline) {
  Error error;
  Ref<AtspiAccessible> desktop(atspi_get_desktop(0));
  if (!desktop) return Ref<AtspiAccessible>();
  const int count = atspi_accessible_get_child_count(desktop.get(), error.out());
  for (int i = 0; i < count && !error.failed() && Clock::now() < deadline; ++i) {
    Ref<AtspiAccessible> application(atspi_accessible_get_child_at_index(desktop.get(), i, error.out()));
    if (!application) continue;
    if (atspi_accessible_get_process_id(application.get(), error.out()) == pid && !error.failed()) return application;
  }
  return Ref<AtspiAccessible>();
}

// The focused accessible with text under the application, breadth first over showing children;
// when none is focused, the one editable text there is. A global hot key takes the keyboard while
// it is held: the program in front is told that it lost the focus, and its field may answer that
// it is not focused just when the caret is asked for.
Ref<AtspiText> FocusedText(Ref<AtspiAccessible> application, Clock::time_point deadline) {
  std::deque<Ref<AtspiAccessible>> waiting;
  waiting.push_back(std::move(application));
  size_t seen = 0;
  Ref<AtspiText> editable;
  int editables = 0;
  Error error;
  while (!waiting.empty() && seen < kMostAccessibles && Clock::now() < deadline) {
    Ref<AtspiAccessible> current = std::move(waiting.front());
    waiting.pop_front();
    ++seen;
    if (HasState(current.get(), ATSPI_STATE_FOCUSED)) {
      Ref<AtspiText> text(atspi_accessible_get_text_iface(current.get()));
      if (text) return text;
    }
    if (HasState(current.get(), ATSPI_STATE_EDITABLE)) {
      Ref<AtspiText> text(atspi_accessible_get_text_iface(current.get()));
      if (text && ++editables == 1) editable = std::move(text);
    }
    const int count = atspi_accessible_get_child_count(current.get(), error.out());
    for (int i = 0; i < count && !error.failed(); ++i) {
      Ref<AtspiAccessible> child(atspi_accessible_get_child_at_index(current.get(), i, error.out()));
      if (child && HasState(child.get(), ATSPI_STATE_SHOWING)) waiting.push_back(std::move(child));
    }
  }
  // Only a whole walk tells that the editable text is the only one.
  return waiting.empty() && editables == 1 ? std::move(editable) : Ref<AtspiText>();
}

std::optional<RECT> Extents(AtspiText* text, int offset) {
  Error error;
  AtspiRect* extents = atspi_text_get_character_extents(text, offset, ATSPI_COORD_TYPE_SCREEN, error.out());
  if (!extents) return std::nullopt;
  RECT rect{extents->x, extents->y, extents->x + extents->width, extents->y + extents->height};
  g_free(extents);
  if (error.failed() || rect.Width() < 0 || rect.bottom <= rect.top) return std::nullopt;
  return rect;
}

}  // namespace

AtspiCaretLocator::AtspiCaretLocator(WindowStack& stack) : stack_(stack) {
  static const bool initialised = [] {
    atspi_init();
    atspi_set_timeout(kCallTimeoutMs, kCallTimeoutMs);
    return true;
  }();
  (void)initialised;
}

std::optional<RECT> AtspiCaretLocator::LocateCaret() {
  const auto deadline = Clock::now() + kLimit;
  const WindowId active = stack_.ActiveWindow();
  const auto window = active ? stack_.Describe(active) : std::nullopt;
  if (!window || window->pid <= 0) return std::nullopt;
  Ref<AtspiAccessible> application = ApplicationOf(static_cast<unsigned long>(window->pid), deadline);
  if (!application) return std::nullopt;
  // What the library remembers of the program's accessibles (states, children) is kept up to
  // date only by the events this process is sent: each look asks the program afresh.
  atspi_accessible_clear_cache(application.get());
  Ref<AtspiText> text = FocusedText(std::move(application), deadline);
  if (!text) return std::nullopt;
  Error error;
  const int offset = atspi_text_get_caret_offset(text.get(), error.out());
  if (error.failed() || offset < 0) return std::nullopt;
  if (auto rect = Extents(text.get(), offset)) return rect;
  // At the end of the text there is no character: the caret stands after the last one.
  if (offset == 0) return std::nullopt;
  auto before = Extents(text.get(), offset - 1);
  if (before) before->left = before->right;
  return before;
}

}  // namespace zr::ui
