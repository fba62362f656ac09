// plugwarden: the add-in registrar. With the switch "StartMenu" it shows its window; without it
// it offers to remove everything it has set up, and ends.
#include <wx/app.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <memory>

#include "addinregistrar/plugwarden_doc.h"
#include "addinregistrar/registrar_texts.h"
#include "addinregistrar/wx_main_frame.h"
#include "addinregistrar/wx_plugwarden_view.h"
#include "addinregistrar/wx_registrar_dialogs.h"
#include "appframework/application_start.h"
#include "appframework/wx_app_base.h"
#include "platform/kernel/paths.h"
#include "platform/ui/command_line.h"
#include "platform/ui/wx_alert_sink.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_window_stack.h"

namespace zr::addinregistrar {
namespace {

// Starts the registrar, builds its objects in order of dependence and then takes one of three
// ways. A second start leaves both flags false and OnRun ends with 0; a start without StartMenu
// sets clearing_, and OnRun asks its question; with StartMenu the frame is shown and OnRun enters
// the event loop. OnInit returns true in each case, because false would tell wxWidgets that the
// start had failed, and OnRun would not be called.
constexpr char kUsage[] =
    "usage: plugwarden -StartMenu [-ScreenShot]\n"
    "       plugwarden\n"
    "The Zorvander add-in registrar: registers and removes the system's office add-ins and its\n"
    "browser context-menu entries (in the system's own registry; its window speaks Japanese).\n"
    "  -StartMenu     show the window\n"
    "  (no switch)    ask whether to remove everything the registrar set up, and end\n"
    "  -ScreenShot    show every program as available, whatever is installed\n";

class PlugwardenApp : public wxApp {
 public:
  bool OnInit() override {
    // One registrar at a time per user; a second start ends silently.
    instance_ = std::make_unique<wxSingleInstanceChecker>();
    // Failing to create the lock is treated like finding another instance.
    if (!instance_->Create(wxString::FromUTF8(RegistrarText(kSingleInstanceName)) + "-" + wxGetUserId()) ||
        instance_->IsAnotherRunning())
      return true;

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].utf8_string());
    const std::vector<std::string> switches = ui::SwitchesOfArguments(arguments);
    const bool startMenu = ui::HasSwitch(switches, "StartMenu");
    const bool screenShot = ui::HasSwitch(switches, "ScreenShot");

    AddRegistrarDialogs();
    // Without an X11 connection windows_ stays empty and the running check is given a null window
    // stack.
    if (auto connection = ui::X11Connection::Open()) windows_ = std::make_unique<ui::X11WindowStack>(connection);
    messages_ = std::make_unique<RegistrarMessages>(alerts_);
    running_ = std::make_unique<RunningProgramCheck>(windows_.get(), *messages_);
    // Built only after the instance check, because its constructor can already register the
    // removal library and change the registry.
    doc_ = std::make_unique<PlugwardenDoc>(GetAppFolder(ModulePath()), screenShot, *messages_, *running_);

    if (!startMenu) {
      clearing_ = true;
      return true;
    }
    auto* frame = new MainFrame(*doc_);
    SetTopWindow(frame);
    frame->Show();
    frame->view()->Start();
    frame->Raise();
    showing_ = true;
    return true;
  }

  int OnRun() override {
    if (clearing_) {
      // The question is task-modal: no window of the program is shown.
      if (messages_->ShowAppMessageTitled(kClearPrompt, kClearPromptTitle) == kOk)
        doc_->UnregisterAll(false, true, true);
      return 0;
    }
    return showing_ ? wxApp::OnRun() : 0;
  }

  int OnExit() override {
    // Destroys the document before the toolkit shuts down, which releases the removal object and
    // unregisters its library. After a second start doc_ is empty and nothing happens.
    doc_.reset();
    return wxApp::OnExit();
  }

 private:
  std::unique_ptr<wxSingleInstanceChecker> instance_;
  // Members are destroyed in reverse order, so the sink and the window stack must stay declared
  // before the objects built on them.
  ui::WxAlertSink alerts_;
  std::unique_ptr<ui::WindowStack> windows_;
  std::unique_ptr<RegistrarMessages> messages_;
  std::unique_ptr<RunningProgramCheck> running_;
  std::unique_ptr<PlugwardenDoc> doc_;
  bool clearing_ = false;
  bool showing_ = false;
};

}  // namespace
}  // namespace zr::addinregistrar

ZR_IMPLEMENT_APP_WITH_USAGE(zr::addinregistrar::PlugwardenApp, zr::addinregistrar::kUsage)
