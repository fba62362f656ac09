// Dialog 311: the progress of a long engine operation, shown and filled as its owner (the
// progress object) says, with a Cancel button that tells the owner.
#pragma once

#include <wx/dialog.h>

#include "appframework/idle_owner.h"
#include "dictworkbench/conversion/progress_notification.h"

class ProgressNotificationWnd : public wxDialog, public ProgressWindow {
 public:
  // Made hidden under the owner's parent window, from template `resource` (-1: 311, whose text
  // 1101 shows the owner's message with the count).
  explicit ProgressNotificationWnd(ProgressNotificationWndOwner& owner, int resource = -1);
  ~ProgressNotificationWnd() override;

  // Stores the count; nothing is redrawn until UpdateDisplay.
  void SetProgressCount(int count) override { count_ = count; }
  int Count() const { return count_; }
  // Shows or hides the dialog as the owner says and writes the text while it is shown.
  void UpdateDisplay();

 protected:
  ProgressNotificationWndOwner& owner_;

 private:
  // Cancel button, Escape and the close box: the owner is told, the dialog hides.
  void OnCancel();

  bool defaultLayout_;
  int count_ = 0;
};

// The workbench's progress dialog: refreshed at idle time, and the count's arrival makes an idle
// pass come soon.
class MyProgressNotificationWnd : public ProgressNotificationWnd, public IdleOwner::Idler {
 public:
  explicit MyProgressNotificationWnd(ProgressNotificationWndOwner& owner);
  ~MyProgressNotificationWnd() override;
  void SetProgressCount(int count) override;
  int DoIdleWork() override;

 private:
  IdleOwner* idleOwner_;
};

// The factory of the progress object's dialog: a MyProgressNotificationWnd, destroyed with the
// object.
ProgressWindowFactory MyProgressWindowFactory();
