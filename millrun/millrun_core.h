// The batch translator's work without its windows: the queue and its passes, the command line,
// files and folders made into jobs, the shared engine options watched, the server's lock count.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_app.h"
#include "batch/jobs.h"
#include "client/registry_key_watcher.h"
#include "platform/net/url_fetcher.h"

// What a pass of the queue needs of the main window.
class MillrunWindow {
 public:
  virtual ~MillrunWindow() = default;
  // Shows the remaining count and the Translate or Stop state.
  virtual void UpdateControls() = 0;
  virtual void SetStatus(const std::string& text) = 0;
  virtual void SetProgressRange(int start, int end) = 0;
  virtual void SetProgressPos(int position) = 0;
  // Serves the user's pending input, then answers whether Stop was asked for.
  virtual bool IsStopRequested() = 0;
  // The stop request as it stands, without serving input.
  virtual bool StopRequested() const = 0;
  virtual void ClearStopRequest() = 0;
  // Ends the program's event loop.
  virtual void PostQuit() = 0;
  // Tells the user of a failure thrown out of a pass.
  virtual void ReportFailure(std::exception_ptr failure) = 0;
  // Asks for an idle turn soon (a job was queued, the shared options changed).
  virtual void KickIdle() = 0;
  // The engine wait of a job: until a handle is set (WAIT_OBJECT_0 + i), input came that may ask
  // to stop (WAIT_OBJECT_0 + count) or the time ran out (WAIT_TIMEOUT). The default wakes on the
  // thread's queue only.
  virtual DWORD Wait(DWORD count, const HANDLE* handles, DWORD timeoutMs) {
    return WaitOnThreadQueue(count, handles, timeoutMs);
  }
};

// The percentage of a position in the running job's range, computed in 64 bits and kept within
// 0..100 (an empty or reversed range gives 0).
int ProgressPercentage(int64_t position, int64_t start, int64_t end);

// The user-interface text of a failure thrown out of a pass that the queue reports itself
// (the four output-file failures); empty for the others, which the program's error table reports.
std::string QueueFailureText(std::exception_ptr failure);
// Why a file failure happened, when it says ("path too long", the system's words); else empty.
std::string QueueFailureReason(std::exception_ptr failure);

class MillrunCore : public EventPump {
 public:
  MillrunCore(TranslationEngineSuiteOwner& owner, ErrorLogLines& errorLog);
  ~MillrunCore() override;
  MillrunCore(const MillrunCore&) = delete;
  MillrunCore& operator=(const MillrunCore&) = delete;

  // The one core of the process, for the automation object; null while none lives.
  static MillrunCore* Instance();

  void SetWindow(MillrunWindow* window) { window_ = window; }
  MillrunWindow* Window() { return window_; }
  BatchApp& App() { return app_; }
  JobQueue& Queue() { return queue_; }
  ErrorLogLines& ErrorLog() { return errorLog_; }

  // Queues the paths of the command line (switches left out). Any argument, "/dde" included,
  // makes the program run minimised and end once its queue is done; "/dde" queues nothing.
  void ParseCommandLine(const std::vector<std::string>& arguments);
  // A folder goes to AddFolder, anything else (also a path that does not exist) to AddFileJob.
  void AddPath(const std::string& path, const std::string& codePage);
  // AddPath for each path but "/dde", the ignore, copy and markup lists read once for all.
  void AddPaths(const std::vector<std::string>& paths);
  // Queues every file below the folder, depth first. The first call (empty output folder) makes
  // the output folder "[J] Translation of NAME" beside it, numbered when taken. Symbolic links to
  // folders are not walked; entries that are no regular file (pipes, devices) are left out.
  void AddFolder(const std::string& folder, const std::string& codePage, const std::string& outputFolder);
  // Queues one file by its absolute path and clears the stop request.
  void AddFileJob(const std::string& path, const std::string& codePage);
  // Queues text to translate into a file of the runtime folder, opened once translated.
  void AddMemoryBufferJob(const std::string& bytes, const std::string& extension);

