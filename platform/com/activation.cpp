// Apartments of threads, the process's table of class objects, in-process server libraries and
// ProgID lookups, all within one process; other processes are reached through the remote activator.
#include "platform/com/activation.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/marshal.h"
#include "platform/com/memory.h"
#include "platform/kernel/code_pages.h"
#include "platform/com/message_filter.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/message_queue.h"
#include "platform/kernel/threads.h"
#include "platform/registry/registry.h"

// ---- Apartments -------------------------------------------------------------------------------
namespace {

struct ThreadApartment {
  zr::ApartmentKind kind = zr::ApartmentKind::kNone;
  ULONG inits = 0;
  // A thread that ends inside its single-threaded apartment still answers the calls posted to it.
  ~ThreadApartment() {
    if (kind == zr::ApartmentKind::kSingleThreaded) zr::CloseApartmentCalls();
  }
};
thread_local ThreadApartment t_apartment;

// Threads currently in the multi-threaded apartment; while it is above zero the MTA exists and
// uninitialized threads belong to it implicitly.
std::atomic<int> g_mtaThreads{0};

bool HasApartment() { return t_apartment.kind != zr::ApartmentKind::kNone || g_mtaThreads.load() > 0; }

}  // namespace

HRESULT CoInitializeEx(void*, DWORD coinit) {
  auto wanted =
      (coinit & COINIT_APARTMENTTHREADED) ? zr::ApartmentKind::kSingleThreaded : zr::ApartmentKind::kMultiThreaded;
  ThreadApartment& apt = t_apartment;
  if (apt.kind != zr::ApartmentKind::kNone) {
    if (apt.kind != wanted) return RPC_E_CHANGED_MODE;
    ++apt.inits;
    return S_FALSE;
  }
  apt.kind = wanted;
  apt.inits = 1;
  if (wanted == zr::ApartmentKind::kMultiThreaded) ++g_mtaThreads;
  // Calls into a single-threaded apartment are posted to its thread, possibly before the thread
  // first reads its queue.
  else {
    zr::CreateThreadMessageQueue();
    zr::OpenApartmentCalls();
  }
  return S_OK;
}

HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  ThreadApartment& apt = t_apartment;
  if (apt.kind == zr::ApartmentKind::kNone) return;
  if (--apt.inits > 0) return;
  zr::DropMessageFilter();
  if (apt.kind == zr::ApartmentKind::kMultiThreaded) --g_mtaThreads;
  if (apt.kind == zr::ApartmentKind::kSingleThreaded) zr::CloseApartmentCalls();
  apt.kind = zr::ApartmentKind::kNone;
}

HRESULT CoGetApartmentType(APTTYPE* type, APTTYPEQUALIFIER* qualifier) {
  if (!type || !qualifier) return E_INVALIDARG;
  *qualifier = APTTYPEQUALIFIER_NONE;
  switch (t_apartment.kind) {
    case zr::ApartmentKind::kSingleThreaded: *type = APTTYPE_STA; return S_OK;
    case zr::ApartmentKind::kMultiThreaded: *type = APTTYPE_MTA; return S_OK;
    case zr::ApartmentKind::kNone: break;
  }
  if (g_mtaThreads.load() > 0) {
    *type = APTTYPE_MTA;
    *qualifier = APTTYPEQUALIFIER_IMPLICIT_MTA;
    return S_OK;
  }
  *type = APTTYPE_CURRENT;
  return CO_E_NOTINITIALIZED;
}

zr::ApartmentKind zr::CurrentApartmentKind() {
  if (t_apartment.kind != ApartmentKind::kNone) return t_apartment.kind;
  return g_mtaThreads.load() > 0 ? ApartmentKind::kMultiThreaded : ApartmentKind::kNone;
}

