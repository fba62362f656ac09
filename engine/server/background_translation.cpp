// The background translation object, its job record and the worker thread that runs the chain.
#include "engine/server/background_translation.h"

#include <malloc.h>

#include <array>
#include <new>
#include <utility>

#include "engine/server/dictionary_lock_set.h"
#include "engine/server/dictionary_use_gate.h"
#include "engine/server/in_process_preferences.h"
#include "engine/server/preference_failures.h"
#include "engine/server/server_module.h"
#include "engine/server/sgml_zrejb_translator.h"
#include "engine/server/translation_context.h"
#include "engine/server/translation_error_helper.h"
#include "engine/server/zrejb_translator.h"
#include "platform/com/activation.h"
#include "platform/com/com_error.h"
#include "platform/com/marshal.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/unique_handle.h"

namespace {

// The caller's objects of one job, in the order they are marshalled.
enum CallerObject { kPreferences, kSource, kSink, kStartContext, kProgress, kError, kCallerObjectCount };

using CallerObjects = std::array<zr::ComPtr<IDispatch>, kCallerObjectCount>;

// A run over at least this many characters gives the memory its chain freed back to the system
// when it ends. Without it the allocator keeps the freed pages of every run's thread for later
// use, and the pages of one long text's parts pile up; small runs skip the walk over the heap.
constexpr LONG kReturnMemoryAfterCharacters = 64 * 1024;

// Gives back the reference a marshalling stream holds without using it.
void DiscardStream(IStream*& stream) {
  if (!stream) return;
  IUnknown* object = nullptr;
  if (SUCCEEDED(CoGetInterfaceAndReleaseStream(std::exchange(stream, nullptr), IID_IUnknown,
                                               reinterpret_cast<void**>(&object))))
    object->Release();
}

// The archives of one translation in the process-wide translation-memory set, with the
// translation's memory settings, for as long as it runs. Only one translation that names archives
// runs at a time (it holds the dictionary-use gate alone).
class TranslationMemoryRegistration {
 public:
  explicit TranslationMemoryRegistration(const CorePrefs& options) : active_(!options.translationMemories.empty()) {
    if (!active_) return;
    TranslationMemorySet& set = TheTranslationMemorySet();
    set.dictionaries.clear();
    for (const TBE_Archive& archive : options.translationMemories) archive.Dictionary()->Register();
    set.useApproximateMatches = options.useFuzzy != 0;
    set.allowAnyStyle = options.fuzzyOfAnyFormality != 0;
    set.fuzzyThreshold = static_cast<uint32_t>(options.fuzzyStrength);
    set.resultKind = TranslationMemoryResult::kNone;
  }
  ~TranslationMemoryRegistration() {
    if (active_) TheTranslationMemorySet().dictionaries.clear();
  }
  TranslationMemoryRegistration(const TranslationMemoryRegistration&) = delete;
  TranslationMemoryRegistration& operator=(const TranslationMemoryRegistration&) = delete;

 private:
  bool active_;
};

}  // namespace

// One Start: the marshalled caller objects, the worker thread and the chain while it runs.
// The chain pointer is read and cleared under chainLock_, so Terminate and Progress never touch
// a chain that is being destroyed.
class BackgroundTranslation::Job {
 public:
  explicit Job(std::shared_ptr<const DictionaryLoader> loader) : loader_(std::move(loader)) {}

