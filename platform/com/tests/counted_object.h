// Test object that counts its live instances, for tests of who AddRefs and Releases.
#pragma once

#include "platform/com/com_object.h"

namespace zr::testing {

// An IDispatch whose methods all answer E_NOTIMPL; `live` counts instances not yet destroyed.
class CountedDispatch : public ComObject<IDispatch> {
 public:
  static inline int live = 0;
  CountedDispatch() { ++live; }
  ~CountedDispatch() override { --live; }
  ULONG Count() {
    AddRef();
    return Release();
  }

  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

}  // namespace zr::testing
