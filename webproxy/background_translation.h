// The background run of a page's translation: the engine reads the page from the proxy's source
// and writes into its sink on its own threads while the connection thread waits for the
// progress object's Done. An engine that goes away without Done (its process died) releases the
// progress object, which ends the wait all the same, so the page gets the engine-error answer.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "idl/engine.idl.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

// The interfaces of one engine object: only the newest generation it offers is held.
struct TranslationEngineInterfaces {
  zr::ComPtr<IDispatch> engine;
  zr::ComPtr<ITranslationEngine3> engine3;
  zr::ComPtr<ITranslationEngine2> engine2;
  zr::ComPtr<ITranslationEngine> engine1;
  zr::ComPtr<IDispatch> errorInterface;  // handed to an older engine's StartTranslation
};

TranslationEngineInterfaces MakeTranslationEngineInterfaces(IDispatch* engine);
// The background translation of the newest StartTranslation; a failing HRESULT (E_NOINTERFACE
// with no engine interface at all) is thrown as a 32-bit integer.
zr::ComPtr<IDispatch> StartEngineTranslation(const TranslationEngineInterfaces& set, IDispatch* source, IDispatch* sink,
                                             IDispatch* progress, IDispatch* startContext);

// What the connection thread waits on; shared with the progress object, which may outlive the
// wait (the engine releases it when it likes).
struct TranslationFinished {
  TranslationFinished();
  ~TranslationFinished();
  TranslationFinished(const TranslationFinished&) = delete;
  TranslationFinished& operator=(const TranslationFinished&) = delete;
  HANDLE event;
  std::atomic<bool> done{false};  // Done was called
};

// Never asks for progress; Done sets the event. When the last reference goes without Done (the
// engine's process died, or the engine dropped the translation), the event is set too.
class Progress : public zr::ComObject<zr::DualImpl<ISimpleTranslationProgress>> {
 public:
  explicit Progress(std::shared_ptr<TranslationFinished> finished) : finished_(std::move(finished)) {}
  HRESULT get_NotificationFrequency(float* seconds) override;
  HRESULT NoteBytesProcessed(LONG) override { return S_OK; }
  HRESULT Done(LONG endedNormally) override;

 protected:
  ~Progress() override;

 private:
  std::shared_ptr<TranslationFinished> finished_;
};

// Collects the texts of the engine's errors (severities 1 and 2 are dropped) in the user's
// language, one after the other.
class ProxyErrorLogger : public zr::ComObject<zr::DualImpl<ITranslationError>> {
 public:
  HRESULT LogError(LONG severity, LONG code, VARIANT arg1, VARIANT arg2, VARIANT arg3, VARIANT arg4,
                   BSTR summary) override;
  std::u16string Text();

 private:
  std::mutex mutex_;
  std::u16string text_;
};

// Runs the translation of the source into the sink on the engine and waits for its end.
// keepTranslation receives the running background translation (so the connection can stop it).
// The error text gets what the engine logged. A failed start, or an engine that went away without
// saying Done, throws ExceptionFromEngine with the text collected so far.
void RunBackgroundTranslation(IDispatch* engine, IDispatch* source, IDispatch* sink, std::u16string& errorText,
                              const std::function<void(zr::ComPtr<IDispatch>)>& keepTranslation);

// Translates the page the source reads in parts of about partSize characters (cut before block
// elements, see webproxy/page_parts.h), `parallel` of them at once on the engine's threads, each
// started inside the elements open where it begins, so that the page comes out as when it is
// translated whole; the translation goes to the sink in the page's order. keepTranslations
// receives the translations running whenever they change (empty at the end). False, with nothing
// read, when the engine cannot start a translation inside open elements (an engine without
// ITranslationEngine3 or markup contexts, or with markup input off): the page then goes whole
// through RunBackgroundTranslation. Errors as there.
bool RunPageTranslationInParts(IDispatch* engine, ITranslationSource* source, ITranslationSink* sink,
                               std::u16string& errorText,
                               const std::function<void(const std::vector<zr::ComPtr<IDispatch>>&)>& keepTranslations,
                               size_t parallel, size_t partSize);
