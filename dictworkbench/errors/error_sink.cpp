// The workbench's error sink: records built from the engine's LogError calls.
#include "dictworkbench/errors/error_sink.h"

#include "client/engine_error_texts.h"

namespace workbench {

// Leaves guarded_ false, so the raw pointer is used for the sink's whole life, the destructor
// included.
UDTranslationErrorHelperClass::UDTranslationErrorHelperClass(bool listErrors, std::u16string context,
                                                             ErrorCallback* receiver)
    : listErrors_(listErrors), context_(std::move(context)), receiver_(receiver) {
  if (receiver_) receiver_->LoggingBoundary(listErrors_);
}

UDTranslationErrorHelperClass::UDTranslationErrorHelperClass(bool listErrors, std::u16string context,
                                                             ErrorCallback* receiver,
                                                             std::weak_ptr<const void> receiverAlive)
    : listErrors_(listErrors),
      context_(std::move(context)),
      receiver_(receiver),
      guarded_(true),
      receiverAlive_(std::move(receiverAlive)) {
  // Asks Receiver() rather than the raw pointer, since the token may have expired already.
  if (ErrorCallback* alive = Receiver()) alive->LoggingBoundary(listErrors_);
}

// Runs at the last release, which may come from whoever still holds the sink, so the receiver is
// checked again before the closing boundary.
UDTranslationErrorHelperClass::~UDTranslationErrorHelperClass() {
  if (ErrorCallback* alive = Receiver()) alive->LoggingBoundary(listErrors_);
}

UDTranslationErrorHelperClass::ErrorCallback* UDTranslationErrorHelperClass::Receiver() const {
  // guarded_ is needed because a default-made weak_ptr also counts as expired. Without it, a sink
  // made by the first constructor would never reach its receiver.
  return guarded_ && receiverAlive_.expired() ? nullptr : receiver_;
}

HRESULT UDTranslationErrorHelperClass::LogError(LONG severityCode, LONG errorCode, VARIANT arg1, VARIANT arg2,
                                                VARIANT arg3, VARIANT arg4, BSTR messageSummary) {
  ErrorCallback* receiver = Receiver();
  if (!receiver) return S_OK;
  // Exceptions must not cross a COM call, so whatever building or handing over the record throws
  // ends here.
  try {
    LoggedError error;
    error.severity = severityCode;
    error.errorCode = errorCode;
    error.active = true;
    error.fromListMode = listErrors_;
    error.severityName = GetSeverityName(severityCode);
    error.context = context_;
    try {
      error.message = FormatEngineError(severityCode, errorCode, &arg1, &arg2, &arg3, &arg4, messageSummary);
    } catch (...) {
      // A details argument that fails while its fields are described: the code's text without them.
      error.message = FormatEngineError(severityCode, errorCode, nullptr, nullptr, nullptr, nullptr, messageSummary);
    }
    // With another argument type `details` stays null, and the error then names no entry and is
    // not merged.
    if (arg1.vt == VT_DISPATCH) error.details = zr::ComPtr<IDispatch>(arg1.pdispVal);
    receiver->NoteError(error);
  } catch (...) {
    // The engine goes on logging whatever the window made of this one.
  }
  return S_OK;
}

}  // namespace workbench
