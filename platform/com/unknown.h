// IUnknown, IClassFactory and IDispatch: the interfaces every COM object and automation server has.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/types.h"

// Every interface declares its identity as `static constexpr IID iid` and names the interface it
// extends as `Parent` (IUnknown has none); zr::ComObject and zr::ComPtr rely on both. The IID_
// constant at namespace scope has the same value.

struct IUnknown {
  static constexpr IID iid = zr::MakeGuid("00000000-0000-0000-C000-000000000046");

  // S_OK with an AddRef'ed pointer in *ppv, or E_NOINTERFACE with *ppv null; E_POINTER when ppv
  // is null. Asking for IID_IUnknown always gives the same pointer (the object's identity).
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  // The new count, for diagnostics only.
  virtual ULONG AddRef() = 0;
  // The new count; the object destroys itself when it reaches zero.
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;
inline constexpr IID IID_IUnknown = IUnknown::iid;

struct IClassFactory : IUnknown {
  static constexpr IID iid = zr::MakeGuid("00000001-0000-0000-C000-000000000046");
  using Parent = IUnknown;

  // A new instance queried for riid. CLASS_E_NOAGGREGATION when outer is not null (no class of
  // this system supports aggregation).
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
  // Keeps the server loaded (TRUE) or lets it go (FALSE) independently of its objects.
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};
using LPCLASSFACTORY = IClassFactory*;
inline constexpr IID IID_IClassFactory = IClassFactory::iid;

// The type description of an interface. Its methods are declared with the type-information
// tables (platform/com/typeinfo.h); here it is only named.
struct ITypeInfo;
inline constexpr IID IID_ITypeInfo = zr::MakeGuid("00020401-0000-0000-C000-000000000046");

// Late-bound calls by DISPID with VARIANT arguments.
struct IDispatch : IUnknown {
  static constexpr IID iid = zr::MakeGuid("00020400-0000-0000-C000-000000000046");
  using Parent = IUnknown;

  // 1 when the object supplies type information, 0 otherwise.
  virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
  // DISP_E_BADINDEX for any index but 0.
  virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  // rgszNames[0] is the member name, the rest its parameter names; DISP_E_UNKNOWNNAME with
  // DISPID_UNKNOWN in the slots of names not found. riid must be IID_NULL.
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) = 0;
  // Calls member dispIdMember in the way wFlags says. DISP_E_MEMBERNOTFOUND,
  // DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH (with *puArgErr the offending argument's index
  // in rgvarg), DISP_E_EXCEPTION (with *pExcepInfo filled) for the member's own failures.
  virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                         VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;

 protected:
  ~IDispatch() = default;
};
using LPDISPATCH = IDispatch*;
inline constexpr IID IID_IDispatch = IDispatch::iid;
