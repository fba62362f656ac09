// The pagewright program: the translating web proxy as a COM server. "RegServer" and
// "UnregServer" write and remove its registration; "Startup" switches the proxy on at once;
// otherwise (and with "-Embedding" when COM starts it) it serves its automation object until
// no client holds it and the proxy is off. On a desktop it shows its icon in the tray while the
// preference asks for it.
#include <atomic>
#include <cctype>
#include <mutex>
#include <cstdio>
#include <string>
#include <string_view>

#include "appframework/application_start.h"
#include "appframework/program_icons.h"
#include "client/pref_files.h"
#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/marshal.h"
#include "platform/kernel/char_types.h"
#include "platform/kernel/message_queue.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/threads.h"
#include "platform/registry/registrar.h"
#include "platform/rpc/local_server.h"
#include "platform/rpc/running_object_table.h"
#include "platform/tools/program_usage.h"
#include "platform/ui/resource_table.h"
#include "webproxy/pagewright_desktop.h"
#include "webproxy/proxy_app.h"

namespace {

constexpr std::string_view kAppIdScript = R"(
HKCR
{
  NoRemove AppID
  {
    '{748211E0-5D13-11d1-8ADE-00A024D1ED2D}' = s 'Zorvander Pagewright'
    'Pagewright.exe'
    {
      val AppID = s '{748211E0-5D13-11d1-8ADE-00A024D1ED2D}'
    }
  }
}
)";

constexpr std::string_view kClassScript = R"(
HKCR
{
  ZRPagewright.Application.1 = s 'Zorvander Pagewright Application Class'
  {
    CLSID = s '{55BCD650-5D13-11d1-8ADE-00A024D1ED2D}'
  }
  ZRPagewright.Application = s 'Zorvander Pagewright Application Class'
  {
    CLSID = s '{55BCD650-5D13-11d1-8ADE-00A024D1ED2D}'
  }
  NoRemove CLSID
  {
    ForceRemove {55BCD650-5D13-11d1-8ADE-00A024D1ED2D} = s 'Zorvander Pagewright Application Class'
    {
      ProgID = s 'ZRPagewright.Application.1'
      VersionIndependentProgID = s 'ZRPagewright.Application'
      val AppID = s '{748211E0-5D13-11d1-8ADE-00A024D1ED2D}'
      LocalServer32 = s '%SERVER%'
    }
  }
  NoRemove TypeLib
  {
    {84BB4001-5D12-11D1-8ADE-00A024D1ED2D}
    {
      ForceRemove 1.0 = s 'Zorvander Pagewright Type Library'
    }
  }
}
)";

enum class Switch { kNone, kRegister, kUnregister, kStartup };

// At each '-' or '/' the whole rest of the line is compared, without case, with the switches; so
// a switch counts only when it ends the line.
Switch SwitchOf(std::string_view line) {
  for (size_t at = line.find_first_of("-/"); at != std::string_view::npos; at = line.find_first_of("-/", at + 1)) {
    std::string rest(line.substr(at + 1));
    for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (rest == "unregserver") return Switch::kUnregister;
    if (rest == "regserver") return Switch::kRegister;
    if (rest == "startup") return Switch::kStartup;
  }
  return Switch::kNone;
}

HRESULT Register(bool add) {
  std::string program = zr::ModulePath();
  zr::Registrar registrar(program);
  registrar.SetReplacement("SERVER", "\"" + program + "\"");
  std::string error;
  LONG result = add ? registrar.Register(kAppIdScript, &error) : registrar.Unregister(kAppIdScript, &error);
  if (result == ERROR_SUCCESS)
    result = add ? registrar.Register(kClassScript, &error) : registrar.Unregister(kClassScript, &error);
  if (!error.empty()) std::fprintf(stderr, "pagewright: %s\n", error.c_str());
  return result == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(result);
}

// The program's icon, in the tray.
constexpr int kTrayIcon = 120;

// The program ends when no one but its class object holds its one object: no client, and no
// running-object-table entry (which holds it while the proxy runs).
std::atomic<DWORD> mainThread{0};
PagewrightDesktop* desktop = nullptr;  // set while the toolkit's loop serves the main thread

void QuitMainLoop() {
  if (desktop)
    desktop->Quit();
  else
    PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
}

