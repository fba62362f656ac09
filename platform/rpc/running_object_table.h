// The running object table shared by all processes of the user, and the active objects of classes.
#pragma once

#include "platform/rpc/moniker.h"

// The running object table is kept in the runtime folder's "rot" subfolder: one small file per
// registration, named e<pid>-<cookie>, written whole and renamed into place:
//
// | line / part | meaning                                                   |
// |-------------|-----------------------------------------------------------|
// | 1           | "ZRROT1"                                                  |
// | 2           | decimal pid of the process holding the object             |
// | 3           | decimal cookie within that process                        |
// | rest        | the moniker's key (zr::rpc::MonikerKey), UTF-8            |
//
// The object stays in its process, which serves it to others through its endpoint; an entry
// whose process has gone, or which that process no longer knows, is deleted when found.

constexpr DWORD ROTFLAGS_REGISTRATIONKEEPSALIVE = 0x1;
constexpr DWORD ROTFLAGS_ALLOWANYCLIENT = 0x2;
constexpr HRESULT MK_S_MONIKERALREADYREGISTERED = 0x000401E7;
constexpr DWORD ACTIVEOBJECT_STRONG = 0x0;
constexpr DWORD ACTIVEOBJECT_WEAK = 0x1;

struct IEnumMoniker : IUnknown {
  static constexpr IID iid = zr::MakeGuid("00000102-0000-0000-C000-000000000046");
  using Parent = IUnknown;
  // Up to celt monikers (AddRef'ed); S_FALSE when fewer were left. fetched may be null when celt is 1.
  virtual HRESULT Next(ULONG celt, IMoniker** rgelt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumMoniker** out) = 0;

 protected:
  ~IEnumMoniker() = default;
};
inline constexpr IID IID_IEnumMoniker = IEnumMoniker::iid;

struct IRunningObjectTable : IUnknown {
  static constexpr IID iid = zr::MakeGuid("00000010-0000-0000-C000-000000000046");
  using Parent = IUnknown;
  // Enters object under name; the table holds a reference to the object until Revoke, whatever
  // the flags (so every registration keeps its object alive). MK_S_MONIKERALREADYREGISTERED when
  // an equal name was already registered (the new entry is made all the same). E_INVALIDARG for
  // a null object or a moniker not made by this layer.
  virtual HRESULT Register(DWORD flags, IUnknown* object, IMoniker* name, DWORD* cookie) = 0;
  // Only the registering process can revoke; E_INVALIDARG for a cookie it does not hold.
  virtual HRESULT Revoke(DWORD cookie) = 0;
  // S_OK when an object runs under name, S_FALSE otherwise.
  virtual HRESULT IsRunning(IMoniker* name) = 0;
  // The object of the first live registration under name (a proxy when it is in another
  // process); MK_E_UNAVAILABLE when none.
  virtual HRESULT GetObject(IMoniker* name, IUnknown** object) = 0;
  // The names of the live registrations, in no particular order.
  virtual HRESULT EnumRunning(IEnumMoniker** out) = 0;

 protected:
  ~IRunningObjectTable() = default;
};
inline constexpr IID IID_IRunningObjectTable = IRunningObjectTable::iid;

// The user's table. reserved must be 0. E_ACCESSDENIED when the runtime folder is not private.
HRESULT GetRunningObjectTable(DWORD reserved, IRunningObjectTable** out);

// The active object of a class: registered in the table under the item moniker "!" + "{CLSID}".
HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* cookie);
HRESULT RevokeActiveObject(DWORD cookie, void* reserved);
// MK_E_UNAVAILABLE when no object of the class is registered.
HRESULT GetActiveObject(REFCLSID clsid, void* reserved, IUnknown** object);

namespace zr::rpc {
// This process's registration `cookie`, for a process asking through its endpoint;
// MK_E_UNAVAILABLE when it holds no such registration.
HRESULT FindLocalRunningObject(DWORD cookie, IUnknown** object);
}  // namespace zr::rpc
