// Running the engine for one job: the background translation, a wait that serves the user and
// notices a dead engine, Stop, and the result written into the output.
#include "batch/batch_errors.h"
#include "batch/documents.h"
#include "batch/translate_job.h"
#include "client/background_translation.h"
#include "client/engine_refs.h"
#include "idl/engine.idl.h"
#include "platform/com/com_error.h"
#include "platform/kernel/synchronization.h"
#include "platform/rpc/connection.h"

namespace {

// The engine's reports of one run go through the application's log, so they are part of the
// job's own lines; once the run is over, late reports (a stopped engine may still send some) go
// to the error window only.
class JobErrorLogger : public ErrorLoggingAlerter {
 public:
  explicit JobErrorLogger(BatchApp& app) : ErrorLoggingAlerter(app.Prefs(), app.ErrorLog()), app_(app) {}
  void ShowMessage(const std::string& text) override {
    if (attached_)
      app_.AddWarning(text);
    else
      ErrorLoggingAlerter::ShowMessage(text);
  }
  void Detach() { attached_ = false; }

 private:
  BatchApp& app_;
  bool attached_ = true;
};

// The progress object reports to the running job's reporter.
void ReportProgress(void* context, LONG) {
  auto* job = static_cast<JobContext*>(context);
  if (job->reporter && job->queue) job->reporter->Report(*job->queue);
}

}  // namespace

void RunEngine(BatchApp& app, JobContext& context, AppDoc& input, AppDoc& output) {
  if (context.reporter && context.queue) context.reporter->Report(*context.queue);
  HANDLE done = nullptr;
  try {
    input.CreateSource();
    output.CreateSink(input);
    auto errors = zr::MakeObject<JobErrorLogger>(app);
    done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!done) throw zr::ComError(E_INVALIDARG);
    auto progress = zr::MakeObject<SimpleProgressHelper>(done);
    context.progress = progress.Get();
    SetProgressReporter(ReportProgress, &context);
    zr::ComPtr<IDispatch> engine = app.Owner().GetCurrentEngine();
    zr::ComPtr<IDispatch> translation =
        StartBackgroundTranslation(engine.Get(), input.GetSourceDispatch().Get(), output.GetSinkDispatch().Get(),
                                   static_cast<IDispatch*>(progress.Get()), static_cast<IDispatch*>(errors.Get()));
    // The engine's process ending is the other way the wait ends: it never calls Done then.
    HANDLE handles[2] = {done, zr::PeerLostEvent(engine.Get())};
    const DWORD count = handles[1] ? 2 : 1;
    bool stopped = false;
    bool engineLost = false;
    for (;;) {
      const DWORD result = app.Pump().Wait(count, handles);
      if (result == WAIT_OBJECT_0) break;
      if (count == 2 && result == WAIT_OBJECT_0 + 1) {
        // Done may have come just before the connection closed.
        engineLost = WaitForSingleObject(done, 0) != WAIT_OBJECT_0;
        break;
      }
      if (result != WAIT_OBJECT_0 + count) throw zr::ComError(E_FAIL);
      if (!app.Pump().IsStopRequested()) continue;
      app.Pump().ClearStopRequest();
      progress->Detach();
      TerminateBackgroundTranslation(translation.Get());
      stopped = true;
      break;
    }
    SetProgressReporter(nullptr, nullptr);
    CloseHandle(done);
    done = nullptr;
    context.engineErrors += errors->ErrorsLogged();
    errors->Detach();
    if (engineLost) {
      progress->Detach();
      translation = nullptr;
      engine = nullptr;
      app.Owner().ReleaseCurrentEngineObjects();
      throw zr::ComError(RPC_E_SERVER_DIED);
    }
    if (output.PlainSink())
      output.WriteText(std::u16string(output.PlainSink()->Text()));
    else if (output.SentenceSink())
      output.WriteWorkspace(output.SentenceSink()->Sentences());
    translation = nullptr;
    engine = nullptr;
    input.ReleaseSource();
    output.ReleaseSink();
    const bool incomplete = !stopped && !progress->EndedNormally();
    context.progress = nullptr;
    if (stopped) throw UserCancelException();
    if (incomplete) {
      app.AddWarning(UIText("The translation ended before the end of the text: the output is incomplete.",
                            "テキストの最後まで翻訳されませんでした。出力は不完全です。",
                            "La traducción terminó antes del final del texto: la salida está incompleta."));
      throw TranslationIncomplete();
    }
  } catch (...) {
    SetProgressReporter(nullptr, nullptr);
    if (done) CloseHandle(done);
    input.ReleaseSource();
    output.ReleaseSink();
    context.progress = nullptr;
    throw;
  }
}

void TranslateDocument(BatchApp& app, JobContext& context, AppDoc& input, AppDoc& output) {
  const bool append = app.PrefDWORD("AppendErrorTextToOutputFile", 1) != 0;
  try {
    RunEngine(app, context, input, output);
  } catch (...) {
    if (append) AppendErrorText(app, context, output);
    throw;
  }
  if (append) AppendErrorText(app, context, output);
}
