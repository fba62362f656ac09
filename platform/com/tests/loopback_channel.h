// A proxy channel for tests: calls are served on the calling thread, straight from the object's
// type-information table, as the owner of an object would serve them.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

namespace zr::testing {

class LoopbackChannel final : public InvokeChannel {
 public:
  explicit LoopbackChannel(IUnknown* object) : object_(object) {}
  HRESULT Invoke(REFIID iid, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                 UINT* argErr) override {
    ++invokes;
    const InterfaceInfo* info = FindInterfaceInfo(iid);
    if (!info) return E_NOINTERFACE;
    void* itf = nullptr;
    HRESULT hr = object_->QueryInterface(iid, &itf);
    if (FAILED(hr)) return hr;
    auto* self = static_cast<IUnknown*>(itf);
    hr = TableInvoke(*info, self, dispid, flags, params, result, excepInfo, argErr);
    self->Release();
    return hr;
  }
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) override {
    ComPtr<IDispatch> d = QueryAs<IDispatch>(object_.Get());
    return d->GetIDsOfNames(IID_NULL, names, count, 0, ids);
  }
  HRESULT QueryInterface(REFIID iid) override {
    ComPtr<IUnknown> asked;
    return object_->QueryInterface(iid, asked.ReleaseAndGetVoidAddress());
  }
  int invokes = 0;

 private:
  ComPtr<IUnknown> object_;
};

}  // namespace zr::testing