// ---- Registered class objects -----------------------------------------------------------------
namespace {

struct Registration {
  DWORD cookie;
  CLSID clsid;
  zr::ComPtr<IUnknown> object;
  DWORD clsctx;
  DWORD flags;
  bool suspended;         // REGCLS_SUSPENDED until CoResumeClassObjects
  bool used;              // a REGCLS_SINGLEUSE object already handed out
  DWORD apartmentThread;  // the registering thread when it is single-threaded, else 0
};

// The process's class objects. `mutex` guards every member; class objects are called only after
// it is released (a factory may itself activate classes).
struct ClassTable {
  std::mutex mutex;
  std::vector<Registration> entries;
  DWORD nextCookie = 1;
  bool allSuspended = false;
  ULONG serverLocks = 0;
  zr::RemoteActivator remote;
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

// Whether a registration serves an activation request made in this process for clsctx.
bool ServesInProcess(const Registration& r, DWORD clsctx) {
  if (r.clsctx & clsctx) return true;
  // A multiple-use local-server registration also serves this process's in-process requests.
  return (r.flags & REGCLS_MULTI_SEPARATE) == 0 && (r.flags & REGCLS_MULTIPLEUSE) && (r.clsctx & CLSCTX_LOCAL_SERVER) &&
         (clsctx & CLSCTX_INPROC_SERVER);
}

zr::ComPtr<IUnknown> FindInProcess(REFCLSID clsid, DWORD clsctx) {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  for (const Registration& r : table.entries)
    if (IsEqualGUID(r.clsid, clsid) && ServesInProcess(r, clsctx)) return r.object;
  return {};
}

}  // namespace

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* unk, DWORD clsctx, DWORD flags, DWORD* cookie) {
  if (!cookie) return E_INVALIDARG;
  *cookie = 0;
  if (!unk) return E_INVALIDARG;
  if (!(clsctx & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER))) return E_INVALIDARG;
  if (!HasApartment()) return CO_E_NOTINITIALIZED;
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  DWORD id = table.nextCookie++;
  DWORD apartmentThread = zr::CurrentApartmentKind() == zr::ApartmentKind::kSingleThreaded ? GetCurrentThreadId() : 0;
  table.entries.push_back(Registration{id, clsid, zr::ComPtr<IUnknown>(unk), clsctx, flags,
                                       (flags & REGCLS_SUSPENDED) != 0, false, apartmentThread});
  *cookie = id;
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  zr::ComPtr<IUnknown> released;  // released after the lock is dropped
  {
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    auto it = std::find_if(table.entries.begin(), table.entries.end(),
                           [&](const Registration& r) { return r.cookie == cookie; });
    if (it == table.entries.end()) return CO_E_OBJNOTREG;
    released = std::move(it->object);
    table.entries.erase(it);
  }
  return S_OK;
}

HRESULT CoSuspendClassObjects() {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  table.allSuspended = true;
  return S_OK;
}

HRESULT CoResumeClassObjects() {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  table.allSuspended = false;
  for (Registration& r : table.entries) r.suspended = false;
  return S_OK;
}

ULONG CoAddRefServerProcess() {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  return ++table.serverLocks;
}

ULONG CoReleaseServerProcess() {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  if (table.serverLocks == 0) return 0;
  if (--table.serverLocks == 0) table.allSuspended = true;
  return table.serverLocks;
}

void zr::SetRemoteActivator(RemoteActivator activator) {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  table.remote = std::move(activator);
}

namespace {

// The class factory of a single-threaded apartment as other threads reach it: its methods run on
// the apartment's thread, and the objects it makes come back as proxies whose calls run there too.
class ApartmentClassFactory final : public zr::ComObject<IClassFactory> {
 public:
  ApartmentClassFactory(zr::ComPtr<IClassFactory> factory, DWORD owner) : factory_(std::move(factory)), owner_(owner) {}

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IStream* stream = nullptr;
    HRESULT hr = zr::RunInApartment(owner_, [&]() -> HRESULT {
      zr::ComPtr<IUnknown> made;
      HRESULT result = factory_->CreateInstance(nullptr, riid, made.ReleaseAndGetVoidAddress());
      if (FAILED(result)) return result;
      return CoMarshalInterThreadInterfaceInStream(riid, made.Get(), &stream);
    });
    if (FAILED(hr)) return hr;
    return CoGetInterfaceAndReleaseStream(stream, riid, ppv);
  }

  HRESULT LockServer(BOOL lock) override {
    return zr::RunInApartment(owner_, [&] { return factory_->LockServer(lock); });
  }

