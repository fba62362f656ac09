// The one-job pipeline: what a job's kinds ask for (ignore, copy, refuse, translate into a text
// file, a workspace or memory), the output named and made without overwriting a file, the engine
// run with the job's preferences and the end of the job (error text, partial output, source to
// the trash, result opened).
#pragma once

#include <string>

#include "batch/batch_app.h"
#include "batch/jobs.h"

// True when the job is finished (translated, ignored, copied or failed with its error reported);
// false when the user stopped it. Failures it cannot report itself are thrown.
bool TranslateOneJob(BatchApp& app, JobContext& context);
// Appends the job's own log, if it holds a line, to an output document.
void AppendErrorText(BatchApp& app, const JobContext& context, AppDoc& output);
// Sets the engine's markup preferences for the job's document kind (a flag the snapshot just taken
// shows at its value already is not set again: setting an equal value changes nothing); for SGML
// asks the engine for the document type and checks it against the SGML catalog.
void ApplyDocumentType(BatchApp& app, JobContext& context, const EngineOptionsSnapshot& held);
// Runs the engine and writes what it made into the output, appending the job's log when the
// preference asks for it (also when the run failed; the failure is then thrown on).
void TranslateDocument(BatchApp& app, JobContext& context, AppDoc& input, AppDoc& output);
// Runs the engine over the input into the output. UserCancelException when the user stopped it
// (the engine is told to end and what it made is written); a failing engine call throws its
// HRESULT; an engine that says it ended before the end of the text (Done with false) has what it
// made written and throws TranslationIncomplete; an engine whose process ends during the run, or
// that makes no call back for the call time limit, fails it with RPC_E_SERVER_DIED or
// RPC_E_TIMEOUT and is dropped (RecoverFromEngineLoss), so the next job starts a new engine.
void RunEngine(BatchApp& app, JobContext& context, AppDoc& input, AppDoc& output);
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
