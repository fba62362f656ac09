// Reading the validation details object an engine error may carry as one of its arguments.
#include "comdata/validation_details.h"

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

// Works in two steps: first get an IDispatch from the argument, then ask that for the details
// interface. An argument of another type, or one holding a null pointer, falls through both and
// gives null instead of an error.
zr::ComPtr<IUDValidationErrorDetails> ValidationDetailsOf(const VARIANT* arg) {
  zr::ComPtr<IUDValidationErrorDetails> details;
  if (!arg) return details;
  zr::ComPtr<IDispatch> dispatch;
  if (V_VT(arg) == VT_DISPATCH && V_DISPATCH(arg))
    dispatch = zr::ComPtr<IDispatch>(V_DISPATCH(arg));
  else if (V_VT(arg) == VT_UNKNOWN && V_UNKNOWN(arg))
    V_UNKNOWN(arg)->QueryInterface(IID_IDispatch, dispatch.ReleaseAndGetVoidAddress());
  // The result of this query is not checked; callers must test the returned pointer before reading
  // fields through it.
  if (dispatch) dispatch.As(&details);
  return details;
}

LONG ValidationFieldCode(IUDValidationErrorDetails& details) {
  LONG field = 0;
  zr::ThrowIfFailed(details.get_FieldCode(&field));
  return field;
}

std::u16string ValidationInflection(IUDValidationErrorDetails& details) {
  // The wrapper takes the string the getter hands out, and the caller gets a string of its own.
  zr::Bstr inflection;
  zr::ThrowIfFailed(details.get_WhichInflection(inflection.ReleaseAndGetAddressOf()));
  return inflection.Text();
}

std::u16string ValidationMiscData(IUDValidationErrorDetails& details) {
  zr::Bstr misc;
  zr::ThrowIfFailed(details.get_MiscData(misc.ReleaseAndGetAddressOf()));
  return misc.Text();
}
