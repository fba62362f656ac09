// IDispatch driven by the type-information tables: the generic Invoke and GetIDsOfNames that
// every generated dual interface uses, and the proxies that turn interface calls into Invoke
// calls on a channel (to another apartment or another process).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/com/typeinfo.h"

namespace zr {

// ---- Serving calls ----------------------------------------------------------------------------
// IDispatch::Invoke of the interface `info` on `self` (that interface's IUnknown part). Checks
// everything before the implementation runs: the member (DISP_E_MEMBERNOTFOUND for an unknown
// dispid or a kind the member does not have), the arguments (DISP_E_BADPARAMCOUNT for too many
// or, without named arguments, too few; DISP_E_PARAMNOTFOUND for a named argument that is no
// parameter or is given twice; DISP_E_PARAMNOTOPTIONAL for a required one that is missing or
// passed as VT_ERROR/DISP_E_PARAMNOTFOUND; DISP_E_TYPEMISMATCH, with *argErr the argument's index
// in rgvarg, for one that VariantChangeType cannot turn into the parameter's type, an [out]
// argument that is not VT_BYREF of that type or of VT_VARIANT, or an interface the object does
// not answer); E_INVALIDARG for malformed DISPPARAMS. Property puts take their value as the
// argument named DISPID_PROPERTYPUT (or the last positional one). Missing optional arguments
// get their default, or VT_ERROR/DISP_E_PARAMNOTFOUND for a VARIANT without default. [out]
// results are written through the caller's VT_BYREF arguments ([out]-only ones without freeing
// what was there before, except a VT_VARIANT target, which is cleared) and the retval into
// *result (which may be null). The method's own HRESULT is returned as it is; an exception
// escaping it becomes E_OUTOFMEMORY (std::bad_alloc) or E_UNEXPECTED.
HRESULT TableInvoke(const InterfaceInfo& info, IUnknown* self, DISPID dispid, WORD flags, DISPPARAMS* params,
                    VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);
// IDispatch::Invoke of interface iid of object, as a caller in another apartment or process
// asks for it: IID_IDispatch and interfaces deriving from IDispatch through their own Invoke,
// the others through TableInvoke over their table. E_NOINTERFACE when iid has no type
// information, else the object's QueryInterface failure or the call's result.
HRESULT InvokeInterface(IUnknown* object, REFIID iid, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excepInfo, UINT* argErr);
// IDispatch::GetIDsOfNames over the table: the member's dispid, then each parameter name's
// position. DISP_E_UNKNOWNNAME, with DISPID_UNKNOWN in the slots of unknown names.
HRESULT TableGetIDsOfNames(const InterfaceInfo& info, LPOLESTR* names, UINT count, DISPID* ids);
// IDispatch::GetTypeInfo: DISP_E_BADINDEX for an index other than 0.
HRESULT TableGetTypeInfo(const InterfaceInfo& info, UINT index, ITypeInfo** out);

// The type information of an idl-declared interface; generated headers specialise it.
template <class Itf>
const InterfaceInfo& TypeInfoOf();

// Every method of Itf answering E_NOTIMPL; generated headers specialise it for each interface.
template <class Itf>
class NotImplemented;

// GetTypeInfoCount, GetTypeInfo and GetIDsOfNames of interface Itf from its table, over Base
// (which derives from Itf).
template <class Itf, class Base>
class DispatchFromTable : public Base {
 public:
  using Base::Base;
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    return TableGetTypeInfo(TypeInfoOf<Itf>(), index, out);
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return TableGetIDsOfNames(TypeInfoOf<Itf>(), names, count, ids);
  }

 protected:
  ~DispatchFromTable() = default;
};

// The IDispatch half of a dual interface Itf, from its table: list it in zr::ComObject in place
// of Itf (class Engine : public zr::ComObject<zr::DualImpl<ITranslationEngine3>, …>) and override
// the methods the class implements; the others answer E_NOTIMPL.
template <class Itf>
class DualImpl : public DispatchFromTable<Itf, NotImplemented<Itf>> {
 public:
  // zr::ComObject finds Itf (and its bases) through Parent; the own iid never matches a query.
  static constexpr IID iid = GUID_NULL;
  using Parent = Itf;

  HRESULT Invoke(DISPID dispid, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return TableInvoke(TypeInfoOf<Itf>(), static_cast<Itf*>(this), dispid, flags, params, result, excepInfo, argErr);
  }

 protected:
  ~DualImpl() = default;
};