  // Dropped text: downloaded first when it is exactly one web or file address, else queued as it
  // is (no extension).
  void AddDroppedText(const std::string& text);
  // Downloads the address on a thread of its own and queues its content on the user-interface
  // thread, where the thread is then joined; a failed or refused download is logged with its
  // reason and the fallback text (when not empty) is queued instead.
  void AddDroppedAddress(const std::string& address, const std::string& fallbackText);
  // How work comes back to the user-interface thread (the window layer's; tests run it later).
  void SetUiPoster(std::function<void(std::function<void()>)> post) { post_ = std::move(post); }
  void SetFetchLimits(const zr::net::FetchLimits& limits) { fetchLimits_ = limits; }
  // Who opens finished outputs (dropped text's); the desktop's program unless a test gives another.
  void SetOpener(BrowserOpener* opener) { opener_ = opener; }
  // Waits for the downloads under way (their results still come through the poster).
  void JoinDownloads();
  // Calls off the downloads under way (each ends within about a second, as failed and without
  // queueing anything) and waits for them: the program is ending.
  void CancelDownloads();
  // The download threads not joined yet.
  size_t DownloadsUnderWay() const { return downloads_.size(); }

  // Runs the queue to its end at idle time. A call made while a pass runs (a request served
  // during a job's wait) returns at once: the running pass takes the jobs queued meanwhile.
  void ProcessQueue();
  bool Processing() const { return processing_; }
  // The user closes the program: at once between passes, else once the running job has ended.
  void RequestQuit();
  // The program's end is decided (its event loop was told to quit, or will be once the running
  // job has ended): paths a later copy hands over now would never run, so they are refused and
  // that copy translates them itself.
  bool QuitDecided() const { return quitDecided_ || quitAfterPass_; }

  // A run from the command line tells each job that fails or is refused on this stream (null:
  // on none), one line per line of its log, each beginning "millrun: " and the input's name.
  void SetFailureReport(FILE* stream) { failureReport_ = stream; }
  // The jobs that failed or were refused since the program started.
  int FailedJobs() const { return failedJobs_; }

  bool StayOpen() const { return stayOpen_; }
  void SetStayOpen(bool stayOpen) { stayOpen_ = stayOpen; }
  // Starts the engine when none runs; false when it could not. The failure itself is not told
  // here: a job that needs the engine meets it again and reports it.
  bool EnsureEngineReady();

  // The shared engine options: watched while on; a change is applied at the next idle turn.
  void StartWatching(bool on) { watcher_.SetWatchEnabled(on); }
  // Reloads the current engine's preferences when the shared ones changed; true when it did.
  bool ApplySharedOptionsChange();

  // The automation objects alive: a program that COM started ends when the last one goes and
  // no pass runs.
  void SetStartedByCom(bool startedByCom) { startedByCom_ = startedByCom; }
  void LockServer();
  void UnlockServer();

  // EventPump: the window's input is served while the engine runs.
  DWORD Wait(DWORD count, const HANDLE* handles, DWORD timeoutMs) override;
  bool IsStopRequested() override;
  void ClearStopRequest() override;

 private:
  class ProgressReporterImpl;
  class DesktopOpener;

  void NoteJobEnded(const JobContext& context, std::exception_ptr thrown);
  // Tells the window's event loop to end.
  void Quit();

  TranslationEngineSuiteOwner& owner_;
  ErrorLogLines& errorLog_;
  BatchApp app_;
  JobQueue queue_;
  MillrunWindow* window_ = nullptr;
  bool stayOpen_ = true;
  bool processing_ = false;
  bool quitAfterPass_ = false;
  bool quitDecided_ = false;
  bool startedByCom_ = false;
  int serverLocks_ = 0;
  bool serverIdleQuit_ = false;
  FILE* failureReport_ = nullptr;
  int failedJobs_ = 0;
  // A change of the shared engine options asks the window for an idle turn.
  SharedEngineOptionsRegistryKeyWatcher watcher_{[this] {
    if (window_) window_->KickIdle();
  }};
  std::function<void(std::function<void()>)> post_;
  zr::net::FetchLimits fetchLimits_;
  // The download threads by number; each is joined on the user-interface thread when its result
  // comes back.
  std::map<uint64_t, std::thread> downloads_;
  uint64_t nextDownload_ = 0;
  std::atomic<bool> cancelDownloads_{false};
  BrowserOpener* opener_ = nullptr;
};
