// VARIANT lifetime (init, clear, copy) and conversions between the scalar and string types.
#include "platform/com/oleauto.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/com/unknown.h"
#include "platform/com/element_size.h"
#include "platform/com/variant_types.h"

namespace zr::detail {

// Checks a VARIANT's type tag before touching its value, then clears, copies or converts it.
// Copies and conversions are finished in a local VARIANT, and the destination is cleared and
// overwritten only afterwards, so an earlier failure leaves it untouched. A by-reference source is
// first turned into a view that borrows the target's pointers and so must not be cleared. Numeric
// conversions pass through Number: ToNumber or ParseNumber fills it, then StoreNumber checks the
// range and writes the target type. A destination must already be initialized, because its old tag
// decides what gets freed.
bool IsValidVariantBaseType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT: return true;
    default: return false;
  }
}

}  // namespace zr::detail

namespace {

using zr::detail::IsValidVariantBaseType;

// The vt of a VARIANT that may legally exist: a base type, an array of an array element type,
// or a reference to either (or to a VARIANT).
bool IsValidVariantType(VARTYPE vt) {
  VARTYPE base = vt & VT_TYPEMASK;
  // Any flag bit besides these two makes the type invalid, so the code below has only VT_ARRAY and
  // VT_BYREF to consider.
  if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) return false;
  // Tested ahead of VT_BYREF so that a reference to an array, which carries both flags, is judged
  // by its element type too.
  if (vt & VT_ARRAY) return zr::SafeArrayElementSize(base) != 0;
  // VT_VARIANT is accepted here but is missing from the base list, so it can stand behind a
  // reference but not be held directly.
  if (vt & VT_BYREF) return base == VT_VARIANT || (IsValidVariantBaseType(base) && base != VT_EMPTY && base != VT_NULL);
  return IsValidVariantBaseType(base);
}

}  // namespace

// Neither reads nor frees the old contents, so it suits raw storage; used on a VARIANT that owns
// something, it would leak it. The value itself is left unset.
void VariantInit(VARIANTARG* v) {
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
}

// Frees what the tag says the VARIANT owns and leaves it VT_EMPTY, so clearing it twice does no
// harm.
HRESULT VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  if (!IsValidVariantType(v->vt)) return DISP_E_BADVARTYPE;
  // A by-reference VARIANT owns nothing: its target belongs to someone else, so only the pointer
  // is forgotten.
  if (!(v->vt & VT_BYREF)) {
    if (v->vt & VT_ARRAY) {
      if (v->parray) {
        HRESULT hr = SafeArrayDestroy(v->parray);
        // Returning here keeps the tag and the pointer, so the VARIANT still owns the array that
        // could not be destroyed.
        if (FAILED(hr)) return hr;
      }
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    } else if (v->vt == VT_UNKNOWN || v->vt == VT_DISPATCH) {
      // IDispatch derives from IUnknown, so punkVal serves for both interface types. A null
      // pointer is a legal value and is skipped.
      if (v->punkVal) v->punkVal->Release();
    }
  }
  v->vt = VT_EMPTY;
  v->llVal = 0;
  return S_OK;
}

