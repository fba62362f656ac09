// IPersistStream between apartments and processes: the wire methods, their thunks beside the
// object, and the proxy beside the caller.
#include "platform/com/persist_stream_marshal.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"
#include "platform/com/memory_stream.h"
#include "platform/com/oleauto.h"
#include "platform/com/persist.h"

namespace zr {
namespace {

// ---- Bytes in SAFEARRAYs ----------------------------------------------------------------------
// A one-dimensional array of the bytes, or null when memory is out.
SAFEARRAY* ArrayOfBytes(const void* bytes, size_t count) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(count));
  if (!array || count == 0) return array;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) {
    SafeArrayDestroy(array);
    return nullptr;
  }
  std::memcpy(data, bytes, count);
  SafeArrayUnaccessData(array);
  return array;
}

// The bytes of a one-dimensional byte array (none for a null array); E_INVALIDARG for any other.
HRESULT BytesOfArray(SAFEARRAY* array, std::vector<BYTE>& bytes) {
  bytes.clear();
  if (!array) return S_OK;
  VARTYPE vt = VT_EMPTY;
  LONG low = 0, high = -1;
  if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &vt)) || vt != VT_UI1 ||
      FAILED(SafeArrayGetLBound(array, 1, &low)) || FAILED(SafeArrayGetUBound(array, 1, &high)))
    return E_INVALIDARG;
  if (high < low) return S_OK;
  void* data = nullptr;
  HRESULT hr = SafeArrayAccessData(array, &data);
  if (FAILED(hr)) return hr;
  const BYTE* first = static_cast<const BYTE*>(data);
  bytes.assign(first, first + (static_cast<size_t>(high) - static_cast<size_t>(low) + 1));
  SafeArrayUnaccessData(array);
  return S_OK;
}

// Everything written to a memory stream made by CreateStreamOnHGlobal.
HRESULT BytesOfMemoryStream(IStream* stream, SAFEARRAY** out) {
  STATSTG stat{};
  HGLOBAL block = nullptr;
  HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME);
  if (SUCCEEDED(hr)) hr = GetHGlobalFromStream(stream, &block);
  if (FAILED(hr)) return hr;
  const void* data = GlobalLock(block);
  *out = ArrayOfBytes(data, static_cast<size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(block);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT CurrentPosition(IStream* stream, ULARGE_INTEGER* position) {
  LARGE_INTEGER none{};
  return stream->Seek(none, STREAM_SEEK_CUR, position);
}

IPersistStream* Object(IUnknown* self) { return static_cast<IPersistStream*>(self); }

// ---- The wire methods, run beside the object ----------------------------------------------
// GetClassID([out, retval] BSTR classId): the class id as text.
HRESULT ThunkGetClassID(IUnknown* self, VARIANT* a) {
  CLSID clsid{};
  HRESULT hr = Object(self)->GetClassID(&clsid);
  if (FAILED(hr)) return hr;
  OLECHAR text[40];
  StringFromGUID2(clsid, text, 40);
  a[0].bstrVal = SysAllocString(text);
  return a[0].bstrVal ? hr : E_OUTOFMEMORY;
}

// IsDirty(): the object's S_OK or S_FALSE.
HRESULT ThunkIsDirty(IUnknown* self, VARIANT*) { return Object(self)->IsDirty(); }

// Load([in] bytes, [out] long consumed, [out, retval] HRESULT result): the object loads from a
// memory stream holding the bytes; consumed is how far it read, also when it failed.
HRESULT ThunkLoad(IUnknown* self, VARIANT* a) {
  std::vector<BYTE> bytes;
  HRESULT hr = BytesOfArray(a[0].parray, bytes);
  if (FAILED(hr)) return hr;
  ComPtr<IStream> stream;
  hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf());
  if (FAILED(hr)) return hr;
  ULONG written = 0;
  if (!bytes.empty()) hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  LARGE_INTEGER start{};
  if (SUCCEEDED(hr)) hr = stream->Seek(start, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return hr;
  a[2].scode = Object(self)->Load(stream.Get());
  ULARGE_INTEGER consumed{};
  hr = CurrentPosition(stream.Get(), &consumed);
  a[1].lVal = static_cast<LONG>(consumed.QuadPart);
  return hr;
}

// Save([in] BOOL clearDirty, [out] bytes, [out, retval] HRESULT result): the object saves to a
// memory stream; bytes are what it wrote, also when it failed part-way.
HRESULT ThunkSave(IUnknown* self, VARIANT* a) {
  ComPtr<IStream> stream;
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf());
  if (FAILED(hr)) return hr;
  a[2].scode = Object(self)->Save(stream.Get(), a[0].lVal);
  return BytesOfMemoryStream(stream.Get(), &a[1].parray);
}

// GetSizeMax([out, retval] unsigned 64-bit size).
HRESULT ThunkGetSizeMax(IUnknown* self, VARIANT* a) {
  ULARGE_INTEGER size{};
  HRESULT hr = Object(self)->GetSizeMax(&size);
  a[0].ullVal = size.QuadPart;
  return hr;
}

enum Method { kGetClassID, kIsDirty, kLoad, kSave, kGetSizeMax };

