// The exception that ends a translation the user cancelled.
#pragma once

#include "platform/com/com_error.h"

// Raised by a chain stage that finds its cancel flag set; the engine answers E_ABORT for it at
// the COM boundary and reports it with severity 2, code 7.
struct UserCanceledException : zr::ComError {
  UserCanceledException() : ComError(E_ABORT, "the translation was cancelled") {}
};
