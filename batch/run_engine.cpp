// Running the engine for one job: the background translation, what the queue waits on while it
// runs and how it sees an engine that ended or went silent, Stop, and the result written into the
// output.
#include <algorithm>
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

// The engine's reports of one run go into the job's own lines; once the run is over, late reports
// (a stopped engine may still send some) go to the error window only. Each report is also a sign of the engine's life.
class JobErrorLogger : public ErrorLoggingAlerter, public EngineCallObserved {
 public:
  JobErrorLogger(BatchApp& app, std::vector<std::string>& jobLog)
      : ErrorLoggingAlerter(app.Prefs(), app.ErrorLog()), jobLog_(jobLog) {}
  HRESULT LogError(LONG severity, LONG code, VARIANT arg1, VARIANT arg2, VARIANT arg3, VARIANT arg4,
                   BSTR summary) override {
    NoteCall();
    return ErrorLoggingAlerter::LogError(severity, code, arg1, arg2, arg3, arg4, summary);
  }
  void ShowMessage(const std::string& text) override {
    // The job's own code is suspended while its engine runs, so its lines are the logger's alone
    // then. The engine may call on other threads: the lock keeps a report from being added while
    // the run detaches, after which the job's code reads its lines again.
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (attached_) {
        jobLog_.push_back(text);
        return;
      }
    }
    ErrorLoggingAlerter::ShowMessage(text);
  }
  void Detach() {
    std::lock_guard<std::mutex> hold(lock_);
    attached_ = false;
  }

 private:
  std::vector<std::string>& jobLog_;
  std::mutex lock_;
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

}  // namespace

struct EngineRun::State {
  State(BatchApp& app, JobContext& context, AppDoc& input, AppDoc& output)
      : app(app), context(context), input(input), output(output) {}

  BatchApp& app;
  JobContext& context;
  AppDoc& input;
  AppDoc& output;
  HANDLE done = nullptr;
  zr::ComPtr<JobErrorLogger> errors;
  zr::ComPtr<SimpleProgressHelper> progress;
  zr::ComPtr<IDispatch> engine;
  std::unique_ptr<TranslationWatch> watch;
  std::shared_ptr<CallRelay> relay;
  std::unique_ptr<RelayEnd> relayEnd;
  zr::ComPtr<IDispatch> translation;
  bool ended = false;
  bool stopped = false;
  bool givenUp = false;
  EngineLoss loss = EngineLoss::kNone;
};

EngineRun::EngineRun(BatchApp& app, JobContext& context, AppDoc& input, AppDoc& output)
    : state_(std::make_unique<State>(app, context, input, output)) {
  try {
    Start();
  } catch (...) {
    Release();
    throw;
  }
}

void EngineRun::Start() {
  State& run = *state_;
  JobContext& context = run.context;
  AppDoc& input = run.input;
  AppDoc& output = run.output;
  BatchApp& app = run.app;
  if (context.reporter && context.queue) context.reporter->Report(*context.queue);
  input.CreateSource();
  output.CreateSink(input);
  run.errors = zr::MakeObject<JobErrorLogger>(app, context.log);
  // Set by Done and left set, so that the queue's wait and Ended() both see it.
  run.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!run.done) throw zr::ComError(E_INVALIDARG);
  run.progress = zr::MakeObject<SimpleProgressHelper>(run.done);
  context.progress = run.progress.Get();
  run.engine = app.Owner().GetCurrentEngine();
  // Every call the engine makes on the job's objects is a sign of its life; an engine whose
  // process ends, or that stays silent for the call time limit, ends the wait as lost (it never
  // calls Done then).
  run.watch = std::make_unique<TranslationWatch>(run.engine.Get());
  run.relay = std::make_shared<CallRelay>(*run.watch);
  run.relayEnd = std::make_unique<RelayEnd>(run.relay);
  const auto heard = [relay = run.relay] { relay->Heard(); };
  run.progress->ObserveCalls(heard);
  run.errors->ObserveCalls(heard);
  input.ObserveEngineCalls(heard);
  output.ObserveEngineCalls(heard);
  run.translation = StartBackgroundTranslation(
      run.engine.Get(), input.GetSourceDispatch().Get(), output.GetSinkDispatch().Get(),
      static_cast<IDispatch*>(run.progress.Get()), static_cast<IDispatch*>(run.errors.Get()));
}

EngineRun::~EngineRun() { Release(); }

void EngineRun::Release() noexcept {
  State& run = *state_;
  if (run.done) CloseHandle(std::exchange(run.done, nullptr));
  if (run.progress) run.progress->Detach();
  if (run.errors) run.errors->Detach();
  run.input.ReleaseSource();
  run.output.ReleaseSink();
  run.context.progress = nullptr;
}

void EngineRun::AddWaitHandles(std::vector<HANDLE>& handles) const {
  for (HANDLE handle : {state_->done, state_->watch->LostEvent()})
    if (handle && std::find(handles.begin(), handles.end(), handle) == handles.end()) handles.push_back(handle);
}

DWORD EngineRun::MillisecondsLeft() const { return state_->relay->MillisecondsLeft(); }

bool EngineRun::Ended() {
  State& run = *state_;
  if (run.ended) return true;
  // Done may have come just before the connection closed.
  if (WaitForSingleObject(run.done, 0) == WAIT_OBJECT_0 || (run.loss = run.relay->Check()) != EngineLoss::kNone)
    run.ended = true;
  return run.ended;
}

void EngineRun::Stop() {
  State& run = *state_;
  if (run.ended) return;
  run.progress->Detach();
  TerminateBackgroundTranslation(run.translation.Get());
  run.stopped = true;
  run.ended = true;
}

void EngineRun::GiveUp() {
  Stop();
  state_->stopped = false;
  state_->givenUp = true;
}

void EngineRun::Finish() {
  State& run = *state_;
  AppDoc& output = run.output;
  CloseHandle(run.done);
  run.done = nullptr;
  run.context.engineErrors += run.errors->ErrorsLogged();
  run.errors->Detach();
  if (run.givenUp) throw zr::ComError(E_FAIL);
  if (run.loss != EngineLoss::kNone) {
    // The translation goes without a call to it. The owner drops the engine, says so once, and the
    // next job starts a new one; jobs that ran beside this one on the same engine find it gone.
    run.progress->Detach();
    run.translation = nullptr;
    const bool stillHeld = run.app.Owner().GetSuite().HeldEngine().Get() == run.engine.Get();
    run.engine = nullptr;
    if (stillHeld) run.app.Owner().RecoverFromEngineLoss(run.loss);
    throw zr::ComError(run.loss == EngineLoss::kStopped ? RPC_E_SERVER_DIED : RPC_E_TIMEOUT);
  }
  if (output.PlainSink())
    output.WriteText(std::u16string(output.PlainSink()->Text()));
  else if (output.SentenceSink())
    output.WriteWorkspace(output.SentenceSink()->Sentences());
  run.translation = nullptr;
  run.engine = nullptr;
  run.input.ReleaseSource();
  output.ReleaseSink();
  const bool incomplete = !run.stopped && !run.progress->EndedNormally();
  run.context.progress = nullptr;
  if (run.stopped) throw UserCancelException();
  if (incomplete) {
    run.app.AddWarning(UIText("The translation ended before the end of the text: the output is incomplete.",
                              "テキストの最後まで翻訳されませんでした。出力は不完全です。",
                              "La traducción terminó antes del final del texto: la salida está incompleta."));
    throw TranslationIncomplete();
  }
}
