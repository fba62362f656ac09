// The batch translator program: its start-up (document type, automation class, main window,
// command line), its engine and the options it keeps, its commands and its idle work.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appframework/app_com_module.h"
#include "appframework/engine_page_owner.h"
#include "appframework/wx_app_base.h"
#include "appframework/wx_options_editor.h"
#include "client/engine_suite_owner.h"
#include "millrun/millrun_core.h"
#include "millrun/wx_progress_dlg.h"

class ErrorLoggingWindow;

// The engine's owner as the chooser and the engine page see it: the program runs the options
// editor, titled by the store the options live in.
class MillrunPageOwner : public SuiteEnginePageOwner {
 public:
  using SuiteEnginePageOwner::SuiteEnginePageOwner;
  bool ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences,
                               EditorOwnerWindow* parent) override;

 private:
  WxEditorMessagePump pump_;
};

class MillrunApp : public AppBase,
                   public TranslationEngineSuiteOwner,
                   public MillrunCommands,
                   private IdleOwner::Idler {
 public:
  MillrunApp();
  ~MillrunApp() override;

  MillrunCore* Core() { return core_.get(); }
  // The process's exit status once the program has ended: 1 when it was started with files and
  // one of them was not translated. (The toolkit does not pass on what OnExit answers.)
  static int ExitStatus() { return exitStatus_; }
  CProgressDlg* MainWindow() { return window_; }

  // TranslationEngineSuiteOwner.
  std::unique_ptr<PrefFile> CreateAppPrefFile() override;
  void SetStoreEngineConfigurationLocally(bool local) override;
  void NoteCurrentEngineChanged(const EngineSpecificationRef& spec) override;
  // A lost engine is told in the error log (with the job's lines when a job lost it), not in a
  // modal alert that would hold a run from the command line.
  void NoteEngineLost(EngineLoss loss) override;

  // MillrunCommands.
  void TranslateFileCommand() override;
  void ShowSettings() override;
  void ShowTranslationOptions() override;
  void ShowErrorLog() override;
  void ShowAbout() override;
  void OpenSharedOptionsApplet() override;
  void ShowTips() override;
  void ShowHelpContents() override { OpenHelp(); }
  void ErrorLogChanged() override;

 protected:
  bool AppInitInstance() override;
  int AppExitInstance() override;
  // A later start's paths are queued here (relative ones were made absolute by that start).
  void ActivateRunningInstance(const std::vector<std::string>& arguments) override;
  bool AcceptsHandOvers() override;
  std::vector<std::string> ArgumentsToHandOver(std::vector<std::string> arguments) override;

 private:
  int DoIdleWork() override;

  AppComModule module_;
  MillrunPageOwner pageOwner_{*this};
  ErrorLoggingWindow* errorWindow_ = nullptr;
  ErrorLogLines log_;
  std::unique_ptr<MillrunCore> core_;
  CProgressDlg* window_ = nullptr;
  // Started with files: the exit status tells whether each was translated.
  bool commandLineRun_ = false;
  static inline int exitStatus_ = 0;
};
