// The workbench program's application.
#include "dictworkbench/wx_lexiscope_app.h"

#include <unistd.h>

#include <wx/filefn.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "appframework/alerts.h"
#include "appframework/application_start.h"
#include "appframework/program_icons.h"
#include "comdata/dictionary_locators.h"
#include "dictworkbench/base/dictionary_names.h"
#include "dictworkbench/document_paths.h"
#include "dictworkbench/base/open_dictionaries.h"
#include "dictworkbench/wx_lexiscope_application.h"
#include "dictworkbench/wx_main_window.h"
#include "platform/kernel/code_pages.h"
#include "platform/com/class_factory.h"
#include "platform/kernel/paths.h"
#include "platform/ui/resource_table.h"

namespace {

class LexiscopeInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return "Lexiscope"; }
};

LexiscopeInfo& Info() {
  // Made on first use, which is in the constructor of LexiscopeApp, and kept until the program
  // ends, so references to it stay valid for the application's whole life.
  static LexiscopeInfo info;
  return info;
}

struct DocumentProgId {
  const char* progId;
  int icon;
};
constexpr DocumentProgId kDocumentTypes[] = {
    {"Lexiscope.SystemDictionary", 3001},
    {"Lexiscope.TechnicalDictionary", 3002},
    {"Lexiscope.UserDictionary", 3003},
};
// The number under which the script below enters the resource table and by which the module's
// set-up finds it; both uses must agree.
constexpr int kRegistrationScript = 100;
constexpr int kMainIcon = 128;
constexpr int kIdleTimerMs = 3000;
constexpr int kTagRetryMs = 200;

// The automation class: "ZRLexiscope.Application", served by this program as a local server.
constexpr const char* kScript = R"(HKCR
{
  NoRemove AppID
  {
    {2AFC1B70-39FE-11D3-8FF2-000000000000} = s 'ZRLexiscope'
    'Lexiscope.EXE'
    {
      val AppID = s '{2AFC1B70-39FE-11D3-8FF2-000000000000}'
    }
  }
  ZRLexiscope.Application.1 = s 'Lexiscope Application Class'
  {
    CLSID = s '{7C8D44A0-39FE-11D3-8FF2-000000000000}'
  }
  ZRLexiscope.Application = s 'Lexiscope Application Class'
  {
    CLSID = s '{7C8D44A0-39FE-11D3-8FF2-000000000000}'
  }
  NoRemove CLSID
  {
    ForceRemove {7C8D44A0-39FE-11D3-8FF2-000000000000} = s 'Lexiscope Application Class'
    {
      ProgID = s 'ZRLexiscope.Application.1'
      VersionIndependentProgID = s 'ZRLexiscope.Application'
      LocalServer32 = s '%MODULE%'
      val AppID = s '{2AFC1B70-39FE-11D3-8FF2-000000000000}'
    }
  }
})";

// The first argument that is no switch ("/path" is a path unless it names a switch).
std::string FileArgument(const AppTemplateCommandLine& commandLine) {
  for (const std::string& argument : commandLine.Arguments()) {
    if (argument.starts_with('-')) continue;
    // For "/home/a.dic" the text after the slash names no switch, so the argument is returned as a
    // path. An argument beginning with "-" can never be the file.
    if (argument.starts_with('/') && commandLine.HasSwitch(argument.substr(1))) continue;
    return argument;
  }
  // An empty result stands for a start without a file.
  return {};
}

}  // namespace

// True means the program goes on running with its window. Every false, whether the document is
// already open elsewhere or opening it threw, makes AppInitInstance give up the window and end.
bool AppBase_File::ProcessShellCommand(const AppTemplateCommandLine& commandLine) {
  try {
    const std::string file = FileArgument(commandLine);
    if (!file.empty()) {
      // The document is open in a running program, which is brought forward instead; this one then
      // has nothing left to show.
      if (ActivateRunningDocument(zr::Utf8ToUtf16(file))) return false;
      OpenDocumentFile(file);
      return true;
    }
    // The empty path makes OpenDocumentInWindow restore the last session's engine.
    OpenDocumentInWindow(std::string(), false);
    return true;
  } catch (const LockAttemptFailed&) {
    OnLockAttemptFailed();
  } catch (const BadFileSuffixException&) {
    OnBadFileSuffix();
  } catch (...) {
    ReportLoopException(std::current_exception());
  }
  return false;
}

