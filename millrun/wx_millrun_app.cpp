// The batch translator program.
#include "millrun/wx_millrun_app.h"

#include <filesystem>

#include <wx/icon.h>

#include "appframework/application_info.h"
#include "appframework/application_start.h"
#include "appframework/companions.h"
#include "appframework/program_icons.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_about_box.h"
#include "appframework/wx_engine_page.h"
#include "appframework/wx_property_sheet.h"
#include "client/engine_config.h"
#include "client/engine_refs.h"
#include "client/error_logging_window.h"
#include "client/preferences_editor.h"
#include "client/ui_language.h"
#include "millrun/millrun_automation.h"
#include "millrun/wx_millrun_dialogs.h"
#include "platform/com/class_factory.h"
#include "platform/kernel/paths.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_xpm.h"

namespace {

// Starts, runs and ends the batch translator around one MillrunCore. Start-up registers the
// resources, document type and automation class, then builds the core and the progress window,
// connects them and queues the paths of the command line. Paths from a later start join the same
// queue, and idle passes apply shared option changes or let the window work. The core and the
// window exist only after part of the start-up has run, so methods that can be called earlier test
// for null.
class MillrunInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return "Millrun"; }
};

// A static inside the function is made on first use, so it is ready when the MillrunApp
// constructor passes it to the base class.
MillrunInfo& Info() {
  static MillrunInfo info;
  return info;
}

constexpr int kRegistrationScript = 100;
constexpr int kWindowIcon = 128;
constexpr int kDocumentIcon = 130;
constexpr char kVersion[] = "8.0.2.1076";

constexpr struct UIText kLocalOptionsTitle {
  "Translation Options for Millrun", "翻訳設定（Millrun)", "Opciones de traducción para Millrun"
};
constexpr struct UIText kSharedOptionsTitle {
  "Zorvander Shared Translation Options", "Zorvander 共通翻訳設定", "Opciones compartidas de traducción de Zorvander"
};
constexpr struct UIText kSettingsTitle { "Settings for Millrun", "Millrun の環境設定", "Preferencias para Millrun" };

// The command line's paths: every argument but the program's switches.
std::vector<std::string> PathArguments(const AppTemplateCommandLine& commandLine) {
  std::vector<std::string> paths;
  for (const std::string& argument : commandLine.Arguments()) {
    // A leading '/' is not enough, since absolute paths begin with it too: the argument is dropped
    // only when HasSwitch knows the rest of it. A lone "-" and "/dde" are kept and go on to the
    // core with the paths.
    const bool isSwitch = (argument.starts_with('-') || argument.starts_with('/')) && argument.size() > 1 &&
                          commandLine.HasSwitch(argument.substr(1)) && argument != "/dde";
    if (!isSwitch) paths.push_back(argument);
  }
  return paths;
}

std::vector<std::string> ProcessArguments(const wxApp& app) {
  std::vector<std::string> arguments;
  // Begins at 1, because argv[0] is the program itself.
  for (int i = 1; i < app.argc; ++i) arguments.push_back(app.argv[i].utf8_string());
  return arguments;
}

}  // namespace

bool MillrunPageOwner::ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences,
                                               EditorOwnerWindow* parent) {
  // An empty specification or an editor that cannot be made answers false, and
  // ShowTranslationOptions then stores nothing.
  if (spec.Empty()) return false;
  zr::ComPtr<IUnknown> editor = CreateEnginePreferencesEditor(spec);
  if (!editor) return false;
  const struct UIText& title = Suite().GetStoreEngineConfigurationLocally() ? kLocalOptionsTitle : kSharedOptionsTitle;
  return ShowEnginePreferencesEditor(parent, editor.Get(), preferences, title.Pick(), false, 0, pump_);
}

MillrunApp::MillrunApp() : AppBase(Info()) {}

MillrunApp::~MillrunApp() = default;

std::unique_ptr<PrefFile> MillrunApp::CreateAppPrefFile() { return std::make_unique<ZREJBPrefFile>(); }

