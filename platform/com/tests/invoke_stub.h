// Test object: an IDispatch whose Invoke counts its calls and runs the test's function (on the
// thread the call arrives on); its other methods answer E_NOTIMPL.
#pragma once

#include <atomic>
#include <functional>

#include "platform/com/com_object.h"

namespace zr::testing {

class InvokeStub : public ComObject<IDispatch> {
 public:
  InvokeStub() = default;
  explicit InvokeStub(std::function<void(VARIANT*)> body) : body(std::move(body)) {}

  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    ++calls;
    if (body) body(result);
    return S_OK;
  }

  std::atomic<int> calls{0};
  // Runs for each call; `result` may be null.
  std::function<void(VARIANT* result)> body;
};

}  // namespace zr::testing
