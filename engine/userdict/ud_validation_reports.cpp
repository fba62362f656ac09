// Reports of user-dictionary entry problems.
#include "engine/userdict/ud_validation_reports.h"
#include "platform/com/com_error.h"

#include <iterator>

#include "engine/userdict/text_conversions.h"
#include "platform/com/com_values.h"
#include "platform/com/error_info.h"

namespace {

// SysAllocStringLen copies by length, so embedded nulls survive and an empty text gives a
// zero-length BSTR. The caller owns the result.
BSTR CopyText(const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

struct RecordErrorRow {
  int recordError;
  UDEntryReport report;
};

// Searched from the top by record error in one lookup and by engine code in the other, so both
// columns must stay free of duplicates. The two do not run in step: record error 4 maps to 105,
// but 21 maps to 104.
const RecordErrorRow kRecordErrors[] = {
    {1, {101, 3, "This adjective type requires a preposition"}},
    {2, {102, 3, "Particle or preposition does not match that of base form"}},
    {3, {103, 3, "Particle and/or preposition required for this type of verb."}},
    {4, {105, 3, "Invalid characters in field. %s"}},
    {5, {106, 3, "Word too long in source inflection."}},
    {6, {107, 3, "Too many words in source inflection."}},
    {7, {108, 3, "At least one source inflection field must be non-empty."}},
    {8, {109, 3, "Translation field cannot be empty."}},
    {9, {110, 3, "String too long. %s"}},
    {10, {111, 3, "Bad ending for translation and POS."}},
    {11, {112, 3, "Value for field out of range. %s"}},
    {12, {113, 3, "This part of speech requires a postposition."}},
    {13, {114, 3, "Postposition invalid."}},
    {14, {115, 3, "Postposition unexpected for this POS."}},
    {15, {116, 3, "Verb subtype invalid for non-verb."}},
    {16, {117, 3, "Preposition subtype invalid for non-preposition."}},
    {17, {118, 3, "Adjective subtype invalid for non-adjective."}},
    {18, {119, 3, "Inflection not valid for this part of speech. %s"}},
    {19, {120, 3, "Semantics not expected in this slot for this part of speech. %s"}},
    {20, {121, 3, "One or more semantic strings in this slot is invalid. %s"}},
    {21, {104, 3, "More semantic atoms than translation engine can use."}},
    {22, {122, 3, "There should not be an inflected translation for this part of speech. %s"}},
    {23, {123, 3, "The inflected translation is invalid."}},
    {24,
     {151, 2,
      "This part of speech requires a postposition that was not specified. A valid postposition has been set."}},
    {25, {152, 2, "Entry already exists within the dictionary."}},
    {26, {154, 3, "This part of speech is not allowed in user dictionaries."}},
    {27, {153, 3, "Unknown error while attempting to save entry."}},
};

// The fallback of both lookups. Its 9999 has no row above, so MessageOf(9999) also ends up at this
// text.
const UDEntryReport kUnknownReport = {9999, 3, "Unknown translation engine error."};

// Takes an engine code, not a record error: 105 finds the invalid characters text, while 4 would
// find the unknown error text.
const char* MessageOf(LONG engineCode) {
  for (const RecordErrorRow& row : kRecordErrors)
    if (row.report.engineCode == engineCode) return row.report.message;
  return kUnknownReport.message;
}

// The message with its "%s" replaced by the detail text.
std::u16string FillMessage(const char* message, std::u16string_view detail) {
  // Widens char by char, which is right only for ASCII, so the table's messages must stay ASCII.
  std::u16string text(message, message + std::char_traits<char>::length(message));
  size_t at = text.find(u"%s");
  // Only the first marker is replaced, and the inserted detail is not scanned again. A message
  // without a marker drops the detail; an empty detail just removes the marker.
  if (at != std::u16string::npos) text.replace(at, 2, detail);
  return text;
}

}  // namespace

HRESULT MySimpleUDValidationErrorDetails::get_FieldCode(LONG* code) {
  *code = fieldCode_;
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::put_FieldCode(LONG code) {
  fieldCode_ = code;
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::get_WhichInflection(BSTR* text) {
  *text = CopyText(whichInflection_);
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::put_WhichInflection(BSTR text) {
  // The member is a string of its own, so the caller still owns the BSTR it passed.
  whichInflection_ = TextOf(text);
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::get_MiscData(BSTR* text) {
  *text = CopyText(miscData_);
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::put_MiscData(BSTR text) {
  miscData_ = TextOf(text);
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::get_WhichEntry(IDispatch** entry) {
  *entry = whichEntry_.Get();
  // The caller gets its own reference and must release it. With no entry set the result is null
  // and still S_OK.
  if (*entry) (*entry)->AddRef();
  return S_OK;
}

HRESULT MySimpleUDValidationErrorDetails::put_WhichEntry(IDispatch* entry) {
  whichEntry_ = zr::ComPtr<IDispatch>(entry);
  return S_OK;
}

// The reference points into constant static data, so it stays valid for the whole run. Record
// error 24, for example, gives engine code 151 with severity 2.
const UDEntryReport& ReportForRecordError(int recordError) {
  for (const RecordErrorRow& row : kRecordErrors)
    if (row.recordError == recordError) return row.report;
  return kUnknownReport;
}

UDValidationErrorReporter::UDValidationErrorReporter(IDispatch* errorInterface) {
  // The result is not checked: an object that lacks the interface leaves error_ null, the same
  // state as passing no object.
  if (errorInterface) errorInterface->QueryInterface(IID_ITranslationError, error_.ReleaseAndGetVoidAddress());
}

// The severity is sent as given and is not looked up from the engine code; a caller that wants the
// table's value takes it from ReportForRecordError.
void UDValidationErrorReporter::LogValidationError(LONG severity, LONG engineCode, LONG fieldCode,
                                                   std::u16string_view detail, IDispatch* entry) {
  if (!error_) return;
  zr::ComPtr<MySimpleUDValidationErrorDetails> details;
  details.Attach(new MySimpleUDValidationErrorDetails);
  details->put_FieldCode(fieldCode);
  zr::Bstr detailText(detail);
  details->put_MiscData(detailText.Get());
  details->put_WhichEntry(entry);

  // LogError takes four VARIANT arguments; the last three stay empty.
  zr::Variant first, empty2, empty3, empty4;
  V_VT(first.Get()) = VT_DISPATCH;
  V_DISPATCH(first.Get()) = static_cast<IUDValidationErrorDetails*>(details.Get());
  // The variant releases the object it holds when destroyed, and so does `details`, so the variant
  // needs a reference of its own.
  details->AddRef();
  zr::Bstr message(FillMessage(MessageOf(engineCode), detail));
  HRESULT hr =
      error_->LogError(severity, engineCode, *first.Get(), *empty2.Get(), *empty3.Get(), *empty4.Get(), message.Get());
  // Thrown before the error information is touched, so a failed report does not set this message
  // on the thread.
  if (FAILED(hr)) throw zr::ComError(hr);

  zr::ComPtr<ICreateErrorInfo> create;
  // Done after the report is logged, and failures here are ignored. Each success replaces the
  // thread's previous error object, so after several reports the last message remains.
  if (SUCCEEDED(CreateErrorInfo(create.GetAddressOf()))) {
    create->SetDescription(message.Get());
    zr::ComPtr<IErrorInfo> info;
    if (SUCCEEDED(create.As(&info))) SetErrorInfo(0, info.Get());
  }
}