namespace {

// Makes *dest (uninitialized) a deep copy of the by-value or by-reference VARIANT *src.
HRESULT CopyInto(VARIANT* dest, const VARIANT* src) {
  // Built locally so that *dest is written only on success; dest is raw storage and is therefore
  // not cleared first.
  VARIANT out;
  VariantInit(&out);
  out.vt = src->vt;
  out.llVal = src->llVal;
  // A copied reference keeps pointing at the same target, which neither VARIANT owns, so the raw
  // pointer copy above is enough for it.
  if (!(src->vt & VT_BYREF)) {
    if (src->vt & VT_ARRAY) {
      // Drops the source's array pointer that came over with llVal, so that out does not refer to
      // an array owned by src. A null array copies as null.
      out.parray = nullptr;
      if (src->parray) {
        HRESULT hr = SafeArrayCopy(src->parray, &out.parray);
        if (FAILED(hr)) return hr;
      }
    } else if (src->vt == VT_BSTR) {
      if (src->bstrVal) {
        // Copying by byte length keeps embedded nulls and an odd final byte. A null BSTR stays
        // null and does not become an empty string.
        out.bstrVal =
            SysAllocStringByteLen(reinterpret_cast<const char*>(src->bstrVal), SysStringByteLen(src->bstrVal));
        if (!out.bstrVal) return E_OUTOFMEMORY;
      }
    } else if ((src->vt == VT_UNKNOWN || src->vt == VT_DISPATCH) && src->punkVal) {
      // Both VARIANTs now share one object, and each gives up its own reference in VariantClear.
      src->punkVal->AddRef();
    }
  }
  *dest = out;
  return S_OK;
}

// A by-value view (not a copy) of what the reference VARIANT *src points to.
HRESULT Dereference(const VARIANT* src, VARIANT* view) {
  // The view takes no reference and allocates nothing, so it is valid only while the target lives,
  // and calling VariantClear on it would free the target's data.
  VariantInit(view);
  VARTYPE vt = src->vt & ~VT_BYREF;
  if (!src->byref) return E_INVALIDARG;
  if (vt == VT_VARIANT) {
    // Only one level is followed: a reference to a VARIANT that is itself a reference is refused.
    if (src->pvarVal->vt & VT_BYREF) return E_INVALIDARG;
    *view = *src->pvarVal;
    return S_OK;
  }
  view->vt = vt;
  if (vt & VT_ARRAY) {
    // For an array, byref points to the variable holding the array pointer, hence the extra
    // indirection.
    view->parray = *src->pparray;
    return S_OK;
  }
  // Every member of the value union starts at the same place.
  if (size_t n = zr::ScalarSize(vt)) {
    std::memcpy(&view->llVal, src->byref, n);
    return S_OK;
  }
  if (vt != VT_BSTR && vt != VT_UNKNOWN && vt != VT_DISPATCH) return DISP_E_BADVARTYPE;
  // Fetches the string or interface pointer from the variable that byref points to; the caller has
  // to copy or AddRef it to keep it.
  std::memcpy(&view->byref, src->byref, sizeof(void*));
  return S_OK;
}

// The tail of both copies: a deep copy of src replaces dest, which is cleared only once the copy
// is made; when clearing fails, the copy is freed and dest left as it was.
HRESULT CopyOver(VARIANT* dest, const VARIANT* src) {
  VARIANT copy;
  // Copying before clearing matters when dest holds the last reference to the object src names:
  // AddRef takes the count from 1 to 2 and the clear brings it back to 1. The other order would
  // destroy the object first.
  HRESULT hr = CopyInto(&copy, src);
  if (FAILED(hr)) return hr;
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

}  // namespace

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  // Only src is checked here; a bad tag in dest comes back as DISP_E_BADVARTYPE from the
  // VariantClear inside CopyOver.
  if (!IsValidVariantType(src->vt)) return DISP_E_BADVARTYPE;
  return CopyOver(dest, src);
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!IsValidVariantType(src->vt)) return DISP_E_BADVARTYPE;
  if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
  VARIANT view;
  HRESULT hr = Dereference(src, &view);
  if (FAILED(hr)) return hr;
  // CopyOver makes the deep copy, so the borrowed view is simply abandoned.
  return CopyOver(dest, &view);
}

// ---- VariantChangeType -------------------------------------------------------------------------
namespace {

// A numeric value on its way between types: exact as an integer when it came from one.
struct Number {
  // When set, StoreInteger skips rounding. Text counts as an integer only without a point or
  // exponent, so "1e3" does not set it.
  bool isInteger;
  long double value;  // exact for every 64-bit integer
};

struct IntegerRange {
  VARTYPE vt;
  long double min;
  long double max;
};

// Limits are inclusive. The table also defines which types count as integer targets, so a type
// added here needs a case in StoreInteger as well.
constexpr IntegerRange kIntegerRanges[] = {
    {VT_I1, -128.0L, 127.0L},
    {VT_UI1, 0.0L, 255.0L},
    {VT_I2, -32768.0L, 32767.0L},
    {VT_UI2, 0.0L, 65535.0L},
    {VT_I4, -2147483648.0L, 2147483647.0L},
    {VT_INT, -2147483648.0L, 2147483647.0L},
    {VT_UI4, 0.0L, 4294967295.0L},
    {VT_UINT, 0.0L, 4294967295.0L},
    {VT_I8, -9223372036854775808.0L, 9223372036854775807.0L},
    {VT_UI8, 0.0L, 18446744073709551615.0L},
};

const IntegerRange* IntegerRangeOf(VARTYPE vt) {
  for (const auto& range : kIntegerRanges)
    if (range.vt == vt) return &range;
  return nullptr;
}

// Types left out here, such as VT_CY and VT_DATE, can be copied to their own type, but converting
// another type to them gives DISP_E_TYPEMISMATCH.
bool IsNumericTarget(VARTYPE vt) { return IntegerRangeOf(vt) || vt == VT_R4 || vt == VT_R8; }

std::string Ascii(BSTR text) {
  std::string out;
  UINT n = SysStringLen(text);
  out.reserve(n);
  // A unit outside ASCII becomes \x01, which is no digit, sign, space or letter, so the parser and
  // the word comparison both reject it.
  for (UINT i = 0; i < n; ++i) out.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '\x01');
  return out;
}

