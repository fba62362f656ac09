// Encoding and bounded decoding of VARIANTs, BSTRs and SAFEARRAYs.
#include "platform/rpc/variant_codec.h"

#include <limits>
#include <vector>

namespace zr::rpc {

namespace {

// Turns VARIANTs into wire bytes and back, with WriteVariant and ReadVariant as the entry points
// and the other functions as their steps. Arrays of VT_VARIANT recurse through the element
// functions into those same two entry points, and depth counts the nesting. Interface pointers go
// to the ObjectMarshaller. The write side reports an HRESULT; the read side answers a bool, checks
// counts against the bytes left and charges the reader before it allocates strings and arrays.
bool IsArrayElementType(VARTYPE vt) { return SafeArrayElementSize(vt) != 0; }

// What one object reference may make when it is decoded: a proxy for the sender's object, with
// its manager and channel.
constexpr uint64_t kObjectRefCost = 256;

// The fewest bytes one element of type vt takes on the wire.
size_t MinWireSize(VARTYPE vt) {
  // The result is never zero, because ReadArray divides by it. A null or empty string is just its
  // 4-byte count, and an empty variant just its 2-byte vt.
  if (size_t n = ScalarSize(vt)) return n;
  switch (vt) {
    case VT_BSTR: return 4;
    case VT_VARIANT: return 2;
    default: return 1;  // a ref tag
  }
}

// Null and empty stay distinct: a null BSTR goes out as the marker 0xFFFFFFFF, an empty one as
// count 0.
void WriteBstr(WireWriter& out, BSTR b) { out.String(b, SysStringByteLen(b), b == nullptr); }

bool ReadBstr(WireReader& in, BSTR* b) {
  const uint8_t* data = nullptr;
  uint32_t bytes = 0;
  bool isNull = false;
  if (!in.String(&data, &bytes, &isNull)) return false;
  if (isNull) {
    *b = nullptr;
    return true;
  }
  // The length prefix and the terminator besides the text, in a block of the heap's own.
  if (!in.Charge(AllocationCost(uint64_t{bytes} + sizeof(uint32_t) + sizeof(OLECHAR)))) return false;
  *b = SysAllocStringByteLen(reinterpret_cast<const char*>(data), bytes);
  // A failed allocation answers false while in.ok() stays true, so callers must heed the result
  // and not only the reader's state.
  return *b != nullptr;
}

HRESULT WriteElement(WireWriter& out, VARTYPE vt, const void* p, ObjectMarshaller& objects, int depth) {
  if (size_t n = ScalarSize(vt)) {
    out.Raw(p, n);
    return S_OK;
  }
  switch (vt) {
    case VT_BSTR: WriteBstr(out, *static_cast<const BSTR*>(p)); return S_OK;
    // Only a variant inside an array goes one level deeper; the array itself keeps its holder's
    // depth.
    case VT_VARIANT: return WriteVariant(out, *static_cast<const VARIANT*>(p), objects, depth + 1);
    case VT_UNKNOWN: return objects.WriteObject(out, *static_cast<IUnknown* const*>(p), GUID_NULL);
    case VT_DISPATCH:
      return objects.WriteObject(out, reinterpret_cast<IUnknown*>(*static_cast<IDispatch* const*>(p)), IID_IDispatch);
    default: return DISP_E_BADVARTYPE;
  }
}

bool ReadElement(WireReader& in, VARTYPE vt, void* p, ObjectMarshaller& objects, int depth) {
  if (size_t n = ScalarSize(vt)) return in.Raw(p, n);
  switch (vt) {
    case VT_BSTR: return ReadBstr(in, static_cast<BSTR*>(p));
    case VT_VARIANT: return ReadVariant(in, static_cast<VARIANT*>(p), objects, depth + 1);
    case VT_UNKNOWN:
      // The charge comes before the tag is read, so even a null ref costs kObjectRefCost.
      return in.Charge(kObjectRefCost) && objects.ReadObject(in, IID_IUnknown, static_cast<IUnknown**>(p));
    case VT_DISPATCH:
      return in.Charge(kObjectRefCost) && objects.ReadObject(in, IID_IDispatch, static_cast<IUnknown**>(p));
    default: return false;
  }
}

HRESULT WriteArray(WireWriter& out, VARTYPE elementVt, SAFEARRAY* psa, ObjectMarshaller& objects, int depth) {
  if (!psa) {
    out.U8(0);
    return S_OK;
  }
  VARTYPE recorded = VT_EMPTY;
  // The element type recorded in the array must match the one in the variant's vt, since the
  // receiver decodes the elements by that vt alone.
  if (FAILED(SafeArrayGetVartype(psa, &recorded)) || recorded != elementVt || !IsArrayElementType(elementVt) ||
      psa->cDims == 0 || psa->cDims > kMaxArrayDims) {
    return DISP_E_BADVARTYPE;
  }
  out.U8(1);
  out.U16(psa->cDims);
  uint64_t total = 1;
  for (USHORT d = 0; d < psa->cDims; ++d) {
    // rgsabound holds the dimensions in reverse, rightmost first, while the wire and
    // SafeArrayCreate take them from the left.
    const SAFEARRAYBOUND& b = psa->rgsabound[psa->cDims - 1 - d];
    out.U32(b.cElements);
    out.I32(b.lLbound);
    total *= b.cElements;
  }
  const auto* data = static_cast<const uint8_t*>(psa->pvData);
  // Numbers lie in the array as they go on the wire: in one piece.
  if (size_t n = ScalarSize(elementVt); n == psa->cbElements) {
    out.Raw(data, total * n);
    return S_OK;
  }
  for (uint64_t i = 0; i < total; ++i) {
    HRESULT hr = WriteElement(out, elementVt, data + i * psa->cbElements, objects, depth);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

bool ReadArray(WireReader& in, VARTYPE elementVt, SAFEARRAY** out, ObjectMarshaller& objects, int depth) {
  *out = nullptr;
  uint8_t present = 0;
  if (!in.U8(&present) || present > 1) return false;
  // An absent array is refused like a present one when its element type is not carried: a
  // VARIANT holding it could not be cleared, and whatever held it would leak.
  if (!IsArrayElementType(elementVt)) return false;
  if (!present) return true;
  uint16_t dims = 0;
  if (!in.U16(&dims) || dims == 0 || dims > kMaxArrayDims) return false;
  SAFEARRAYBOUND bounds[kMaxArrayDims];
  uint64_t total = 1;
  // An upper limit taken before the bounds are read, used to keep the product below from
  // overflowing.
  const uint64_t most = in.Remaining() / MinWireSize(elementVt);
  for (uint16_t d = 0; d < dims; ++d) {
    if (!in.U32(&bounds[d].cElements) || !in.I32(&bounds[d].lLbound)) return false;
  }
  // An array with an empty dimension is empty whatever the others say, in any order of them.
  for (uint16_t d = 0; d < dims; ++d) {
    // Settling this first also keeps a zero count from becoming a divisor in the next loop.
    if (bounds[d].cElements == 0) total = 0;
  }
  for (uint16_t d = 0; d < dims && total != 0; ++d) {
    // Dividing instead of multiplying avoids overflow. With most = 50 and counts 10 and 6, the
    // second step finds 10 > 50 / 6 = 8 and refuses.
    if (total > most / bounds[d].cElements) return false;
    total *= bounds[d].cElements;
  }
  // The bounds themselves used 8 bytes per dimension, so the limit is checked again. With 100
  // bytes left before two bounds, 7 x 7 variants pass the loop (49 of 50) but fail here, as 84
  // bytes hold only 42.
  if (total > in.Remaining() / MinWireSize(elementVt)) return false;
  // The elements' block and the descriptor's.
  if (!in.Charge(AllocationCost(total * SafeArrayElementSize(elementVt)) +
                 AllocationCost(sizeof(SAFEARRAY) + dims * sizeof(SAFEARRAYBOUND))))
    return false;
  SAFEARRAY* psa = SafeArrayCreate(elementVt, dims, bounds);
  if (!psa) return false;
  auto* data = static_cast<uint8_t*>(psa->pvData);
  if (size_t n = ScalarSize(elementVt); n == psa->cbElements) {
    // Raw calls memcpy even for zero bytes, so an empty array skips it and its pvData is not
    // touched.
    if (total == 0 || in.Raw(data, total * n)) {
      *out = psa;
      return true;
    }
    SafeArrayDestroy(psa);
    return false;
  }
  for (uint64_t i = 0; i < total; ++i) {
    if (!ReadElement(in, elementVt, data + i * psa->cbElements, objects, depth)) {
      // SafeArrayCreate zeroes the block, so destroying the array frees the elements already read
      // and finds the later ones empty.
      SafeArrayDestroy(psa);
      return false;
    }
  }
  *out = psa;
  return true;
}

}  // namespace

// A failure can leave the vt and part of the value in out, so the caller must not send those bytes
// as a complete variant.
HRESULT WriteVariant(WireWriter& out, const VARIANT& v, ObjectMarshaller& objects, int depth) {
  // The outermost variant has depth 0, so depth 8 is still accepted and depth 9 refused.
  if (depth > kMaxDepth) return DISP_E_BADVARTYPE;
  out.U16(v.vt);
  if (v.vt & VT_ARRAY) {
    if (v.vt & VT_BYREF) return DISP_E_BADVARTYPE;
    return WriteArray(out, static_cast<VARTYPE>(v.vt & VT_TYPEMASK), v.parray, objects, depth);
  }
  switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL: return S_OK;
    case VT_BSTR: WriteBstr(out, v.bstrVal); return S_OK;
    case VT_UNKNOWN: return objects.WriteObject(out, v.punkVal, GUID_NULL);
    case VT_DISPATCH: return objects.WriteObject(out, reinterpret_cast<IUnknown*>(v.pdispVal), IID_IDispatch);
    default:
      if (size_t n = ScalarSize(v.vt)) {
        out.Raw(&v.llVal, n);
        return S_OK;
      }
      return DISP_E_BADVARTYPE;
  }
}

bool ReadVariant(WireReader& in, VARIANT* v, ObjectMarshaller& objects, int depth) {
  // Comes before any check, so that each early return leaves *v as VT_EMPTY.
  VariantInit(v);
  uint16_t vt = 0;
  if (depth > kMaxDepth || !in.U16(&vt)) return false;
  if (vt & VT_ARRAY) {
    // Refuses flags beside VT_ARRAY, such as VT_BYREF: 0x2008 (an array of BSTR) passes, 0x6008
    // does not.
    if (vt & ~(VT_ARRAY | VT_TYPEMASK)) return false;
    SAFEARRAY* psa = nullptr;
    if (!ReadArray(in, static_cast<VARTYPE>(vt & VT_TYPEMASK), &psa, objects, depth)) return false;
    v->parray = psa;
    v->vt = vt;
    return true;
  }
  bool ok = false;
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL: ok = true; break;
    case VT_BSTR: ok = ReadBstr(in, &v->bstrVal); break;
    case VT_UNKNOWN: ok = in.Charge(kObjectRefCost) && objects.ReadObject(in, IID_IUnknown, &v->punkVal); break;
    case VT_DISPATCH:
      ok = in.Charge(kObjectRefCost) &&
           objects.ReadObject(in, IID_IDispatch, reinterpret_cast<IUnknown**>(&v->pdispVal));
      break;
    default:
      if (size_t n = ScalarSize(vt)) {
        // Raw fills only n bytes; a 2-byte number would otherwise leave the other 6 bytes of llVal
        // undefined.
        v->llVal = 0;
        ok = in.Raw(&v->llVal, n);
      }
  }
  if (!ok) {
    VariantInit(v);
    return false;
  }
  // Set last, so that a half-read value is never taken for a valid one and cleared as a string or
  // pointer.
  v->vt = vt;
  return true;
}

}  // namespace zr::rpc
