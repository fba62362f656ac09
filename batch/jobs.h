// Jobs (a file on disk or text in memory), how a job classifies its input, and the first-in
// first-out queue that runs jobs through the one-job pipeline, several at once.
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_app.h"
#include "batch/engine_options.h"
#include "client/file_utils.h"

class AppDoc;
class JobQueue;
class SimpleProgressHelper;

// Told of the running job while the queue runs; answers false to stop.
class ProgressReporter {
 public:
  virtual ~ProgressReporter() = default;
  virtual bool Report(JobQueue& queue) = 0;
};

// Opens a finished output for the user. `notFromFile` is true when the input was not read from
// an open file (memory jobs).
class BrowserOpener {
 public:
  virtual ~BrowserOpener() = default;
  virtual void Open(const std::string& path, bool notFromFile) = 0;
};

class Job {
 public:
  virtual ~Job() = default;
  virtual int GetDocumentKind() = 0;
  virtual int GetProcessingKind(bool& workspaceFlag) = 0;
  // The folder (ending with '/', or empty) and the file name of the output.
  virtual void GetOutputLocation(std::string& folder, std::string& name) = 0;
  virtual std::unique_ptr<AppDoc> CreateDocument() = 0;
  // True, with the input file, when the job has one.
  virtual bool GetInputSpec(FileSpec& spec) = 0;
  // The extension the output takes before the workspace and name rules (dot included, or "").
  virtual std::string GetOutputExtension() { return ".txt"; }
};

class FileJob : public Job {
 public:
  // A single file: the output goes beside it.
  FileJob(BatchApp& app, const FileSpec& input, const std::string& codePage);
  // A file found in a folder: the output takes the path `output`.
  FileJob(BatchApp& app, const FileSpec& input, const FileSpec& output, const std::string& codePage);

  int GetDocumentKind() override { return documentKind_; }
  int GetProcessingKind(bool& workspaceFlag) override;
  void GetOutputLocation(std::string& folder, std::string& name) override;
  std::unique_ptr<AppDoc> CreateDocument() override;
  bool GetInputSpec(FileSpec& spec) override;
  std::string GetOutputExtension() override;
  bool FromFolder() const { return fromFolder_; }

 private:
  int Classify();

  BatchApp& app_;
  FileSpec inputSpec_;
  FileSpec outputSpec_;
  int documentKind_ = kKindText;
  std::string codePage_;
  bool fromFolder_ = false;
};

class MemoryBufferJob : public Job {
 public:
  // `resultTarget` (may be null) receives the translation of a caller that waits for it.
  MemoryBufferJob(BatchApp& app, const char* bytes, size_t length, const std::string& extension,
                  std::string* resultTarget);

  int GetDocumentKind() override;
  int GetProcessingKind(bool& workspaceFlag) override;
  void GetOutputLocation(std::string& folder, std::string& name) override;
  std::unique_ptr<AppDoc> CreateDocument() override;
  bool GetInputSpec(FileSpec&) override { return false; }
  std::string GetOutputExtension() override { return extension_; }
  std::string* ResultTarget() const { return resultTarget_; }
  const std::string& Extension() const { return extension_; }

 private:
  BatchApp& app_;
  std::string text_;
  std::string* resultTarget_;
  std::string extension_;
};

// One job while the pipeline runs it; owns the job and both documents.
struct JobContext {
  ProgressReporter* reporter = nullptr;
  SimpleProgressHelper* progress = nullptr;
  JobQueue* queue = nullptr;
  BrowserOpener* opener = nullptr;
  // What the engine's preferences held after the last job (may be null).
  EngineOptionsMemo* optionsMemo = nullptr;
  std::unique_ptr<Job> job;
  FileSpec inputSpec;
  bool inputOpened = false;
  // Errors the engine logged during the job's runs (both passes).
  int engineErrors = 0;
  // The job's own lines (its error block): what it and the engine logged while it ran. They join
  // the application's run log and the error window when the job ends, in the jobs' order.
  std::vector<std::string> log;
  // The translation failed (its error is in the log); kept over both passes of a job.
  bool failed = false;
  // A single file that was not translated because its kind is ignored.
  bool refused = false;
  std::unique_ptr<AppDoc> outputDoc;
  std::unique_ptr<AppDoc> inputDoc;

  JobContext() = default;
  JobContext(const JobContext&) = delete;
  JobContext& operator=(const JobContext&) = delete;
  ~JobContext();
};

