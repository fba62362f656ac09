// SAFEARRAY descriptors, element storage, locking and deep copies.
//
// A descriptor is allocated with a 16-byte prefix whose last 4 bytes hold the element VARTYPE
// (when FADF_HAVEVARTYPE is set), followed by the SAFEARRAY with its cDims bounds.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/com/element_size.h"
#include "platform/com/oleauto.h"
#include "platform/com/unknown.h"
#include "platform/com/variant_types.h"

namespace zr {

// Creates, indexes, locks, copies and frees SAFEARRAYs. Creation has a fixed order: a zeroed
// descriptor, then element size and features, then bounds, and the data last, because its size is
// computed from the earlier fields. From then on fFeatures decides how an element is copied or
// released: strings are duplicated, interfaces are reference counted, VARIANTs go through the
// Variant functions and the rest is moved as raw bytes. The lock count in the descriptor is shared
// by all callers, and the destroy functions refuse to work while it is not zero.
size_t ScalarSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
    case VT_R4: return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE: return 8;
    default: return 0;
  }
}

// A result of 0 means the type cannot be an element; SafeArrayAllocDescriptorEx turns it into
// DISP_E_BADVARTYPE. Pointer types and VARIANT are sized here because ScalarSize does not know
// them.
ULONG SafeArrayElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_CY:
    case VT_DATE: return 0;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH: return sizeof(void*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return static_cast<ULONG>(ScalarSize(vt));
  }
}

}  // namespace zr

namespace {

using zr::SafeArrayElementSize;

// Being a multiple of 16, the prefix leaves the SAFEARRAY behind it as well aligned as the block
// calloc returned.
constexpr size_t kPrefix = 16;
constexpr UINT kMaxDims = 60;
// Refuse arrays whose data would exceed this many bytes; no caller needs more, and it keeps
// every offset computation well inside 64 bits.
constexpr uint64_t kMaxDataBytes = uint64_t{1} << 40;

// The address calloc returned, which is the one to free. It is valid only for descriptors made by
// SafeArrayAllocDescriptor, since others have no prefix in front.
char* BlockOf(SAFEARRAY* psa) { return reinterpret_cast<char*>(psa) - kPrefix; }

void SetStoredVartype(SAFEARRAY* psa, VARTYPE vt) {
  uint32_t value = vt;
  // The type fills bytes 12 to 15 of the prefix, directly before the descriptor. TypeOf reads the
  // same four bytes, so both places must change together.
  std::memcpy(BlockOf(psa) + kPrefix - 4, &value, 4);
  psa->fFeatures |= FADF_HAVEVARTYPE;
}

USHORT FeaturesOf(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR: return FADF_BSTR;
    case VT_UNKNOWN: return FADF_UNKNOWN;
    case VT_DISPATCH: return FADF_DISPATCH;
    case VT_VARIANT: return FADF_VARIANT;
    default: return 0;
  }
}

// Number of elements over all dimensions; false when it overflows the data limit.
bool ElementCount(const SAFEARRAY* psa, uint64_t* count) {
  uint64_t n = 1;
  for (USHORT i = 0; i < psa->cDims; ++i) {
    n *= psa->rgsabound[i].cElements;
    // An element size of 0 counts as 1, so a descriptor whose size is not set yet is still
    // measured against the limit.
    if (n * (psa->cbElements ? psa->cbElements : 1) > kMaxDataBytes) return false;
  }
  *count = n;
  return true;
}

// The element type as the features record it (for descriptors made without a VARTYPE).
bool TypeOf(SAFEARRAY* psa, VARTYPE* vt) {
  if (psa->fFeatures & FADF_HAVEVARTYPE) {
    uint32_t value;
    std::memcpy(&value, BlockOf(psa) + kPrefix - 4, 4);
    *vt = static_cast<VARTYPE>(value);
    return true;
  }
  // Without a stored type, only the four owning kinds can be told from the flags. Plain numbers
  // leave no trace there, so such an array reports failure instead of a guess from its element
  // size.
  if (psa->fFeatures & FADF_BSTR)
    *vt = VT_BSTR;
  else if (psa->fFeatures & FADF_UNKNOWN)
    *vt = VT_UNKNOWN;
  else if (psa->fFeatures & FADF_DISPATCH)
    *vt = VT_DISPATCH;
  else if (psa->fFeatures & FADF_VARIANT)
    *vt = VT_VARIANT;
  else
    return false;
  return true;
}