BSTR FromAscii(const std::string& text) {
  std::u16string wide(text.begin(), text.end());
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// b must be in lower case, since only a is lowered before comparing.
bool EqualsIgnoreCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

// Parses a decimal number with optional sign, fraction and exponent, spaces around it allowed.
HRESULT ParseNumber(BSTR text, Number* out) {
  std::string s = Ascii(text);
  size_t begin = s.find_first_not_of(" \t");
  size_t end = s.find_last_not_of(" \t");
  // Empty or blank text is a mismatch and not zero, unlike VT_EMPTY, which ToNumber reads as 0.
  if (begin == std::string::npos) return DISP_E_TYPEMISMATCH;
  s = s.substr(begin, end - begin + 1);
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  size_t digits = 0;
  bool fraction = false;
  // Checks the form by hand before from_chars sees it, which keeps out words such as "inf". "5."
  // and ".5" pass, "." fails for lack of digits, and "1.2.3" stops at the second point and fails
  // the end check.
  while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == '.' && !fraction))) {
    if (s[i] == '.')
      fraction = true;
    else
      ++digits;
    ++i;
  }
  if (digits == 0) return DISP_E_TYPEMISMATCH;
  bool exponent = false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    exponent = true;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
    if (expDigits == 0) return DISP_E_TYPEMISMATCH;
  }
  if (i != s.size()) return DISP_E_TYPEMISMATCH;
  // from_chars reads the C form whatever the process locale says.
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  const char* last = s.data() + s.size();
  out->isInteger = !fraction && !exponent;
  if (out->isInteger) {
    long long whole;
    auto [wholeEnd, wholeEc] = std::from_chars(first, last, whole);
    if (wholeEc == std::errc() && wholeEnd == last) {
      out->value = static_cast<long double>(whole);
      return S_OK;
    }
    // "18446744073709551615" exceeds the signed range and is read as unsigned. A negative number
    // beyond the range fails the unsigned read, which takes no minus sign, and goes on to the real
    // one.
    if (wholeEc != std::errc::result_out_of_range) return DISP_E_TYPEMISMATCH;
    // Beyond the signed range: exact when it fits unsigned, else read as a real below.
    unsigned long long big;
    auto [bigEnd, bigEc] = std::from_chars(first, last, big);
    if (bigEc == std::errc() && bigEnd == last) {
      out->value = static_cast<long double>(big);
      return S_OK;
    }
  }
  double real;
  auto [realEnd, realEc] = std::from_chars(first, last, real);
  if (realEc == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
  if (realEc != std::errc() || realEnd != last) return DISP_E_TYPEMISMATCH;
  out->value = real;
  return S_OK;
}

