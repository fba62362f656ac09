// The progress object of the workbench's long engine operations.
#include "dictworkbench/conversion/progress_notification.h"

MyProgressNotificationWindow::MyProgressNotificationWindow(float notificationFrequency, int showThreshold,
                                                           wxWindow* parent, std::string title, std::string message,
                                                           ProgressWindowFactory factory)
    : frequency_(notificationFrequency),
      threshold_(showThreshold),
      parent_(parent),
      title_(std::move(title)),
      message_(std::move(message)),
      factory_(std::move(factory)) {}

HRESULT MyProgressNotificationWindow::get_NotificationFrequency(float* seconds) {
  if (!seconds) return E_POINTER;
  *seconds = frequency_;
  return S_OK;
}

HRESULT MyProgressNotificationWindow::NoteBytesProcessed(LONG count) {
  // The sum saturates instead of overflowing on a long run of large reports.
  const long long sum = static_cast<long long>(processed_) + count;
  processed_ = sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
  if (!cancelled_ && processed_ >= threshold_ && parent_) windowRequested_ = true;
  if (IsWindowRequested() && window_) window_->SetProgressCount(count);
  return cancelled_ ? E_ABORT : S_OK;
}

HRESULT MyProgressNotificationWindow::Done(LONG endedNormally) {
  if (!endedNormally) cancelled_ = true;
  return S_OK;
}

void MyProgressNotificationWindow::CreateProgressWindow() {
  if (!factory_) return;
  window_ = factory_(*this);
  if (!window_) return;
  window_->SetDestroyedHandler([this, made = window_.get()] {
    // Deleted by its parent's end, not through window_: the parent is gone as well.
    if (window_.get() != made) return;
    static_cast<void>(window_.release());
    parent_ = nullptr;
    windowRequested_ = false;
  });
}

void MyProgressNotificationWindow::SetCancelled(bool cancelled) {
  cancelled_ = cancelled;
  windowRequested_ = false;
}
