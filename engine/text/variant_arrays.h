// Checked reading of the one-dimensional arrays a caller passes in VARIANTs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/oleauto.h"

// The elements of a VARIANT holding VT_ARRAY | VT_UI4 or VT_ARRAY | VT_I4 over a one-dimensional
// array of 4-byte elements of that same type, read as unsigned. E_INVALIDARG for any other
// VARIANT (wrong type, null array, other dimensions or element size); a failing SAFEARRAY call
// gives its own result. `out` is only assigned on success.
HRESULT ReadUInt32Array(const VARIANT& v, std::vector<uint32_t>& out);

// The strings of a VARIANT holding VT_ARRAY | VT_BSTR over a one-dimensional array of BSTRs (a
// null BSTR is an empty string); errors as above.
HRESULT ReadBstrArray(const VARIANT& v, std::vector<std::u16string>& out);
