// The batch translator's queue, command line, folders and shared-options watch.
#include "millrun/millrun_core.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "batch/batch_errors.h"
#include "millrun/downloaded_text.h"
#include "millrun/drop_readers.h"
#include "platform/com/com_error.h"
#include "platform/kernel/file_errors.h"
#include "platform/kernel/message_queue.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/threads.h"
#include "platform/registry/registry.h"
#include "platform/ui/run_program.h"

namespace {

namespace fs = std::filesystem;

MillrunCore* g_instance = nullptr;

// Progress is shown at most once in this many milliseconds.
constexpr DWORD kProgressIntervalMs = 250;
// The first display time; tick counts are compared signed, so wrapping does not matter.
DWORD g_nextProgressTick = 0;

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(fs::path(path), error);
  if (error) return path;
  return absolute.lexically_normal().string();
}

// The folder made absolute, without a trailing '/' (the root stays "/").
std::string FolderPath(const std::string& folder) {
  std::string path = AbsolutePath(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int ProgressPercentage(int64_t position, int64_t start, int64_t end) {
  if (end <= start) return 0;
  const int64_t percentage = (position - start) * 100 / (end - start);
  return static_cast<int>(std::clamp<int64_t>(percentage, 0, 100));
}

std::string QueueFailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const UnsupportedFileVersion&) {
    return UIText("Invalid input file.", "不正なファイルです。", "Archivo de entrada inválido.");
  } catch (const OutputFileCreationError&) {
    return UIText("Could not create output file.  ", "出力ファイルが作成できませんでした。",
                  "No pudo crear archivo de salida.  ");
  } catch (const FileWriteError&) {
    return UIText("Error writing output file.  ", "出力ファイルの書き込み中にエラーが発生しました。",
                  "Error al escribir el archivo de salida.  ");
  } catch (const FileNoSpaceError&) {
    return UIText("Not enough disk space to write output file.  ", "ファイル出力に必要なディスク空き領域が足りません。",
                  "No hay suficiente espacio en el disco para escribir el archivo de salida.  ");
  } catch (...) {
    return {};
  }
}

std::string QueueFailureReason(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const FileException& e) {
    return FileFailureReason(e);
  } catch (...) {
    return {};
  }
}

namespace {

// What a failure thrown out of a job is, in a line of its own.
std::string FailureSummary(std::exception_ptr failure) {
  std::string text = QueueFailureText(failure);
  if (!text.empty()) {
    const std::string reason = QueueFailureReason(failure);
    return reason.empty() ? text : text + " (" + reason + ")";
  }
  try {
    std::rethrow_exception(failure);
  } catch (const zr::ComError& e) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(e.Result()));
    return UIText("The job failed with error ", "ジョブはエラーで失敗しました: ", "El trabajo falló con el error ") +
           std::string(code);
  } catch (const std::exception& e) {
    return UIText("The job failed: ", "ジョブは失敗しました: ", "El trabajo falló: ") + std::string(e.what());
  } catch (...) {
    return UIText("The job failed.", "ジョブは失敗しました。", "El trabajo falló.");
  }
}

std::string Trimmed(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : line.substr(first);
}

}  // namespace

// Shows the running jobs' progress at most every 250 ms; answers false once Stop was asked for.
class MillrunCore::ProgressReporterImpl : public ProgressReporter {
 public:
  explicit ProgressReporterImpl(MillrunWindow& window) : window_(window) {}
  bool Report(JobQueue& queue) override {
    if (static_cast<int32_t>(GetTickCount() - g_nextProgressTick) < 0) return true;
    if (window_.IsStopRequested()) return false;
    if (!queue.IsRunning()) return true;
    window_.SetProgressRange(0, std::max(1, queue.GetRunningTotal()));
    window_.SetProgressPos(queue.GetRunningProgress());
    // Every job whose translation runs, in the jobs' order.
    std::string status = UIText("Translating : ", "翻訳中： ", "Traduciendo : ");
    bool first = true;
    for (const FileSpec& spec : queue.GetRunningInputSpecs()) {
      if (!first) status += ", ";
      first = false;
      if (spec.Empty())
        status += UIText("Dropped Text", "ドロップされたテキスト", "Texto soltado");
      else
        status += "'" + FileName(spec.Path()) + "'";
    }
    window_.SetStatus(status);
    g_nextProgressTick = GetTickCount() + kProgressIntervalMs;
    return true;
  }

 private:
  MillrunWindow& window_;
};

