// prefdeck.cpl: the settings applet as a Control Panel library. It offers one item, "Zorvander
// Prefdeck", whose double click opens the sheet; it starts on CPL_INIT (its interface language,
// COM, the in-process options editor; the window toolkit, when the host has none, with the first
// window) and ends on CPL_EXIT. It is also a COM library in form: it registers its type library and serves no class.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "appframework/options_editor.h"
#include "appframework/pair_pictures.h"
#include "appframework/wx_options_editor.h"
#include "platform/com/activation.h"
#include "platform/registry/registrar.h"
#include "platform/rpc/local_server.h"
#include "platform/tools/control_panel.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_alert_sink.h"
#include "settingsapplet/applet_engine_owner.h"
#include "settingsapplet/applet_info.h"
#include "settingsapplet/applet_language.h"
#include "settingsapplet/config_dialog.h"

namespace prefdeck {

#define ZR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The string table: 1 the item's name, 2 its description.
constexpr const char* kItemName = "Zorvander Prefdeck";
constexpr int kIconResource = 101;

// The toolkit's application when the host has none: every event handler runs under the error
// reports, and the Help command opens the applet's help.
class AppletApp : public wxApp {
 public:
  bool OnInit() override {
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) { OpenAppletHelp(); }, wxID_HELP);
    return true;
  }
  void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override {
    RunReportingErrors([&] { wxApp::CallEventHandler(handler, functor, event); });
  }
};

// What lives from CPL_INIT to CPL_EXIT.
class AppletRun {
 public:
  ~AppletRun() { Stop(); }
  bool Start();
  void Stop();
  // Starts the toolkit when needed, then shows the sheet modally.
  void OpenSheet();

 private:
  ECInfo info_;
  zr::ui::WxAlertSink alerts_;
  bool ownsToolkit_ = false;
  bool comStarted_ = false;
  bool serversStarted_ = false;
  bool editorRegistered_ = false;
  DWORD editorCookie_ = 0;
};

bool AppletRun::Start() {
  SetApplicationInfo(&info_);
  prefdeck::SetUpAppletUILanguage();
  SetAlertSink(&alerts_);
  InstallClientAlertHook();
  AddPairPictures(zr::ui::ResourceTable::Program());
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return false;
  comStarted_ = true;
  serversStarted_ = SUCCEEDED(zr::InitializeLocalServers());
  editorRegistered_ = SUCCEEDED(RegisterOptionsEditorClass(&editorCookie_));
  return true;
}

void AppletRun::Stop() {
  if (editorRegistered_) CoRevokeClassObject(editorCookie_);
  editorRegistered_ = false;
  if (serversStarted_) zr::ShutdownLocalServers();
  serversStarted_ = false;
  if (comStarted_) CoUninitialize();
  comStarted_ = false;
  SetAlertSink(nullptr);
  if (ownsToolkit_) wxEntryCleanup();
  ownsToolkit_ = false;
  SetApplicationInfo(nullptr);
}

void AppletRun::OpenSheet() {
  if (!wxTheApp) {
    wxApp::SetInstance(new AppletApp);
    int argc = 1;
    char name[] = "prefdeck";
    char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv)) {
      // Nothing can be shown: the host's terminal is the one place left to say so.
      std::fputs("prefdeck: error: the settings cannot be shown: the display cannot be opened\n", stderr);
      return;
    }
    ownsToolkit_ = true;
    wxTheApp->CallOnInit();
  }
  WxOptionsDialogPresenter presenter;
  WxEditorMessagePump pump;
  AppletEngineOwner engines;
  AppletPageOwner pageOwner(engines, pump);
  ConfigDialog sheet(nullptr, &pageOwner);
  sheet.DoModal();
}

std::unique_ptr<AppletRun>& Run() {
  static std::unique_ptr<AppletRun> run;
  return run;
}

// The library's own path.
std::string LibraryPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&LibraryPath), &info) || !info.dli_fname) return {};
  return info.dli_fname;
}

// The type library's key; its type information is compiled into the library.
constexpr std::string_view kTypeLibraryScript = R"(
HKCR
{
  NoRemove TypeLib
  {
    {624C8BB0-99AD-11D2-8F5E-000000000000}
    {
      ForceRemove 1.0 = s 'Zorvander Translation Engine Configuration Type Library'
      {
        0
        {
          win32 = s '%MODULE%'
        }
        FLAGS = s '0'
        HELPDIR = s '%MODULEDIR%'
      }
    }
  }
}
)";

zr::Registrar MakeRegistrar() {
  const std::string path = LibraryPath();
  zr::Registrar registrar(path);
  registrar.SetReplacement("MODULEDIR", path.substr(0, path.rfind('/')));
  return registrar;
}

HRESULT ResultOf(LONG error) { return error == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(error); }

}  // namespace

ZR_EXPORT LONG CPlApplet(HWND, UINT message, LPARAM, LPARAM second) {
  switch (message) {
    case CPL_INIT:
      try {
        Run() = std::make_unique<AppletRun>();
        if (Run()->Start()) return 1;
      } catch (...) {
        // A start that fails leaves nothing behind and answers 0, on which the host says the
        // applet did not start and unloads the library.
      }
      Run().reset();
      return 0;
    case CPL_GETCOUNT: return 1;
    case CPL_INQUIRE:
      if (auto* info = reinterpret_cast<CPLINFO*>(second)) {
        info->idIcon = kIconResource;
        info->idName = 1;
        info->idInfo = 2;
        info->lData = 0;
      }
      return 0;
    case CPL_DBLCLK:
      if (Run()) RunReportingErrors([] { Run()->OpenSheet(); });
      return 0;
    case CPL_EXIT: Run().reset(); return 0;
    default: return 0;
  }
}

ZR_EXPORT int ZrModuleLoadString(UINT number, char* buffer, int size) {
  if ((number != 1 && number != 2) || !buffer || size <= 0) return 0;
  const int length = std::min(static_cast<int>(std::strlen(kItemName)), size - 1);
  std::memcpy(buffer, kItemName, length);
  buffer[length] = '\0';
  return length;
}

ZR_EXPORT HRESULT DllRegisterServer() {
  std::string error;
  return ResultOf(MakeRegistrar().Register(kTypeLibraryScript, &error));
}

ZR_EXPORT HRESULT DllUnregisterServer() {
  std::string error;
  MakeRegistrar().Unregister(kTypeLibraryScript, &error);
  return S_OK;
}

// The library serves no object, so nothing keeps it loaded.
ZR_EXPORT HRESULT DllCanUnloadNow() { return S_OK; }

ZR_EXPORT HRESULT DllGetClassObject(REFCLSID, REFIID, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace prefdeck
