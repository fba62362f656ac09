// The one rule by which engine methods turn a caught exception into their COM result.
#pragma once

#include "platform/com/hresult.h"

// Call only inside a catch block. The user's cancel gives E_ABORT, exhausted memory
// E_OUTOFMEMORY, a raised HRESULT itself, except E_ALREADY_REPORTED (the caller's error
// interface has the details) which gives E_FAIL; anything else E_FAIL.
HRESULT CaughtComResult();