// The numeric value of a by-value source, or DISP_E_TYPEMISMATCH when it has none.
HRESULT ToNumber(const VARIANT& v, Number* out) {
  switch (v.vt) {
    case VT_EMPTY: *out = {true, 0}; return S_OK;
    case VT_I1: *out = {true, static_cast<long double>(v.cVal)}; return S_OK;
    case VT_UI1: *out = {true, static_cast<long double>(v.bVal)}; return S_OK;
    case VT_I2: *out = {true, static_cast<long double>(v.iVal)}; return S_OK;
    case VT_UI2: *out = {true, static_cast<long double>(v.uiVal)}; return S_OK;
    case VT_I4:
    case VT_INT: *out = {true, static_cast<long double>(v.lVal)}; return S_OK;
    case VT_UI4:
    case VT_UINT: *out = {true, static_cast<long double>(v.ulVal)}; return S_OK;
    case VT_I8: *out = {true, static_cast<long double>(v.llVal)}; return S_OK;
    case VT_UI8: *out = {true, static_cast<long double>(v.ullVal)}; return S_OK;
    case VT_R4: *out = {false, static_cast<long double>(v.fltVal)}; return S_OK;
    case VT_R8: *out = {false, static_cast<long double>(v.dblVal)}; return S_OK;
    // True counts as -1, the value of VARIANT_TRUE, so converting it to VT_I4 gives -1 and not 1.
    case VT_BOOL: *out = {true, v.boolVal ? -1.0L : 0.0L}; return S_OK;
    case VT_BSTR: {
      HRESULT hr = ParseNumber(v.bstrVal, out);
      // Only text that is not a number is tried as a word; an overflow is returned as it is. The
      // text is not trimmed here.
      if (hr == DISP_E_TYPEMISMATCH) {
        std::string s = Ascii(v.bstrVal);
        if (EqualsIgnoreCase(s, "true"))
          *out = {true, -1.0L}, hr = S_OK;
        else if (EqualsIgnoreCase(s, "false"))
          *out = {true, 0.0L}, hr = S_OK;
      }
      return hr;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

// Stores n as integer type range->vt, rounding half to even; DISP_E_OVERFLOW outside the range.
HRESULT StoreInteger(Number n, const IntegerRange& range, VARIANT* out) {
  long double v = n.value;
  // NaN compares false with both limits and would slip through the range check. Infinities are
  // caught by that check.
  if (std::isnan(v)) return DISP_E_OVERFLOW;
  if (!n.isInteger) {
    long double r = std::nearbyint(v);  // default rounding mode: half to even
    v = r;
  }
  // The limits apply after rounding: for VT_UI1, 255.4 becomes 255 and fits, while 255.5 becomes
  // 256 and overflows.
  if (v < range.min || v > range.max) return DISP_E_OVERFLOW;
  out->vt = range.vt;
  // Zeroes the whole value so that a narrow member leaves no stale bytes beside it.
  out->llVal = 0;
  switch (range.vt) {
    case VT_I1: out->cVal = static_cast<CHAR>(static_cast<int>(v)); break;
    case VT_UI1: out->bVal = static_cast<BYTE>(v); break;
    case VT_I2: out->iVal = static_cast<SHORT>(v); break;
    case VT_UI2: out->uiVal = static_cast<USHORT>(v); break;
    case VT_I4:
    case VT_INT: out->lVal = static_cast<LONG>(v); break;
    case VT_UI4:
    case VT_UINT: out->ulVal = static_cast<ULONG>(v); break;
    case VT_I8: out->llVal = static_cast<LONGLONG>(v); break;
    case VT_UI8: out->ullVal = static_cast<ULONGLONG>(v); break;
    default: return DISP_E_BADVARTYPE;
  }
  return S_OK;
}

HRESULT StoreNumber(Number n, VARTYPE vt, VARIANT* out) {
  if (const IntegerRange* range = IntegerRangeOf(vt)) return StoreInteger(n, *range, out);
  if (vt == VT_R4) {
    // Only finite values can overflow, so 1e39 is refused while infinity and NaN pass through to
    // the float.
    if (std::isfinite(n.value) && std::fabs(n.value) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
    out->vt = VT_R4;
    out->llVal = 0;
    out->fltVal = static_cast<float>(n.value);
    return S_OK;
  }
  // Convert calls this only for types IsNumericTarget accepts, so what remains here is VT_R8.
  out->vt = VT_R8;
  out->dblVal = static_cast<double>(n.value);
  return S_OK;
}

// The shortest of fixed and exponent forms with `digits` significant digits ("1.5", "1E+20"),
// with a point whatever the process locale says.
void FormatReal(double value, int digits, char* buffer, size_t size) {
  // One byte is held back for the terminator, because to_chars does not write one.
  auto [end, ec] = std::to_chars(buffer, buffer + size - 1, value, std::chars_format::general, digits);
  if (ec != std::errc()) end = buffer;
  *end = 0;
  for (char* p = buffer; p < end; ++p)
    if (*p == 'e') *p = 'E';
}

HRESULT ToText(const VARIANT& v, uint16_t flags, VARIANT* out) {
  char buffer[64];
  switch (v.vt) {
    case VT_EMPTY: buffer[0] = 0; break;
    case VT_BOOL:
      if (flags & VARIANT_ALPHABOOL)
        std::snprintf(buffer, sizeof buffer, "%s", v.boolVal ? "True" : "False");
      else
        std::snprintf(buffer, sizeof buffer, "%d", v.boolVal ? -1 : 0);
      break;
    // Seven digits for a float and fifteen for a double hide binary noise: 0.1f prints as "0.1",
    // not "0.100000001".
    case VT_R4: FormatReal(v.fltVal, 7, buffer, sizeof buffer); break;
    case VT_R8: FormatReal(v.dblVal, 15, buffer, sizeof buffer); break;
    // Kept apart from the default case, whose signed cast cannot hold values above
    // 9223372036854775807.
    case VT_UI8: std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(v.ullVal)); break;
    default: {
      Number n;
      // Only integer sources get a number here, since reals, booleans and VT_EMPTY are handled
      // above and strings never arrive, so the cast drops no fraction.
      if (FAILED(ToNumber(v, &n))) return DISP_E_TYPEMISMATCH;
      std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(n.value));
    }
  }
  BSTR text = FromAscii(buffer);
  if (!text) return E_OUTOFMEMORY;
  out->vt = VT_BSTR;
  out->bstrVal = text;
  return S_OK;
}

// Converts a by-value source; *out is written only on success.
HRESULT Convert(const VARIANT& src, uint16_t flags, VARTYPE vt, VARIANT* out) {
  // The same type means a deep copy, which is also how arrays and VT_NULL get through; the tests
  // below refuse them for other targets, except VT_EMPTY.
  if (src.vt == vt) return CopyInto(out, &src);
  if (vt == VT_EMPTY) {
    VariantInit(out);
    return S_OK;
  }
  if ((src.vt & VT_ARRAY) || (vt & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
  if (src.vt == VT_NULL) return DISP_E_TYPEMISMATCH;
  if (vt == VT_NULL) return DISP_E_TYPEMISMATCH;
  VARIANT result;
  VariantInit(&result);
  if (vt == VT_BSTR) {
    HRESULT hr = ToText(src, flags, &result);
    if (FAILED(hr)) return hr;
  } else if (vt == VT_ERROR || src.vt == VT_ERROR) {
    // An error code travels only to and from the 32-bit integers, bit for bit.
    VARTYPE other = vt == VT_ERROR ? src.vt : vt;
    if (other != VT_I4 && other != VT_UI4) return DISP_E_TYPEMISMATCH;
    result.vt = vt;
    result.lVal = src.lVal;
  } else if (vt == VT_BOOL) {
    Number n;
    HRESULT hr = ToNumber(src, &n);
    if (FAILED(hr)) return hr;
    result.vt = VT_BOOL;
    // Tests the unrounded value, so 0.5 is true although it would round to 0 as an integer.
    result.boolVal = n.value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (IsNumericTarget(vt)) {
    Number n;
    HRESULT hr = ToNumber(src, &n);
    if (FAILED(hr)) return hr;
    hr = StoreNumber(n, vt, &result);
    if (FAILED(hr)) return hr;
  } else if (vt == VT_UNKNOWN && src.vt == VT_DISPATCH) {
    result.vt = VT_UNKNOWN;
    result.punkVal = src.pdispVal;
    // The result holds its own reference. The reverse, VT_UNKNOWN to VT_DISPATCH, is not offered
    // and ends as a mismatch.
    if (result.punkVal) result.punkVal->AddRef();
  } else {
    return DISP_E_TYPEMISMATCH;
  }
  *out = result;
  return S_OK;
}

}  // namespace

// The locale is ignored: numbers use a point and the Boolean words are English whatever it says.
HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID, uint16_t flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if (!IsValidVariantType(src->vt) || !IsValidVariantType(vt) || (vt & VT_BYREF)) return DISP_E_BADVARTYPE;
  // A shallow view that shares src's pointers; it is dropped without being cleared.
  VARIANT view = *src;
  if (src->vt & VT_BYREF) {
    HRESULT hr = Dereference(src, &view);
    if (FAILED(hr)) return hr;
  }
  VARIANT result;
  HRESULT hr = Convert(view, flags, vt, &result);
  if (FAILED(hr)) return hr;
  // The result is complete by now and shares no storage with src, so dest and src may be the same
  // VARIANT and be converted in place.
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *dest = result;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, uint16_t flags, VARTYPE vt) {
  return VariantChangeTypeEx(dest, src, LOCALE_USER_DEFAULT, flags, vt);
}