 private:
  zr::ComPtr<IClassFactory> factory_;
  DWORD owner_;
};

}  // namespace

HRESULT zr::TakeClassObjectForOutsideCaller(REFCLSID clsid, IUnknown** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  ComPtr<IUnknown> object;
  DWORD owner = 0;
  {
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    if (table.allSuspended) return REGDB_E_CLASSNOTREG;
    for (Registration& r : table.entries) {
      if (!IsEqualGUID(r.clsid, clsid) || !(r.clsctx & CLSCTX_LOCAL_SERVER) || r.suspended || r.used) continue;
      if ((r.flags & (REGCLS_MULTIPLEUSE | REGCLS_MULTI_SEPARATE)) == 0) r.used = true;
      object = r.object;
      owner = r.apartmentThread;
      break;
    }
  }
  if (!object) return REGDB_E_CLASSNOTREG;
  if (owner == 0 || owner == GetCurrentThreadId()) return object.CopyTo(out);
  ComPtr<IClassFactory> factory;
  HRESULT hr = object.As(&factory);
  if (FAILED(hr)) return hr;
  *out = MakeObject<ApartmentClassFactory>(std::move(factory), owner).Detach()->Identity();
  return S_OK;
}

// ---- The registry ------------------------------------------------------------------------------
namespace {

std::u16string ClsidText(REFCLSID clsid) {
  OLECHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return text;
}

// The default string value of HKEY_CLASSES_ROOT\path; nothing when the key or value is missing
// or is not a string.
std::optional<std::u16string> ReadClassesRootString(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  std::optional<std::u16string> result;
  DWORD type = 0, bytes = 0;
  if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::u16string value(bytes / sizeof(WCHAR) + 1, u'\0');
    DWORD size = static_cast<DWORD>(value.size() * sizeof(WCHAR));
    if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(value.data()), &size) ==
        ERROR_SUCCESS) {
      value.resize(std::min<size_t>(size / sizeof(WCHAR), value.size()));
      while (!value.empty() && value.back() == 0) value.pop_back();
      result = std::move(value);
    }
  }
  RegCloseKey(key);
  return result;
}

bool ClassesRootKeyExists(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// ---- In-process server libraries ---------------------------------------------------------------

struct ServerLibrary {
  void* handle;
  DllGetClassObjectFunc getClassObject;
  DllCanUnloadNowFunc canUnloadNow;  // may be null: such a library stays loaded
};

// Libraries loaded through InprocServer32, by path. `mutex` guards the map; entry points are
// called with it released, except DllCanUnloadNow during CoFreeUnusedLibraries.
struct LibraryTable {
  std::mutex mutex;
  std::map<std::string, ServerLibrary> loaded;
};

LibraryTable& Libraries() {
  static LibraryTable table;
  return table;
}

// The loaded library at path. The path must be absolute: a bare name would be looked up along
// the loader's search path, which the registry entry should not depend on.
HRESULT LoadServerLibrary(const std::string& path, DllGetClassObjectFunc* entry) {
  if (path.empty() || path[0] != '/') return CO_E_DLLNOTFOUND;
  LibraryTable& table = Libraries();
  std::lock_guard lock(table.mutex);
  auto it = table.loaded.find(path);
  if (it == table.loaded.end()) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return CO_E_DLLNOTFOUND;
    auto get = reinterpret_cast<DllGetClassObjectFunc>(dlsym(handle, "DllGetClassObject"));
    if (!get) {
      dlclose(handle);
      return CO_E_ERRORINDLL;
    }
    auto canUnload = reinterpret_cast<DllCanUnloadNowFunc>(dlsym(handle, "DllCanUnloadNow"));
    it = table.loaded.emplace(path, ServerLibrary{handle, get, canUnload}).first;
  }
  *entry = it->second.getClassObject;
  return S_OK;
}

