// The batch translator's main window: a small modeless dialog with the remaining count, the
// status line, the progress bar and its title, Translate/Stop, Options, Help and the engine
// chooser; its context menu reaches the program's other commands.
#pragma once

#include <functional>
#include <string>

#include <wx/dialog.h>

#include "millrun/millrun_core.h"

class EngineChooserButton_SupportEngineOptions;
class EngineChooserOwner;
class wxGauge;
class wxStaticText;
class wxButton;

// Control and command ids of the window.
constexpr int kTranslateOrStopId = 900;
constexpr int kOptionsButtonId = 901;
constexpr int kHelpButtonId = 902;
constexpr int kProgressBarId = 903;
constexpr int kRemainingId = 904;
constexpr int kStatusId = 905;
constexpr int kChooserId = 910;
constexpr int kAboutCommand = 5001;
constexpr int kTranslateFileCommand = 5002;
constexpr int kSettingsCommand = 5003;
constexpr int kTranslationOptionsCommand = 5004;
constexpr int kErrorLogCommand = 5005;
constexpr int kTipsCommand = 5006;  // no menu item: the tip of the day, for those who send it
constexpr int kPrefdeckCommand = 5007;
constexpr int kHelpCommand = 57670;
// The toolkit gives its stock items (5001 is its Close, 5002 New, 5003 Save) their own shortcuts:
// the menu's items, and commands sent to the window as menu events, carry the commands above
// this base instead.
constexpr int kMenuIdBase = 20000;

// The commands the window hands to the program.
class MillrunCommands {
 public:
  virtual ~MillrunCommands() = default;
  virtual void TranslateFileCommand() = 0;
  virtual void ShowSettings() = 0;
  virtual void ShowTranslationOptions() = 0;
  virtual void ShowErrorLog() = 0;
  virtual void ShowAbout() = 0;
  virtual void OpenSharedOptionsApplet() = 0;
  virtual void ShowTips() = 0;
  virtual void ShowHelpContents() = 0;
  // The error log holds lines after a pass: shows them when the preferences say so.
  virtual void ErrorLogChanged() = 0;
};

// The title "[42%]Millrun" while a job runs, else "Millrun".
std::string ProgressTitle(bool running, int percentage);

class CProgressDlg : public wxDialog, public MillrunWindow {
 public:
  CProgressDlg(MillrunCore& core, MillrunCommands& commands);
  ~CProgressDlg() override;

  // Makes the window from template 103 at its stored place (pulled into the work area, 20 pixels
  // further for each other window titled "Millrun"); false when the template cannot be loaded
  // (the caller then destroys the window).
  bool Create(wxWindow* parent, EngineChooserOwner* chooserOwner);

  // MillrunWindow.
  void UpdateControls() override;
  void SetStatus(const std::string& text) override;
  void SetProgressRange(int start, int end) override;
  void SetProgressPos(int position) override;
  bool IsStopRequested() override;
  bool StopRequested() const override { return stopRequested_; }
  void ClearStopRequest() override { stopRequested_ = false; }
  void PostQuit() override;
  void ReportFailure(std::exception_ptr failure) override;
  void KickIdle() override;
  // Runs the window's event loop until a handle is set, Stop is pressed or the time runs out; a
  // quit of the loop meanwhile acts as Stop and ends the program after the pass.
  DWORD Wait(DWORD count, const HANDLE* handles, DWORD timeoutMs) override;

  // Refreshes the engine chooser (not while a pass runs), then runs the queue.
  void DoIdleWork();
  // The window's position kept in the preference file (not while minimised).
  void StorePosition();
  // Esc and the close box: asks while jobs remain, then stops and quits.
  void OnCancel();
  // Asks whether to quit while jobs remain (a question box; tests answer it themselves).
  std::function<bool()> askQuit;
  // The context menu at a screen point; nothing while jobs remain.
  void ShowContextMenu(const wxPoint& screenPoint);

 private:
  void OnTranslateOrStop();
  void OnCommand(int id);
  void SetTextIfDiffers(wxWindow* window, const wxString& text);
  // Serves pending input; a quit of the loop meanwhile acts as Stop.
  void PumpInput();

  MillrunCore& core_;
  MillrunCommands& commands_;
  wxGauge* bar_ = nullptr;
  wxStaticText* remaining_ = nullptr;
  wxStaticText* status_ = nullptr;
  wxButton* translate_ = nullptr;
  wxButton* options_ = nullptr;
  EngineChooserButton_SupportEngineOptions* chooser_ = nullptr;
  bool stopRequested_ = false;
  int rangeStart_ = 0;
  int rangeEnd_ = 100;
};
