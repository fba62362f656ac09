// The workbench program's application: its document layer over the framework (open requests from
// the command line and the shell), its document types, its start-up and the place of a second
// copy's window.
#pragma once

#include <memory>
#include <string>

#include "appframework/app_com_module.h"
#include "appframework/wx_app_base.h"
#include "dictworkbench/wx_running_window.h"

class LexiscopeApplication;
class MainWindow;

// The main window that has the focus (or whose window is active); null when that is no main window.
MainWindow* ActiveMainWindow();
// Opens a dictionary (a path or a locator) in a main window: while the program starts
// (`starting`: the program's own object), alone in that object's window, not shown yet; afterwards
// added to the open dictionaries of the active main window, or of a new program-owned one when none
// is active, which is then shown. A dictionary taken heads the recent-file list. False when the
// window did not take it (the window told why).
bool OpenDocumentInMainWindow(const std::u16string& locator, bool create, LexiscopeApplication* starting);

// A file is locked by another program.
class LockAttemptFailed {};
// A file name has a suffix the program does not accept.
class BadFileSuffixException {};

// The document layer between the framework's application and the workbench's.
class AppBase_File : public AppBase {
 public:
  using AppBase::AppBase;

 protected:
  // True when another copy already shows the document (a path or locator).
  virtual bool ActivateRunningDocument(const std::u16string& path) = 0;
  // Opens the document in this copy; an empty path does nothing.
  virtual void OpenDocumentInWindow(const std::string& path, bool create) = 0;
  // Brings a path in any of its forms to the one opened, then opens it.
  virtual void OpenDocument(const std::string& path, bool create) = 0;

  // The command line's file: false when another copy shows it, or when opening failed (the
  // failure is reported); with no file, a new document.
  virtual bool ProcessShellCommand(const AppTemplateCommandLine& commandLine);
  // Alert 305 with the program's name.
  virtual void OnLockAttemptFailed();
  // Alert 306.
  virtual void OnBadFileSuffix();
  void OpenDocumentFile(const std::string& path) { OpenDocument(path, false); }
};

class LexiscopeApp : public AppBase_File {
 public:
  LexiscopeApp();
  ~LexiscopeApp() override;

  // The finder of the first copy's window; the X11 one unless a test gives another.
  void SetRunningWindowFinder(std::unique_ptr<RunningWindowFinder> finder) { finder_ = std::move(finder); }

 protected:
  bool AppInitInstance() override;
  int AppExitInstance() override;
  bool SingleInstance() override { return false; }
  bool ActivateRunningDocument(const std::u16string& path) override;
  void OpenDocumentInWindow(const std::string& path, bool create) override;
  void OpenDocument(const std::string& path, bool create) override;

 private:
  // The first copy's window found: the rectangle this copy's window takes.
  void OnRunningInstanceFound(const RunningWindow& window);
  void TagMainWindow(int attemptsLeft);

  AppComModule module_;
  std::unique_ptr<RunningWindowFinder> finder_;
  LexiscopeApplication* application_ = nullptr;  // the program's own object, while it lives
  RECT initialWindowRect_;
  bool startupComplete_ = false;
};