void MillrunApp::SetStoreEngineConfigurationLocally(bool local) {
  TranslationEngineSuiteOwner::SetStoreEngineConfigurationLocally(local);
  // Watching is on only while the options are shared. Before the core exists nothing is done here;
  // AppInitInstance makes the same call once it does.
  if (core_) core_->StartWatching(!GetStoreEngineConfigurationLocally());
}

void MillrunApp::NoteCurrentEngineChanged(const EngineSpecificationRef& spec) {
  if (!spec.Empty()) SwitchToEngine(spec);
}

void MillrunApp::NoteEngineLost(EngineLoss loss) {
  // Without a core there is no batch application to take the warning, so the base class deals with
  // the loss.
  if (!core_) {
    TranslationEngineSuiteOwner::NoteEngineLost(loss);
    return;
  }
  core_->App().AddWarning(EngineLossText(loss, CurrentUILanguage()));
}

bool MillrunApp::AppInitInstance() {
  zr::ui::ResourceTable& resources = zr::ui::ResourceTable::Program();
  resources.Add("REGISTRY", zr::ui::NumberedResourceName(kRegistrationScript), kMillrunRegistrationScript);
  AddProgramIcon(resources, kWindowIcon, "#8A5A1E");
  AddProgramIcon(resources, kDocumentIcon, "#B07A2E");
  AddMillrunDialogResources(resources);

  const AppTemplateCommandLine commandLine(ProcessArguments(*this));
  const std::string program = zr::ModulePath();
  RegisterDocumentType({"ZorvanderBatchTranslationFile", "", ".mlr", kDocumentIcon}, DocumentTypeMode::kBySwitch,
                       program, Info().GetApplicationName(), commandLine.HasSwitch("RegServer"));
  auto factory = [] { return zr::ComPtr<IUnknown>(zr::MakeObject<zr::ClassFactory<Millrun>>()->Identity()); };
  if (!module_.SetUp({{CLSID_Millrun, factory}}, RegistrationScriptResource(kRegistrationScript), commandLine, program))
    return false;

  // The window, the error window and the drop target are all built from the core, so it has to
  // come first.
  core_ = std::make_unique<MillrunCore>(*this, log_);
  core_->SetStartedByCom(commandLine.StartedByCom());
  window_ = new CProgressDlg(*core_, *this);
  if (!window_->Create(nullptr, &pageOwner_)) {
    window_->Destroy();
    // Cleared so that AppExitInstance does not destroy the window a second time.
    window_ = nullptr;
    return false;
  }
  SetTopWindow(window_);
  errorWindow_ = new ErrorLoggingWindow(window_, Info().GetApplicationName(), core_->App().Prefs());
  if (const std::string* icon = FindProgramIcon(resources, kWindowIcon)) {
    wxIcon shown;
    shown.CopyFromBitmap(zr::ui::BitmapFromXpmText(*icon));
    if (shown.IsOk()) window_->SetIcon(shown);
  }
  // CallAfter queues the work for the event loop, so it runs on the interface thread and not
  // inside the posting call, even when the core posts from another thread.
  core_->SetUiPoster([this](std::function<void()> work) { CallAfter(std::move(work)); });
  // The window takes over the drop target and deletes it.
  window_->SetDropTarget(new MyDropTarget(*core_));
  core_->StartWatching(!GetStoreEngineConfigurationLocally());
  // Requests are served from here on, by the event loop once it runs.
  module_.RegisterClassObjects();
  if (!commandLine.StartedByCom()) {
    const std::vector<std::string> paths = PathArguments(commandLine);
    // Started with files (from a terminal, a script): what fails is told on standard error and
    // the exit status says whether everything was translated.
    if (!paths.empty()) {
      core_->SetFailureReport(stderr);
      commandLineRun_ = true;
    }
    // An empty list is passed on as well, but only a start with paths makes failures count in the
    // exit status.
    core_->ParseCommandLine(paths);
  }
  window_->UpdateControls();
  window_->Show();
  if (!core_->StayOpen()) window_->Iconize(true);
  core_->EnsureEngineReady();
  // Comes after the core and the window are made, because DoIdleWork uses both without a test for
  // null.
  AddIdler(this);
  return true;
}