// Releases what each element owns; elements become zero. Stops at nothing: a nested array that
// cannot be freed (it is locked) is left allocated and its error reported.
HRESULT ClearElements(SAFEARRAY* psa) {
  if (!psa->pvData) return S_OK;
  uint64_t count;
  if (!ElementCount(psa, &count)) return E_UNEXPECTED;
  HRESULT result = S_OK;
  char* data = static_cast<char*>(psa->pvData);
  if (psa->fFeatures & FADF_BSTR) {
    auto* items = reinterpret_cast<BSTR*>(data);
    // The slot is set to null before its string is freed, so a second pass, such as a retried
    // destroy, finds nothing to free twice.
    for (uint64_t i = 0; i < count; ++i) SysFreeString(std::exchange(items[i], nullptr));
  } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    auto* items = reinterpret_cast<IUnknown**>(data);
    for (uint64_t i = 0; i < count; ++i)
      if (IUnknown* p = std::exchange(items[i], nullptr)) p->Release();
  } else if (psa->fFeatures & FADF_VARIANT) {
    auto* items = reinterpret_cast<VARIANT*>(data);
    for (uint64_t i = 0; i < count; ++i) {
      HRESULT hr = VariantClear(&items[i]);
      // Only the first error is kept, and the loop goes on so that one locked nested array does
      // not leak the elements after it.
      if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
  }
  return result;
}

// Address of the element at rgIndices (right-most dimension first); DISP_E_BADINDEX outside.
HRESULT ElementAddress(SAFEARRAY* psa, const LONG* rgIndices, char** out) {
  // Index i belongs to rgsabound[i], and stored dimension 0 varies fastest. With stored bounds of
  // 3 elements from 1 and 2 elements from 0, indices {2, 1} become relative 1 and 1, so the offset
  // is 1 + 1 * 3 = 4 elements.
  if (!rgIndices) return E_INVALIDARG;
  uint64_t offset = 0;
  uint64_t stride = 1;
  for (USHORT i = 0; i < psa->cDims; ++i) {
    const SAFEARRAYBOUND& bound = psa->rgsabound[i];
    // Widened to 64 bits because an index minus a negative lower bound can exceed the range of
    // LONG. A dimension with no elements rejects every index.
    int64_t relative = static_cast<int64_t>(rgIndices[i]) - bound.lLbound;
    if (relative < 0 || relative >= static_cast<int64_t>(bound.cElements)) return DISP_E_BADINDEX;
    offset += static_cast<uint64_t>(relative) * stride;
    stride *= bound.cElements;
  }
  if (!psa->pvData) return E_UNEXPECTED;
  *out = static_cast<char*>(psa->pvData) + offset * psa->cbElements;
  return S_OK;
}

// Holds a lock on an array for the duration of one element operation.
class ArrayLock {
 public:
  explicit ArrayLock(SAFEARRAY* psa) : psa_(psa), hr_(SafeArrayLock(psa)) {}
  ~ArrayLock() {
    // Unlocks only what was really locked; otherwise a failed lock would take away another
    // holder's count.
    if (SUCCEEDED(hr_)) SafeArrayUnlock(psa_);
  }
  HRESULT status() const { return hr_; }

 private:
  SAFEARRAY* psa_;
  HRESULT hr_;
};

// Copies one element from `from` into the (zeroed or uninitialized) slot `to`.
HRESULT CopyElement(USHORT features, ULONG size, const char* from, char* to) {
  if (features & FADF_BSTR) {
    BSTR source;
    std::memcpy(&source, from, sizeof source);
    BSTR copy = nullptr;
    if (source) {
      // Copying by byte length keeps embedded nulls and odd byte counts that a search for a
      // terminator would lose. A null string stays null.
      copy = SysAllocStringByteLen(reinterpret_cast<const char*>(source), SysStringByteLen(source));
      if (!copy) return E_OUTOFMEMORY;
    }
    std::memcpy(to, &copy, sizeof copy);
  } else if (features & (FADF_UNKNOWN | FADF_DISPATCH)) {
    IUnknown* p;
    std::memcpy(&p, from, sizeof p);
    if (p) p->AddRef();
    std::memcpy(to, &p, sizeof p);
  } else if (features & FADF_VARIANT) {
    auto* target = reinterpret_cast<VARIANT*>(to);
    VariantInit(target);
    return VariantCopy(target, reinterpret_cast<const VARIANT*>(from));
  } else {
    std::memcpy(to, from, size);
  }
  return S_OK;
}

}  // namespace

HRESULT SafeArrayAllocDescriptor(UINT cDims, SAFEARRAY** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (cDims == 0 || cDims > kMaxDims) return E_INVALIDARG;
  // SAFEARRAY already contains one bound, so three dimensions need room for two more. The zero
  // check above must come first, or cDims - 1 would wrap around.
  size_t bytes = kPrefix + sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
  // Zeroed memory gives the descriptor no locks, no features and no data, which SafeArrayAllocData
  // and the destroy functions rely on.
  char* block = static_cast<char*>(std::calloc(1, bytes));
  if (!block) return E_OUTOFMEMORY;
  auto* psa = reinterpret_cast<SAFEARRAY*>(block + kPrefix);
  psa->cDims = static_cast<USHORT>(cDims);
  *out = psa;
  return S_OK;
}

