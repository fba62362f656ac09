// Reports of user-dictionary entry problems to a caller's ITranslationError: the details object
// each report carries, the table from record error codes to the engine's codes, severities and
// messages, and the reporter.
#pragma once

#include <string>
#include <string_view>

#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

// The field of an entry a report concerns (0 to 12, though any value is kept), a detail text
// and the entry object checked (held with one reference).
class MySimpleUDValidationErrorDetails : public zr::ComObject<zr::DualImpl<IUDValidationErrorDetails>> {
 public:
  HRESULT get_FieldCode(LONG* code) override;
  HRESULT put_FieldCode(LONG code) override;
  HRESULT get_WhichInflection(BSTR* text) override;
  HRESULT put_WhichInflection(BSTR text) override;
  HRESULT get_MiscData(BSTR* text) override;
  HRESULT put_MiscData(BSTR text) override;
  HRESULT get_WhichEntry(IDispatch** entry) override;
  HRESULT put_WhichEntry(IDispatch* entry) override;

 private:
  LONG fieldCode_ = 0;
  std::u16string whichInflection_;
  std::u16string miscData_;
  zr::ComPtr<IDispatch> whichEntry_;
};

// What one record error code (of UDEntryInOSS_EX::Validate, or 24 to 27 of the editing
// operations) is reported as.
struct UDEntryReport {
  LONG engineCode;
  LONG severity;        // 3 an error, 2 a warning
  const char* message;  // "%s" stands for the detail text
};
// The report of a record error code; any code without a row gives engine code 9999.
const UDEntryReport& ReportForRecordError(int recordError);

// Reports validation problems to the ITranslationError that the caller's IDispatch answers;
// with none, every report is dropped.
class UDValidationErrorReporter {
 public:
  explicit UDValidationErrorReporter(IDispatch* errorInterface);
  bool Reports() const { return error_ != nullptr; }
  // One LogError call whose first argument is a new details object; its message is the engine
  // code's text with "%s" filled from the detail text, and it becomes the thread's error
  // information. Throws the HRESULT of a failing LogError.
  void LogValidationError(LONG severity, LONG engineCode, LONG fieldCode, std::u16string_view detail, IDispatch* entry);

 private:
  zr::ComPtr<ITranslationError> error_;
};