// Opens a finished output with the desktop's program for it.
class MillrunCore::DesktopOpener : public BrowserOpener {
 public:
  void Open(const std::string& path, bool) override { zr::ui::OpenWithDesktop(path); }
};

MillrunCore::MillrunCore(TranslationEngineSuiteOwner& owner, ErrorLogLines& errorLog)
    : owner_(owner), errorLog_(errorLog), app_(owner, errorLog, this), queue_(app_, [this] {
        if (window_) window_->KickIdle();
      }) {
  g_instance = this;
  queue_.SetJobEndedHandler(
      [this](const JobContext& context, std::exception_ptr thrown) { NoteJobEnded(context, thrown); });
}

void MillrunCore::NoteJobEnded(const JobContext& context, std::exception_ptr thrown) {
  if (!thrown && !context.failed && !context.refused) return;
  ++failedJobs_;
  if (!failureReport_) return;
  const std::string name = context.inputSpec.Empty()
                               ? std::string(UIText("Dropped Text", "ドロップされたテキスト", "Texto soltado"))
                               : std::string(context.inputSpec.Path());
  std::vector<std::string> lines = context.log;
  if (thrown) lines.push_back(FailureSummary(thrown));
  for (const std::string& line : lines)
    if (const std::string text = Trimmed(line); !text.empty())
      std::fprintf(failureReport_, "millrun: %s: %s\n", name.c_str(), text.c_str());
  std::fflush(failureReport_);
}

MillrunCore::~MillrunCore() {
  CancelDownloads();
  watcher_.SetWatchEnabled(false);
  if (g_instance == this) g_instance = nullptr;
}

MillrunCore* MillrunCore::Instance() { return g_instance; }

void MillrunCore::ParseCommandLine(const std::vector<std::string>& arguments) {
  if (!arguments.empty()) stayOpen_ = false;
  AddPaths(arguments);
}

void MillrunCore::AddPaths(const std::vector<std::string>& paths) {
  // Every file is classified with the lists as they stand now, read once for all of them.
  BatchApp::IgnoreListsHold lists(app_);
  for (const std::string& path : paths)
    if (path != "/dde") AddPath(path, "");
}

void MillrunCore::AddPath(const std::string& path, const std::string& codePage) {
  std::error_code error;
  if (fs::is_directory(fs::path(path), error))
    AddFolder(path, codePage, "");
  else
    AddFileJob(path, codePage);
}

void MillrunCore::AddFolder(const std::string& folder, const std::string& codePage, const std::string& outputFolder) {
  // The folder's files are classified with the ignore lists as they stand now, read once.
  BatchApp::IgnoreListsHold lists(app_);
  const std::string input = outputFolder.empty() ? FolderPath(folder) : folder;
  std::string output = outputFolder;
  if (output.empty()) {
    const size_t slash = input.find_last_of('/');
    const std::string parent = input.substr(0, slash + 1);
    const std::string base = MakeOutputName(app_, input.substr(slash + 1));
    std::string candidate = base;
    for (int n = 0;;) {
      bool existed = false;
      if (CreateDirectoryPath(parent + candidate, &existed) != 0 || !existed) break;
      candidate = base + " " + std::to_string(++n);
    }
    output = parent + candidate;
  }

  std::error_code error;
  fs::directory_iterator entries(fs::path(input), error);
  if (error) return;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    const std::string inputPath = input + "/" + name;
    const std::string outputPath = output + "/" + name;
    std::error_code kind;
    if (entry.is_directory(kind)) {
      // A link to a folder may lead back above it: only real folders are walked.
      if (!entry.is_symlink(kind)) AddFolder(inputPath, codePage, outputPath);
      continue;
    }
    // Named pipes, sockets and devices hold no document (reading or copying one may wait for
    // ever); a link that leads nowhere neither.
    if (!entry.is_regular_file(kind)) continue;
    queue_.AddFileJobTo(FileSpec(inputPath), FileSpec(outputPath), codePage);
    ClearStopRequest();
  }
}

void MillrunCore::AddFileJob(const std::string& path, const std::string& codePage) {
  queue_.AddFileJob(FileSpec(AbsolutePath(path)), codePage);
  ClearStopRequest();
}

void MillrunCore::AddMemoryBufferJob(const std::string& bytes, const std::string& extension) {
  queue_.AddMemoryBufferJob(bytes.data(), bytes.size(), extension);
}

void MillrunCore::AddDroppedText(const std::string& text) {
  const std::string address = SingleUrlOf(text);
  if (!address.empty())
    AddDroppedAddress(address, text);
  else if (!text.empty())
    AddMemoryBufferJob(text, "");
}