// CLSCTX_INPROC_SERVER through the registry. REGDB_E_CLASSNOTREG when the class has no
// InprocServer32 entry.
HRESULT GetInprocServerObject(REFCLSID clsid, REFIID riid, void** ppv) {
  std::optional<std::u16string> path = ReadClassesRootString(u"CLSID\\" + ClsidText(clsid) + u"\\InprocServer32");
  if (!path) return REGDB_E_CLASSNOTREG;
  DllGetClassObjectFunc entry;
  HRESULT hr = LoadServerLibrary(zr::Utf16ToUtf8(*path), &entry);
  if (FAILED(hr)) return hr;
  return entry(clsid, riid, ppv);
}

// CLSCTX_LOCAL_SERVER through the remote activator.
HRESULT GetLocalServerObject(REFCLSID clsid, DWORD clsctx, REFIID riid, void** ppv) {
  zr::RemoteActivator remote;
  {
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    remote = table.remote;
  }
  if (remote) return remote(clsid, clsctx, riid, ppv);
  return ClassesRootKeyExists(u"CLSID\\" + ClsidText(clsid) + u"\\LocalServer32") ? CO_E_SERVER_EXEC_FAILURE
                                                                                  : REGDB_E_CLASSNOTREG;
}

}  // namespace

void CoFreeUnusedLibraries() {
  LibraryTable& table = Libraries();
  std::lock_guard lock(table.mutex);
  for (auto it = table.loaded.begin(); it != table.loaded.end();) {
    if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
      dlclose(it->second.handle);
      it = table.loaded.erase(it);
    } else {
      ++it;
    }
  }
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsctx, COSERVERINFO* server, REFIID riid, void** ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  if (server) return E_NOTIMPL;  // remote machines are not supported
  if (!HasApartment()) return CO_E_NOTINITIALIZED;
  if (zr::ComPtr<IUnknown> object = FindInProcess(clsid, clsctx)) return object->QueryInterface(riid, ppv);
  // The first failure that is more than "not registered" is the one reported.
  HRESULT result = REGDB_E_CLASSNOTREG;
  auto note = [&](HRESULT hr) {
    if (result == REGDB_E_CLASSNOTREG) result = hr;
  };
  if (clsctx & CLSCTX_INPROC_SERVER) {
    HRESULT hr = GetInprocServerObject(clsid, riid, ppv);
    if (SUCCEEDED(hr)) return hr;
    note(hr);
  }
  if (clsctx & CLSCTX_LOCAL_SERVER) {
    HRESULT hr = GetLocalServerObject(clsid, clsctx, riid, ppv);
    if (SUCCEEDED(hr)) return hr;
    note(hr);
  }
  return result;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsctx, REFIID riid, void** ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  zr::ComPtr<IClassFactory> factory;
  HRESULT hr = CoGetClassObject(clsid, clsctx, nullptr, IID_IClassFactory, factory.ReleaseAndGetVoidAddress());
  if (FAILED(hr)) return hr;
  return factory->CreateInstance(outer, riid, ppv);
}

// ---- ProgIDs ------------------------------------------------------------------------------------

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  *clsid = CLSID_NULL;
  std::u16string name = progId;
  // A version-independent ProgID without its own CLSID names its current version in CurVer.
  for (int hop = 0; hop < 2; ++hop) {
    if (name.empty() || name.find(u'\\') != std::u16string::npos) return CO_E_CLASSSTRING;
    if (std::optional<std::u16string> text = ReadClassesRootString(name + u"\\CLSID"))
      return SUCCEEDED(CLSIDFromString(text->c_str(), clsid)) ? S_OK : CO_E_CLASSSTRING;
    std::optional<std::u16string> current = ReadClassesRootString(name + u"\\CurVer");
    if (!current) break;
    name = *current;
  }
  return CO_E_CLASSSTRING;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (!progId) return E_INVALIDARG;
  *progId = nullptr;
  std::optional<std::u16string> name = ReadClassesRootString(u"CLSID\\" + ClsidText(clsid) + u"\\ProgID");
  if (!name || name->empty()) return REGDB_E_CLASSNOTREG;
  *progId = static_cast<LPOLESTR>(CoTaskMemAlloc((name->size() + 1) * sizeof(OLECHAR)));
  if (!*progId) return E_OUTOFMEMORY;
  std::copy(name->begin(), name->end(), *progId);
  (*progId)[name->size()] = 0;
  return S_OK;
}
