// Jobs, their classification and the job queue.
#include "batch/jobs.h"

#include <sys/stat.h>
#include <strings.h>

#include <algorithm>
#include <climits>
#include <optional>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "batch/documents.h"
#include "batch/translate_job.h"
#include "client/parted_translation.h"
#include "client/pref_files.h"
#include "client/translation_callbacks.h"

namespace {

// ASCII letters without case; other bytes must be equal.
bool SameExtension(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool OnList(const std::vector<std::string>& list, const std::string& extension) {
  for (const std::string& entry : list)
    if (SameExtension(entry, extension)) return true;
  return false;
}

const char* const kFactoryCopyList[] = {"url", "sd",  "dic", "td",  "lnk", "zru", "tma", "jpe", "jpg", "jpeg",
                                        "gif", "dll", "exe", "ocx", "doc", "xls", "bmp", "ico", "tif", "tiff",
                                        "mov", "zip", "wsp", "zrw", "zrp", "zrr", "prf", "eps", "rtf", "mlr"};

// The set holds '\r' because shortcut files are read in binary, where a CRLF line keeps it. Blank
// text must return early: past that test both searches are sure to find a character. For "
// URL=x\r" first is 1 and the last kept index is 5, so 5 characters remain.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::string PathExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: in "/a.b/c" the dot is at 2 and the slash at
  // 4, so there is no extension. A name that ends in '.' also gives an empty one.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

void LoadMarkupExtensionLists(std::vector<std::string>& html, std::vector<std::string>& sgml) {
  html.clear();
  sgml.clear();
  // Falls back to the defaults just for a missing registry entry; other exceptions reach the
  // caller, with the lists perhaps partly filled.
  try {
    ZRPrefsFile_HTMLPrefs prefs;
    prefs.LoadExtensionLists(html, sgml, false);
  } catch (const RegistryEntryNotFound&) {
    ZRPrefsFile_HTMLPrefs::SetDefaultExtensionLists(html, sgml);
  }
}

int ClassifyByMarkupExtension(const std::string& extension, const std::vector<std::string>& html,
                              const std::vector<std::string>& sgml) {
  // FileJob passes the extension without its dot and MemoryBufferJob with it, while the lists are
  // compared without one. An extension on both lists counts as HTML.
  const std::string bare = !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
  if (OnList(html, bare)) return kKindHTML;
  if (OnList(sgml, bare)) return kKindSGML;
  return kKindText;
}

std::string ResolveInternetShortcut(const std::string& path) {
  constexpr std::streamoff kMaxSize = 64 * 1024;
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // A failed seek or tellg gives -1, which is refused here along with files that are too large.
  if (size < 0 || size > kMaxSize) return {};
  in.seekg(0);
  std::string line;
  bool inSection = false;
  for (bool first = true; std::getline(in, line); first = false) {
    // A UTF-8 byte order mark would otherwise stay in front of the section header, which would
    // then not match.
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    line = Trim(line);
    if (!line.empty() && line[0] == '[') {
      // Each section header sets the flag anew, so a "URL=" line in a later section of another
      // name is passed over.
      inSection = strcasecmp(line.c_str(), "[InternetShortcut]") == 0;
    } else if (inSection && line.size() > 4 && strncasecmp(line.c_str(), "URL=", 4) == 0) {
      // The line was trimmed before its length was tested, so more than 4 characters means that
      // something other than blanks follows "URL=". This return therefore gives a non-empty
      // address, and an empty result means that none was found. The first such line wins.
      return Trim(line.substr(4));
    }
  }
  return {};
}

int CreateDirectoryPath(const std::string& path, bool* existed) {
  if (existed) *existed = false;
  // The search starts at 1 to skip the root's slash. For "/a/b/c" the loop makes "/a" and "/a/b",
  // and the call after it makes the whole path. Folders that exist already are no error, and those
  // made before a failure stay.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    if (mkdir(path.substr(0, slash).c_str(), 0777) != 0 && errno != EEXIST) return -1;
  }
  if (mkdir(path.c_str(), 0777) == 0) return 0;
  if (errno != EEXIST) return -1;
  if (existed) *existed = true;
  return 0;
}

void SaveIgnoreLists(RegistryInterface& prefs, const std::vector<std::string>& ignore,
                     const std::vector<std::string>& copy) {
  // Each list is deleted before it is written, so that entries of a longer earlier list do not
  // remain behind a shorter new one.
  DeleteIndexedStrings(prefs, "IgnoreExtension_");
  WriteIndexedStrings(prefs, "IgnoreExtension_", ignore);
  DeleteIndexedStrings(prefs, "CopyExtension_");
  WriteIndexedStrings(prefs, "CopyExtension_", copy);
  // Written last: until it is set, LoadIgnoreLists stores the factory lists again, so a first save
  // that throws midway is not taken for the user's lists. It also lets an empty list count as
  // saved.
  prefs.SetBoolValue("SavedIgnoreFileList", true);
}

void SetFactoryIgnoreLists(std::vector<std::string>& ignore, std::vector<std::string>& copy) {
  ignore.clear();
  copy.assign(std::begin(kFactoryCopyList), std::end(kFactoryCopyList));
}

void LoadIgnoreLists(RegistryInterface& prefs, std::vector<std::string>& ignore, std::vector<std::string>& copy,
                     bool reset) {
  bool saved = false;
  prefs.GetBoolValue("SavedIgnoreFileList", saved);
  if (!saved || reset) {
    std::vector<std::string> factoryIgnore, factoryCopy;
    SetFactoryIgnoreLists(factoryIgnore, factoryCopy);
    // The factory lists are stored, not just returned, so they replace what the preference file
    // held; both cases then read the lists back from the file below.
    SaveIgnoreLists(prefs, factoryIgnore, factoryCopy);
  }
  ReadIndexedStrings(prefs, "IgnoreExtension_", ignore);
  ReadIndexedStrings(prefs, "CopyExtension_", copy);
}

FileJob::FileJob(BatchApp& app, const FileSpec& input, const std::string& codePage)
    : app_(app), inputSpec_(input), outputSpec_(input), codePage_(codePage) {
  documentKind_ = Classify();
}

FileJob::FileJob(BatchApp& app, const FileSpec& input, const FileSpec& output, const std::string& codePage)
    : app_(app), inputSpec_(input), outputSpec_(output), codePage_(codePage), fromFolder_(true) {
  // Classify reads fromFolder_ and inputSpec_, so it may run only once the initializers have set
  // them.
  documentKind_ = Classify();
}

// The order of the tests decides. The ignore list beats everything for a file with an extension,
// and the copy list comes before both the workspace test and the shortcut test. As the factory
// copy list holds "wsp", such a file is copied from a folder and ignored as a single file; it
// becomes workspace input only when the user has taken "wsp" off that list.
int FileJob::Classify() {
  const std::string path = inputSpec_.Path();
  const std::string extension = PathExtension(path);
  // Looks for a companion file: for "page.htm" it is "page.htm.url". When that one holds an
  // address, the file is not translated, though one on the copy list is still copied from a
  // folder.
  const bool shortcut = !ResolveInternetShortcut(path + ".url").empty();
  if (extension.empty()) return shortcut ? kKindIgnore : kKindText;
  std::vector<std::string> ignore, copy;
  app_.GetIgnoreLists(ignore, copy);
  if (OnList(ignore, extension)) return kKindIgnore;
  // A single settings file is a job of its own, whatever the copy list says.
  const bool singleSettingsFile = !fromFolder_ && SameExtension(extension, "mlr");
  if (!singleSettingsFile && OnList(copy, extension)) return fromFolder_ ? kKindCopy : kKindIgnore;
  if (SameExtension(extension, "wsp")) return kKindWorkspaceInput;
  if (shortcut) return kKindIgnore;
  std::vector<std::string> html, sgml;
  app_.GetMarkupExtensionLists(html, sgml);
  return ClassifyByMarkupExtension(extension, html, sgml);
}

int FileJob::GetProcessingKind(bool& workspaceFlag) {
  return ChooseOutputKind(documentKind_, workspaceFlag, app_.GetOutputAsWorkspaceFile());
}

void FileJob::GetOutputLocation(std::string& folder, std::string& name) { SplitPath(outputSpec_.Path(), folder, name); }

// The document is handed the address of this job's inputSpec_, so the job has to outlive it.
std::unique_ptr<AppDoc> FileJob::CreateDocument() {
  auto document = std::make_unique<TextDoc>(app_, &inputSpec_, nullptr, codePage_);
  document->documentKind = documentKind_;
  return document;
}

bool FileJob::GetInputSpec(FileSpec& spec) {
  spec = inputSpec_;
  return true;
}

std::string FileJob::GetOutputExtension() {
  const std::string path = inputSpec_.Path();
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // Keeps the dot, unlike PathExtension: "/a/b.htm" gives ".htm". It is taken from the input path,
  // even when the output path was given separately.
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : path.substr(dot);
}

// The bytes are copied, so the caller's buffer may go after this call, but resultTarget is kept as
// a bare pointer and must stay valid as long as the job may write to it.
MemoryBufferJob::MemoryBufferJob(BatchApp& app, const char* bytes, size_t length, const std::string& extension,
                                 std::string* resultTarget)
    : app_(app), text_(bytes, length), resultTarget_(resultTarget), extension_("." + extension) {
  if (extension.empty()) extension_ = ".txt";
}

int MemoryBufferJob::GetDocumentKind() {
  std::vector<std::string> html, sgml;
  app_.GetMarkupExtensionLists(html, sgml);
  return ClassifyByMarkupExtension(extension_, html, sgml);
}

int MemoryBufferJob::GetProcessingKind(bool& workspaceFlag) {
  if (resultTarget_) return kKindMemoryResult;
  return ChooseOutputKind(kKindText, workspaceFlag, app_.GetOutputAsWorkspaceFile());
}

void MemoryBufferJob::GetOutputLocation(std::string& folder, std::string& name) {
  // Text translated for a waiting caller has no output file, so both strings stay as the caller
  // passed them.
  if (resultTarget_) return;
  name = "DropTxt";
  // The per-user runtime folder: the user's own (0700), not the shared temporary one.
  folder = RuntimeFolderForDrops();
}

std::unique_ptr<AppDoc> MemoryBufferJob::CreateDocument() {
  auto document = std::make_unique<MemoryBufferDoc>(app_, &text_, extension_);
  document->documentKind = GetDocumentKind();
  return document;
}

// The documents hold pointers into the job (its input spec or its text), so the job goes last. The
// order is spelled out because the members' own order would destroy inputDoc before outputDoc.
JobContext::~JobContext() {
  outputDoc.reset();
  inputDoc.reset();
  job.reset();
}

void JobQueue::AddJob(std::unique_ptr<Job> job) {
  // Tested before the job is queued, since HasWork is true from then on. Jobs left waiting after a
  // failure was thrown out of RunAll also count as work, so the logs and the failure count then
  // carry on.
  if (!HasWork()) {
    app_.ErrorLog().Close();
    app_.ClearRunLog();
    failed_ = 0;
  }
  waiting_.push_back(std::move(job));
  // Called after the push, so that a queue run from within the call finds the job.
  if (kick_) kick_();
}

void JobQueue::AddFileJob(const FileSpec& spec, const std::string& codePage) {
  AddJob(std::make_unique<FileJob>(app_, spec, codePage));
}

void JobQueue::AddFileJobTo(const FileSpec& input, const FileSpec& output, const std::string& codePage) {
  AddJob(std::make_unique<FileJob>(app_, input, output, codePage));
}

void JobQueue::AddMemoryBufferJob(const char* bytes, size_t length, const std::string& extension) {
  AddJob(std::make_unique<MemoryBufferJob>(app_, bytes, length, extension, nullptr));
}

void JobQueue::AddMemoryBufferJobForResult(const char* bytes, size_t length, std::string* result) {
  AddJob(std::make_unique<MemoryBufferJob>(app_, bytes, length, "", result));
}

// The run is declared after the context and so is destroyed first, while the context the coroutine
// was given still exists. The queue holds these by pointer, which keeps the context's address
// fixed when the deque changes. Each entry in running_ has its run set, so the other methods use
// it without a test.
struct JobQueue::RunningJob {
  JobContext context;
  std::optional<JobRun> run;
  // It changes the engine's options: nothing starts beside it.
  bool alone = false;
};

JobQueue::JobQueue(BatchApp& app, std::function<void()> kick) : app_(app), kick_(std::move(kick)) {}

// Defined here and not in the header because destroying running_ needs the complete RunningJob.
JobQueue::~JobQueue() = default;

int JobQueue::RunningCount() const {
  return static_cast<int>(
      std::count_if(running_.begin(), running_.end(), [](const auto& running) { return !running->run->Ended(); }));
}

void JobQueue::GetRunningInputSpec(FileSpec& spec) const {
  const std::vector<FileSpec> specs = GetRunningInputSpecs();
  spec = specs.empty() ? FileSpec() : specs.front();
}

std::vector<FileSpec> JobQueue::GetRunningInputSpecs() const {
  std::vector<FileSpec> specs;
  for (const auto& running : running_)
    if (!running->run->Ended()) specs.push_back(running->context.inputSpec);
  return specs;
}

// Jobs that have ended drop out of this sum and out of GetRunningProgress alike, so both figures
// can fall while the queue runs. A job whose input document is not made yet adds nothing. The sum
// is capped at INT_MAX, and 0 becomes 1 so that it can serve as a divisor.
int JobQueue::GetRunningTotal() const {
  size_t total = 0;
  for (const auto& running : running_)
    if (!running->run->Ended() && running->context.inputDoc) total += running->context.inputDoc->sourceLength;
  return total ? static_cast<int>(std::min<size_t>(total, INT_MAX)) : 1;
}

int JobQueue::GetRunningProgress() const {
  int64_t done = 0;
  for (const auto& running : running_)
    if (!running->run->Ended() && running->context.progress) done += running->context.progress->LastCount();
  return static_cast<int>(std::min<int64_t>(done, INT_MAX));
}

void JobQueue::Clear() { waiting_.clear(); }

namespace {

struct ProgressTarget {
  ProgressReporter* reporter;
  JobQueue* queue;
};

// The engine's progress reports go to the queue's reporter, which shows every running job.
void ReportQueueProgress(void* target, LONG) {
  auto* to = static_cast<ProgressTarget*>(target);
  to->reporter->Report(*to->queue);
}

// Installs the queue's progress reporter while the queue runs.
class ProgressReporterInstalled {
 public:
  explicit ProgressReporterInstalled(ProgressTarget& target) { SetProgressReporter(ReportQueueProgress, &target); }
  // Runs also when RunAll leaves by an exception, so that no report can reach a target that is
  // gone.
  ~ProgressReporterInstalled() { SetProgressReporter(nullptr, nullptr); }
  ProgressReporterInstalled(const ProgressReporterInstalled&) = delete;
  ProgressReporterInstalled& operator=(const ProgressReporterInstalled&) = delete;
};

// The markup options ("SGML", "HTML") a translation of that document kind runs with; false for
// kinds that set none.
bool MarkupOptionsOf(int kind, const char*& sgml, const char*& html) {
  switch (kind) {
    case kKindText:
    case kKindWorkspaceOutput:
    case kKindMemoryResult: sgml = "0", html = "0"; return true;
    case kKindHTML: sgml = "0", html = "1"; return true;
    default: return false;
  }
}

// An option missing from the snapshot counts as not held, so a job that depends on it runs alone.
bool Holds(const EngineOptionsSnapshot& values, const char* name, const char* value) {
  const auto found = values.find(name);
  return found != values.end() && found->second == value;
}

}  // namespace

bool JobQueue::LeavesEngineOptions(Job& job) {
  const int kind = job.GetDocumentKind();
  // Neither is translated: they never reach the engine.
  if (kind == kKindIgnore || kind == kKindCopy || kind == kKindWorkspaceInput) return true;
  const char* sgml = nullptr;
  const char* html = nullptr;
  // An SGML document sets its document type.
  if (!MarkupOptionsOf(kind, sgml, html)) return false;
  // Until a job has read the engine's options, nothing is known of them.
  if (optionsMemo_.serial == 0 || !Holds(optionsMemo_.values, "SGML", sgml) ||
      !Holds(optionsMemo_.values, "HTML", html))
    return false;
  // Text in memory has no input file and so no settings block to look for; a file is looked into
  // here, before its job starts.
  FileSpec input;
  return !job.GetInputSpec(input) || !OpensWithSettingsBlock(input.Path());
}

bool JobQueue::MayStartNext() {
  if (waiting_.empty()) return false;
  const size_t limit = parallel_ ? parallel_ : ParallelTranslations();
  // With nothing running, even a job that changes the engine's options may start. This is what
  // gets such jobs through the queue.
  if (running_.empty()) return true;
  // Ended jobs that still wait for an earlier one take up no place: with a limit of 2, the first
  // job running and the second ended, a third may start.
  if (static_cast<size_t>(RunningCount()) >= limit) return false;
  for (const auto& running : running_)
    if (running->alone && !running->run->Ended()) return false;
  return LeavesEngineOptions(*waiting_.front());
}

void JobQueue::StartNext(ProgressReporter& reporter, BrowserOpener* opener) {
  auto running = std::make_unique<RunningJob>();
  JobContext& context = running->context;
  context.reporter = &reporter;
  context.queue = this;
  context.opener = opener;
  context.optionsMemo = &optionsMemo_;
  context.job = std::move(waiting_.front());
  waiting_.pop_front();
  if (!context.job->GetInputSpec(context.inputSpec)) context.inputSpec = FileSpec();
  // Settled before the job's first step, which may renew the memo the answer rests on. The first
  // job to be translated finds the memo's serial at 0 and so runs alone; once the memo is filled,
  // later jobs can run side by side.
  running->alone = !LeavesEngineOptions(*context.job);
  // This only creates the coroutine, which starts suspended; its first step runs in the Resume
  // below, when the job is already in running_ and counted in the progress.
  running->run.emplace(TranslateOneJob(app_, context));
  running_.push_back(std::move(running));
  Resume(*running_.back());
}

void JobQueue::Resume(RunningJob& running) {
  // The scope lasts for one stretch of the job, up to its next wait or its end, so that the lines
  // of jobs resumed in between go to their own logs.
  const BatchApp::JobLogScope scope(app_, &running.context.log);
  running.run->Resume();
}

bool JobQueue::EndFirst(std::exception_ptr& thrown) {
  // Taken out of the queue first, so the handler sees the queue without this job, yet kept alive
  // until the handler has returned.
  const std::unique_ptr<RunningJob> ended = std::move(running_.front());
  running_.pop_front();
  app_.PublishLines(ended->context.log);
  // Stays true when Result throws: a failure is not the user's stop, and RunAll treats the two
  // differently.
  bool finished = true;
  std::exception_ptr failure;
  try {
    finished = ended->run->Result();
  } catch (...) {
    failure = std::current_exception();
  }
  // A job that both threw and was marked as failed counts once.
  if (failure || ended->context.failed) ++failed_;
  if (jobEnded_) jobEnded_(ended->context, failure);
  if (failure && !thrown) thrown = failure;
  return finished;
}

// This stops the translations but ends no job: RunAll still has to resume each one so that its
// coroutine can finish.
void JobQueue::StopRunning() {
  for (const auto& running : running_)
    if (EngineRun* run = running->run->WaitingFor()) run->Stop();
}

bool JobQueue::WaitForTranslations() {
  std::vector<HANDLE> handles;
  DWORD timeout = INFINITE;
  for (const auto& running : running_) {
    if (EngineRun* run = running->run->WaitingFor()) {
      run->AddWaitHandles(handles);
      // The nearest deadline limits the whole wait: with 900 ms and 400 ms left it is 400.
      timeout = std::min(timeout, run->MillisecondsLeft());
    }
  }
  const DWORD count = static_cast<DWORD>(handles.size());
  const DWORD result = app_.Pump().Wait(count, handles.data(), timeout);
  // The value just past the handles means the pump woke the wait: with 2 handles, 0 and 1 are
  // handles and 2 is the pump. Without a stop request the caller simply looks at its jobs again.
  if (result == WAIT_OBJECT_0 + count) {
    if (!app_.Pump().IsStopRequested()) return true;
    // Cleared once taken, or the next wait would see the same request as a new one.
    app_.Pump().ClearStopRequest();
    return false;
  }
  // WAIT_TIMEOUT has to be excluded by name, as its value (258) also lies above the handle count;
  // WAIT_FAILED is the largest DWORD and lands here.
  if (result != WAIT_TIMEOUT && result >= WAIT_OBJECT_0 + count) {
    // The wait itself failed: every running job fails.
    for (const auto& running : running_)
      if (EngineRun* run = running->run->WaitingFor()) run->GiveUp();
  }
  return true;
}

bool JobQueue::RunAll(ProgressReporter& reporter, BrowserOpener* opener) {
  // Declared before the installer, so the reporter is removed before its target goes.
  ProgressTarget target{&reporter, this};
  const ProgressReporterInstalled installed(target);
  std::exception_ptr thrown;
  bool stopped = false;
  // Each pass starts what may start, resumes the jobs whose translation has ended, ends finished
  // jobs from the front, and waits only if none of this changed anything. After a stop or a
  // failure no new job starts, but the loop goes on until running_ is empty.
  for (;;) {
    while (!stopped && !thrown && MayStartNext()) StartNext(reporter, opener);
    bool resumed = false;
    // Resuming a job cannot upset this iteration: a job added meanwhile goes to waiting_, and
    // running_ grows only in StartNext.
    for (const auto& running : running_) {
      EngineRun* run = running->run->WaitingFor();
      if (run && run->Ended()) {
        Resume(*running);
        resumed = true;
      }
    }
    // Jobs end in the order they were added.
    while (!running_.empty() && running_.front()->run->Ended()) {
      if (!EndFirst(thrown) && !stopped) {
        stopped = true;
        StopRunning();
        // Forces another pass before waiting, since the runs just stopped may have ended already.
        resumed = true;
      }
    }
    if (running_.empty()) {
      if (stopped || thrown || waiting_.empty()) break;
      // With nothing running, MayStartNext accepts the next waiting job, so this pass cannot
      // repeat without progress.
      continue;
    }
    // A resumed job may wait for another translation now, or have been stopped: look again first.
    if (resumed) continue;
    if (!WaitForTranslations() && !stopped) {
      stopped = true;
      StopRunning();
    }
  }
  // The user's stop outranks a failure: the exception is then not thrown on, though EndFirst has
  // counted it and told the handler.
  if (stopped) {
    Clear();
    return false;
  }
  if (thrown) std::rethrow_exception(thrown);
  return true;
}