void MillrunCore::AddDroppedAddress(const std::string& address, const std::string& fallbackText) {
  const uint64_t id = nextDownload_++;
  auto finish = [this, id, address, fallbackText](const zr::net::FetchResult& fetched) {
    if (auto found = downloads_.find(id); found != downloads_.end()) {
      // The thread posted this as its last act.
      found->second.join();
      downloads_.erase(found);
    }
    const DownloadedText prepared = PrepareDownloadedText(address, fetched);
    if (fetched.ok && prepared.accepted) {
      AddMemoryBufferJob(prepared.text, prepared.extension);
      return;
    }
    // The fallback job first: a job added to an idle queue empties the log.
    if (!fallbackText.empty()) AddMemoryBufferJob(fallbackText, "");
    std::string line =
        UIText("Could not download '%s': ", "'%s' をダウンロードできませんでした: ", "No se pudo descargar '%s': ");
    line.replace(line.find("%s"), 2, address);
    app_.AddWarning(line + (fetched.ok ? prepared.refusal : fetched.error));
    if (window_) window_->KickIdle();
  };
  const zr::net::FetchLimits limits = fetchLimits_;
  auto post = post_;
  std::atomic<bool>* cancel = &cancelDownloads_;
  downloads_.emplace(id, std::thread([address, limits, post, finish, cancel] {
                       zr::net::FetchResult fetched = zr::net::UrlFetcher(limits).Fetch(address, cancel);
                       // A program that is ending queues nothing more.
                       if (post && !cancel->load()) post([finish, fetched] { finish(fetched); });
                     }));
}

void MillrunCore::JoinDownloads() {
  for (auto& [id, download] : downloads_)
    if (download.joinable()) download.join();
  downloads_.clear();
}

void MillrunCore::CancelDownloads() {
  cancelDownloads_ = true;
  JoinDownloads();
}

bool MillrunCore::EnsureEngineReady() {
  try {
    owner_.EnsureCurrentEngine();
    return true;
  } catch (...) {
    // Nothing is lost: every job starts the engine again when it needs it and reports what
    // stops it then.
    return false;
  }
}

void MillrunCore::ProcessQueue() {
  if (processing_ || !window_) return;
  if (!queue_.HasWork()) {
    // Nothing to run: the idle turn only ends a program that has no reason left to stay.
    if (!stayOpen_ || quitAfterPass_ || serverIdleQuit_) Quit();
    return;
  }
  processing_ = true;
  while (queue_.HasWork()) {
    EnsureEngineReady();
    window_->UpdateControls();
    ProgressReporterImpl reporter(*window_);
    DesktopOpener desktop;
    try {
      queue_.RunAll(reporter, opener_ ? opener_ : &desktop);
    } catch (...) {
      // The failed job is off the queue: the jobs behind it run next.
      window_->ReportFailure(std::current_exception());
    }
    window_->UpdateControls();
  }
  // The reset serves pending input: a request it serves may run a pass of its own.
  processing_ = false;
  window_->SetProgressPos(0);
  window_->SetStatus("");
  if (window_->StopRequested()) stayOpen_ = true;
  if (!stayOpen_ || quitAfterPass_ || serverIdleQuit_) Quit();
}

void MillrunCore::Quit() {
  quitDecided_ = true;
  window_->PostQuit();
}

void MillrunCore::RequestQuit() {
  if (processing_)
    quitAfterPass_ = true;
  else if (window_)
    Quit();
}

DWORD MillrunCore::Wait(DWORD count, const HANDLE* handles, DWORD timeoutMs) {
  return window_ ? window_->Wait(count, handles, timeoutMs) : EventPump::Wait(count, handles, timeoutMs);
}

bool MillrunCore::IsStopRequested() { return window_ && window_->IsStopRequested(); }

void MillrunCore::ClearStopRequest() {
  if (window_) window_->ClearStopRequest();
}

void MillrunCore::LockServer() { ++serverLocks_; }

void MillrunCore::UnlockServer() {
  if (--serverLocks_ > 0 || !startedByCom_) return;
  // The last client is gone: the program COM started ends once no pass runs.
  serverIdleQuit_ = true;
  if (!processing_ && window_) Quit();
}

bool MillrunCore::ApplySharedOptionsChange() {
  if (!watcher_.TakeChanged()) return false;
  try {
    owner_.RefreshCurrentEnginePreferences();
  } catch (...) {
    // The engine keeps the options it had: a job that needs the engine reports what stops it,
    // and an engine started later reads the stored options itself.
  }
  return true;
}