void AppBase_File::OnLockAttemptFailed() { ShowAlertDialog(305); }

void AppBase_File::OnBadFileSuffix() { ShowAlertDialog(306); }

LexiscopeApp::LexiscopeApp() : AppBase_File(Info()), finder_(std::make_unique<X11RunningWindowFinder>()) {}

LexiscopeApp::~LexiscopeApp() = default;

bool LexiscopeApp::AppInitInstance() {
  AddProgramIcon(zr::ui::ResourceTable::Program(), kMainIcon, "#2E7D5B");
  const int tag = GetInstanceTag(Info().GetApplicationName());
  // Looked up before this program has a window of its own, and the resulting rectangle is applied
  // once that window exists.
  if (auto running = finder_->Find(tag)) OnRunningInstanceFound(*running);

  // The document types point at this program at every start; failures are ignored.
  const std::string program = zr::ModulePath();
  for (const DocumentProgId& type : kDocumentTypes) RegisterShellOpenCommand(program, type.progId);
  for (const DocumentProgId& type : kDocumentTypes) RegisterDefaultIcon(type.progId, program, type.icon);

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].utf8_string());
  const AppTemplateCommandLine commandLine(arguments);
  // The script must be in the table before SetUp, which is given just its resource name.
  zr::ui::ResourceTable::Program().Add("REGISTRY", zr::ui::NumberedResourceName(kRegistrationScript), kScript);
  std::vector<ObjectMapEntry> objects;
  objects.push_back({CLSID_LexiscopeApplication,
                     [] { return zr::ComPtr<IUnknown>(zr::MakeObject<zr::ClassFactory<LexiscopeApplication>>()); }});
  if (!module_.SetUp(std::move(objects), RegistrationScriptResource(kRegistrationScript), commandLine, program))
    return false;
  // Registered before the return for a start by COM, because the client that started the program
  // is waiting for these class objects.
  module_.RegisterClassObjects();
  // The program ends with its last object (a client's or its own window's).
  LexiscopeApplication::SetOnLastLockGone([this] { ExitMainLoop(); });
  // No window is made here for such a start; the client creates its objects through the class
  // factory.
  if (commandLine.StartedByCom()) return true;

  const bool fileNamed = !FileArgument(commandLine).empty();
  // Emptied so that the engine of an earlier session is not left as the default when a file
  // decides what is opened.
  if (fileNamed) LexiscopePrefFile().WriteText("DefaultEngine", "");

  // This member holds one reference of its own. Each way out below gives it back with Release and
  // clears the pointer, so later code cannot reach an object that may be gone.
  application_ = new LexiscopeApplication(true);
  if (FAILED(application_->SetParentWindow(0))) {
    application_->Release();
    application_ = nullptr;
    return false;
  }
  SetTopWindow(&application_->Window());
  // A right edge of 0 or less is taken as no rectangle stored, and the window keeps its own
  // placement.
  if (initialWindowRect_.right > 0)
    application_->SetWindowRect(initialWindowRect_.left, initialWindowRect_.top, initialWindowRect_.Width(),
                                initialWindowRect_.Height());
  application_->Select();
  // Must come before ProcessShellCommand, which opens the file in this window.
  if (fileNamed) application_->Window().SetRestoreSearchChoices(false);
  if (!ProcessShellCommand(commandLine)) {
    // The program ends without a loop: the shown window's reference, given back after the
    // current event, is given back here, so the object and its window go.
    application_->put_WindowVisible(0);
    application_->Release();
    application_ = nullptr;
    // Handles the events still queued by the release, as no main loop will run to do so.
    ProcessPendingEvents();
    return false;
  }
  SetIdleTimer(true, kIdleTimerMs);
  // Until this is set, a document opens in the program's own window, still hidden; from here on it
  // goes to the active main window or a new one. It therefore has to be set before the pointer is
  // cleared below.
  startupComplete_ = true;
  application_->put_WindowVisible(1);
  // With 25 retries 200 ms apart, tagging is given up after about 5 seconds.
  TagMainWindow(25);
  // The shown window holds the object from here; closing it ends the program.
  application_->Release();
  application_ = nullptr;
  return true;
}