HRESULT SafeArrayAllocDescriptorEx(VARTYPE vt, UINT cDims, SAFEARRAY** out) {
  ULONG size = SafeArrayElementSize(vt);
  if (size == 0) {
    if (out) *out = nullptr;
    return DISP_E_BADVARTYPE;
  }
  HRESULT hr = SafeArrayAllocDescriptor(cDims, out);
  if (FAILED(hr)) return hr;
  (*out)->cbElements = size;
  (*out)->fFeatures = FeaturesOf(vt);
  // Must follow the assignment to fFeatures, which would otherwise wipe out the FADF_HAVEVARTYPE
  // bit set here.
  SetStoredVartype(*out, vt);
  return S_OK;
}

HRESULT SafeArrayAllocData(SAFEARRAY* psa) {
  if (!psa || psa->cbElements == 0) return E_INVALIDARG;
  // A second allocation would lose the first block, so existing data has to be destroyed
  // beforehand.
  if (psa->pvData) return E_UNEXPECTED;
  uint64_t count;
  if (!ElementCount(psa, &count)) return E_OUTOFMEMORY;
  uint64_t bytes = count * psa->cbElements;
  // Zeroed elements are already valid: null strings, null interfaces and empty VARIANTs, which can
  // be cleared at once. An array without elements still gets one byte, so a null pvData means that
  // no data was allocated.
  psa->pvData = std::calloc(1, bytes ? bytes : 1);
  return psa->pvData ? S_OK : E_OUTOFMEMORY;
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
  if (!rgsabound) return nullptr;
  SAFEARRAY* psa;
  if (FAILED(SafeArrayAllocDescriptorEx(vt, cDims, &psa))) return nullptr;
  // Bounds are stored in reverse of the caller's order: for two dimensions, rgsabound[0] of the
  // caller lands in slot 1. The bound getters undo this by counting from cDims.
  for (UINT i = 0; i < cDims; ++i) psa->rgsabound[cDims - 1 - i] = rgsabound[i];
  if (FAILED(SafeArrayAllocData(psa))) {
    SafeArrayDestroyDescriptor(psa);
    return nullptr;
  }
  return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  SAFEARRAYBOUND bound{cElements, lLbound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroyData(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
  HRESULT hr = ClearElements(psa);
  // Storage with these flags is not this function's to free. Its elements are still released, but
  // pvData stays in place.
  if (!(psa->fFeatures & (FADF_STATIC | FADF_AUTO | FADF_EMBEDDED))) {
    // A nested array that could not be freed keeps the data alive rather than freeing
    // storage that someone still holds locked.
    if (SUCCEEDED(hr)) std::free(std::exchange(psa->pvData, nullptr));
  }
  return hr;
}

// Frees the descriptor alone. Data still attached is leaked, so SafeArrayDestroy frees that first.
HRESULT SafeArrayDestroyDescriptor(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
  std::free(BlockOf(psa));
  return S_OK;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
  HRESULT hr = SafeArrayDestroyData(psa);
  // On failure the descriptor survives with its data, so the caller can unlock the nested array
  // and destroy this one again.
  if (FAILED(hr)) return hr;
  return SafeArrayDestroyDescriptor(psa);
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* out) {
  if (!psa || !out) return E_INVALIDARG;
  // Dimensions are numbered from 1 in the order given to SafeArrayCreate; with two of them, nDim 1
  // reads rgsabound[1].
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  *out = psa->rgsabound[psa->cDims - nDim].lLbound;
  return S_OK;
}

// The bound is inclusive, so an empty dimension starting at 0 reports -1. Callers recognise
// emptiness by an upper bound below the lower one.
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* out) {
  if (!psa || !out) return E_INVALIDARG;
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - nDim];
  *out = static_cast<LONG>(static_cast<int64_t>(bound.lLbound) + bound.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* out) {
  if (!psa || !out) return E_INVALIDARG;
  return TypeOf(psa, out) ? S_OK : E_INVALIDARG;
}

HRESULT SafeArrayLock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  std::atomic_ref<ULONG> locks(psa->cLocks);
  // fetch_add returns the count before the increment, so 65535 locks can be held and the next
  // attempt is undone and refused.
  if (locks.fetch_add(1) >= 65535) {
    locks.fetch_sub(1);
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  std::atomic_ref<ULONG> locks(psa->cLocks);
  ULONG current = locks.load();
  do {
    if (current == 0) return E_UNEXPECTED;
  } while (!locks.compare_exchange_weak(current, current - 1));
  return S_OK;
}

// Each success needs one SafeArrayUnaccessData, or the array can never be destroyed. The pointer
// handed out is null when no data was allocated.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (!psa || !ppvData) return E_INVALIDARG;
  HRESULT hr = SafeArrayLock(psa);
  if (FAILED(hr)) return hr;
  *ppvData = psa->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

// Takes no lock itself, so the caller should hold one for as long as it uses the address. The
// result points at the slot: for a string array, at the BSTR variable and not its text.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData) {
  if (!psa || !ppvData) return E_INVALIDARG;
  char* address;
  HRESULT hr = ElementAddress(psa, rgIndices, &address);
  if (FAILED(hr)) return hr;
  *ppvData = address;
  return S_OK;
}

