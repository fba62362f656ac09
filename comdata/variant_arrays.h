// Checked reading of the one-dimensional arrays a caller passes in VARIANTs.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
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

// A VARIANT of VT_ARRAY | `type` over `count` elements, lower bound 0, that `fill` (called with
// the element storage) fills; a failure of `fill` destroys the array. E_POINTER for a null out,
// E_OUTOFMEMORY when the array cannot be made (out is left empty on every failure).
template <class Fill>
HRESULT MakeVectorArray(VARTYPE type, size_t count, VARIANT* out, Fill fill) {
  if (!out) return E_POINTER;
  VariantInit(out);
  SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(count));
  if (!array) return E_OUTOFMEMORY;
  void* data = nullptr;
  HRESULT hr = SafeArrayAccessData(array, &data);
  if (SUCCEEDED(hr)) {
    hr = fill(data);
    SafeArrayUnaccessData(array);
  }
  if (FAILED(hr)) {
    SafeArrayDestroy(array);
    return hr;
  }
  V_VT(out) = VT_ARRAY | type;
  V_ARRAY(out) = array;
  return S_OK;
}

// A VARIANT of VT_ARRAY | VT_UI4 over the values; errors as MakeVectorArray.
HRESULT MakeUInt32Array(const std::vector<uint32_t>& values, VARIANT* out);

// A VARIANT of VT_ARRAY | VT_BSTR over the texts (any range of things a u16string_view is made
// from), lower bound 0; E_OUTOFMEMORY also when a string cannot be made; errors as
// MakeVectorArray.
template <class Texts>
HRESULT MakeBstrArray(const Texts& texts, VARIANT* out) {
  return MakeVectorArray(VT_BSTR, std::size(texts), out, [&](void* data) {
    BSTR* slots = static_cast<BSTR*>(data);
    HRESULT hr = S_OK;
    size_t i = 0;
    for (const auto& text : texts) {
      std::u16string_view view(text);
      slots[i] = SysAllocStringLen(view.data(), static_cast<UINT>(view.size()));
      if (!slots[i++]) hr = E_OUTOFMEMORY;
    }
    return hr;
  });
}
