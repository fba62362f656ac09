// zr::ClassFactory: the IClassFactory of a COM class that is created with its default constructor.
#pragma once

#include <atomic>
#include <new>

#include "platform/com/com_object.h"

namespace zr {

// Creates instances of T (a ComObject) for CoCreateInstance. LockServer counts in `locks`, which
// the server owns and consults before it unloads or exits (DllCanUnloadNow, its lock count);
// with no counter given LockServer has no effect. Aggregation is refused.
template <class T>
class ClassFactory : public ComObject<IClassFactory> {
 public:
  explicit ClassFactory(std::atomic<LONG>* locks = nullptr) : locks_(locks) {}

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    T* object = new (std::nothrow) T;
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
  }

  HRESULT LockServer(BOOL lock) override {
    if (locks_) {
      if (lock)
        ++*locks_;
      else
        --*locks_;
    }
    return S_OK;
  }

 private:
  std::atomic<LONG>* locks_;
};

}  // namespace zr
