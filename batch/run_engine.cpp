// Running the engine for one job: the background translation, a wait that serves the user and
// notices a dead engine, Stop, and the result written into the output.
#include "batch/batch_errors.h"
#include "batch/documents.h"
#include "batch/translate_job.h"
#include "client/engine_refs.h"
#include "client/message_wait.h"
#include "idl/engine.idl.h"
#include "platform/com/com_error.h"
#include "platform/kernel/synchronization.h"
#include "platform/rpc/connection.h"

namespace {

// Starts a translation on the newest engine interface held; the older ones get the logger as
// their argument.
zr::ComPtr<IDispatch> StartTranslation(IDispatch* engine, IDispatch* source, IDispatch* sink, IDispatch* progress,
                                       IDispatch* errors) {
  zr::ComPtr<IDispatch> translation;
  zr::ComPtr<ITranslationEngine3> engine3;
  zr::ComPtr<ITranslationEngine2> engine2;
  zr::ComPtr<ITranslationEngine> engine1;
  if (SUCCEEDED(engine->QueryInterface(IID_ITranslationEngine3, engine3.ReleaseAndGetVoidAddress()))) {
    zr::ThrowIfFailed(engine3->put_errorInterface(errors));
    zr::ThrowIfFailed(engine3->StartTranslation(source, sink, progress, nullptr, translation.GetAddressOf()));
  } else if (SUCCEEDED(engine->QueryInterface(IID_ITranslationEngine2, engine2.ReleaseAndGetVoidAddress()))) {
    zr::ThrowIfFailed(engine2->StartTranslation(source, sink, progress, errors, translation.GetAddressOf()));
  } else if (SUCCEEDED(engine->QueryInterface(IID_ITranslationEngine, engine1.ReleaseAndGetVoidAddress()))) {
    zr::ThrowIfFailed(engine1->StartTranslation(source, sink, progress, errors, translation.GetAddressOf()));
  } else {
    throw zr::ComError(E_NOINTERFACE);
  }
  return translation;
}

void Terminate(IDispatch* translation) {
  if (!translation) return;
  zr::ComPtr<IBackgroundTranslation2> newer;
  zr::ComPtr<IBackgroundTranslation> older;
  if (SUCCEEDED(translation->QueryInterface(IID_IBackgroundTranslation2, newer.ReleaseAndGetVoidAddress())))
    newer->Terminate();
  else if (SUCCEEDED(translation->QueryInterface(IID_IBackgroundTranslation, older.ReleaseAndGetVoidAddress())))
    older->Terminate();
}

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
    auto errors = zr::MakeObject<ErrorLoggingAlerter>(app.Prefs(), app.ErrorLog());
    done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!done) throw zr::ComError(E_INVALIDARG);
    auto progress = zr::MakeObject<SimpleProgressHelper>(done);
    context.progress = progress.Get();
    SetProgressReporter(ReportProgress, &context);
    zr::ComPtr<IDispatch> engine = app.Owner().GetCurrentEngine();
    zr::ComPtr<IDispatch> translation =
        StartTranslation(engine.Get(), input.GetSourceDispatch().Get(), output.GetSinkDispatch().Get(),
                         static_cast<IDispatch*>(progress.Get()), static_cast<IDispatch*>(errors.Get()));
    // The engine's process ending is the other way the wait ends: it never calls Done then.
    HANDLE handles[2] = {done, zr::PeerLostEvent(engine.Get())};
    const DWORD count = handles[1] ? 2 : 1;
    bool stopped = false;
    bool engineLost = false;
    for (;;) {
      const DWORD result = MsgWaitForMultipleObjectsExCompat(count, handles, INFINITE, QS_ALLINPUT, 0);
      if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0) break;
      if (count == 2 && (result == WAIT_OBJECT_0 + 1 || result == WAIT_ABANDONED_0 + 1)) {
        // Done may have come just before the connection closed.
        engineLost = WaitForSingleObject(done, 0) != WAIT_OBJECT_0;
        break;
      }
      if (result != WAIT_OBJECT_0 + count) throw zr::ComError(E_FAIL);
      if (!app.Pump().IsStopRequested()) continue;
      app.Pump().ClearStopRequest();
      progress->Detach();
      Terminate(translation.Get());
      stopped = true;
      break;
    }
    SetProgressReporter(nullptr, nullptr);
    CloseHandle(done);
    done = nullptr;
    context.engineErrors = errors->ErrorsLogged();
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
    context.progress = nullptr;
    if (stopped) throw UserCancelException();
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
    if (append) AppendErrorText(app, output);
    throw;
  }
  if (append) AppendErrorText(app, output);
}
