// The background translation: the COM object that runs one translation of a caller's source
// into its sink on a worker thread of its own.
#pragma once

#include <memory>
#include <mutex>

#include "engine/server/core_prefs.h"
#include "idl/engine.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/error_info.h"
#include "platform/com/marshal.h"

// Start marshals the caller's objects to a new worker thread and returns at once. The worker
// decodes the preferences (opening their dictionaries through `loader` when they live in
// another process), holds the process-wide DictionaryUseGate (exclusively when the preferences
// name translation memories), runs the plain translator chain, reports any failure to the
// caller's error object and then always calls Done on the progress object when one was given:
// Done(1) when the run ended normally, Done(0) when it failed or a Terminate cancelled it.
// Nothing else reaches the caller.
//
// Multi-threaded apartment object: Start, Terminate, Progress and Running may come from any
// thread at once. The object holds one server-module lock for its life. Releasing it while
// the worker runs cancels the translation and waits for the worker to end, so it must not be
// released on the worker thread itself (from inside one of the caller's callbacks made
// in-process). A second Start cancels the first job and waits for it before it starts anew.
class BackgroundTranslation
    : public zr::ComObject<zr::DualImpl<IBackgroundTranslation2>, zr::DualImpl<IBackgroundTranslation>,
                           ISupportErrorInfo, zr::ExternalConnectionCount> {
 public:
  // The worker thread's stack size: the chain's recursion (scanner, sentence ending) needs far
  // more than a minimal stack, above all under the address sanitizer.
  static constexpr SIZE_T kWorkerStackSize = 4 * 1024 * 1024;

  // `loader` must not be null.
  explicit BackgroundTranslation(std::shared_ptr<const DictionaryLoader> loader);

  // Both interfaces. Terminate cancels a running chain (also one still being built) and always
  // answers S_OK. Progress: -1 before any Start, E_INVALIDARG while no chain runs, else the input
  // characters handed on so far. Running: 1 while the worker thread lives, else 0.
  HRESULT Terminate() override;
  HRESULT get_Progress(LONG* progress) override;
  HRESULT get_Running(LONG* running) override;

  // E_INVALIDARG when preferences, source or sink is null; the HRESULT of a failed marshal;
  // E_INVALIDARG when the worker cannot be created. Nothing is kept on failure.
  HRESULT Start(IDispatch* TranslationPreferences, IDispatch* translationSource, IDispatch* translationSink,
                IDispatch* translationProgress, IDispatch* errorInterface, IDispatch* startContext) override;
  // Always null and S_OK.
  HRESULT get_TranslationContextResult(IDispatch** context) override;

  // The older interface: each object is asked for IDispatch (a required one that does not answer
  // gives E_INVALIDARG); the error interface is the stored one, and there is no start context.
  HRESULT Start(IUnknown* TranslationPreferences, IUnknown* translationSource, IUnknown* translationSink,
                IUnknown* translationProgress) override;
  HRESULT GetErrorInterface(IDispatch** errorInterface) override;
  // Keeps the object's IDispatch (null when it has none).
  HRESULT SetErrorInterface(IUnknown* errorInterface) override;

  // S_OK for IBackgroundTranslation only.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

 protected:
  ~BackgroundTranslation() override;
  // Once no other process holds the object it lets go of the stored error interface, which may
  // hold the object itself (a cycle that would keep it, and the engine program, alive).
  void OnLastConnectionReleased() override;

 private:
  class Job;
  HRESULT StartJob(IDispatch* preferences, IDispatch* source, IDispatch* sink, IDispatch* progress,
                   IDispatch* errorInterface, IDispatch* startContext);

  const std::shared_ptr<const DictionaryLoader> loader_;
  std::mutex lock_;  // guards job_ and errorInterface_
  std::unique_ptr<Job> job_;
  zr::ComPtr<IDispatch> errorInterface_;
};
