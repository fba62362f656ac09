// Values handed out by the browsing objects.
#include "engine/browsing/browsing_values.h"

#include "platform/com/com_ptr.h"
#include "platform/com/error_info.h"
#include "platform/kernel/code_pages.h"

// Turns texts and caught exceptions into COM results; *out is written only once the new BSTR
// exists, so a failed allocation leaves it as it was.
HRESULT Answer(BSTR* out, std::u16string_view text) {
  if (!out) return E_POINTER;
  BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!copy) return E_OUTOFMEMORY;
  *out = copy;
  return S_OK;
}

HRESULT CaughtBrowsingResult() {
  try {
    // Rethrows the exception being handled so the clauses below can sort it by type.
    throw;
  } catch (const zr::ComError& error) {
    if (*error.what() != '\0') {
      zr::ComPtr<ICreateErrorInfo> create;
      zr::ComPtr<IErrorInfo> info;
      const zr::Bstr description{zr::Utf8ToUtf16(error.what())};
      // If the error object cannot be made, the HRESULT still goes back, only without its words.
      if (SUCCEEDED(CreateErrorInfo(create.GetAddressOf())) && SUCCEEDED(create->SetDescription(description.Get())) &&
          SUCCEEDED(create.As(&info)))
        SetErrorInfo(0, info.Get());
    }
    return error.Result();
  } catch (...) {
    return zr::CaughtComResult();
  }
}
