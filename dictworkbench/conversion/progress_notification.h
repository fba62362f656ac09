// The progress object the workbench hands to the engine's long operations: it counts what the
// engine reports, decides when its dialog is worth showing and carries the user's Cancel back to
// the engine as E_ABORT. The dialog is made by a factory, so the object itself needs no windows.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "appframework/progress_notification_owner.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

// The dialog as the progress object drives it.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void SetProgressCount(int count) = 0;
  // What a window destroyed by anything but its owner runs (a dialog goes with its parent
  // window, which may close while a worker still holds the progress object).
  void SetDestroyedHandler(std::function<void()> handler) { destroyed_ = std::move(handler); }

 protected:
  // For the window's destructor.
  void NoteDestroyed() {
    if (std::function<void()> handler = std::move(destroyed_)) handler();
  }

 private:
  std::function<void()> destroyed_;
};

using ProgressWindowFactory = std::function<std::unique_ptr<ProgressWindow>(ProgressNotificationWndOwner& owner)>;

// The progress object. It lives on the user-interface thread; workers reach it marshalled, so
// every call arrives on that thread.
class MyProgressNotificationWindow : public zr::ComObject<zr::DualImpl<ISimpleTranslationProgress>>,
                                     public ProgressNotificationWndOwner {
 public:
  MyProgressNotificationWindow(float notificationFrequency, int showThreshold, wxWindow* parent, std::string title,
                               std::string message, ProgressWindowFactory factory);

  HRESULT get_NotificationFrequency(float* seconds) override;
  // Adds the count to the processed sum; requests the window once the sum reaches the threshold
  // (not cancelled, with a parent) and shows the count (the engine's own running figure) in it;
  // E_ABORT once cancelled.
  HRESULT NoteBytesProcessed(LONG count) override;
  // An abnormal end marks the object cancelled.
  HRESULT Done(LONG endedNormally) override;
  // Makes the dialog through the factory (none when the factory is empty). A dialog destroyed
  // with its parent window is let go (not deleted again) and no later one is made.
  void CreateProgressWindow();
  ProgressWindow* Window() { return window_.get(); }
  int Processed() const { return processed_; }

  wxWindow* GetParentWindow() override { return parent_; }
  int GetShowThreshold() override { return threshold_; }
  std::string GetTitle() override { return title_; }
  std::string GetMessage() override { return message_; }
  bool IsCancelled() override { return cancelled_; }
  void SetCancelled(bool cancelled) override;
  ISimpleTranslationProgress* GetProgressObject() override { return this; }
  void DestroyProgressWindow() override { window_.reset(); }
  bool IsWindowRequested() override { return windowRequested_; }

 protected:
  ~MyProgressNotificationWindow() override = default;

 private:
  float frequency_;
  int processed_ = 0;
  int threshold_;
  wxWindow* parent_;
  // Read by the workers' threads as well.
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> windowRequested_{false};
  std::string title_;
  std::string message_;
  ProgressWindowFactory factory_;
  std::unique_ptr<ProgressWindow> window_;
};