// ---- Making calls -----------------------------------------------------------------------------
// Where the calls of proxies go: to an object in another apartment or process. Every call is one
// Invoke on interface `iid` of the object, with the arguments as IDispatch passes them (VT_BYREF
// arguments for [out] parameters, the retval in *result). Shared by the proxies of one object.
class InvokeChannel {
 public:
  virtual ~InvokeChannel() = default;
  virtual HRESULT Invoke(REFIID iid, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* excepInfo, UINT* argErr) = 0;
  // IDispatch::GetIDsOfNames of the object's IDispatch (used when no table describes it).
  virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) = 0;
  // S_OK when the object answers QueryInterface for iid, else its failure.
  virtual HRESULT QueryInterface(REFIID iid) = 0;
};

// The identity of a proxied object: one per object and channel, holding one proxy per interface
// asked for. QueryInterface for IID_IUnknown gives the manager; for IID_IDispatch a proxy that
// forwards GetIDsOfNames and Invoke; for an interface with type information (FindInterfaceInfo)
// that the object answers, that interface's generated proxy; anything else E_NOINTERFACE. The
// reference count covers the manager and all its proxies.
class ProxyManager final : public IUnknown {
 public:
  static constexpr IID iid = zr::MakeGuid("6A0F3C52-8E1B-4F7D-9C33-2B5E0D7A4C19");  // this class, for identification

  // A manager over the channel, queried for riid (which the object must answer).
  static HRESULT Create(std::shared_ptr<InvokeChannel> channel, REFIID riid, void** out);

  HRESULT QueryInterface(REFIID riid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // Adds a reference unless the count has already fallen to zero (the manager is then being
  // destroyed); for tables that find managers without holding a reference, and must forget them
  // before the manager's memory goes (from the channel's destructor, for instance).
  bool TryAddRef();

  InvokeChannel& Channel() { return *channel_; }

 private:
  explicit ProxyManager(std::shared_ptr<InvokeChannel> channel);
  ~ProxyManager();

  std::shared_ptr<InvokeChannel> channel_;
  std::atomic<ULONG> refs_{1};
  std::mutex mutex_;
  std::vector<std::pair<IID, ProxyBase*>> proxies_;  // owned
};

// Whether unk is a proxy (of another apartment or process) rather than an object itself.
bool IsProxy(IUnknown* unk);

// The part of every proxy that is not its interface: its manager and the generic call.
class ProxyBase {
 public:
  explicit ProxyBase(ProxyManager* manager) : manager_(manager) {}
  virtual ~ProxyBase() = default;
  ProxyBase(const ProxyBase&) = delete;
  ProxyBase& operator=(const ProxyBase&) = delete;

  // The proxy's interface pointer, as its own interface type converted to void*.
  virtual void* Interface() = 0;

 protected:
  // One method call as an Invoke on the channel: the native arguments in argv, one per
  // parameter ([in] values by address, except interface pointers, which are the pointer itself;
  // [out] parameters the caller's pointer). Interface results are queried for the parameter's
  // interface; the retval arrives through Invoke's result and is coerced to its type. A
  // DISP_E_EXCEPTION answer is returned as the exception's scode.
  HRESULT CallMethod(REFIID iid, const MethodInfo& method, void* const* argv);

  ProxyManager* manager_;
};

template <class Itf>
class UnknownProxy : public Itf, public ProxyBase {
 public:
  explicit UnknownProxy(ProxyManager* manager) : ProxyBase(manager) {}
  HRESULT QueryInterface(REFIID riid, void** out) override { return manager_->QueryInterface(riid, out); }
  ULONG AddRef() override { return manager_->AddRef(); }
  ULONG Release() override { return manager_->Release(); }
  void* Interface() override { return static_cast<Itf*>(this); }

 protected:
  HRESULT Call(const MethodInfo& method, void* const* argv) { return CallMethod(Itf::iid, method, argv); }
};

// A proxy of a dual or dispatch-derived interface: names and type information come from the
// local table; Invoke goes to the object as it is.
template <class Itf>
class DispatchProxy : public DispatchFromTable<Itf, UnknownProxy<Itf>> {
 public:
  explicit DispatchProxy(ProxyManager* manager) : DispatchFromTable<Itf, UnknownProxy<Itf>>(manager) {}
  HRESULT Invoke(DISPID dispid, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return this->manager_->Channel().Invoke(Itf::iid, dispid, flags, params, result, excepInfo, argErr);
  }
};

}  // namespace zr
