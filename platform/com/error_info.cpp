// The error object of CreateErrorInfo and the per-thread slot of SetErrorInfo/GetErrorInfo.
#include "platform/com/error_info.h"

#include <mutex>

#include "platform/com/com_object.h"
#include "platform/com/com_values.h"

namespace {

// Holds one BSTR field; null means never set.
class OwnedText {
 public:
  HRESULT Set(LPOLESTR text) {
    zr::Bstr fresh;
    if (text) {
      fresh = zr::Bstr::Adopt(SysAllocString(text));
      if (!fresh.Get()) return E_OUTOFMEMORY;
    }
    text_ = std::move(fresh);
    return S_OK;
  }
  HRESULT CopyTo(BSTR* out) const {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!text_.Get()) return S_OK;
    *out = SysAllocStringLen(text_.Get(), SysStringLen(text_.Get()));
    return *out ? S_OK : E_OUTOFMEMORY;
  }

 private:
  zr::Bstr text_;
};

// The error object: written through ICreateErrorInfo, read through IErrorInfo. A mutex guards
// the fields because the object may be handed to another thread with the error.
class ErrorInfo : public zr::ComObject<IErrorInfo, ICreateErrorInfo> {
 public:
  HRESULT GetGUID(GUID* out) override {
    if (!out) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    *out = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR* out) override { return Read(source_, out); }
  HRESULT GetDescription(BSTR* out) override { return Read(description_, out); }
  HRESULT GetHelpFile(BSTR* out) override { return Read(helpFile_, out); }
  HRESULT GetHelpContext(DWORD* out) override {
    if (!out) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    *out = helpContext_;
    return S_OK;
  }

  HRESULT SetGUID(REFGUID guid) override {
    std::lock_guard lock(mutex_);
    guid_ = guid;
    return S_OK;
  }
  HRESULT SetSource(LPOLESTR text) override { return Write(source_, text); }
  HRESULT SetDescription(LPOLESTR text) override { return Write(description_, text); }
  HRESULT SetHelpFile(LPOLESTR text) override { return Write(helpFile_, text); }
  HRESULT SetHelpContext(DWORD context) override {
    std::lock_guard lock(mutex_);
    helpContext_ = context;
    return S_OK;
  }

 private:
  HRESULT Read(const OwnedText& field, BSTR* out) {
    std::lock_guard lock(mutex_);
    return field.CopyTo(out);
  }
  HRESULT Write(OwnedText& field, LPOLESTR text) {
    std::lock_guard lock(mutex_);
    return field.Set(text);
  }

  std::mutex mutex_;
  GUID guid_{};
  OwnedText source_;
  OwnedText description_;
  OwnedText helpFile_;
  DWORD helpContext_ = 0;
};

// The calling thread's current error object; released when the thread ends.
thread_local zr::ComPtr<IErrorInfo> t_errorInfo;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** out) {
  if (!out) return E_INVALIDARG;
  auto* object = new (std::nothrow) ErrorInfo;
  *out = object;
  return object ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* perrinfo) {
  if (reserved != 0) return E_INVALIDARG;
  t_errorInfo = zr::ComPtr<IErrorInfo>(perrinfo);
  return S_OK;
}

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  *pperrinfo = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  *pperrinfo = t_errorInfo.Detach();
  return *pperrinfo ? S_OK : S_FALSE;
}
