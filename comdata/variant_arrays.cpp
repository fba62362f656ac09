// Checked reading of caller arrays.
#include "comdata/variant_arrays.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

// Checks the VARIANT against `elementType` and gives its array and element count.
HRESULT CheckedArray(const VARIANT& v, VARTYPE elementType, SAFEARRAY*& array, size_t& count) {
  // An exact comparison, so a VARIANT with a further flag such as VT_BYREF is refused as well.
  if (V_VT(&v) != (VT_ARRAY | elementType)) return E_INVALIDARG;
  array = V_ARRAY(&v);
  VARTYPE stored = VT_EMPTY;
  // The null test must come first, as the later calls need an array. The stored type is compared
  // too because a VARIANT's type can differ from its array's, for example VT_UI4 over VT_I4
  // elements.
  if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &stored)) || stored != elementType)
    return E_INVALIDARG;
  LONG lower = 0, upper = 0;
  HRESULT hr = SafeArrayGetLBound(array, 1, &lower);
  if (SUCCEEDED(hr)) hr = SafeArrayGetUBound(array, 1, &upper);
  if (FAILED(hr)) return hr;
  // Computed in 64 bits, since the span of two LONG bounds can overflow 32. Bounds 0 and -1 give
  // 0, an empty array.
  const int64_t n = static_cast<int64_t>(upper) - lower + 1;
  if (n < 0) return E_INVALIDARG;
  count = static_cast<size_t>(n);
  return S_OK;
}

// Copies the elements out under SafeArrayAccessData.
template <class Element, class Out>
HRESULT CopyElements(SAFEARRAY* array, size_t count, Out& out) {
  // Filled apart and moved to `out` at the end, so a failed access leaves the caller's vector
  // untouched.
  Out values;
  if (count > 0) {
    void* data = nullptr;
    const HRESULT hr = SafeArrayAccessData(array, &data);
    if (FAILED(hr)) return hr;
    const auto* elements = static_cast<const Element*>(data);
    for (size_t i = 0; i < count; ++i) {
      // The length comes from the BSTR itself, so embedded null characters are kept.
      if constexpr (std::is_same_v<Element, BSTR>)
        values.emplace_back(elements[i] ? std::u16string(elements[i], SysStringLen(elements[i])) : std::u16string());
      else
        values.push_back(elements[i]);
    }
    SafeArrayUnaccessData(array);
  }
  out = std::move(values);
  return S_OK;
}

}  // namespace

HRESULT ReadUInt32Array(const VARIANT& v, std::vector<uint32_t>& out) {
  // Only VT_I4 arrays are checked as signed; every other type is checked against VT_UI4, and
  // CheckedArray refuses it unless it matches.
  const VARTYPE element = V_VT(&v) == (VT_ARRAY | VT_I4) ? VT_I4 : VT_UI4;
  SAFEARRAY* array = nullptr;
  size_t count = 0;
  HRESULT hr = CheckedArray(v, element, array, count);
  if (SUCCEEDED(hr) && SafeArrayGetElemsize(array) != 4) hr = E_INVALIDARG;
  return FAILED(hr) ? hr : CopyElements<uint32_t>(array, count, out);
}

HRESULT ReadBstrArray(const VARIANT& v, std::vector<std::u16string>& out) {
  SAFEARRAY* array = nullptr;
  size_t count = 0;
  const HRESULT hr = CheckedArray(v, VT_BSTR, array, count);
  return FAILED(hr) ? hr : CopyElements<BSTR>(array, count, out);
}

HRESULT MakeUInt32Array(const std::vector<uint32_t>& values, VARIANT* out) {
  // The storage has exactly values.size() elements, and the copy cannot fail, so errors come only
  // from MakeVectorArray itself.
  return MakeVectorArray(VT_UI4, values.size(), out, [&](void* data) {
    std::copy(values.begin(), values.end(), static_cast<uint32_t*>(data));
    return S_OK;
  });
}
