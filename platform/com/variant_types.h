// Private to platform_com: which VARTYPEs VARIANTs accept.
#pragma once

#include "platform/com/oleauto.h"

namespace zr::detail {

// True for a type a VARIANT may hold by value (no flags): the scalars, BSTR and interfaces.
bool IsValidVariantBaseType(VARTYPE vt);

}  // namespace zr::detail
