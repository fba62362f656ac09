// Reporting of engine failures to a caller's ITranslationError.
#include "engine/server/translation_error_helper.h"

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "engine/server/error_table.h"
#include "platform/com/error_info.h"
#include "platform/kernel/code_pages.h"

ITranslationErrorHelper::ITranslationErrorHelper(IUnknown* errorInterface) {
  if (errorInterface) errorInterface->QueryInterface(IID_ITranslationError, error_.ReleaseAndGetVoidAddress());
}

HRESULT ITranslationErrorHelper::LogError(LONG severity, LONG code, const VARIANT* arg1, const VARIANT* arg2,
                                          const VARIANT* arg3, const VARIANT* arg4, const OLECHAR* summary) {
  // Without an error interface an error's words still go with the failing call, as its error
  // information, to a caller that gave none.
  if (!error_ && severity < kSeverityError) return S_OK;
  const VARIANT* given[4] = {arg1, arg2, arg3, arg4};
  zr::Variant args[4];
  for (int i = 0; i < 4; ++i) {
    if (!given[i]) continue;
    HRESULT hr = VariantCopy(args[i].Get(), given[i]);
    if (FAILED(hr)) {
      VariantClear(args[i].Get());
      V_VT(args[i].Get()) = VT_ERROR;
      V_ERROR(args[i].Get()) = hr;
    }
  }
  zr::Bstr text;
  if (summary) {
    text = zr::Bstr(std::u16string_view(summary));
  } else {
    text = zr::Bstr(
        zr::ToUtf16(ErrorText(code, args[0].Get(), args[1].Get(), args[2].Get(), args[3].Get(), nullptr), CP_ACP));
  }
  if (error_)
    zr::ThrowIfFailed(
        error_->LogError(severity, code, *args[0].Get(), *args[1].Get(), *args[2].Get(), *args[3].Get(), text.Get()));

  zr::ComPtr<ICreateErrorInfo> create;
  if (SUCCEEDED(CreateErrorInfo(create.GetAddressOf()))) {
    create->SetDescription(text.Get());
    zr::ComPtr<IErrorInfo> info;
    if (SUCCEEDED(create.As(&info))) SetErrorInfo(0, info.Get());
  }
  return S_OK;
}

bool CheckCodePage(IUnknown* errorInterface, UINT codePage) {
  CPINFO info;
  if (GetCPInfo(codePage, &info)) return true;
  if (errorInterface) {
    zr::Variant page;
    V_VT(page.Get()) = VT_I4;
    V_I4(page.Get()) = static_cast<LONG>(codePage);
    // The severity is an error: the engine cannot translate without the page.
    ITranslationErrorHelper(errorInterface).LogError(kSeverityError, 33, page.Get());
  }
  return false;
}