  // Waits for the worker, then gives back whatever it did not take.
  ~Job() {
    if (thread_) WaitForSingleObject(thread_.Get(), INFINITE);
    for (IStream*& stream : streams_) DiscardStream(stream);
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // Marshals each non-null object as IDispatch for the worker; the first failure is answered.
  HRESULT Marshal(const std::array<IDispatch*, kCallerObjectCount>& objects) {
    for (size_t i = 0; i < objects.size(); ++i) {
      if (!objects[i]) continue;
      HRESULT hr = CoMarshalInterThreadInterfaceInStream(IID_IDispatch, objects[i], &streams_[i]);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }

  // Starts the worker; false when it cannot be created.
  bool Launch() {
    thread_.Reset(CreateThread(nullptr, kWorkerStackSize, &Job::Worker, this, 0, nullptr));
    return static_cast<bool>(thread_);
  }

  void Cancel() {
    std::lock_guard<std::mutex> hold(chainLock_);
    canceled_ = true;
    if (chain_) chain_->Cancel();
  }

  HRESULT Progress(LONG* progress) {
    std::lock_guard<std::mutex> hold(chainLock_);
    if (!chain_) return E_INVALIDARG;
    *progress = chain_->GetProgress();
    return S_OK;
  }

  bool Running() const {
    DWORD code = 0;
    return GetExitCodeThread(thread_.Get(), &code) && code == STILL_ACTIVE;
  }

 private:
  static DWORD Worker(LPVOID job) {
    HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    static_cast<Job*>(job)->Work();
    if (SUCCEEDED(init)) CoUninitialize();
    return 0;
  }

  void Work() {
    CallerObjects objects;
    bool succeeded = false;
    try {
      for (size_t i = 0; i < objects.size(); ++i) {
        if (!streams_[i]) continue;
        HRESULT hr = CoGetInterfaceAndReleaseStream(std::exchange(streams_[i], nullptr), IID_IDispatch,
                                                    objects[i].ReleaseAndGetVoidAddress());
        zr::ThrowIfFailed(hr);
      }
      if (!objects[kPreferences] || !objects[kSource] || !objects[kSink]) throw zr::ComError(E_INVALIDARG);
      const LONG characters = Translate(objects);
      if (characters >= kReturnMemoryAfterCharacters) malloc_trim(0);
      succeeded = true;
    } catch (...) {
      for (IStream*& stream : streams_) DiscardStream(stream);
      ITranslationErrorHelper errors(objects[kError].Get());
      ReportEngineFailure(errors);
    }
    // Done comes after any report, so a caller that waits for it finds the report there. It
    // tells whether the run ended normally: a failed one must never look like a success.
    if (auto progress = zr::QueryAs<ISimpleTranslationProgress>(objects[kProgress].Get()))
      progress->Done(succeeded ? 1 : 0);
  }

  // Runs the chain to its end; answers the input characters it translated.
  LONG Translate(const CallerObjects& objects) {
    InProcessPreferences preferences(objects[kPreferences].Get(), objects[kError].Get(), false, loader_);
    const CorePrefs options = preferences.GetDecorePrefs();
    // The settings of translation memories are process-wide: a translation that uses them runs
    // alone.
    DictionaryUseGateHold gate(DictionaryUseGate::Process(), !options.translationMemories.empty());
    // User-dictionary files stay read-locked for the whole run.
    DictionaryLockSet locks(options.dictionaries);
    TranslationMemoryRegistration memories(options);
    std::unique_ptr<ZREJBTranslator> chain;
    if (preferences.IsHTML() || preferences.IsSGML())
      chain = std::make_unique<SGMLZREJBTranslator>(preferences, ReadTranslationContext(objects[kStartContext].Get()),
                                                    objects[kSource].Get(), objects[kSink].Get(),
                                                    objects[kProgress].Get(), options, objects[kError].Get());
    else
      chain = std::make_unique<ZREJBTranslator>(preferences, objects[kSource].Get(), objects[kSink].Get(),
                                                objects[kProgress].Get(), options, objects[kError].Get());
    SetChain(chain.get());
    try {
      chain->RunChain();
    } catch (...) {
      SetChain(nullptr);
      throw;
    }
    SetChain(nullptr);
    return chain->GetProgress();
  }

  // A Terminate that came before the chain existed cancels it as soon as it does.
  void SetChain(ZREJBTranslator* chain) {
    std::lock_guard<std::mutex> hold(chainLock_);
    chain_ = chain;
    if (chain_ && canceled_) chain_->Cancel();
  }

  const std::shared_ptr<const DictionaryLoader> loader_;
  std::array<IStream*, kCallerObjectCount> streams_{};
  zr::UniqueHandle thread_;
  std::mutex chainLock_;
  ZREJBTranslator* chain_ = nullptr;
  bool canceled_ = false;
};

BackgroundTranslation::BackgroundTranslation(std::shared_ptr<const DictionaryLoader> loader)
    : loader_(std::move(loader)) {
  ServerModule::Instance().Lock();
}

BackgroundTranslation::~BackgroundTranslation() {
  if (job_) {
    job_->Cancel();
    job_.reset();
  }
  errorInterface_ = nullptr;
  ServerModule::Instance().Unlock();
}

void BackgroundTranslation::OnLastConnectionReleased() {
  zr::ComPtr<IDispatch> dropped;
  {
    std::lock_guard<std::mutex> hold(lock_);
    dropped.Swap(errorInterface_);
  }
  // Released once the lock is let go: the release may come back into this object.
}

HRESULT BackgroundTranslation::Terminate() {
  std::lock_guard<std::mutex> hold(lock_);
  if (job_) job_->Cancel();
  return S_OK;
}

HRESULT BackgroundTranslation::get_Progress(LONG* progress) {
  if (!progress) return E_POINTER;
  std::lock_guard<std::mutex> hold(lock_);
  if (!job_) {
    *progress = -1;
    return S_OK;
  }
  return job_->Progress(progress);
}

HRESULT BackgroundTranslation::get_Running(LONG* running) {
  if (!running) return E_POINTER;
  std::lock_guard<std::mutex> hold(lock_);
  *running = job_ && job_->Running() ? 1 : 0;
  return S_OK;
}

HRESULT BackgroundTranslation::Start(IDispatch* TranslationPreferences, IDispatch* translationSource,
                                     IDispatch* translationSink, IDispatch* translationProgress,
                                     IDispatch* errorInterface, IDispatch* startContext) {
  return StartJob(TranslationPreferences, translationSource, translationSink, translationProgress, errorInterface,
                  startContext);
}

HRESULT BackgroundTranslation::get_TranslationContextResult(IDispatch** context) {
  if (!context) return E_POINTER;
  *context = nullptr;
  return S_OK;
}

HRESULT BackgroundTranslation::Start(IUnknown* TranslationPreferences, IUnknown* translationSource,
                                     IUnknown* translationSink, IUnknown* translationProgress) {
  auto preferences = zr::QueryAs<IDispatch>(TranslationPreferences);
  auto source = zr::QueryAs<IDispatch>(translationSource);
  auto sink = zr::QueryAs<IDispatch>(translationSink);
  auto progress = zr::QueryAs<IDispatch>(translationProgress);
  zr::ComPtr<IDispatch> errors;
  {
    std::lock_guard<std::mutex> hold(lock_);
    errors = errorInterface_;
  }
  return StartJob(preferences.Get(), source.Get(), sink.Get(), progress.Get(), errors.Get(), nullptr);
}

HRESULT BackgroundTranslation::GetErrorInterface(IDispatch** errorInterface) {
  if (!errorInterface) return E_POINTER;
  std::lock_guard<std::mutex> hold(lock_);
  return errorInterface_.CopyTo(errorInterface);
}

HRESULT BackgroundTranslation::SetErrorInterface(IUnknown* errorInterface) {
  auto errors = zr::QueryAs<IDispatch>(errorInterface);
  std::lock_guard<std::mutex> hold(lock_);
  errorInterface_ = std::move(errors);
  return S_OK;
}

HRESULT BackgroundTranslation::InterfaceSupportsErrorInfo(REFIID riid) {
  return IsEqualGUID(riid, IID_IBackgroundTranslation) ? S_OK : S_FALSE;
}

HRESULT BackgroundTranslation::StartJob(IDispatch* preferences, IDispatch* source, IDispatch* sink, IDispatch* progress,
                                        IDispatch* errorInterface, IDispatch* startContext) {
  if (!preferences || !source || !sink) return E_INVALIDARG;
  try {
    auto job = std::make_unique<Job>(loader_);
    HRESULT hr = job->Marshal({preferences, source, sink, startContext, progress, errorInterface});
    if (FAILED(hr)) return hr;
    // The object runs one job at a time: an earlier one is cancelled and waited for first.
    for (;;) {
      std::unique_ptr<Job> earlier;
      {
        std::lock_guard<std::mutex> hold(lock_);
        if (!job_) {
          if (!job->Launch()) return E_INVALIDARG;
          job_ = std::move(job);
          return S_OK;
        }
        earlier = std::move(job_);
      }
      earlier->Cancel();
    }
  } catch (...) {
    return zr::CaughtComResult();
  }
}
