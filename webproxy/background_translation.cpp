// The background run of a page's translation.
#include "webproxy/background_translation.h"

#include "client/engine_error_texts.h"
#include "client/parted_translation.h"
#include "client/translation_callbacks.h"
#include "client/message_wait.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/synchronization.h"
#include "webproxy/page_parts.h"
#include "webproxy/proxy_errors.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

// Runs a page's translation on the engine and blocks the caller until it ends. For a whole page
// the newest engine interface is started with a progress object, whose event wakes the waiting
// thread and whose done flag tells a normal end from a lost engine. The run in parts instead hands
// TranslateInParts a set of callbacks that read, write and build contexts. Either way one logger
// gathers the engine's messages, which end up in errorText or in the thrown exception, and the
// keep callback is emptied before control leaves a started run.
TranslationEngineInterfaces MakeTranslationEngineInterfaces(IDispatch* engine) {
  TranslationEngineInterfaces set;
  set.engine = zr::ComPtr<IDispatch>(engine);
  // Without an engine every pointer stays empty, which StartEngineTranslation later reports as
  // E_NOINTERFACE.
  if (!engine) return set;
  // The && stops at the first query that succeeds, so at most one generation is set. The last
  // query's result needs no check, since an empty set is caught at the start.
  if (FAILED(engine->QueryInterface(IID_ITranslationEngine3, reinterpret_cast<void**>(set.engine3.GetAddressOf()))) &&
      FAILED(engine->QueryInterface(IID_ITranslationEngine2, reinterpret_cast<void**>(set.engine2.GetAddressOf()))))
    engine->QueryInterface(IID_ITranslationEngine, reinterpret_cast<void**>(set.engine1.GetAddressOf()));
  return set;
}

zr::ComPtr<IDispatch> StartEngineTranslation(const TranslationEngineInterfaces& set, IDispatch* source, IDispatch* sink,
                                             IDispatch* progress, IDispatch* startContext) {
  zr::ComPtr<IDispatch> translation;
  // The newest generation takes a start context and must have its logger set beforehand; the older
  // two take the logger as an argument here, and startContext is not passed to them.
  if (set.engine3)
    zr::ThrowIfFailed(set.engine3->StartTranslation(source, sink, progress, startContext, translation.GetAddressOf()));
  else if (set.engine2)
    zr::ThrowIfFailed(
        set.engine2->StartTranslation(source, sink, progress, set.errorInterface.Get(), translation.GetAddressOf()));
  else if (set.engine1)
    zr::ThrowIfFailed(
        set.engine1->StartTranslation(source, sink, progress, set.errorInterface.Get(), translation.GetAddressOf()));
  else
    zr::ThrowIfFailed(E_NOINTERFACE);
  return translation;
}

// The event resets itself and starts unsignalled. A signal given before the wait begins is kept,
// so an engine that finishes at once is not missed.
TranslationFinished::TranslationFinished() : event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

TranslationFinished::~TranslationFinished() {
  if (event) CloseHandle(event);
}

HRESULT Progress::get_NotificationFrequency(float* seconds) {
  if (!seconds) return E_POINTER;
  *seconds = -1.0f;
  return S_OK;
}

HRESULT Progress::Done(LONG) {
  // The flag must be set before the event: a waiter woken in between would otherwise find it false
  // and treat a finished translation as a lost engine.
  finished_->done = true;
  return SetEvent(finished_->event) ? S_OK : E_FAIL;
}

// After Done this signals a second time, which does no harm; the shared pointer keeps the handle
// open even if the waiting side has already left.
Progress::~Progress() { SetEvent(finished_->event); }

HRESULT ProxyErrorLogger::LogError(LONG severity, LONG code, VARIANT arg1, VARIANT arg2, VARIANT arg3, VARIANT arg4,
                                   BSTR summary) {
  if (severity == 1 || severity == 2) return S_OK;
  // No C++ exception may cross the COM call back into the engine, so failures in wording or memory
  // end here.
  try {
    std::u16string text = zr::Utf8ToUtf16(FormatEngineError(severity, code, &arg1, &arg2, &arg3, &arg4, summary));
    // The wording is finished before the lock is taken, so other logging threads and Text wait
    // only for the append.
    std::lock_guard lock(mutex_);
    text_ += text;
  } catch (...) {
    // A report that cannot be worded is dropped; the translation goes on.
  }
  return S_OK;
}

std::u16string ProxyErrorLogger::Text() {
  std::lock_guard lock(mutex_);
  return text_;
}