// Runs the jobs added to it in the order they were added, several at once: each job's steps run on
// the queue's thread, and the queue waits for the engine's translations of as many jobs as the
// machine has processors (at most eight). A job that may change the engine's options (its kind
// needs other markup options than the engine holds, an SGML document, a batch settings file)
// runs alone, since the engine reads the options while a translation starts. The jobs end in the
// order they were added: each job's lines join the run log and the error window then, and the
// job-ended handler is told of it then.
class JobQueue {
 public:
  // `kick` (may be empty) is called after each added job, so the program runs the queue soon.
  explicit JobQueue(BatchApp& app, std::function<void()> kick = {});
  ~JobQueue();
  JobQueue(const JobQueue&) = delete;
  JobQueue& operator=(const JobQueue&) = delete;
  // Told of every job that RunAll ends, with the failure thrown out of it (null when none), before
  // the job's context goes.
  void SetJobEndedHandler(std::function<void(const JobContext&, std::exception_ptr)> ended) {
    jobEnded_ = std::move(ended);
  }
  // How many jobs' translations may run at once (0: one for each processor this process may use,
  // at most eight).
  void SetParallelJobs(size_t count) { parallel_ = count; }

  // The first job added to an idle queue empties the error log.
  void AddJob(std::unique_ptr<Job> job);
  void AddFileJob(const FileSpec& spec, const std::string& codePage);
  void AddFileJobTo(const FileSpec& input, const FileSpec& output, const std::string& codePage);
  void AddMemoryBufferJob(const char* bytes, size_t length, const std::string& extension);
  void AddMemoryBufferJobForResult(const char* bytes, size_t length, std::string* result);

  bool HasWork() const { return !running_.empty() || !waiting_.empty(); }
  // The jobs that failed since the queue was last idle (a failure thrown out counts too).
  int FailedCount() const { return failed_; }
  int Count() const { return static_cast<int>(waiting_.size() + running_.size()); }
  bool IsRunning() const { return RunningCount() > 0; }
  // The jobs whose translations run now (those ended but waiting for an earlier job to end are not
  // counted).
  int RunningCount() const;
  // The input of the first running job (empty for text in memory).
  void GetRunningInputSpec(FileSpec& spec) const;
  // The inputs of every running job, in the jobs' order.
  std::vector<FileSpec> GetRunningInputSpecs() const;
  // The characters of all running jobs' inputs (at least 1), and how many of them the engine has
  // translated.
  int GetRunningTotal() const;
  int GetRunningProgress() const;
  void Clear();
  // Runs every waiting job (also those added meanwhile); false when the user stopped them, which
  // stops every running job and empties the queue. A failure thrown out of a job lets the jobs
  // running beside it end, and is then thrown on; the jobs not yet started stay queued.
  bool RunAll(ProgressReporter& reporter, BrowserOpener* opener);
  BatchApp& App() { return app_; }

 private:
  struct RunningJob;
  // Whether the next waiting job may start now, beside the jobs that run.
  bool MayStartNext();
  // True when the job leaves the engine's options as they are.
  bool LeavesEngineOptions(Job& job);
  void StartNext(ProgressReporter& reporter, BrowserOpener* opener);
  void Resume(RunningJob& running);
  // Ends the first job, which has ended: its lines go out and the handler is told. False when the
  // user stopped it; what it threw is kept in `thrown` (the first one only).
  bool EndFirst(std::exception_ptr& thrown);
  // Waits for the running translations or the user; false when the user asked to stop.
  bool WaitForTranslations();
  void StopRunning();

  BatchApp& app_;
  std::function<void()> kick_;
  std::function<void(const JobContext&, std::exception_ptr)> jobEnded_;
  std::deque<std::unique_ptr<Job>> waiting_;
  std::deque<std::unique_ptr<RunningJob>> running_;
  size_t parallel_ = 0;
  int failed_ = 0;
  // What the engine's preferences held after the last job.
  EngineOptionsMemo optionsMemo_;
};

// The extension of a path: the text after the last '.' of its last element, or "" when that
// element has none.
std::string PathExtension(const std::string& path);
// The shared HTML and SGML extension lists (their defaults when the shared key cannot be opened).
void LoadMarkupExtensionLists(std::vector<std::string>& html, std::vector<std::string>& sgml);
// 3 on the HTML list, else 4 on the SGML list, else 2 (a leading '.' is dropped).
int ClassifyByMarkupExtension(const std::string& extension, const std::vector<std::string>& html,
                              const std::vector<std::string>& sgml);
// The address of a ".url" file (its "URL=" line of the [InternetShortcut] section; files over
// 64 KiB are not read), or "" on any failure.
std::string ResolveInternetShortcut(const std::string& path);
// Makes the folder and those above it: 0 (with *existed when it was there already) or -1.
int CreateDirectoryPath(const std::string& path, bool* existed);
// The factory lists: nothing ignored, 30 extensions copied.
void SetFactoryIgnoreLists(std::vector<std::string>& ignore, std::vector<std::string>& copy);
// The ignore and copy lists of the preference file; the factory lists are stored first when
// none were saved yet or `reset` is set.
void LoadIgnoreLists(RegistryInterface& prefs, std::vector<std::string>& ignore, std::vector<std::string>& copy,
                     bool reset);
void SaveIgnoreLists(RegistryInterface& prefs, const std::vector<std::string>& ignore,
                     const std::vector<std::string>& copy);
