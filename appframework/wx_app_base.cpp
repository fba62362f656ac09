// The application class on wxWidgets.
#include "appframework/wx_app_base.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

#include "appframework/alerts.h"
#include "appframework/app_com_module.h"
#include "appframework/application_start.h"
#include "appframework/options_editor.h"
#include "appframework/pair_pictures.h"
#include "client/ui_language.h"
#include "platform/com/activation.h"
#include "platform/com/apartment_wake.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/paths.h"
#include "platform/ui/command_line.h"
#include "platform/ui/run_program.h"
#include "platform/ui/wx_paint_pass.h"

namespace {

constexpr int kHandOverPollMs = 250;

}  // namespace

AppBase::AppBase(ApplicationInfo& info) : info_(info) {
  SetApplicationInfo(&info_);
  idleTimer_.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxWakeUpIdle(); });
  handOverTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    instance_.ServeHandOvers(AcceptsHandOvers(),
                             [this](const std::vector<std::string>& arguments) { ActivateRunningInstance(arguments); });
  });
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OpenHelp(); }, wxID_HELP);
  // The application is the last stop of a command's update: an Edit command that no window on the
  // way handled (no text field has the focus) is disabled, as a command without a handler is.
  for (int command : {wxID_CUT, wxID_COPY, wxID_PASTE, wxID_CLEAR, wxID_SELECTALL, wxID_UNDO, wxID_REDO})
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, command);
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    if (RunIdlePass()) event.RequestMore();
    event.Skip();
  });
}

AppBase::~AppBase() {
  SetAlertSink(nullptr);
  SetApplicationInfo(nullptr);
}

bool AppBase::OnInit() {
  endAtOnce_ = true;
  std::vector<std::string> arguments = zr::ui::GetCommandLineArguments();
  if (SingleInstance() && !instance_.Claim(info_.GetApplicationName())) {
    if (zr::ui::InstanceChannel::HandOver(info_.GetApplicationName(), ArgumentsToHandOver(arguments))) return true;
    // The running copy is ending (or did not answer): this copy does the work itself, in the
    // slot when the other has let it go by now.
    instance_.Claim(info_.GetApplicationName());
  }
  // Start-up failures end the program quietly.
  try {
    SetUpUILanguage();
  } catch (...) {
    return true;
  }
  oleInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (!oleInitialized_) return true;
  InstallOleMessageFilter();
  // The engine's options editor of this system is shown in the program's own process.
  if (FAILED(RegisterOptionsEditorClass(&optionsEditorCookie_))) optionsEditorCookie_ = 0;
  SetAlertSink(&alertSink_);
  InstallClientAlertHook();
  AddPairPictures(zr::ui::ResourceTable::Program());
  bool started = false;
  if (RunReportingErrors([&] { started = AppInitInstance(); }) || !started) return true;
  if (SingleInstance()) handOverTimer_.Start(kHandOverPollMs);
  endAtOnce_ = false;
  return true;
}

int AppBase::OnRun() { return endAtOnce_ ? 0 : wxApp::OnRun(); }

int AppBase::OnExit() {
  handOverTimer_.Stop();
  // Later copies that hand over from now on do their work themselves.
  instance_.StopListening();
  SetIdleTimer(false, 0);
  if (AppExitInstance() != 0) exitCode_ = 1;
  // Ending the COM service gives back what other processes held, by releases posted to this
  // thread's apartment that the ended loop no longer runs.
  zr::ServeApartmentCalls();
  if (optionsEditorCookie_ != 0) CoRevokeClassObject(optionsEditorCookie_);
  optionsEditorCookie_ = 0;
  if (messageFilter_) messageFilter_->Revoke();
  messageFilter_ = nullptr;
  if (oleInitialized_) CoUninitialize();
  oleInitialized_ = false;
  wxApp::OnExit();
  return exitCode_;
}

void AppBase::ExitMainLoop() {
  quitRequested_ = true;
  wxApp::ExitMainLoop();
}

void AppBase::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const {
  RunReportingErrors([&] { wxApp::CallEventHandler(handler, functor, event); });
}

void AppBase::SetIdleTimer(bool on, int milliseconds) {
  if (on == idleTimer_.IsRunning()) return;
  if (on)
    idleTimer_.Start(milliseconds);
  else
    idleTimer_.Stop();
}

void OpenProgramHelp() {
  zr::ui::OpenWithDesktop(GetHelpPagePath(GetHelpFilePath(ProgramHelpFolder(zr::ModulePath()), CurrentUILanguage())));
}

void AppBase::ActivateRunningInstance(const std::vector<std::string>&) {
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(GetTopWindow())) {
    if (top->IsIconized()) top->Iconize(false);
    top->Raise();
  }
}

void AppBase::InstallOleMessageFilter() {
  messageFilter_ = zr::MakeObject<MyOleMessageFilter>(paints_, [] { return GetTickCount(); });
  // Input that waits through a long call rings the bell, at most once a minute.
  messageFilter_->busyNotice = [] { wxBell(); };
  messageFilter_->inputWaiting = [] { return zr::ui::WindowEventsWaiting(); };
  if (!messageFilter_->Register()) messageFilter_ = nullptr;
}

bool AppBase::WindowPaints::DispatchOnePaint() { return zr::ui::RepaintWaitingWindows(); }

SplashBox* AppBase::ShowSplashBox(const std::string& version, int shownForMs) {
  if (AppTemplateCommandLine().StartedByCom()) return nullptr;
  return SplashBox::Show(nullptr, info_.GetApplicationName(), version, shownForMs);
}
