// Apartments and activation within one process: CoInitializeEx, class-object registration, CoCreateInstance.
#pragma once

#include <functional>

#include "platform/com/unknown.h"

// ---- Apartments -------------------------------------------------------------------------------
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;
constexpr DWORD COINIT_SPEED_OVER_MEMORY = 0x8;

// Enters the calling thread into an apartment: single-threaded (COINIT_APARTMENTTHREADED) or the
// process's multi-threaded one. S_OK the first time; S_FALSE on a repeat with the same model
// (each success needs one CoUninitialize); RPC_E_CHANGED_MODE, with nothing counted, when the
// thread is already in the other kind. A thread entering a single-threaded apartment gets its
// message queue at once, so calls posted into the apartment wait there for its message loop.
HRESULT CoInitializeEx(void* reserved, DWORD coinit);
// CoInitializeEx(reserved, COINIT_APARTMENTTHREADED).
HRESULT CoInitialize(void* reserved);
// Undoes one successful CoInitialize(Ex); the last one leaves the apartment. Does nothing on a
// thread that is not initialized.
void CoUninitialize();

enum APTTYPE : int {
  APTTYPE_CURRENT = -1,
  APTTYPE_STA = 0,
  APTTYPE_MTA = 1,
  APTTYPE_NA = 2,
  APTTYPE_MAINSTA = 3,
};
enum APTTYPEQUALIFIER : int {
  APTTYPEQUALIFIER_NONE = 0,
  APTTYPEQUALIFIER_IMPLICIT_MTA = 1,
};
// The calling thread's apartment. A thread that never initialized COM while some other thread
// holds the multi-threaded apartment counts as MTA (APTTYPEQUALIFIER_IMPLICIT_MTA); with no
// multi-threaded apartment at all it is CO_E_NOTINITIALIZED.
HRESULT CoGetApartmentType(APTTYPE* type, APTTYPEQUALIFIER* qualifier);

namespace zr {
enum class ApartmentKind { kNone, kSingleThreaded, kMultiThreaded };
// The calling thread's apartment, the implicit MTA counting as kMultiThreaded. Marshalling
// decides from this whether a pointer can cross to another thread as it is.
ApartmentKind CurrentApartmentKind();
}  // namespace zr

// ---- Class objects ----------------------------------------------------------------------------
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

constexpr DWORD REGCLS_SINGLEUSE = 0;
constexpr DWORD REGCLS_MULTIPLEUSE = 1;
constexpr DWORD REGCLS_MULTI_SEPARATE = 2;
constexpr DWORD REGCLS_SUSPENDED = 4;
constexpr DWORD REGCLS_SURROGATE = 8;

// Makes unk (AddRef'ed until revoked) the class object of clsid for the contexts in clsctx.
// REGCLS_MULTIPLEUSE registered for CLSCTX_LOCAL_SERVER also serves CLSCTX_INPROC_SERVER
// requests of this process; REGCLS_MULTI_SEPARATE does not. REGCLS_SINGLEUSE serves one
// activation from outside the process, then hides. REGCLS_SUSPENDED registers it hidden from
// other processes until CoResumeClassObjects. A later registration of the same class comes after
// the earlier ones. E_INVALIDARG for a null object or cookie.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* unk, DWORD clsctx, DWORD flags, DWORD* cookie);
// Releases the class object; CO_E_OBJNOTREG for an unknown cookie.
HRESULT CoRevokeClassObject(DWORD cookie);
// Hides every registered class object from other processes (until CoResumeClassObjects); this
// process still finds them.
HRESULT CoSuspendClassObjects();
HRESULT CoResumeClassObjects();
// The process lock count: kept by servers so they can exit when it reaches zero. When
// CoReleaseServerProcess brings it to zero, class objects are suspended as on CoSuspendClassObjects.
ULONG CoAddRefServerProcess();
ULONG CoReleaseServerProcess();

struct COSERVERINFO;

// The class object of clsid queried for riid. Looks, in order, at class objects registered in
// this process, at the registry's InprocServer32 library (CLSCTX_INPROC_SERVER) and at the
// remote activator (CLSCTX_LOCAL_SERVER). REGDB_E_CLASSNOTREG when nothing serves the class;
// CO_E_DLLNOTFOUND / CO_E_ERRORINDLL when the registered library cannot be loaded or has no
// DllGetClassObject; CO_E_NOTINITIALIZED without CoInitialize(Ex).
HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsctx, COSERVERINFO* server, REFIID riid, void** ppv);
// A new instance through the class object's IClassFactory::CreateInstance.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsctx, REFIID riid, void** ppv);
// Unloads the in-process server libraries whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// The entry points an in-process server library exports (with C linkage).
using DllGetClassObjectFunc = HRESULT (*)(REFCLSID clsid, REFIID riid, void** ppv);
using DllCanUnloadNowFunc = HRESULT (*)();

namespace zr {

// Activation outside this process, supplied by the local-server layer. It answers the class
// object of clsid for riid, or REGDB_E_CLASSNOTREG when the class has no local server,
// CO_E_SERVER_EXEC_FAILURE when the server could not be started.
using RemoteActivator = std::function<HRESULT(REFCLSID clsid, DWORD clsctx, REFIID riid, void** ppv)>;
// Installs the activator used for CLSCTX_LOCAL_SERVER (an empty function removes it). Without
// one, a class that only a local server could serve answers REGDB_E_CLASSNOTREG when the
// registry has no LocalServer32 for it and CO_E_SERVER_EXEC_FAILURE when it has.
void SetRemoteActivator(RemoteActivator activator);

// For the local-server layer serving another process: the registered class object of clsid
// that is visible from outside (registered for CLSCTX_LOCAL_SERVER, not suspended, a single-use
// registration not yet used, which this call then uses up). S_OK with an AddRef'ed *out, or
// REGDB_E_CLASSNOTREG. A class object registered by a thread of a single-threaded apartment is
// given to other threads as an IClassFactory whose calls run on that thread's message loop and
// whose objects are proxies reaching that thread (E_NOINTERFACE when it is no IClassFactory).
HRESULT TakeClassObjectForOutsideCaller(REFCLSID clsid, IUnknown** out);

}  // namespace zr

// ProgID ↔ CLSID through HKEY_CLASSES_ROOT: "<ProgID>\CLSID" default value, and
// "CLSID\{…}\ProgID" default value. CLSIDFromProgID answers CO_E_CLASSSTRING for an unknown or
// malformed ProgID; ProgIDFromCLSID REGDB_E_CLASSNOTREG when the class has no ProgID and gives a
// CoTaskMemAlloc'd string.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
