// The workbench's receiver of the engine's errors (its ITranslationError): every logged error
// becomes a LoggedError handed to a receiver, in list mode (imports, pastes, validation: the
// Errors window) or pane mode (saving the edited entry: the error pane).
#pragma once

#include <memory>
#include <string>

#include "dictworkbench/errors/logged_error.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

namespace workbench {

class UDTranslationErrorHelperClass : public zr::ComObject<zr::DualImpl<ITranslationError>> {
 public:
  class ErrorCallback {
   public:
    virtual ~ErrorCallback() = default;
    virtual void NoteError(const LoggedError& error) = 0;
    // A sink starts (when made) or ends (when released) its logging.
    virtual void LoggingBoundary(bool listMode) = 0;
  };

  // The receiver is not owned and must outlive the sink; null logs nothing.
  UDTranslationErrorHelperClass(bool listErrors, std::u16string context, ErrorCallback* receiver);
  // A receiver that may go first (a window an engine call still holding the sink outlives): the
  // sink hands it nothing once `receiverAlive` has expired.
  UDTranslationErrorHelperClass(bool listErrors, std::u16string context, ErrorCallback* receiver,
                                std::weak_ptr<const void> receiverAlive);

  // Never fails towards the engine: S_OK whatever the receiver does.
  HRESULT LogError(LONG severityCode, LONG errorCode, VARIANT arg1, VARIANT arg2, VARIANT arg3, VARIANT arg4,
                   BSTR messageSummary) override;

 protected:
  ~UDTranslationErrorHelperClass() override;

 private:
  // The receiver while it lives; null after it went.
  ErrorCallback* Receiver() const;

  bool listErrors_;
  std::u16string context_;
  ErrorCallback* receiver_;
  bool guarded_ = false;
  std::weak_ptr<const void> receiverAlive_;
};

}  // namespace workbench
