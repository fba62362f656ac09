// zr::ComObject: the base of every COM class written in this system (reference count and QueryInterface).
#pragma once

#include <atomic>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace zr {

namespace detail {
template <class I>
concept HasParent = requires {
  typename I::Parent;
};

// The interface I of object `self` when riid names I or any interface I extends; else null.
template <class I, class Self>
void* FindInChain(Self* self, REFIID riid) {
  I* itf = static_cast<I*>(self);
  if (IsEqualGUID(riid, I::iid)) return itf;
  if constexpr (HasParent<I>) {
    using P = typename I::Parent;
    if constexpr (!std::is_same_v<P, IUnknown>) {
      if (void* found = FindInChain<P>(itf, riid)) return found;
    }
  }
  return nullptr;
}
}  // namespace detail

// Derive a COM class from ComObject<I1, I2, ...> with one entry per interface it implements
// (each extended interface, such as IDispatch under a dual interface or IPersist under
// IPersistStream, is found through the listed one). The object is born with one reference,
// owned by whoever called `new` (MakeObject wraps it in a ComPtr); it deletes itself when the
// count falls to zero. IUnknown is always the first listed interface, so its pointer is the
// object's identity. The count is atomic; the object itself adds no locking.
template <class... Interfaces>
class ComObject : public Interfaces... {
  static_assert(sizeof...(Interfaces) > 0, "a COM class implements at least one interface");

 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    void* found = nullptr;
    if (IsEqualGUID(riid, IID_IUnknown))
      found = Identity();
    else
      ((found = found ? found : detail::FindInChain<Interfaces>(this, riid)), ...);
    *ppv = found;
    if (!found) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG Release() override {
    ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

  // The pointer that QueryInterface(IID_IUnknown) gives.
  IUnknown* Identity() { return static_cast<First*>(this); }

 protected:
  virtual ~ComObject() = default;

 private:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
  std::atomic<ULONG> refs_{1};
};

// A new object of class T holding its first reference.
template <class T, class... Args>
ComPtr<T> MakeObject(Args&&... args) {
  return ComPtr<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace zr
