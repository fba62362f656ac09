// What the window-free batch translator needs of the program around it: the current engine, the
// error log, the program's preference file, and the event pump that serves the user while the
// engine runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/engine_suite_owner.h"
#include "client/error_loggers.h"
#include "client/pref_files.h"
#include "platform/kernel/synchronization.h"

// The batch translator's own preference file: section "Millrun Preferences" of the program
// "Millrun".
class ZREJBPrefFile : public PrefFile {
 public:
  ZREJBPrefFile() { SetKeyNames("Zorvander", "Millrun", "Millrun Preferences"); }
};

// Waits until one of the handles is set (WAIT_OBJECT_0 + i, an abandoned one counted as set), a
// message reaches the thread's queue (WAIT_OBJECT_0 + count) or the time runs out (WAIT_TIMEOUT);
// WAIT_FAILED when it cannot wait.
DWORD WaitOnThreadQueue(DWORD count, const HANDLE* handles, DWORD timeoutMs = INFINITE);

// Serves the user while a translation runs. The default waits on the thread's queue and pumps it
// (as WaitPumpingMessages does) and never asks to stop.
class EventPump {
 public:
  virtual ~EventPump() = default;
  // Waits until one of the handles is set (WAIT_OBJECT_0 + i), the user may have asked for
  // something (WAIT_OBJECT_0 + count: IsStopRequested is asked next) or the time runs out
  // (WAIT_TIMEOUT); WAIT_FAILED when the wait cannot be made.
  virtual DWORD Wait(DWORD count, const HANDLE* handles, DWORD timeoutMs) {
    return WaitOnThreadQueue(count, handles, timeoutMs);
  }
  // Dispatches every pending message and answers whether the user asked to stop.
  virtual bool IsStopRequested();
  virtual void ClearStopRequest() {}
};

// The program's services, borrowed for the life of the batch objects that use them.
class BatchApp {
 public:
  BatchApp(TranslationEngineSuiteOwner& owner, ErrorLogLines& errorLog, EventPump* pump = nullptr)
      : owner_(owner), errorLog_(errorLog), pump_(pump ? pump : &defaultPump_) {}
  BatchApp(const BatchApp&) = delete;
  BatchApp& operator=(const BatchApp&) = delete;

  TranslationEngineSuiteOwner& Owner() { return owner_; }
  ErrorLogLines& ErrorLog() { return errorLog_; }
  EventPump& Pump() { return *pump_; }
  ZREJBPrefFile& Prefs() { return prefs_; }

  // A DWORD of the preference file, or the fallback when it is missing or of another type.
  DWORD PrefDWORD(const char* name, DWORD fallback);
  // Adds a UTF-8 line to the error log (the window's lines) and to the run's own log; while a job's
  // log scope is open, to that job's own lines instead.
  void AddWarning(const std::string& line);
  // Adds a job's lines to the error log and the run's log, as AddWarning does outside a job.
  void PublishLines(const std::vector<std::string>& lines);
  // Every line added since the queue was last idle, in order. The error window may take the error
  // log's lines at any idle turn (also while a job waits for the engine); these stay, so a job's
  // error block and the answers to automation are made from them.
  const std::vector<std::string>& RunLog() const { return runLog_; }
  void ClearRunLog() { runLog_.clear(); }
  // Whether ".wsp" has a file type in the classes root: read once, then kept for the app's life.
  bool IsWorkspaceFileTypeRegistered();
  // "OutputAsWorkspaceFile" (0 text, 1 workspace, 2 both); 0 while ".wsp" has no file type.
  int GetOutputAsWorkspaceFile();
  // The ignore and copy lists of the preference file; while a hold is taken (a folder being
  // walked), the lists read when it was taken.
  void GetIgnoreLists(std::vector<std::string>& ignore, std::vector<std::string>& copy);
  // The shared HTML and SGML extension lists, held the same way.
  void GetMarkupExtensionLists(std::vector<std::string>& html, std::vector<std::string>& sgml);

  // While it lives, AddWarning adds to the job's lines (null: to the application's logs); the scope
  // it opened in is restored after.
  class JobLogScope {
   public:
    JobLogScope(BatchApp& app, std::vector<std::string>* jobLog) : app_(app), outer_(app.jobLog_) {
      app.jobLog_ = jobLog;
    }
    ~JobLogScope() { app_.jobLog_ = outer_; }
    JobLogScope(const JobLogScope&) = delete;
    JobLogScope& operator=(const JobLogScope&) = delete;

   private:
    BatchApp& app_;
    std::vector<std::string>* outer_;
  };

  // Keeps the ignore, copy, HTML and SGML lists read once for its life (nested holds share the first one's).
  class IgnoreListsHold {
   public:
    explicit IgnoreListsHold(BatchApp& app);
    ~IgnoreListsHold();
    IgnoreListsHold(const IgnoreListsHold&) = delete;
    IgnoreListsHold& operator=(const IgnoreListsHold&) = delete;

   private:
    BatchApp& app_;
    bool outermost_;
  };

 private:
  TranslationEngineSuiteOwner& owner_;
  ErrorLogLines& errorLog_;
  EventPump defaultPump_;
  EventPump* pump_;
  ZREJBPrefFile prefs_;
  std::vector<std::string> runLog_;
  std::vector<std::string>* jobLog_ = nullptr;
  std::optional<bool> workspaceTypeRegistered_;
  struct HeldLists {
    std::vector<std::string> ignore, copy, html, sgml;
  };
  std::optional<HeldLists> heldLists_;
};

// The kinds of a job (signed 32-bit, as the whole batch translator uses them).
constexpr int kKindWorkspaceInput = -1;
constexpr int kKindCopy = 0;
constexpr int kKindIgnore = 1;
constexpr int kKindText = 2;
constexpr int kKindHTML = 3;
constexpr int kKindSGML = 4;
constexpr int kKindWorkspaceOutput = 5;
constexpr int kKindMemoryResult = 7;

// The text of the current interface language from a triple written in UTF-8.
const char* UIText(const char* english, const char* japanese, const char* spanish);

// The kind a job produces from its document kind and the "OutputAsWorkspaceFile" value p; the
// flag (in and out) marks the workspace pass of a job that writes both forms.
int ChooseOutputKind(int kind, bool& workspaceFlag, int p);

// The name of a translation of `name` into the target language, "[J] Translation of name" in
// the user-interface language (UTF-8).
std::string MakeOutputName(const std::string& targetLanguage, int uiLanguage, const std::string& name);
// The same for the current engine's target language and the current interface language.
std::string MakeOutputName(BatchApp& app, const std::string& name);
