// Reports engine failures to a caller's ITranslationError with the engine's message texts.
#pragma once

#include "idl/translation_io.idl.h"
#include "platform/com/com_ptr.h"

// Holds the caller's error interface (or none) for one translation or service call; made on the
// calling thread and used there only.
class ITranslationErrorHelper {
 public:
  // `errorInterface` may be null, or an object that does not answer ITranslationError: nothing
  // is reported then.
  explicit ITranslationErrorHelper(IUnknown* errorInterface);

  bool HasErrorInterface() const { return static_cast<bool>(error_); }

  // Calls the caller's LogError with copies of the arguments (null ones are VT_EMPTY; a copy that
  // fails is VT_ERROR holding the failure) and the summary, which is built from the error table
  // when none is given; then leaves the summary as the thread's COM error information. Returns
  // S_OK, also without an error interface. Raises (throws as HRESULT) a failure of the caller's
  // LogError and of a validation details argument.
  HRESULT LogError(LONG severity, LONG code, const VARIANT* arg1 = nullptr, const VARIANT* arg2 = nullptr,
                   const VARIANT* arg3 = nullptr, const VARIANT* arg4 = nullptr, const OLECHAR* summary = nullptr);

 private:
  zr::ComPtr<ITranslationError> error_;
};

// True when the system knows code page `codePage`. Otherwise reports error 33 with the code page
// to `errorInterface` (when given) and answers false.
bool CheckCodePage(IUnknown* errorInterface, UINT codePage);