int MillrunApp::AppExitInstance() {
  // Read before the downloads are cancelled, so that a download cut short by quitting cannot
  // change the result. A start without files ends with status 0, whatever failed later.
  const bool failed = commandLineRun_ && core_ && core_->FailedJobs() > 0;
  // A download under way ends now rather than when its time runs out.
  if (core_) core_->CancelDownloads();
  // Idle work has to stop before the window goes, since DoIdleWork would still use it.
  RemoveAllIdlers();
  module_.Terminate();
  ReleaseCurrentEngineObjects();
  if (window_) {
    window_->Destroy();
    window_ = nullptr;
  }
  exitStatus_ = failed ? 1 : 0;
  return exitStatus_;
}

// The running program may have another current folder, so "a.txt" given in /home/x is handed over
// as "/home/x/a.txt". Empty arguments and those starting with '-' stay as they are, and so does a
// path that cannot be made absolute.
std::vector<std::string> MillrunApp::ArgumentsToHandOver(std::vector<std::string> arguments) {
  std::error_code error;
  for (std::string& argument : arguments) {
    if (argument.empty() || argument.starts_with('-') || argument == "/dde") continue;
    std::filesystem::path absolute = std::filesystem::absolute(argument, error);
    if (!error) argument = absolute.string();
  }
  return arguments;
}

void MillrunApp::ActivateRunningInstance(const std::vector<std::string>& arguments) {
  const std::vector<std::string> paths = PathArguments(AppTemplateCommandLine(arguments));
  // With no paths to queue, or no core to queue them in, the base class handles the later start.
  if (paths.empty() || !core_) {
    AppBase::ActivateRunningInstance(arguments);
    return;
  }
  core_->AddPaths(paths);
  window_->UpdateControls();
}

// Refuses before the core exists and again once it has decided to quit, so that no paths are
// handed to a program that is ending.
bool MillrunApp::AcceptsHandOvers() { return AppBase::AcceptsHandOvers() && core_ && !core_->QuitDecided(); }

int MillrunApp::DoIdleWork() {
  // A pass that applies changed shared options ends here, and the window's work waits for a later
  // pass.
  if (core_->ApplySharedOptionsChange()) return 1;
  window_->DoIdleWork();
  return 0;
}

void MillrunApp::TranslateFileCommand() { RunTranslateFileCommand(*core_, window_); }

void MillrunApp::ShowSettings() {
  // The lambda lets the error handling page hide the error window when warnings are switched off.
  MillrunSettingsSheet sheet(window_, kSettingsTitle.Pick(), *core_, pageOwner_, [this] { errorWindow_->Hide(); });
  sheet.DoModal();
}

void MillrunApp::ShowTranslationOptions() {
  // The editor works on this object, and it is put back only when the editor answers true.
  zr::ComPtr<IDispatch> preferences = GetCurrentEnginePreferences();
  EngineSpecificationRef spec = CreateConfiguredEngine(GetCurrentLanguagePair());
  WxEditorOwner parent(window_);
  if (pageOwner_.ShowEngineOptionsEditor(spec, preferences.Get(), &parent))
    PutEnginePreferences(spec, preferences.Get());
}

void MillrunApp::ShowErrorLog() { errorWindow_->Show(); }

void MillrunApp::ShowAbout() {
  AboutBox box(window_, Info().GetApplicationName(), kVersion);
  box.ShowModal();
}

// The leading :: picks the free function; without it the method would call itself without end.
void MillrunApp::OpenSharedOptionsApplet() { ::OpenSharedOptionsApplet(); }

// A tip component that is not installed or fails is reported, as every command's failure.
void MillrunApp::ShowTips() {
  RunReportingErrors([] { StartMorninghint(u"Millrun"); });
}

void MillrunApp::ErrorLogChanged() {
  // The lines of the last pass go to the error window, which shows them as the preferences say.
  for (const std::string& line : core_->ErrorLog().GetMessages()) errorWindow_->AddWarning(line);
  core_->ErrorLog().Close();
}
