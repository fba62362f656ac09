// zr::ComPtr: an owning smart pointer to a COM interface that releases its reference when it goes.
#pragma once

#include <type_traits>
#include <utility>

#include "platform/com/unknown.h"

namespace zr {

// The IID of an interface type: its `iid` member.
template <class T>
constexpr const IID& IidOf() {
  return T::iid;
}

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a new reference to p.
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> ComPtr(const ComPtr<U>& other) : ComPtr(static_cast<T*>(other.Get())) {}
  ~ComPtr() { Reset(); }

  ComPtr& operator=(const ComPtr& other) {
    ComPtr(other).Swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    ComPtr(std::move(other)).Swap(*this);
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  // Adopts a reference the caller already owns (no AddRef).
  static ComPtr Adopt(T* p) {
    ComPtr result;
    result.p_ = p;
    return result;
  }
  void Attach(T* p) {
    Reset();
    p_ = p;
  }
  // Gives up ownership of the reference without releasing it.
  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  void Swap(ComPtr& other) noexcept { std::swap(p_, other.p_); }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // For out-parameters: releases the current reference, then the address to fill.
  T** ReleaseAndGetAddressOf() {
    Reset();
    return &p_;
  }
  // The address of the pointer, without releasing it (for in/out use).
  T** GetAddressOf() { return &p_; }
  // An out-parameter of type void** for QueryInterface-style calls; the current reference is
  // released first.
  void** ReleaseAndGetVoidAddress() {
    Reset();
    return reinterpret_cast<void**>(&p_);
  }

  // A new reference in *out (which may then be owned by the caller).
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p_;
    if (p_) p_->AddRef();
    return S_OK;
  }
  // Queries the object for interface U.
  template <class U>
  HRESULT As(ComPtr<U>* out) const {
    if (!p_) return E_POINTER;
    return p_->QueryInterface(IidOf<U>(), out->ReleaseAndGetVoidAddress());
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

// Queries any interface pointer for interface T; null when p is null or lacks T.
template <class T, class U>
ComPtr<T> QueryAs(U* p) {
  ComPtr<T> result;
  if (p) p->QueryInterface(IidOf<T>(), result.ReleaseAndGetVoidAddress());
  return result;
}

}  // namespace zr
