// The one-job pipeline.
#include "batch/translate_job.h"

#include <sys/stat.h>
#include <strings.h>

#include <cstring>
#include <filesystem>

#include "appframework/ui_texts.h"
#include "batch/batch_errors.h"
#include "batch/documents.h"
#include "batch/engine_options.h"
#include "client/alerts.h"
#include "client/text_utils.h"
#include "client/code_types.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/runtime_folder.h"
#include "platform/ui/trash.h"

namespace {

// Carries one job from its kind to its end as a coroutine. Setup in TranslateOneJob names and
// makes the output, puts an input and an output document into the JobContext and snapshots the
// engine options; then an EngineRun translates from one document to the other while the coroutine
// is suspended. Jobs that need no engine leave setup early by throwing IgnoreFileException, also
// after a copy that succeeded. Once the run is over, outcome, context.failed and outputOpened
// decide whether the output is kept, the source goes to the trash and the result is opened. The
// loop makes a second pass when the job asks for one.
constexpr size_t kMaxOutputName = 255;

// The length is tested first, since the subtraction would otherwise point before the start of a
// text shorter than the suffix.
bool EndsWithIgnoringAsciiCase(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return text.size() >= n && strncasecmp(text.c_str() + text.size() - n, suffix, n) == 0;
}

// Cuts UTF-8 text to at most `size` bytes without splitting a character.
void CutUtf8(std::string& text, size_t size) {
  // Returning here keeps the read of text[size] inside the text. The loop then steps back over
  // continuation bytes (10xxxxxx): cutting the bytes 61 C3 A9 to 2 finds A9 at the cut, moves to
  // C3, which starts a character, and leaves 61 alone.
  if (text.size() <= size) return;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  text.resize(size);
}

// A job without an input file gives an empty name, so the messages built from it must bear one.
std::string JobInputName(Job& job) {
  FileSpec spec;
  return job.GetInputSpec(spec) ? std::string(spec.Path()) : std::string();
}

// 1200 is little-endian and 1201 big-endian UTF-16; TranslateOneJob writes a file output as 1200
// for both.
bool IsUtf16CodePage(UINT codePage) { return codePage == 1200 || codePage == 1201; }

// Answers -1 for an empty path or a failed stat, so a caller can ask for an existing file with >=
// 0 and for one with content with > 0.
off_t FileSize(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

}  // namespace

// The order of the name steps matters: ".mlr" goes first, so that the later cut at the last dot
// takes the real extension. For a file found in a folder, "page.html.mlr" becomes "page.html",
// then "page", and then gets the job's extension.
void MakeOutputFile(BatchApp& app, Job& job, int kind, FileSpec& outputSpec, FILE*& outputStream) {
  std::string folder, name;
  job.GetOutputLocation(folder, name);
  std::string extension = job.GetOutputExtension();
  // Refused before a folder or file is created, so nothing is left on the disk.
  if (kind == kKindWorkspaceInput) throw UnsupportedFileVersion(JobInputName(job));
  if (kind == kKindWorkspaceOutput) extension = ".wsp";
  if (EndsWithIgnoringAsciiCase(name, ".mlr")) name.resize(name.size() - 4);
  std::string base = name;
  // The cast gives null for jobs that are not file jobs; they and files found in a folder keep
  // their name as it is.
  if (auto* fileJob = dynamic_cast<FileJob*>(&job); fileJob && !fileJob->FromFolder()) base = MakeOutputName(app, name);
  if (size_t dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  // The limit counts bytes of base and extension together: with ".txt" a base of 300 bytes is cut
  // to 251. An extension that fills the limit alone leaves an empty base, and the test avoids an
  // unsigned subtraction below zero.
  if (base.size() + extension.size() > kMaxOutputName)
    CutUtf8(base, kMaxOutputName > extension.size() ? kMaxOutputName - extension.size() : 0);
  // A path longer than the system takes is refused rather than cut (room for a number included).
  if (folder.size() + 1 + base.size() + 10 + extension.size() > FileSpec::kMaxPath)
    throw FileException((folder + base + extension).c_str(), ENAMETOOLONG, 0);
  if (!folder.empty()) CreateDirectoryPath(folder.substr(0, folder.size() - (folder.back() == '/' ? 1 : 0)), nullptr);
  CreateUniqueFile(outputSpec, outputStream, folder, base, extension, kMaxOutputName, "wb");
  // The null stream makes TranslateOneJob leave outputOpened false, which turns off its source
  // header and its Discard and Close calls on failure for this kind.
  if (kind == kKindWorkspaceOutput) {
    std::fclose(outputStream);
    outputStream = nullptr;
  }
}

namespace {

// The copy job: always ends the pass with an exception.
[[noreturn]] void CopyJobFile(Job& job, FileSpec& outputSpec) {
  // Unlike MakeOutputFile, the copy takes the name just as the job gives it, with no new extension
  // and no number.
  std::string folder, name;
  job.GetOutputLocation(folder, name);
  if (!folder.empty()) CreateDirectoryPath(folder.substr(0, folder.size() - (folder.back() == '/' ? 1 : 0)), nullptr);
  if (folder.size() + 1 + name.size() > FileSpec::kMaxPath)
    throw FileException((folder + name).c_str(), ENAMETOOLONG, 0);
  outputSpec = FileSpec(JoinPath(folder, name));
  FileSpec input;
  std::error_code failed;
  // copy_options::none makes copy_file fail when the target exists, so a file already there is
  // reported through its error code and not replaced.
  if (!job.GetInputSpec(input) ||
      !std::filesystem::copy_file(input.Path(), outputSpec.Path(), std::filesystem::copy_options::none, failed))
    throw FileException("", failed.value(), 0);
  // A copy that succeeded leaves this way so that setup in TranslateOneJob ends the job with true
  // before it touches the engine options.
  throw IgnoreFileException(input.Path());
}

void CreateMemoryResultDocuments(BatchApp& app, JobContext& context) {
  // The cast is unchecked: call this only for a job whose processing kind is kKindMemoryResult. No
  // file is made, so the caller's outputSpec stays empty.
  auto* job = static_cast<MemoryBufferJob*>(context.job.get());
  context.inputDoc = job->CreateDocument();
  context.outputDoc = std::make_unique<MemoryBufferDoc>(app, job->ResultTarget(), job->Extension());
  // Both sides of a caller's text are UTF-8.
  context.inputDoc->inputCodePage = CP_UTF8;
  context.outputDoc->inputCodePage = CP_UTF8;
  context.inputDoc->openAfterTranslation = false;
}

void AddIgnoredFileLines(BatchApp& app, const std::string& path) {
  std::string line = UIText("File '", "ファイル '", "El archivo '") + path +
                     UIText("' was ignored", "' は翻訳されませんでした", "' fue ignorado");
  app.AddWarning(line);
  app.AddWarning(UIText("    (file extension on 'file to ignore' list)",
                        "    （「翻訳しないファイルの拡張子」に登録された拡張子を持っています）。",
                        "    (extensión del archivo en la lista 'archivo a ignorar')"));
}

// Closes or discards a document, swallowing what fails (the job's own failure is reported).
template <class Step>
void Quietly(Step step) {
  // This runs inside exception handlers, where a second exception getting out would replace the
  // one being handled.
  try {
    step();
  } catch (...) {
    // The job's own failure, reported by the caller, says what went wrong.
  }
}

}  // namespace

std::string SourceAddressHeader(const std::string& address) {
  const std::string escaped = EscapeHtml(address);
  const bool linkable = strncasecmp(address.c_str(), "http://", 7) == 0 ||
                        strncasecmp(address.c_str(), "https://", 8) == 0 ||
                        strncasecmp(address.c_str(), "file://", 7) == 0;
  if (!linkable) return "<CENTER>" + escaped + "</CENTER><HR>\n";
  return "<CENTER><A  HREF=\"" + escaped + "\">" + escaped + "</A></CENTER><HR>\n";
}

std::string RuntimeFolderForDrops() {
  std::string folder;
  HRESULT hr = zr::rpc::OpenRuntimeFolder(&folder);
  // Whatever the HRESULT was, the caller sees EACCES with the folder's path.
  if (FAILED(hr)) throw FileException(folder.c_str(), EACCES, 0);
  return folder + "/";
}

void AppendErrorText(const JobContext& context, AppDoc& output) {
  const std::vector<std::string>& lines = context.log;
  if (lines.empty()) return;
  // The log lines must be UTF-8, as they are converted here; a row of 40 asterisks sets them off
  // from the translated text.
  output.WriteText(u"\r\n" + std::u16string(40, u'*') + u"\r\n");
  for (const std::string& line : lines) output.WriteText(u"==>" + zr::Utf8ToUtf16(line) + u"\r\n");
}

// Both references are used again after the suspension, so app, context and the job it owns must
// outlive the coroutine.
JobRun TranslateOneJob(BatchApp& app, JobContext& context) {
  Job& job = *context.job;
  bool workspaceFlag = false;
  // Limits the job to two passes: a second one starts if workspaceFlag, which is handed to
  // GetProcessingKind, is set while this is still false.
  bool workspacePassDone = false;
  for (;;) {
    // 1 is a whole translation, 0 a stop by the user and 2 an error already reported as a warning;
    // it starts anew with each pass.
    int outcome = 1;
    FileSpec outputSpec;
    // True only while this pass has a text output with a stream; the failure paths ask it before
    // they discard or close the output.
    bool outputOpened = false;
    int kind = kKindText;
    // Setup.
    try {
      if (job.GetDocumentKind() == kKindIgnore) throw IgnoreFileException(JobInputName(job));
      kind = job.GetProcessingKind(workspaceFlag);
      if (kind == kKindIgnore) throw IgnoreFileException(JobInputName(job));
      if (kind == kKindMemoryResult) {
        CreateMemoryResultDocuments(app, context);
      } else if (kind == kKindCopy) {
        CopyJobFile(job, outputSpec);
      } else {
        FILE* outputStream = nullptr;
        MakeOutputFile(app, job, kind, outputSpec, outputStream);
        outputOpened = outputStream != nullptr;
        context.outputDoc = std::make_unique<TextDoc>(app, &outputSpec, outputStream, "");
        context.inputDoc = job.CreateDocument();
        context.outputDoc->htmlOutput = job.GetDocumentKind() == kKindHTML;
      }
    } catch (const IgnoreFileException&) {
      // A file the user named gets a warning and counts as refused; files found in a folder and
      // jobs of other types end here without a word.
      auto* fileJob = dynamic_cast<FileJob*>(&job);
      if (fileJob && !fileJob->FromFolder()) {
        AddIgnoredFileLines(app, JobInputName(job));
        context.refused = true;
      }
      co_return true;
    } catch (const UnsupportedFileVersion&) {
      // Without this handler the last one would turn the exception into an
      // OutputFileCreationError.
      throw;
    } catch (const FileException& failure) {
      // Keeps the system's reason, such as the ENAMETOOLONG that MakeOutputFile throws for a long
      // path.
      throw OutputFileCreationError(context.inputDoc ? context.inputDoc->GetDisplayName() : std::string(),
                                    failure.errnoCode);
    } catch (...) {
      throw OutputFileCreationError(context.inputDoc ? context.inputDoc->GetDisplayName() : std::string());
    }
    AppDoc& input = *context.inputDoc;
    AppDoc& output = *context.outputDoc;

    // Taken before ApplyDocumentType changes markup preferences, and handed to
    // WriteBackEngineOptions on both ways out of the run below.
    EngineOptionsSnapshot snapshot;
    SnapshotEngineOptions(app, snapshot, context.optionsMemo);
    ApplyDocumentType(app, context, snapshot);

    bool inputNotFromFile = false;
    // The inner try settles a failure or rethrows it; the outer one exists so that the engine
    // options are written back before a rethrown failure leaves.
    try {
      try {
        // Input.
        try {
          FILE* opened = input.Open("rb");
          // Recorded before PrepareInput, so that an input which opens but fails to prepare is
          // still closed by the handlers below.
          context.inputOpened = opened != nullptr;
          inputNotFromFile = opened == nullptr;
          input.PrepareInput();
        } catch (const CodePageNotInstalledException& missing) {
          const std::string number = std::to_string(missing.CodePage());
          std::string text = UIText("The required codepage, %s, is not installed.",
                                    "必要なコードページ %s がインストールされていません。",
                                    "La página de código requerida, %s, no está instalada.");
          // Each of the three texts must contain %s: without it find gives npos and replace throws
          // out_of_range.
          text.replace(text.find("%s"), 2, GetCodePageDisplayName(number));
          ShowAlert(304, text, "");
        } catch (const UnsupportedFileVersion&) {
          app.AddWarning(UIText("Invalid input file.  ", "入力ファイルが不正です。", "Archivo de salida inválido.  "));
          if (outputOpened) output.Discard();
          // Unlike the same exception from setup, this one does not reach the caller: the general
          // handler below takes it, sets outcome 2 and marks the job failed.
          throw;
        } catch (const InputFileRefused&) {
          // Its reason, with the file's name, is in the log already.
          if (outputOpened) output.Discard();
          throw;
        } catch (const CorruptFile&) {
          app.AddWarning(UIText("Invalid input file.  ", "入力ファイルが不正です。", "Archivo de salida inválido.  "));
          if (outputOpened) output.Discard();
          throw;
        } catch (...) {
          app.AddWarning(
              UIText("Could not open input file because it is missing or in use by another application.",
                     "入力ファイルが開けません。ファイルが存在しないか、あるいは他のアプリケーションで使用中です。 ",
                     "No pudo abrir el archivo de entrada porque no está disponible o está siendo utilizado por otra "
                     "aplicación."));
          // The file and the system's reason, which the line above only guesses.
          try {
            // Rethrowing inside the handler lets the type of the current exception be examined;
            // the original is still current afterwards for the last throw.
            throw;
          } catch (const FileException& failure) {
            if (const std::string reason = FileFailureReason(failure); !reason.empty())
              app.AddWarning("    (" + std::string(context.inputSpec.Path()) + ": " + reason + ")");
          } catch (...) {
            // No reason from the system to add to the line above.
          }
          if (outputOpened) output.Discard();
          throw;
        }
        // The output's form: UTF-16 for a UTF-16 input, else UTF-8 (memory results stay UTF-8).
        if (kind != kKindMemoryResult) output.inputCodePage = IsUtf16CodePage(input.inputCodePage) ? 1200 : CP_UTF8;
        // Written before the run starts, so that the address stands above the translation.
        if (input.includeHeader && outputOpened)
          output.WriteText(zr::Utf8ToUtf16(SourceAddressHeader(input.sourceAddress)));
        // The job waits here, beside other jobs, while the engine translates; its own log goes into
        // the output after what the engine made, also when the run failed.
        const bool appendLog = app.PrefDWORD("AppendErrorTextToOutputFile", 1) != 0;
        try {
          // The constructor starts the translation. As a local of this try block, run is destroyed
          // before the handler below appends the log to the output.
          EngineRun run(app, context, input, output);
          co_await JobRun::EngineWait{run};
          run.Finish();
        } catch (...) {
          if (appendLog) AppendErrorText(context, output);
          throw;
        }
        if (appendLog) AppendErrorText(context, output);
        // The closes stand inside the try, so a write error raised while closing is handled like
        // one raised while writing.
        output.Close();
        input.Close();
      } catch (const UserCancelException&) {
        if (outputOpened) Quietly([&] { output.Discard(); });
        if (context.inputOpened) Quietly([&] { input.Close(); });
        outcome = 0;
      } catch (const FileWriteError&) {
        if (outputOpened) Quietly([&] { output.Discard(); });
        if (context.inputOpened) Quietly([&] { input.Close(); });
        throw;
      } catch (const FileNoSpaceError&) {
        if (outputOpened) Quietly([&] { output.Discard(); });
        if (context.inputOpened) Quietly([&] { input.Close(); });
        throw;
      } catch (...) {
        app.AddWarning(
            UIText("Error during translation.  ", "翻訳中にエラーが発生しました。", "Error durante la traducción.  "));
        // The output is closed rather than discarded, which keeps what was translated so far; the
        // CreatePartialOutputFileOnErrors test further down may still remove it.
        Quietly([&] {
          if (app.PrefDWORD("AppendErrorTextToOutputFile", 1)) AppendErrorText(context, output);
          if (outputOpened) output.Close();
          if (context.inputOpened) input.Close();
        });
        outcome = 2;
        // Unlike outcome, this outlasts the pass, so a job whose first pass failed keeps its
        // source even when the second succeeds.
        context.failed = true;
      }
    } catch (...) {
      // A write error or a full disk: the output is gone; the failure goes to the caller.
      WriteBackEngineOptions(app, snapshot, context.optionsMemo);
      throw;
    }

    // End of the pass.
    WriteBackEngineOptions(app, snapshot, context.optionsMemo);
    const bool another = workspaceFlag && !workspacePassDone;
    // A source goes only after every pass of its job translated it whole.
    if (outcome == 1 && !context.failed && input.deleteSourceAfterTranslation && !another &&
        context.engineErrors == 0 && FileSize(outputSpec.Path()) > 0 && !context.inputSpec.Empty()) {
      // An empty output, a memory result or an error counted by the engine has already ruled this
      // out. A failed move is only a warning, as the translation itself is complete.
      std::string reason;
      if (!zr::MoveToTrash(context.inputSpec.Path(), &reason))
        app.AddWarning(std::string(UIText("The file '", "ファイル '", "El archivo '")) + context.inputSpec.Path() +
                       UIText("' could not be moved to the trash: ", "' をごみ箱に移動できませんでした: ",
                              "' no se pudo mover a la papelera: ") +
                       reason);
    }
    // The preference defaults to 1, which keeps a partial output; at 0 the file is removed and not
    // opened.
    if (app.PrefDWORD("CreatePartialOutputFileOnErrors", 1) == 0 && outcome != 1) {
      if (!outputSpec.Empty()) RemoveFile(outputSpec.Path());
      input.openAfterTranslation = false;
    }
    // Only the last pass opens its result, and an empty file qualifies here, whereas trashing the
    // source needs one with content.
    if (input.openAfterTranslation && !another && context.opener && FileSize(outputSpec.Path()) >= 0)
      context.opener->Open(outputSpec.Path(), inputNotFromFile);
    if (outcome == 0) co_return false;
    if (!another) co_return true;
    // The next pass makes a new input document, which must not be closed on the strength of the
    // last one's Open.
    context.inputOpened = false;
    workspacePassDone = true;
  }
}