const ParamInfo kGetClassIDParams[] = {{u"classId", VT_BSTR, kParamOut | kParamRetval, nullptr, VT_EMPTY, nullptr}};
const ParamInfo kLoadParams[] = {
    {u"data", VT_ARRAY | VT_UI1, kParamIn, nullptr, VT_EMPTY, nullptr},
    {u"consumed", VT_I4, kParamOut, nullptr, VT_EMPTY, nullptr},
    {u"result", VT_ERROR, kParamOut | kParamRetval, nullptr, VT_EMPTY, nullptr},
};
const ParamInfo kSaveParams[] = {
    {u"clearDirty", VT_I4, kParamIn, nullptr, VT_EMPTY, nullptr},
    {u"data", VT_ARRAY | VT_UI1, kParamOut, nullptr, VT_EMPTY, nullptr},
    {u"result", VT_ERROR, kParamOut | kParamRetval, nullptr, VT_EMPTY, nullptr},
};
const ParamInfo kGetSizeMaxParams[] = {{u"size", VT_UI8, kParamOut | kParamRetval, nullptr, VT_EMPTY, nullptr}};

// Slots follow IPersistStream's table of virtual methods (IUnknown's three first).
const MethodInfo kMethods[] = {
    {u"GetClassID", 1, DISPATCH_METHOD, 3, 1, kGetClassIDParams, ThunkGetClassID},
    {u"IsDirty", 2, DISPATCH_METHOD, 4, 0, nullptr, ThunkIsDirty},
    {u"Load", 3, DISPATCH_METHOD, 5, 3, kLoadParams, ThunkLoad},
    {u"Save", 4, DISPATCH_METHOD, 6, 3, kSaveParams, ThunkSave},
    {u"GetSizeMax", 5, DISPATCH_METHOD, 7, 1, kGetSizeMaxParams, ThunkGetSizeMax},
};

// ---- The proxy, beside the caller -------------------------------------------------------------
class PersistStreamProxy final : public UnknownProxy<IPersistStream> {
 public:
  using UnknownProxy::UnknownProxy;

  HRESULT GetClassID(CLSID* classId) override {
    if (!classId) return E_POINTER;
    Bstr text;
    void* argv[] = {text.ReleaseAndGetAddressOf()};
    HRESULT hr = Call(kMethods[kGetClassID], argv);
    if (SUCCEEDED(hr) && FAILED(CLSIDFromString(text.Get(), classId))) hr = RPC_E_INVALID_DATA;
    return hr;
  }

  HRESULT IsDirty() override { return Call(kMethods[kIsDirty], nullptr); }

  HRESULT Load(IStream* stream) override {
    if (!stream) return STG_E_INVALIDPOINTER;
    ULARGE_INTEGER start{};
    const bool seekable = SUCCEEDED(CurrentPosition(stream, &start));
    std::vector<BYTE> rest;
    HRESULT hr = ReadRest(stream, rest);
    if (FAILED(hr)) return hr;
    SAFEARRAY* data = ArrayOfBytes(rest.data(), rest.size());
    if (!data) return E_OUTOFMEMORY;
    LONG consumed = 0;
    HRESULT result = S_OK;
    void* argv[] = {&data, &consumed, &result};
    hr = Call(kMethods[kLoad], argv);
    SafeArrayDestroy(data);
    if (FAILED(hr)) return hr;
    if (consumed < 0 || static_cast<size_t>(consumed) > rest.size()) return RPC_E_INVALID_DATA;
    // The caller's stream ends up just after what the object read, as if it had read it itself.
    if (seekable) {
      LARGE_INTEGER to{};
      to.QuadPart = static_cast<LONGLONG>(start.QuadPart + static_cast<ULONGLONG>(consumed));
      hr = stream->Seek(to, STREAM_SEEK_SET, nullptr);
      if (FAILED(hr)) return hr;
    }
    return result;
  }

  HRESULT Save(IStream* stream, BOOL clearDirty) override {
    if (!stream) return STG_E_INVALIDPOINTER;
    SAFEARRAY* data = nullptr;
    HRESULT result = S_OK;
    void* argv[] = {&clearDirty, &data, &result};
    HRESULT hr = Call(kMethods[kSave], argv);
    if (FAILED(hr)) return hr;
    std::vector<BYTE> bytes;
    hr = BytesOfArray(data, bytes);
    SafeArrayDestroy(data);
    if (FAILED(hr)) return RPC_E_INVALID_DATA;
    if (!bytes.empty()) {
      ULONG written = 0;
      hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
      if (FAILED(hr)) return hr;
      if (written != bytes.size()) return STG_E_WRITEFAULT;
    }
    return result;
  }

  HRESULT GetSizeMax(ULARGE_INTEGER* size) override {
    if (!size) return STG_E_INVALIDPOINTER;
    ULONGLONG value = 0;
    void* argv[] = {&value};
    HRESULT hr = Call(kMethods[kGetSizeMax], argv);
    size->QuadPart = value;
    return hr;
  }

 private:
  // The rest of the caller's stream, up to the load limit.
  static HRESULT ReadRest(IStream* stream, std::vector<BYTE>& rest) {
    constexpr ULONG kChunk = 64 * 1024;
    while (rest.size() < kPersistStreamLoadLimit) {
      const size_t had = rest.size();
      const ULONG want = static_cast<ULONG>(std::min<size_t>(kChunk, kPersistStreamLoadLimit - had));
      rest.resize(had + want);
      ULONG got = 0;
      HRESULT hr = stream->Read(rest.data() + had, want, &got);
      rest.resize(had + (got <= want ? got : 0));
      if (FAILED(hr)) return hr;
      if (got < want) break;
    }
    return S_OK;
  }
};

ProxyBase* MakePersistStreamProxy(ProxyManager* manager) { return new (std::nothrow) PersistStreamProxy(manager); }

}  // namespace

const InterfaceInfo kPersistStreamInterfaceInfo = {u"IPersistStream", &IID_IPersistStream,   nullptr, 0, 5,
                                                   kMethods,          MakePersistStreamProxy};

}  // namespace zr
