// Reading the validation details object an engine error may carry as one of its arguments.
#pragma once

#include <string>

#include "idl/translation_io.idl.h"
#include "platform/com/com_ptr.h"

// The details object behind a VT_DISPATCH argument, or a VT_UNKNOWN one that answers IDispatch;
// null for any other argument (or none).
zr::ComPtr<IUDValidationErrorDetails> ValidationDetailsOf(const VARIANT* arg);

// Its fields; a read that fails throws zr::ComError.
LONG ValidationFieldCode(IUDValidationErrorDetails& details);
std::u16string ValidationInflection(IUDValidationErrorDetails& details);
std::u16string ValidationMiscData(IUDValidationErrorDetails& details);