// The caller receives its own copy and must release it. The old content of pv is overwritten
// without being freed.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (!psa || !pv) return E_INVALIDARG;
  ArrayLock lock(psa);
  if (FAILED(lock.status())) return lock.status();
  char* address;
  HRESULT hr = ElementAddress(psa, rgIndices, &address);
  if (FAILED(hr)) return hr;
  return CopyElement(psa->fFeatures, psa->cbElements, address, static_cast<char*>(pv));
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  // A null pv is not refused here because it is a legitimate value for string and interface
  // arrays; the other branches check it themselves.
  if (!psa) return E_INVALIDARG;
  ArrayLock lock(psa);
  if (FAILED(lock.status())) return lock.status();
  char* address;
  HRESULT hr = ElementAddress(psa, rgIndices, &address);
  if (FAILED(hr)) return hr;
  if (psa->fFeatures & FADF_BSTR) {
    // pv is the BSTR itself (null stores an empty string).
    auto source = static_cast<BSTR>(pv);
    BSTR copy = nullptr;
    if (source) {
      copy = SysAllocStringByteLen(reinterpret_cast<const char*>(source), SysStringByteLen(source));
      if (!copy) return E_OUTOFMEMORY;
    }
    // The old string is freed only after the copy exists and is stored, so running out of memory
    // leaves the element unchanged, and storing an element's own string back works.
    BSTR old;
    std::memcpy(&old, address, sizeof old);
    std::memcpy(address, &copy, sizeof copy);
    SysFreeString(old);
  } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    // pv is the interface pointer itself.
    auto* fresh = static_cast<IUnknown*>(pv);
    // Taking the new reference before dropping the old one keeps the object alive when both are
    // the same pointer.
    if (fresh) fresh->AddRef();
    IUnknown* old;
    std::memcpy(&old, address, sizeof old);
    std::memcpy(address, &fresh, sizeof fresh);
    if (old) old->Release();
  } else if (psa->fFeatures & FADF_VARIANT) {
    if (!pv) return E_INVALIDARG;
    return VariantCopy(reinterpret_cast<VARIANT*>(address), static_cast<const VARIANT*>(pv));
  } else {
    if (!pv) return E_INVALIDARG;
    std::memcpy(address, pv, psa->cbElements);
  }
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!psa) return S_OK;
  if (psa->cbElements == 0) return E_INVALIDARG;
  SAFEARRAY* copy;
  HRESULT hr = SafeArrayAllocDescriptor(psa->cDims, &copy);
  if (FAILED(hr)) return hr;
  // The prefix carries the stored element type, which the copied FADF_HAVEVARTYPE flag promises is
  // there.
  std::memcpy(BlockOf(copy), BlockOf(psa), kPrefix);
  // The copy's data comes from the heap, so flags that would stop SafeArrayDestroyData from
  // freeing it are dropped. Locks are not copied either; the new count stays 0.
  copy->fFeatures = psa->fFeatures & ~(FADF_STATIC | FADF_AUTO | FADF_EMBEDDED);
  copy->cbElements = psa->cbElements;
  for (USHORT i = 0; i < psa->cDims; ++i) copy->rgsabound[i] = psa->rgsabound[i];
  // A source that has no data yet yields a copy with bounds and type only.
  if (psa->pvData) {
    hr = SafeArrayAllocData(copy);
    uint64_t count = 0;
    if (SUCCEEDED(hr) && !ElementCount(psa, &count)) hr = E_UNEXPECTED;
    const char* from = static_cast<const char*>(psa->pvData);
    char* to = static_cast<char*>(copy->pvData);
    for (uint64_t i = 0; SUCCEEDED(hr) && i < count; ++i)
      hr = CopyElement(psa->fFeatures, psa->cbElements, from + i * psa->cbElements, to + i * psa->cbElements);
    if (FAILED(hr)) {
      // Slots not yet reached are still zero, so destroying a half-filled copy releases just the
      // elements already duplicated.
      SafeArrayDestroy(copy);
      return hr;
    }
  }
  *out = copy;
  return S_OK;
}
