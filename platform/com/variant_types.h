// Private to platform_com: which VARTYPEs VARIANTs and SAFEARRAYs accept, and their sizes.
#pragma once

#include "platform/com/oleauto.h"

namespace zr::detail {

// True for a type a VARIANT may hold by value (no flags): the scalars, BSTR and interfaces.
bool IsValidVariantBaseType(VARTYPE vt);
// Size of one element of a SAFEARRAY of vt, or 0 when arrays of vt are not supported.
ULONG SafeArrayElementSize(VARTYPE vt);

}  // namespace zr::detail
