// The engine's error table: codes and message texts reported to a caller's ITranslationError.
#pragma once

#include <string>

#include "platform/com/com_error.h"
#include "platform/com/error_args.h"
#include "platform/com/oleauto.h"

// The engine's own result for a failure that has already been reported through the caller's
// error interface; code that logs failures never logs it again.
constexpr HRESULT E_ALREADY_REPORTED = static_cast<HRESULT>(0x80040265);

// Raised for a failure that has already been reported through the caller's error interface: a
// COM entry point answers E_FAIL for it, and code that logs failures does not log it again.
class FailureAlreadyReported : public zr::ComError {
 public:
  FailureAlreadyReported() : ComError(E_FAIL, "the failure has been reported to the error interface") {}
};

// Severities of reported errors.
constexpr LONG kSeverityInformation = 1;
constexpr LONG kSeverityWarning = 2;
constexpr LONG kSeverityError = 3;

// Every text below is 8-bit in the ANSI code page. Arguments may be null (no argument).

// The message of error `code`, its "%s" filled from the arguments as the table says; an unknown
// code gives "Unknown error message (#code,arg1,arg2,arg3,arg4)- [summary]". Raises (as an
// HRESULT) a failing call on a user-dictionary validation details argument.
std::string ErrorText(LONG code, const VARIANT* arg1, const VARIANT* arg2, const VARIANT* arg3, const VARIANT* arg4,
                      const OLECHAR* summary);

// The argument and HRESULT texts the engine shares with its callers.
using zr::ErrorArgHResultText;
using zr::ErrorArgText;
using zr::HResultName;

// The description of a user-dictionary entry field, empty for an unknown code.
std::string UDFieldDescription(LONG fieldCode);
// For an argument that answers IUDValidationErrorDetails: its field description alone, and its
// misc data alone; empty texts for any other argument.
std::string DescribeErrorDetailsField(const VARIANT* arg);
std::string ErrorDetailsMiscDataText(const VARIANT* arg);
