// The one-job pipeline: what a job's kinds ask for (ignore, copy, refuse, translate into a text
// file, a workspace or memory), the output named and made without overwriting a file, the engine
// run with the job's preferences and the end of the job (error text, partial output, source to
// the trash, result opened).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "batch/batch_app.h"
#include "batch/job_run.h"
#include "batch/jobs.h"

// The pipeline of one job. It answers true when the job is finished (translated, ignored, copied
// or failed with its error reported), false when the user stopped it; failures it cannot report
// itself are thrown. It is suspended while the engine translates.
JobRun TranslateOneJob(BatchApp& app, JobContext& context);
// Appends the job's own log, if it holds a line, to an output document.
void AppendErrorText(const JobContext& context, AppDoc& output);
// Sets the engine's markup preferences for the job's document kind (a flag the snapshot just taken
// shows at its value already is not set again: setting an equal value changes nothing); for SGML
// asks the engine for the document type and checks it against the SGML catalog.
void ApplyDocumentType(BatchApp& app, JobContext& context, const EngineOptionsSnapshot& held);
// The engine's translation of one job's input into its output, waited for by the queue beside
// other jobs' translations (the job awaits it with JobRun::EngineWait).
class EngineRun {
 public:
  // Starts the background translation; a failing engine call throws its HRESULT.
  EngineRun(BatchApp& app, JobContext& context, AppDoc& input, AppDoc& output);
  ~EngineRun();
  EngineRun(const EngineRun&) = delete;
  EngineRun& operator=(const EngineRun&) = delete;

  // Adds what a wait for the run waits on (its Done event, and the lost event of an engine in
  // another process) to `handles`, leaving out those already there.
  void AddWaitHandles(std::vector<HANDLE>& handles) const;
  // How long the engine may still stay silent.
  DWORD MillisecondsLeft() const;
  // After any wake of the wait: true once the engine said Done, its process ended or it stayed
  // silent for the call time limit, or the run was stopped or given up.
  bool Ended();
  // The user stopped it: the engine is told to end.
  void Stop();
  // The wait itself failed: the engine is told to end and Finish throws E_FAIL.
  void GiveUp();
  // Once ended: writes what the engine made into the output. UserCancelException when the user
  // stopped it; an engine that said it ended before the end of the text (Done with false) has
  // what it made written and throws TranslationIncomplete; an engine whose process ended, or that
  // made no call back for the call time limit, fails it with RPC_E_SERVER_DIED or RPC_E_TIMEOUT
  // and is dropped (RecoverFromEngineLoss) unless another job has dropped it already, so the
  // next job starts a new engine.
  void Finish();

 private:
  struct State;
  void Start();
  // Lets go of what the run holds (also after a failed start).
  void Release() noexcept;
  std::unique_ptr<State> state_;
};
// Names and creates the output file of a job of that processing kind, never replacing a file:
// "[J] Translation of name" beside a single file, the mirrored name for a file found in a folder,
// "DropTxt" for dropped text; a number before the extension when the name is taken; names cut to
// 255 bytes and paths longer than the system takes refused (ENAMETOOLONG). A workspace output is
// closed at once (stream null), as the empty placeholder the workspace writer replaces.
void MakeOutputFile(BatchApp& app, Job& job, int kind, FileSpec& outputSpec, FILE*& outputStream);
// The line written at the top of an output for a settings file's source address: the address
// escaped for HTML, a link only for http, https and file addresses.
std::string SourceAddressHeader(const std::string& address);
// The folder of dropped-text outputs: the user's own runtime folder, ending with '/'.
std::string RuntimeFolderForDrops();
