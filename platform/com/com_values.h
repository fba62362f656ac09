// Owning holders for BSTR, VARIANT and EXCEPINFO values: freed or cleared when they go out of scope.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/com/oleauto.h"

namespace zr {

// The text of a BSTR this code does not own; null counts as the empty string.
inline std::u16string BstrText(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

// Out-parameters of automation methods: E_POINTER for a null one; a BSTR that cannot be made is
// E_OUTOFMEMORY.
inline HRESULT PutBstr(BSTR* out, std::u16string_view text) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}
inline HRESULT PutFlag(LONG* out, bool on) {
  if (!out) return E_POINTER;
  *out = on ? 1 : 0;
  return S_OK;
}

// One BSTR, freed on destruction. Null counts as the empty string where a text is read.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text) : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  // Takes over a BSTR someone else allocated.
  static Bstr Adopt(BSTR text) {
    Bstr owner;
    owner.value_ = text;
    return owner;
  }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  Bstr(Bstr&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  Bstr& operator=(Bstr&& other) noexcept {
    std::swap(value_, other.value_);
    return *this;
  }
  ~Bstr() { SysFreeString(value_); }

  BSTR Get() const { return value_; }
  BSTR* ReleaseAndGetAddressOf() {
    SysFreeString(std::exchange(value_, nullptr));
    return &value_;
  }
  BSTR Detach() { return std::exchange(value_, nullptr); }
  std::u16string Text() const { return BstrText(value_); }

 private:
  BSTR value_ = nullptr;
};

// One VARIANT, cleared on destruction.
class Variant {
 public:
  Variant() { VariantInit(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&value_); }

  VARIANT* Get() { return &value_; }
  const VARIANT* Get() const { return &value_; }
  // Clears the value and gives its address, for a call that fills it in.
  VARIANT* ReleaseAndGetAddressOf() {
    VariantClear(&value_);
    return &value_;
  }
  // Hands the value to the caller, who then clears it, and leaves this one empty.
  VARIANT Detach() {
    VARIANT out = value_;
    VariantInit(&value_);
    return out;
  }

 private:
  VARIANT value_;
};

// One EXCEPINFO whose three strings are freed on destruction.
class ExcepInfo {
 public:
  ExcepInfo() = default;
  ExcepInfo(const ExcepInfo&) = delete;
  ExcepInfo& operator=(const ExcepInfo&) = delete;
  ~ExcepInfo() { Clear(); }

  EXCEPINFO* Get() { return &value_; }
  const EXCEPINFO& operator*() const { return value_; }
  const EXCEPINFO* operator->() const { return &value_; }
  // Frees the strings and zeroes every field.
  void Clear() {
    SysFreeString(value_.bstrSource);
    SysFreeString(value_.bstrDescription);
    SysFreeString(value_.bstrHelpFile);
    value_ = EXCEPINFO{};
  }
  // Hands the value to the caller, who then frees its strings, and leaves this one empty.
  EXCEPINFO Detach() { return std::exchange(value_, EXCEPINFO{}); }

 private:
  EXCEPINFO value_{};
};

}  // namespace zr
