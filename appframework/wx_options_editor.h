// The engine's options editor on the window layer: its dialog (a modeless window over the owner,
// one list of choices per option, OK and Cancel), the owner window the program hands the editor,
// and the wait that serves the program's windows and apartment while the dialog shows.
#pragma once

#include <string>

#include "appframework/options_editor.h"
#include "client/preferences_editor.h"

class wxDialog;
class wxWindow;

// Control ids of the dialog: the choice lists follow one another from kOptionsFirstChoiceId.
constexpr int kOptionsFirstChoiceId = 1201;
constexpr int kOptionsFirstLabelId = 1301;

// The handle of a window as the editor gets it (stable while the window lives), and back; null
// for a handle of no living window.
LONG WindowHandleOf(wxWindow* window);
wxWindow* WindowFromHandle(LONG handle);

// Shows the dialog of the options editor; installed for the process while it lives, the presenter
// it replaced put back when it goes. Every windowed program has one from its application object
// (AppBase) on.
class WxOptionsDialogPresenter : public OptionsDialogPresenter {
 public:
  WxOptionsDialogPresenter();
  ~WxOptionsDialogPresenter() override;
  void Show(LONG ownerWindow, const std::u16string& title, OptionsEditorModel& model,
            std::function<void(bool confirmed)> closed) override;
  void Close() override;
  // The open dialog (null when none), e.g. to record it.
  wxDialog* Dialog() const { return dialog_; }

 private:
  void Finish(bool confirmed);

  OptionsDialogPresenter* replaced_;
  wxDialog* dialog_ = nullptr;
  std::function<void(bool)> closed_;
};

class WxEditorOwner : public EditorOwnerWindow {
 public:
  explicit WxEditorOwner(wxWindow* window) : window_(window) {}
  LONG Handle() override { return WindowHandleOf(window_); }
  void Enable(bool enable) override;

 private:
  wxWindow* window_;
};

// One turn serves the thread's apartment messages and one round of window events; the
// program's quit message ends the wait and is posted again.
class WxEditorMessagePump : public EditorMessagePump {
 public:
  bool PumpOne() override;
};
