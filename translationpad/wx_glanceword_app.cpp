// The pad's application.
#include "translationpad/wx_glanceword_app.h"

#include <wx/display.h>

#include "appframework/application_info.h"
#include "platform/com/class_factory.h"
#include "platform/kernel/paths.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/run_program.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/wx_glanceword_application.h"

namespace glanceword {

namespace {

// Starts and ends the pad's process. AppInitInstance registers the automation class, connects the
// desktop services and then splits: a start by COM waits for clients to ask for objects, while a
// plain start makes the program's own object with its window and decides whether to show it. The
// hot key and a second start both find that window through GlancewordApplication::ProgramObject.
// The main loop ends when the last automation object is gone.
class GlancewordInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return kGlancewordName; }
};

GlancewordInfo& Info() {
  // Made at the first call, which is the one in GlancewordApp's constructor, and kept until the
  // process ends.
  static GlancewordInfo info;
  return info;
}

constexpr int kRegistrationScript = 100;
constexpr int kIdleTimerMs = 3000;

// The automation class "ZRGlanceword.Application", served by this program as a local server.
const LocalServerClass kServer{"{DE00F721-65E7-11d1-8B2C-0060089A3F8A}",
                               "ZRGlanceword",
                               "Glanceword.EXE",
                               "ZRGlanceword.Application",
                               "Glanceword Application Class",
                               "{22F302D1-8A6B-11d2-B62A-00104B2FD67C}"};

}  // namespace

GlancewordApp::GlancewordApp() : AppBase(Info()) {}

GlancewordApp::~GlancewordApp() = default;

void GlancewordApp::SetUpDesktop() {
  PadDesktop& desktop = PadDesktopServices();
  // Set before the display is tried, so that it is there without one too.
  desktop.openFile = zr::ui::OpenWithDesktop;
  const bool onDisplay = desktop_.SetUp({.clipboard = true}, [](int, unsigned long time) {
    // Looked up at each press: after a start by COM there is no program object, and it may have
    // gone since.
    GlancewordApplication* program = GlancewordApplication::ProgramObject();
    if (program && program->Window()) program->Window()->OnHotKey(time);
  });
  if (!onDisplay) return;
  // Assigns the base part alone, which leaves openFile as set above.
  static_cast<ResidentServices&>(desktop) = desktop_.Services();
  desktop.clipboard = desktop_.Clipboard();
}

bool GlancewordApp::AppInitInstance() {
  zr::ui::ResourceTable& resources = zr::ui::ResourceTable::Program();
  // The script is stored under the number that SetUp is given further down, so it has to be in the
  // table first.
  resources.Add("REGISTRY", zr::ui::NumberedResourceName(kRegistrationScript), LocalServerScript(kServer));
  AddGlancewordIcons();

  std::vector<std::string> arguments;
  // Starts at 1 to leave out the program's own name.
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
  // The class objects are registered by now, so clients can make their objects; no window of the
  // program's own is made.
  if (commandLine.StartedByCom()) return true;

  auto* program = new GlancewordApplication(true);
  program->SetParentWindow(0);
  // No window means the frame could not be made; the start gives its reference back and fails.
  if (!program->Window()) {
    program->Release();
    return false;
  }
  SetTopWindow(program->Window());
  GlancewordPrefFile prefs;
  zr::ui::TrayIcon* tray = desktop_.Services().tray;
  const bool trayAvailable = tray && tray->IsAvailable();
  const StartupChoice choice = ChooseStartup(ReadStartupFacts(prefs, commandLine.HasSwitch("Startup"), trayAvailable));
  if (choice.resident) program->SetResident(true, false);
  // The window holds the program once it is shown (the toolkit tells of that later); until then
  // the start's own reference does.
  program->ReleaseWhenShown();
  // Comes after ReleaseWhenShown, since the showing is what hands the reference over.
  if (choice.showWindow) program->Select();
  SetIdleTimer(true, kIdleTimerMs);
  return true;
}

int GlancewordApp::AppExitInstance() {
  // The services come from desktop_, which goes with this object, so the shared table is emptied.
  PadDesktopServices() = PadDesktop();
  module_.Terminate();
  return 0;
}

void GlancewordApp::ActivateRunningInstance(const std::vector<std::string>&) {
  GlancewordApplication* program = GlancewordApplication::ProgramObject();
  MainWindow* window = program ? program->Window() : nullptr;
  if (!window) return;
  wxRect area = wxDisplay(0u).GetClientArea();
  // Falls back on the whole display when no work area is reported.
  if (area.IsEmpty()) area = wxRect(wxPoint(0, 0), wxGetDisplaySize());
  const wxSize size = window->GetSize();
  const int width = std::min(size.x, area.width), height = std::min(size.y, area.height);
  // A window larger than the area is shrunk to it first, so the margins can't be negative. 800 by
  // 600 on an area of 1920 by 1040 at the origin goes to 560, 220.
  window->SetSize(area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height);
  window->BringToFront(0);
}

}  // namespace glanceword
