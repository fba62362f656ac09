// Owning holders for BSTR and VARIANT values: freed or cleared when they go out of scope.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/com/oleauto.h"

namespace zr {

// One BSTR, freed on destruction. Null counts as the empty string where a text is read.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text) : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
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
  std::u16string Text() const { return value_ ? std::u16string(value_, SysStringLen(value_)) : std::u16string(); }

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

 private:
  VARIANT value_;
};

}  // namespace zr
