// The exception that ends a translation the user cancelled.
#pragma once

// Raised by a chain stage that finds its cancel flag set; the engine answers E_ABORT for it at
// the COM boundary and reports it with severity 2, code 7.
struct UserCanceledException {};