class PagewrightApp : public HTTPProxyTranslationApp {
 public:
  explicit PagewrightApp(std::unique_ptr<TaskBarIcon> icon)
      : HTTPProxyTranslationApp(ProxyListener::kFirstPort, std::move(icon)) {}
  ULONG Release() override {
    ULONG left = HTTPProxyTranslationApp::Release();
    if (left == 1) QuitMainLoop();
    return left;
  }
};

// Every creation gives the one object of the process, which the factory keeps.
class SingletonFactory : public zr::ComObject<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    std::lock_guard lock(mutex_);
    if (!app_) {
      const std::string* xpm = FindProgramIcon(zr::ui::ResourceTable::Program(), kTrayIcon);
      app_ = zr::MakeObject<PagewrightApp>(desktop && xpm ? desktop->MakeIcon(*xpm) : nullptr);
    }
    return app_->QueryInterface(riid, ppv);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  void Forget() {
    std::lock_guard lock(mutex_);
    app_ = nullptr;
  }

 private:
  std::mutex mutex_;
  zr::ComPtr<PagewrightApp> app_;
};

}  // namespace

constexpr char kUsage[] =
    "usage: pagewright [-Startup]\n"
    "       pagewright -RegServer | -UnregServer\n"
    "The Zorvander translating web proxy, on 127.0.0.1 port 8080 (or the next free one): a browser\n"
    "that uses it asks for http://TranslatePage!example.com/ and gets the page in Japanese\n"
    "(TranslatePageInterlinear!, TranslatePageHAndA! and UnTranslated! give the other modes).\n"
    "  -Startup       switch the proxy on at once\n"
    "  -RegServer     register its automation object (\"ZRPagewright.Application\") and end\n"
    "  -UnregServer   remove that registration and end\n"
    "Without a switch it serves its automation object, the proxy off until a client switches it on.\n";

int main(int argc, char** argv) {
  if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(kUsage);
  std::string line;
  for (int i = 0; i < argc; ++i) line += (i ? " " : "") + std::string(argv[i]);
  Switch requested = SwitchOf(line);
  if (requested == Switch::kRegister || requested == Switch::kUnregister) {
    HRESULT hr = Register(requested == Switch::kRegister);
    return SUCCEEDED(hr) ? 0 : 1;
  }
  HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  mainThread = GetCurrentThreadId();
  MSG peek;
  PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists before any quit is posted
  try {
    // The rule every program follows: the stored preference, else the user's locale.
    SetUpUILanguage();
  } catch (const RegistryEntryNotFound&) {
  }
  AddProgramIcon(zr::ui::ResourceTable::Program(), kTrayIcon, "#7A2E8A");
  std::unique_ptr<PagewrightDesktop> ownDesktop = PagewrightDesktop::Start(argv[0]);
  desktop = ownDesktop.get();
  HRESULT hr = zr::InitializeLocalServers();
  if (FAILED(hr)) {
    std::fprintf(stderr, "pagewright: cannot serve other programs: 0x%08X\n", static_cast<unsigned>(hr));
    return 1;
  }
  auto factory = zr::MakeObject<SingletonFactory>();
  DWORD cookie = 0;
  bool registered = SUCCEEDED(CoRegisterClassObject(CLSID_PagewrightApp, factory->Identity(), CLSCTX_LOCAL_SERVER,
                                                    REGCLS_MULTIPLEUSE, &cookie));
  bool quit = false;
  if (requested == Switch::kStartup) {
    zr::ComPtr<IHTTPProxyTranslationApp> app;
    if (SUCCEEDED(factory->CreateInstance(nullptr, IID_IHTTPProxyTranslationApp, app.ReleaseAndGetVoidAddress())) &&
        FAILED(app->put_Running(1))) {
      std::fprintf(stderr, "pagewright: the proxy cannot listen\n");
      quit = true;
    }
  }
  if (!quit && desktop) {
    desktop->Run();
  } else {
    MSG msg;
    while (!quit && GetMessageW(&msg, nullptr, 0, 0) > 0) zr::DispatchApartmentMessage(msg);
  }
  if (registered) CoRevokeClassObject(cookie);
  factory->Forget();
  desktop = nullptr;
  ownDesktop.reset();
  zr::ShutdownLocalServers();
  if (SUCCEEDED(init)) CoUninitialize();
  return 0;
}