void LexiscopeApp::TagMainWindow(int attemptsLeft) {
  auto* window = dynamic_cast<wxTopLevelWindow*>(GetTopWindow());
  // The order of the tests matters: the tag is tried before the count is looked at, so a call with
  // 0 left still makes one last attempt.
  if (!window || finder_->Tag(window, GetInstanceTag(Info().GetApplicationName())) || attemptsLeft <= 0) return;
  auto* timer = new wxTimer();
  timer->Bind(wxEVT_TIMER, [this, timer, attemptsLeft](wxTimerEvent&) {
    // The timer is deleted after the current event because its own handler is running; deleting it
    // here would also destroy this lambda and its captured values before the next line uses them.
    CallAfter([timer] { delete timer; });
    TagMainWindow(attemptsLeft - 1);
  });
  timer->StartOnce(kTagRetryMs);
}

int LexiscopeApp::AppExitInstance() {
  // The idlers go first, so no idle work runs while the module is being shut down.
  RemoveAllIdlers();
  module_.Terminate();
  return 0;
}

void LexiscopeApp::OnRunningInstanceFound(const RunningWindow& window) {
  initialWindowRect_ = SecondInstanceRect(window.rect, window.minimized, DesktopWorkArea());
}

bool LexiscopeApp::ActivateRunningDocument(const std::u16string& path) {
  // The running program may have another working folder, so a relative path is resolved against
  // this program's folder before the search.
  const DocumentToOpen document = NormalizeDocumentPath(zr::Utf16ToUtf8(path), wxGetCwd().utf8_string());
  // The leading colons pick the free function; without them the method would call itself.
  return ::ActivateRunningDocument(zr::Utf8ToUtf16(document.path));
}

void LexiscopeApp::OpenDocument(const std::string& path, bool create) {
  const DocumentToOpen document = NormalizeDocumentPath(path, wxGetCwd().utf8_string());
  OpenDocumentInWindow(document.path, create);
}

void LexiscopeApp::OpenDocumentInWindow(const std::string& path, bool create) {
  // Without a file the program's own window takes the engine of the last session with its
  // dictionaries.
  if (path.empty()) {
    // After start-up the pointer is null, and a call without a file then does nothing.
    if (!application_) return;
    const std::string engine = LexiscopePrefFile().ReadText("DefaultEngine");
    if (!engine.empty()) application_->Window().SwitchEngine(engine);
    return;
  }
  // A built-in locator is passed on as it stands, while an ordinary path is first turned into a
  // file locator.
  const std::u16string locator =
      IsBuiltinLocator(zr::Utf8ToUtf16(path)) ? zr::Utf8ToUtf16(path) : FileLocatorOf(zr::Utf8ToUtf16(path));
  OpenDocumentInMainWindow(locator, create, startupComplete_ ? nullptr : application_);
}

MainWindow* ActiveMainWindow() {
  wxWindow* focus = wxWindow::FindFocus();
  wxWindow* top = focus ? wxGetTopLevelParent(focus) : wxGetActiveWindow();
  // Null when the focused or active top-level window is something else, such as a dialog, and also
  // when there is none.
  return dynamic_cast<MainWindow*>(top);
}

bool OpenDocumentInMainWindow(const std::u16string& locator, bool create, LexiscopeApplication* starting) {
  if (locator.empty()) return false;
  if (starting) {
    // While the program starts, its own window shows the file alone, not shown yet.
    MainWindow& window = starting->Window();
    if (!window.OpenDictionaryFileAlone(locator, create)) return false;
    window.NoteRecentFile(locator);
    return true;
  }
  zr::ComPtr<LexiscopeApplication> made;
  MainWindow* window = ActiveMainWindow();
  // Without an active main window a new object is made, and the local pointer keeps it alive until
  // its window is shown. If its window cannot be created, the return lets the object go.
  if (!window) {
    made = zr::MakeObject<LexiscopeApplication>(true);
    if (FAILED(made->SetParentWindow(0))) return false;
    window = &made->Window();
  }
  const bool added = window->AddDictionaryFile(locator, create);
  if (added) window->NoteRecentFile(locator);
  // The window shown holds its object from here on (a new one included).
  LexiscopeApplication& object = made ? *made : window->Application();
  // The window is shown even when the file could not be added, so a new one then stays open
  // without it and false tells the caller of the failure.
  object.show(1);
  return added;
}
