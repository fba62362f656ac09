// The application class of every windowed program on wxWidgets: one copy per user, start-up in
// the user's interface language, idlers, and every exception that escapes an event handler or
// an idler reported as an alert while the program goes on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>

#include "appframework/application_info.h"
#include "appframework/idle_owner.h"
#include "appframework/ole_message_filter.h"
#include "appframework/toolkit_text_language.h"
#include "appframework/wx_about_box.h"
#include "appframework/wx_options_editor.h"
#include "platform/tools/program_usage.h"
#include "platform/ui/instance_channel.h"
#include "platform/ui/wx_alert_sink.h"
#include "platform/ui/wx_apartment_loop.h"

// Opens the running program's help in the interface language: the page "index.htm" in the
// folder Help_E, Help_J or Help_S of the program's help folder (ProgramHelpFolder), through the
// desktop (xdg-open).
void OpenProgramHelp();

// The main function of a windowed program whose application class is appClass: "--help" prints
// `usage` before the window toolkit starts (so it needs no display); without a display the program
// says so and ends; anything else runs the program.
#define ZR_IMPLEMENT_APP_WITH_USAGE(appClass, usage)                   \
  wxIMPLEMENT_APP_NO_MAIN(appClass);                                   \
  int main(int argc, char** argv) {                                    \
    if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(usage);   \
    if (!zr::DisplayNamed()) return zr::RefuseWithoutDisplay(argv[0]); \
    return wxEntry(argc, argv);                                        \
  }

class AppBase : public wxApp, public IdleOwner {
 public:
  // `info` is the program's application-information object; it must outlive the application.
  explicit AppBase(ApplicationInfo& info);
  ~AppBase() override;

  // The program's start. A start that ends the program (a later copy that handed over, a failure,
  // a registration) still ends through OnExit, as a normal end does, with its exit code.
  bool OnInit() override;
  int OnRun() override;
  int OnExit() override;
  // Notes the request before the main loop is told, so that a nested wait ends with it.
  void ExitMainLoop() override;
  bool QuitRequested() const { return quitRequested_; }
  // Runs every event handler under the error reports.
  void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;

  // Starts or stops a timer that wakes idle processing every `milliseconds`.
  void SetIdleTimer(bool on, int milliseconds);
  bool IsIdleTimerOn() const { return idleTimer_.IsRunning(); }

  zr::ui::WxAlertSink& AlertSink() { return alertSink_; }
  // The user-interface thread's message filter, for busy states; null when the program installs
  // none.
  MyOleMessageFilter* MessageFilter() { return messageFilter_.Get(); }

  // The Help command: OpenProgramHelp.
  void OpenHelp() { OpenProgramHelp(); }

 protected:
  // The program's own start: its windows. False ends the program.
  virtual bool AppInitInstance() = 0;
  // The program's own end; non-zero makes the exit code 1.
  virtual int AppExitInstance() { return 0; }
  // Whether the program allows one copy only (then a later copy hands over to the first).
  virtual bool SingleInstance() { return true; }
  // A later copy was started with `arguments`: by default the main window comes to the front.
  virtual void ActivateRunningInstance(const std::vector<std::string>& arguments);
  // Whether a later copy's arguments are taken now; a copy that is ending refuses them and the
  // later copy then does its work itself. By default: until the program was asked to quit.
  virtual bool AcceptsHandOvers() { return !quitRequested_; }
  // The arguments a later copy hands to the first: by default as given. A program whose
  // arguments are paths makes them absolute here, as the first copy runs in another folder.
  virtual std::vector<std::string> ArgumentsToHandOver(std::vector<std::string> arguments) { return arguments; }
  // Shows the About box as a splash window for `shownForMs` milliseconds while the program starts,
  // unless COM started it ("Embedding" or "Automation": no window may appear then). Null when
  // none is shown; the box goes by itself.
  SplashBox* ShowSplashBox(const std::string& version, int shownForMs);
  // Installs the user-interface thread's message filter: windows keep repainting while a COM call
  // waits, busy callees are tried again. A program may override it to install none.
  virtual void InstallOleMessageFilter();

 private:
  // The window layer's repaints, for the message filter.
  class WindowPaints : public PaintQueue {
   public:
    bool DispatchOnePaint() override;
  };

  ApplicationInfo& info_;
  zr::ui::WxAlertSink alertSink_;
  // Calls into the user-interface thread's apartment run in the event loop.
  zr::ui::WxApartmentLoop apartmentLoop_;
  zr::ui::InstanceChannel instance_;
  wxTimer idleTimer_;
  wxTimer handOverTimer_;
  WindowPaints paints_;
  zr::ComPtr<MyOleMessageFilter> messageFilter_;
  bool oleInitialized_ = false;
  // The engine options editor's class object while registered (0: not registered).
  DWORD optionsEditorCookie_ = 0;
  // Shows the options editor's dialog in this program: every command that opens Translation
  // Options reaches it, from the application object's construction to its end.
  WxOptionsDialogPresenter optionsPresenter_;
  // The toolkit's key names in menus and its stock texts speak the interface language, from the
  // language read at start on.
  ToolkitTextLanguage toolkitTexts_;
  bool endAtOnce_ = false;
  bool quitRequested_ = false;
  int exitCode_ = 0;
};
