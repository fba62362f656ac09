// prefdeck: the common settings applet. Other programs start it (with an argument list) to let
// the user set, for all programs of the system, the language pair in use and the shared
// translation options of its engine. It stands on the framework's sheet, alerts and engine page
// without the framework's application class, as a library loaded by another program would.
#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "appframework/application_start.h"
#include "appframework/options_editor.h"
#include "appframework/pair_pictures.h"
#include "appframework/wx_options_editor.h"
#include "platform/com/activation.h"
#include "platform/rpc/local_server.h"
#include "platform/ui/wx_alert_sink.h"
#include "settingsapplet/applet_engine_owner.h"
#include "settingsapplet/config_dialog.h"

#include <wx/app.h>

namespace {

class AppletInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return "Prefdeck Control Panel"; }
};

class PrefdeckApp : public wxApp {
 public:
  bool OnInit() override { return true; }

  // The sheet is the whole run.
  int OnRun() override {
    SetApplicationInfo(&info_);
    try {
      SetUpUILanguage();
    } catch (...) {
      // Start-up failures end the applet quietly.
      return 0;
    }
    SetAlertSink(&alerts_);
    InstallClientAlertHook();
    AddPairPictures(zr::ui::ResourceTable::Program());
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 0;
    zr::InitializeLocalServers();
    DWORD cookie = 0;
    const bool editorRegistered = SUCCEEDED(RegisterOptionsEditorClass(&cookie));
    {
      WxOptionsDialogPresenter presenter;
      WxEditorMessagePump pump;
      AppletEngineOwner engines;
      AppletPageOwner pageOwner(engines, pump);
      ConfigDialog sheet(nullptr, &pageOwner);
      sheet.DoModal();
    }
    if (editorRegistered) CoRevokeClassObject(cookie);
    zr::ShutdownLocalServers();
    CoUninitialize();
    SetAlertSink(nullptr);
    SetApplicationInfo(nullptr);
    return 0;
  }

 private:
  AppletInfo info_;
  zr::ui::WxAlertSink alerts_;
};

}  // namespace

wxIMPLEMENT_APP(PrefdeckApp);
