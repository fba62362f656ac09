// The pad's application.
#include "translationpad/wx_glanceword_app.h"

#include <wx/display.h>

#include "appframework/application_info.h"
#include "platform/com/class_factory.h"
#include "platform/kernel/paths.h"
#include "platform/ui/atspi_caret_locator.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/run_program.h"
#include "platform/ui/wx_tray_icon.h"
#include "platform/ui/x11_clipboard_watcher.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_hot_key_service.h"
#include "platform/ui/x11_window_stack.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/wx_glanceword_application.h"

namespace {

class GlancewordInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return kGlancewordName; }
};

GlancewordInfo& Info() {
  static GlancewordInfo info;
  return info;
}

constexpr int kRegistrationScript = 100;
constexpr int kIdleTimerMs = 3000;

constexpr const char* kScript = R"(HKCR
{
  NoRemove AppID
  {
    {DE00F721-65E7-11d1-8B2C-0060089A3F8A} = s 'ZRGlanceword'
    'Glanceword.EXE'
    {
      val AppID = s '{DE00F721-65E7-11d1-8B2C-0060089A3F8A}'
    }
  }
  ZRGlanceword.Application.1 = s 'Glanceword Application Class'
  {
    CLSID = s '{22F302D1-8A6B-11d2-B62A-00104B2FD67C}'
  }
  ZRGlanceword.Application = s 'Glanceword Application Class'
  {
    CLSID = s '{22F302D1-8A6B-11d2-B62A-00104B2FD67C}'
  }
  NoRemove CLSID
  {
    ForceRemove {22F302D1-8A6B-11d2-B62A-00104B2FD67C} = s 'Glanceword Application Class'
    {
      ProgID = s 'ZRGlanceword.Application.1'
      VersionIndependentProgID = s 'ZRGlanceword.Application'
      LocalServer32 = s '%MODULE%'
      val AppID = s '{DE00F721-65E7-11d1-8B2C-0060089A3F8A}'
    }
  }
})";

}  // namespace

GlancewordApp::GlancewordApp() : AppBase(Info()) {}

GlancewordApp::~GlancewordApp() = default;

void GlancewordApp::SetUpDesktop() {
  PadDesktop& desktop = PadDesktopServices();
  desktop.openFile = zr::ui::OpenWithDesktop;
  connection_ = zr::ui::X11Connection::Open();
  if (!connection_) return;
  hotKeys_ = std::make_unique<zr::ui::X11HotKeyService>(connection_, [](int, unsigned long time) {
    GlancewordApplication* program = GlancewordApplication::ProgramObject();
    if (program && program->Window()) program->Window()->OnHotKey(time);
  });
  clipboard_ = std::make_unique<zr::ui::X11ClipboardWatcher>(connection_);
  tray_ = std::make_unique<zr::ui::WxTrayIcon>(connection_);
  windows_ = std::make_unique<zr::ui::X11WindowStack>(connection_);
  caret_ = std::make_unique<zr::ui::AtspiCaretLocator>(*windows_);
  desktop.hotKeys = hotKeys_.get();
  desktop.clipboard = clipboard_.get();
  desktop.tray = tray_.get();
  desktop.windows = windows_.get();
  desktop.caret = caret_.get();
  desktop.windowIdOf = [](wxWindow* window) { return zr::ui::X11WindowOf(window); };
}

bool GlancewordApp::AppInitInstance() {
  zr::ui::ResourceTable& resources = zr::ui::ResourceTable::Program();
  resources.Add("REGISTRY", zr::ui::NumberedResourceName(kRegistrationScript), kScript);
  AddGlancewordIcons();

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].utf8_string());
  const AppTemplateCommandLine commandLine(arguments);
  std::vector<ObjectMapEntry> objects;
  objects.push_back(
      {IID_NULL, [] { return zr::ComPtr<IUnknown>(zr::MakeObject<zr::ClassFactory<GlancewordApplication>>()); }});
  objects.back().clsid = CLSID_GlancewordApplication;
  if (!module_.SetUp(std::move(objects), RegistrationScriptResource(kRegistrationScript), commandLine,
                     zr::ModulePath()))
    return false;
  module_.RegisterClassObjects();
  SetUpDesktop();
  GlancewordApplication::SetOnLastObjectGone([this] { ExitMainLoop(); });
  if (commandLine.StartedByCom()) return true;

  auto* program = new GlancewordApplication(true);
  program->SetParentWindow(0);
  if (!program->Window()) {
    program->Release();
    return false;
  }
  SetTopWindow(program->Window());
  GlancewordPrefFile prefs;
  const bool trayAvailable = tray_ && tray_->IsAvailable();
  const StartupChoice choice = ChooseStartup(ReadStartupFacts(prefs, commandLine.HasSwitch("Startup"), trayAvailable));
  if (choice.resident) program->SetResident(true, false);
  // The window holds the program once it is shown (the toolkit tells of that later); until then
  // the start's own reference does.
  program->ReleaseWhenShown();
  if (choice.showWindow) program->Select();
  SetIdleTimer(true, kIdleTimerMs);
  return true;
}

int GlancewordApp::AppExitInstance() {
  PadDesktopServices() = PadDesktop();
  module_.Terminate();
  return 0;
}

void GlancewordApp::ActivateRunningInstance(const std::vector<std::string>&) {
  GlancewordApplication* program = GlancewordApplication::ProgramObject();
  MainWindow* window = program ? program->Window() : nullptr;
  if (!window) return;
  wxRect area = wxDisplay(0u).GetClientArea();
  if (area.IsEmpty()) area = wxRect(wxPoint(0, 0), wxGetDisplaySize());
  const wxSize size = window->GetSize();
  const int width = std::min(size.x, area.width), height = std::min(size.y, area.height);
  window->SetSize(area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height);
  window->BringToFront(0);
}