namespace {

// What the engine logged, or that it stopped, as the failure of the page's translation.
[[noreturn]] void ThrowEngineStopped(ProxyErrorLogger& logger) {
  // The message of the exception that led here is not carried over; the new one has only the
  // logged text or the sentence below.
  std::u16string text = logger.Text();
  if (text.empty()) text = u"The translation engine stopped before the page was translated.";
  throw ExceptionFromEngine(text);
}

}  // namespace

void RunBackgroundTranslation(IDispatch* engine, IDispatch* source, IDispatch* sink, std::u16string& errorText,
                              const std::function<void(zr::ComPtr<IDispatch>)>& keepTranslation) {
  auto finished = std::make_shared<TranslationFinished>();
  if (!finished->event) throw std::runtime_error("cannot create the translation's event");
  auto logger = zr::MakeObject<ProxyErrorLogger>();
  try {
    // The engine holds the only reference to the progress object once the start has returned:
    // its release, by the engine or by the death of its process, sets the event.
    auto progress = zr::MakeObject<Progress>(finished);
    {
      TranslationEngineInterfaces set = MakeTranslationEngineInterfaces(engine);
      if (set.engine3)
        zr::ThrowIfFailed(set.engine3->put_errorInterface(logger.Get()));
      else
        set.errorInterface = logger;
      zr::ComPtr<IDispatch> translation = StartEngineTranslation(set, source, sink, progress.Get(), nullptr);
      // This thread's own reference has to go before the wait. While it lived, the destructor
      // could not run, and an engine that died without Done would leave the wait hanging.
      progress.Reset();
      keepTranslation(std::move(translation));
    }
    if (!WaitPumpingMessages(finished->event)) throw std::runtime_error("the wait for the translation failed");
    // Both Done and the destructor set the event, so waking up alone proves nothing; the flag
    // decides.
    if (!finished->done) throw std::runtime_error("the engine went away before the translation was done");
  } catch (...) {
    // The kept translation is let go before the throw, so the connection does not hold on to a run
    // that has ended.
    keepTranslation(nullptr);
    ThrowEngineStopped(*logger.Get());
  }
  keepTranslation(nullptr);
  errorText = logger->Text();
}

bool RunPageTranslationInParts(IDispatch* engine, ITranslationSource* source, ITranslationSink* sink,
                               std::u16string& errorText,
                               const std::function<void(const std::vector<zr::ComPtr<IDispatch>>&)>& keepTranslations,
                               size_t parallel, size_t partSize) {
  zr::ComPtr<ITranslationEngine3> engine3;
  zr::ComPtr<ITranslationContextProducer> contexts;
  LONG markup = 0;
  // The order matters: contexts is used only once its query has succeeded. All of this comes
  // before the first read, so the source is still complete for a run as a whole.
  if (!engine || FAILED(engine->QueryInterface(IID_ITranslationEngine3, engine3.ReleaseAndGetVoidAddress())) ||
      FAILED(engine->QueryInterface(IID_ITranslationContextProducer, contexts.ReleaseAndGetVoidAddress())) ||
      FAILED(contexts->HasContext(&markup)) || markup == 0)
    return false;
  auto logger = zr::MakeObject<ProxyErrorLogger>();
  PageParts parts(
      [source] {
        BSTR piece = nullptr;
        // A failed read ends the page, as it does for the engine reading the page itself.
        if (FAILED(source->ReadCharacters(&piece))) return std::u16string();
        // The returned string belongs to this side and is freed by its owner here. Its length is
        // taken from the BSTR, so embedded zero characters survive; a null piece reads as the end
        // of the page.
        zr::Bstr owned = zr::Bstr::Adopt(piece);
        return piece ? std::u16string(piece, SysStringLen(piece)) : std::u16string();
      },
      partSize);
  PartedTranslationHooks hooks;
  hooks.contextAfter = [&contexts](IDispatch* previous, const std::u16string& text) {
    auto partSource = zr::MakeObject<SrcHelper_String>(text);
    zr::ComPtr<IDispatch> after;
    zr::ThrowIfFailed(contexts->BuildContext(previous, partSource.Get(), after.GetAddressOf()));
    return after;
  };
  hooks.running = keepTranslations;
  auto write = [sink](std::u16string_view text) {
    zr::Bstr piece(text);
    // A string that could not be made and a sink that refuses it both come back as false.
    return piece.Get() && SUCCEEDED(sink->WriteCharacters(piece.Get()));
  };
  try {
    TranslateInParts(
        engine, [&parts](std::u16string* part) { return parts.Next(part); }, logger.Get(), write, parallel, hooks);
  } catch (...) {
    keepTranslations({});
    ThrowEngineStopped(*logger.Get());
  }
  keepTranslations({});
  errorText = logger->Text();
  return true;
}
