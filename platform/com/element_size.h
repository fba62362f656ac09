// The sizes of the values VARIANTs and SAFEARRAYs hold, shared by the COM layer and the wire.
#pragma once

#include <cstddef>

#include "platform/com/oleauto.h"

namespace zr {

// The width of a plain number type (VT_I1 to VT_UI8, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BOOL,
// VT_ERROR); 0 for every other type.
size_t ScalarSize(VARTYPE vt);

// The size of one element of a SAFEARRAY of vt (a plain number, a BSTR or interface pointer, a
// VARIANT), or 0 when arrays of vt are not made (VT_CY and VT_DATE among them).
ULONG SafeArrayElementSize(VARTYPE vt);

}  // namespace zr
