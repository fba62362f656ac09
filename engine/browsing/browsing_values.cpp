// Values handed out by the browsing objects.
#include "engine/browsing/browsing_values.h"

HRESULT Answer(BSTR* out, std::u16string_view text) {
  if (!out) return E_POINTER;
  BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!copy) return E_OUTOFMEMORY;
  *out = copy;
  return S_OK;
}
