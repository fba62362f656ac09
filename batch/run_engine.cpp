// Running the engine for one job: the background translation, a wait that serves the user and
// notices an engine that ended or went silent, Stop, and the result written into the output.
#include <memory>
#include <mutex>

#include "batch/batch_errors.h"
#include "batch/documents.h"
#include "batch/translate_job.h"
#include "client/background_translation.h"
#include "client/engine_recovery.h"
#include "client/engine_refs.h"
#include "idl/engine.idl.h"
#include "platform/com/com_error.h"
#include "platform/kernel/synchronization.h"

namespace {

// The engine's reports of one run go through the application's log, so they are part of the
// job's own lines; once the run is over, late reports (a stopped engine may still send some) go
// to the error window only. Each report is also a sign of the engine's life.
class JobErrorLogger : public ErrorLoggingAlerter, public EngineCallObserved {
 public:
  explicit JobErrorLogger(BatchApp& app) : ErrorLoggingAlerter(app.Prefs(), app.ErrorLog()), app_(app) {}
  HRESULT LogError(LONG severity, LONG code, VARIANT arg1, VARIANT arg2, VARIANT arg3, VARIANT arg4,
                   BSTR summary) override {
    NoteCall();
    return ErrorLoggingAlerter::LogError(severity, code, arg1, arg2, arg3, arg4, summary);
  }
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

// Hands the calls the engine makes on the job's objects to the run's watch while the run lasts.
// Those objects outlive the run (a stopped engine may still call them) and may be called on
// other threads than the waiting one: the relay is shared with them and locked.
class CallRelay {
 public:
  explicit CallRelay(TranslationWatch& watch) : watch_(&watch) {}
  void Heard() {
    std::lock_guard<std::mutex> hold(lock_);
    if (watch_) watch_->NoteProgress();
  }
  EngineLoss Check() {
    std::lock_guard<std::mutex> hold(lock_);
    return watch_ ? watch_->Check() : EngineLoss::kNone;
  }
  DWORD MillisecondsLeft() {
    std::lock_guard<std::mutex> hold(lock_);
    return watch_ ? watch_->MillisecondsLeft() : INFINITE;
  }
  void End() {
    std::lock_guard<std::mutex> hold(lock_);
    watch_ = nullptr;
  }

 private:
  std::mutex lock_;
  TranslationWatch* watch_;
};

// Ends the relay when the run ends, however it ends.
class RelayEnd {
 public:
  explicit RelayEnd(std::shared_ptr<CallRelay> relay) : relay_(std::move(relay)) {}
  ~RelayEnd() { relay_->End(); }
  RelayEnd(const RelayEnd&) = delete;
  RelayEnd& operator=(const RelayEnd&) = delete;

 private:
  std::shared_ptr<CallRelay> relay_;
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
    // Every call the engine makes on the job's objects is a sign of its life; an engine whose
    // process ends, or that stays silent for the call time limit, ends the wait as lost (it never
    // calls Done then).
    TranslationWatch watch(engine.Get());
    auto relay = std::make_shared<CallRelay>(watch);
    const RelayEnd relayEnd(relay);
    const auto heard = [relay] { relay->Heard(); };
    progress->ObserveCalls(heard);
    errors->ObserveCalls(heard);
    input.ObserveEngineCalls(heard);
    output.ObserveEngineCalls(heard);
    zr::ComPtr<IDispatch> translation =
        StartBackgroundTranslation(engine.Get(), input.GetSourceDispatch().Get(), output.GetSinkDispatch().Get(),
                                   static_cast<IDispatch*>(progress.Get()), static_cast<IDispatch*>(errors.Get()));
    HANDLE handles[2] = {done, watch.LostEvent()};
    const DWORD count = handles[1] ? 2 : 1;
    bool stopped = false;
    EngineLoss loss = EngineLoss::kNone;
    for (;;) {
      const DWORD result = app.Pump().Wait(count, handles, relay->MillisecondsLeft());
      if (result == WAIT_OBJECT_0) break;
      if (result == WAIT_TIMEOUT || (count == 2 && result == WAIT_OBJECT_0 + 1)) {
        // Done may have come just before the connection closed.
        if (WaitForSingleObject(done, 0) == WAIT_OBJECT_0) break;
        loss = relay->Check();
        if (loss != EngineLoss::kNone) break;
        continue;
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
    if (loss != EngineLoss::kNone) {
      // The translation goes without a call to it; the owner drops the engine, says so once, and
      // the next job starts a new one.
      progress->Detach();
      translation = nullptr;
      engine = nullptr;
      app.Owner().RecoverFromEngineLoss(loss);
      throw zr::ComError(loss == EngineLoss::kStopped ? RPC_E_SERVER_DIED : RPC_E_TIMEOUT);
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
