// GUID, IID and CLSID: 128-bit identifiers of classes and interfaces, their text form and literals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/com/hresult.h"
#include "platform/kernel/types.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPGUID = GUID*;
using LPCLSID = CLSID*;

constexpr bool IsEqualGUID(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
constexpr bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }
constexpr bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};
inline constexpr CLSID CLSID_NULL{};

namespace zr {

namespace detail {
consteval uint32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  throw "GUID literal: not a hexadecimal digit";
}
consteval uint32_t HexField(const char* text, size_t pos, size_t digits) {
  uint32_t value = 0;
  for (size_t i = 0; i < digits; ++i) value = (value << 4) | HexDigit(text[pos + i]);
  return value;
}
}  // namespace detail

// A GUID from its registry text "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", with or without braces,
// at compile time; malformed text does not compile.
template <size_t N>
consteval GUID MakeGuid(const char (&text)[N]) {
  static_assert(N == 37 || N == 39, "GUID literal must be 36 characters, or 38 with braces");
  const char* p = text;
  if constexpr (N == 39) {
    if (text[0] != '{' || text[37] != '}') throw "GUID literal: unbalanced braces";
    p = text + 1;
  }
  if (p[8] != '-' || p[13] != '-' || p[18] != '-' || p[23] != '-') throw "GUID literal: misplaced dash";
  GUID g{};
  g.Data1 = detail::HexField(p, 0, 8);
  g.Data2 = static_cast<uint16_t>(detail::HexField(p, 9, 4));
  g.Data3 = static_cast<uint16_t>(detail::HexField(p, 14, 4));
  g.Data4[0] = static_cast<uint8_t>(detail::HexField(p, 19, 2));
  g.Data4[1] = static_cast<uint8_t>(detail::HexField(p, 21, 2));
  for (size_t i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<uint8_t>(detail::HexField(p, 24 + 2 * i, 2));
  return g;
}

// Hash for unordered containers keyed by GUID.
struct GuidHash {
  size_t operator()(const GUID& g) const noexcept {
    uint64_t a = (static_cast<uint64_t>(g.Data1) << 32) | (static_cast<uint64_t>(g.Data2) << 16) | g.Data3;
    uint64_t b = 0;
    for (int i = 0; i < 8; ++i) b = (b << 8) | g.Data4[i];
    return std::hash<uint64_t>{}(a ^ (b * 0x9E3779B97F4A7C15ull));
  }
};

}  // namespace zr

template <>
struct std::hash<GUID> : zr::GuidHash {};

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces required, as the registry writes it).
// CLSIDFromString answers CO_E_CLASSSTRING, IIDFromString E_INVALIDARG, for anything else; a null
// string gives GUID_NULL and S_OK. *out is GUID_NULL on failure.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* out);
HRESULT IIDFromString(LPCOLESTR text, IID* out);

// Writes the braced upper-case form and its terminator (39 code units) to buffer; returns the
// number of code units written including the terminator, or 0 when cchMax is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax);

// The braced text in a CoTaskMemAlloc'd string the caller frees with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* out);
HRESULT StringFromIID(REFIID iid, LPOLESTR* out);

// A fresh random (version 4) GUID.
HRESULT CoCreateGuid(GUID* out);
