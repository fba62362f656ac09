// The generic IDispatch over type-information tables, and the proxy side that turns calls into Invoke.
#include "platform/com/dispatch.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"

namespace zr {

namespace {

// Runs IDispatch-style calls against method tables on the object's side, and packs native calls
// into the same form on the proxy's side. TableInvoke picks the member and either copies plain
// arguments straight into slots or leaves the call to InvokeGeneral, which matches, converts,
// calls and cleans up. In both paths a slot may only borrow the caller's value, so ownership has
// to be tracked until the method has returned. In the other direction, ProxyBase::CallMethod
// builds a DISPPARAMS from native pointers, sends it through the manager's channel and unpacks the
// results. ProxyManager owns the proxies, and their lifetime hangs on its single reference count.
constexpr size_t kInlineParams = 16;

// Storage for per-parameter state, on the stack for the usual small counts.
template <class T>
class SmallArray {
 public:
  // Up to 16 elements live in inline_, which is left uninitialized for plain types, so users must
  // write an element before reading it. With 17 or more the array comes from the heap.
  explicit SmallArray(size_t n) : data_(n <= kInlineParams ? inline_ : (heap_ = std::make_unique<T[]>(n)).get()) {}
  T& operator[](size_t i) { return data_[i]; }

 private:
  T inline_[kInlineParams];
  std::unique_ptr<T[]> heap_;
  // Must stay declared after heap_: members are initialized in declaration order, and the
  // initializer of data_ assigns heap_, which has to be constructed by then.
  T* data_;
};

// Copies a value of type vt (not VT_VARIANT) between native storage and a VARIANT's union.
void LoadTyped(VARTYPE vt, const void* from, VARIANT& v) {
  // Copies raw bits by width and takes no reference and duplicates no string, so the VARIANT is
  // only another view of the same value. The union members share storage, which is why a VT_R4 can
  // travel through lVal unchanged.
  switch (vt) {
    case VT_UI1: std::memcpy(&v.bVal, from, 1); break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: std::memcpy(&v.iVal, from, 2); break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_ERROR:
    case VT_R4: std::memcpy(&v.lVal, from, 4); break;
    case VT_R8:
    case VT_I8:
    case VT_UI8:
    case VT_CY:
    case VT_DATE: std::memcpy(&v.llVal, from, 8); break;
    default: std::memcpy(&v.byref, from, sizeof(void*)); break;  // BSTR, interfaces, arrays
  }
  v.vt = vt;
}

// The reverse of LoadTyped. It overwrites the destination without freeing what was there, and any
// string, array or reference moves along with the bits, so the source must not be cleared
// afterwards.
void StoreTyped(VARTYPE vt, void* to, const VARIANT& v) {
  switch (vt) {
    case VT_UI1: std::memcpy(to, &v.bVal, 1); break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: std::memcpy(to, &v.iVal, 2); break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_ERROR:
    case VT_R4: std::memcpy(to, &v.lVal, 4); break;
    case VT_R8:
    case VT_I8:
    case VT_UI8:
    case VT_CY:
    case VT_DATE: std::memcpy(to, &v.llVal, 8); break;
    default: std::memcpy(to, &v.byref, sizeof(void*)); break;
  }
}

// Hands a retval slot to the caller's VARIANT. A value type is copied at its own width: the
// method has just written that many bytes, and reading more at once would stall the store.
void MoveResult(VARIANT& slot, VARTYPE vt, VARIANT* result) {
  // The retval slot is already a whole VARIANT here, so a plain assignment moves it, ownership
  // included.
  if (vt == VT_VARIANT) {
    *result = slot;
    return;
  }
  result->wReserved1 = result->wReserved2 = result->wReserved3 = 0;
  // A narrow result fills only part of the union; zeroing it first keeps stale bytes out of the
  // rest. A VT_I2 result, for example, writes two bytes and leaves the other six zero.
  result->llVal = 0;
  LoadTyped(vt, &slot.llVal, *result);
}

bool IsInterfaceVt(VARTYPE vt) { return vt == VT_UNKNOWN || vt == VT_DISPATCH; }

// Automation callers mark an omitted argument with VT_ERROR and DISP_E_PARAMNOTFOUND, so that
// counts the same as no argument at all.
bool IsMissing(const VARIANT* arg) { return !arg || (arg->vt == VT_ERROR && arg->scode == DISP_E_PARAMNOTFOUND); }

// What to do with a parameter's slot once the method has returned.
enum class SlotUse : uint8_t {
  Borrowed,        // a view of the caller's value: nothing to free
  Owned,           // a value made here: VariantClear
  OwnedInterface,  // a reference from QueryInterface, kept in byref: Release
  TypedTarget,     // [out]: store into the caller's VT_BYREF | vt storage
  VariantTarget,   // [out]: store into the caller's VT_BYREF | VT_VARIANT
  Retval,
};

struct SlotState {
  SlotUse use;
  // Set only by LoadOut, for an [in, out] parameter; it stays false for plain [in] parameters.
  // Cleanup uses it to tell a caller's value from a fresh result.
  bool in;
  bool coerced;  // VariantTarget [in, out]: the slot holds a converted copy of the caller's value
  void* target;  // TypedTarget: the caller's VT_BYREF argument; VariantTarget: the caller's VARIANT
};

// VT_VARIANT describes a parameter, not a value a VARIANT can hold on its own, so such a slot
// starts as VT_EMPTY. Together with a zeroed union this makes a slot the method never fills
// harmless to clear.
VARTYPE EmptyOf(VARTYPE vt) { return vt == VT_VARIANT ? static_cast<VARTYPE>(VT_EMPTY) : vt; }

// Defaults are kept as text and converted on each use: the text "5" for a VT_I4 parameter becomes
// lVal 5. A VT_VARIANT parameter has no type of its own, so defaultVt decides. The slot must
// already be a valid VARIANT, because VariantChangeType clears its destination.
HRESULT MakeDefault(const ParamInfo& p, VARIANT& slot) {
  Variant text;
  text.Get()->vt = VT_BSTR;
  text.Get()->bstrVal = SysAllocString(p.defaultText);
  if (!text.Get()->bstrVal) return E_OUTOFMEMORY;
  VARTYPE want = p.vt == VT_VARIANT ? p.defaultVt : p.vt;
  if (want == VT_BSTR) {
    slot = text.Detach();
    return S_OK;
  }
  return VariantChangeType(&slot, text.Get(), 0, want);
}

// The interface pointer an argument holds (VT_UNKNOWN, VT_DISPATCH, by reference or not; VT_EMPTY
// and VT_NULL give null); false for any other type.
bool InterfaceOf(const VARIANT& arg, IUnknown*& out) {
  // The pointer comes back without an added reference, so it is good only while the argument is. A
  // by-reference argument whose outer pointer is null is refused, whereas one that points to a
  // null interface is accepted as null.
  switch (arg.vt) {
    case VT_EMPTY:
    case VT_NULL: out = nullptr; return true;
    case VT_UNKNOWN: out = arg.punkVal; return true;
    case VT_DISPATCH: out = arg.pdispVal; return true;
    case VT_BYREF | VT_UNKNOWN: out = arg.ppunkVal ? *arg.ppunkVal : nullptr; return arg.ppunkVal != nullptr;
    case VT_BYREF | VT_DISPATCH: out = arg.ppdispVal ? *arg.ppdispVal : nullptr; return arg.ppdispVal != nullptr;
    default: return false;
  }
}

// Prepares the slot of an [in] parameter from its argument.
HRESULT LoadIn(const ParamInfo& p, const VARIANT* arg, VARIANT& slot, SlotState& state) {
  // Borrowed is the starting point; only the paths below that create a value or take a reference
  // change it. Clearing a borrowed slot would free the caller's data.
  state.use = SlotUse::Borrowed;
  if (IsMissing(arg)) {
    if (!(p.flags & kParamOptional)) return DISP_E_PARAMNOTOPTIONAL;
    if (p.flags & kParamHasDefault) {
      state.use = SlotUse::Owned;
      return FAILED(MakeDefault(p, slot)) ? DISP_E_TYPEMISMATCH : S_OK;
    }
    // Without a default the method receives the missing-argument marker itself, even if the
    // parameter has another type, and can test for it.
    slot.vt = VT_ERROR;
    slot.scode = DISP_E_PARAMNOTFOUND;
    return S_OK;
  }
  const VARIANT* src = arg;
  // Unwraps one level only. The inner VARIANT may itself hold a typed by-reference value, which
  // the cases below deal with.
  if (src->vt == (VT_BYREF | VT_VARIANT)) {
    if (!src->pvarVal) return DISP_E_TYPEMISMATCH;
    src = src->pvarVal;
  }
  if (p.vt == VT_VARIANT) {
    // A method taking a VARIANT is given a plain value: VariantCopyInd follows the reference and
    // makes a real copy, which must be cleared after the call.
    if (src->vt & VT_BYREF) {
      state.use = SlotUse::Owned;
      return FAILED(VariantCopyInd(&slot, src)) ? DISP_E_TYPEMISMATCH : S_OK;
    }
    slot = *src;
    return S_OK;
  }
  if (IsInterfaceVt(p.vt)) {
    IUnknown* unk = nullptr;
    if (!InterfaceOf(*src, unk)) return DISP_E_TYPEMISMATCH;
    slot.vt = p.vt;
    if (!unk) {
      slot.byref = nullptr;
      return S_OK;
    }
    if (!p.iid && p.vt == VT_UNKNOWN) {
      slot.punkVal = unk;
      return S_OK;
    }
    // Masking off VT_BYREF lets both forms of a dispatch argument through. The pointer is already
    // an IDispatch, so it is passed on without a QueryInterface and stays borrowed.
    if (!p.iid && (src->vt & VT_TYPEMASK) == VT_DISPATCH) {
      slot.pdispVal = src->vt & VT_BYREF ? *src->ppdispVal : src->pdispVal;
      return S_OK;
    }
    // Here the method needs a specific interface that the argument's type does not promise. The
    // reference gained is held until the method returns and then released by cleanup.
    void* asked = nullptr;
    if (FAILED(unk->QueryInterface(p.iid ? *p.iid : IID_IDispatch, &asked)) || !asked) return DISP_E_TYPEMISMATCH;
    slot.byref = asked;
    state.use = SlotUse::OwnedInterface;
    return S_OK;
  }
  if (src->vt == p.vt) {
    slot = *src;
    return S_OK;
  }
  // A reference to exactly the wanted type is read through: VT_BYREF | VT_I4 pointing at 7 gives a
  // slot with lVal 7. For strings and arrays the slot still shares the caller's storage.
  if (src->vt == (VT_BYREF | p.vt)) {
    if (!src->byref) return DISP_E_TYPEMISMATCH;
    LoadTyped(p.vt, src->byref, slot);
    return S_OK;
  }
  // Arrays must match exactly; there is no element-by-element conversion.
  if (p.vt & VT_ARRAY) return DISP_E_TYPEMISMATCH;
  state.use = SlotUse::Owned;
  return FAILED(VariantChangeType(&slot, src, 0, p.vt)) ? DISP_E_TYPEMISMATCH : S_OK;
}

// Prepares the slot of an [out] or [in, out] parameter from the caller's by-reference argument.
HRESULT LoadOut(const ParamInfo& p, VARIANT* arg, VARIANT& slot, SlotState& state) {
  state.in = (p.flags & kParamIn) != 0;
  slot.vt = EmptyOf(p.vt);
  if (arg->vt == (VT_BYREF | VT_VARIANT)) {
    if (!arg->pvarVal) return DISP_E_TYPEMISMATCH;
    state.use = SlotUse::VariantTarget;
    state.target = arg->pvarVal;
    if (state.in) {
      VARIANT& current = *arg->pvarVal;
      // With matching types the slot takes the caller's bits, so for the length of the call both
      // VARIANTs name the same string or object. That is why StoreOut must not clear the target in
      // this case.
      if (p.vt == VT_VARIANT || current.vt == p.vt) {
        slot = current;
      } else {
        // The converted copy belongs to the slot while the caller's original stays valid. A VT_I2
        // of 3 for a VT_I4 parameter gives a slot with lVal 3, and the original is cleared only
        // when the result is stored.
        if (FAILED(VariantChangeType(&slot, &current, 0, p.vt))) return DISP_E_TYPEMISMATCH;
        state.coerced = true;
      }
    }
    return S_OK;
  }
  // Either kind of interface pointer is accepted as the target for either kind of interface
  // parameter; StoreOut converts where the caller wants IDispatch and the method yields IUnknown.
  bool interfaceTarget =
      IsInterfaceVt(p.vt) && (arg->vt == (VT_BYREF | VT_UNKNOWN) || arg->vt == (VT_BYREF | VT_DISPATCH));
  if (arg->vt == (VT_BYREF | p.vt) || interfaceTarget) {
    if (!arg->byref) return DISP_E_TYPEMISMATCH;
    state.use = SlotUse::TypedTarget;
    state.target = arg;
    if (state.in) LoadTyped(p.vt, arg->byref, slot);
    return S_OK;
  }
  return DISP_E_TYPEMISMATCH;
}

// Hands an [out] result to the caller; the slot no longer owns it afterwards.
void StoreOut(const ParamInfo& p, VARIANT& slot, SlotState& state) {
  if (state.use == SlotUse::VariantTarget) {
    // An [in, out] value that the method received as it was is the method's to free or keep.
    auto* target = static_cast<VARIANT*>(state.target);
    // An [out]-only target still holds its old value, and a coerced one still holds the
    // unconverted original. Nobody else will free these, so they go before the overwrite.
    if (!state.in || state.coerced) VariantClear(target);
    *target = slot;
    return;
  }
  auto* arg = static_cast<VARIANT*>(state.target);
  if (IsInterfaceVt(p.vt)) {
    IUnknown* unk = p.vt == VT_DISPATCH ? slot.pdispVal : slot.punkVal;
    // The caller's storage is typed IDispatch*, so the IUnknown must be queried. The new pointer
    // carries its own reference, and the method's reference is then dropped.
    if (arg->vt == (VT_BYREF | VT_DISPATCH) && p.vt == VT_UNKNOWN) {
      IDispatch* disp = nullptr;
      if (unk) {
        unk->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp));
        unk->Release();
      }
      *arg->ppdispVal = disp;
    } else {
      *arg->ppunkVal = unk;
    }
  } else {
    StoreTyped(p.vt, arg->byref, slot);
  }
}

// Keeps C++ exceptions from crossing the COM boundary: whatever the method throws ends here as an
// HRESULT. Callers can therefore run their slot cleanup after it without guarding against a throw.
HRESULT CallThunk(const MethodInfo& m, IUnknown* self, VARIANT* slots) {
  try {
    return m.call(self, slots);
  } catch (const ComError&) {
    return zr::CaughtComResult();
  } catch (const std::bad_alloc&) {
    return zr::CaughtComResult();
  } catch (const std::exception& e) {
    // Anything else that escapes a method is our own bug.
    std::fprintf(stderr, "zr: unexpected exception from a COM method: %s\n", e.what());
    return E_UNEXPECTED;
  } catch (...) {
    std::fprintf(stderr, "zr: unexpected exception from a COM method\n");
    return E_UNEXPECTED;
  }
}

}  // namespace

namespace {

// Every other call: named, missing, by-reference, [out] and converted arguments.
[[gnu::noinline]] HRESULT InvokeGeneral(const MethodInfo& method, IUnknown* self, DISPPARAMS* params, VARIANT* result,
                                        bool put, UINT* argErr) {
  const MethodInfo* m = &method;
  const size_t count = m->paramCount;
  // A retval is recognized only as the last parameter. It is hidden from the argument list, so
  // three parameters ending in a retval take at most two arguments.
  const bool hasRetval = count > 0 && (m->params[count - 1].flags & kParamRetval);
  const size_t visible = hasRetval ? count - 1 : count;
  const UINT named = params->cNamedArgs;
  const UINT positional = params->cArgs - named;

  // Which argument (index in rgvarg) each parameter receives; -1 when none.
  SmallArray<int> argOf(count);
  for (size_t i = 0; i < count; ++i) argOf[i] = -1;
  // Arguments arrive last first, with the named ones at the front of rgvarg. With cArgs 3 and one
  // named, parameter 0 takes index 2 and parameter 1 takes index 1, leaving index 0 to the name.
  // TableInvoke has already checked that positional does not exceed visible, which keeps this loop
  // inside argOf.
  for (UINT k = 0; k < positional; ++k) argOf[k] = static_cast<int>(params->cArgs - 1 - k);
  for (UINT k = 0; k < named; ++k) {
    DISPID id = params->rgdispidNamedArgs[k];
    // In a property put the new value is named DISPID_PROPERTYPUT instead of by position; it
    // belongs to the last visible parameter, after any index arguments.
    if (id == DISPID_PROPERTYPUT && put && visible > 0) id = static_cast<DISPID>(visible - 1);
    // Refuses an unknown id, the hidden retval, and a parameter that already has an argument. The
    // index k can be reported as it is, since named argument k sits at rgvarg[k].
    if (id < 0 || static_cast<size_t>(id) >= visible || argOf[static_cast<size_t>(id)] != -1) {
      if (argErr) *argErr = k;
      return DISP_E_PARAMNOTFOUND;
    }
    argOf[static_cast<size_t>(id)] = static_cast<int>(k);
  }
  for (size_t i = 0; i < visible; ++i) {
    if (argOf[i] == -1 && !(m->params[i].flags & kParamOptional))
      return named ? DISP_E_PARAMNOTOPTIONAL : DISP_E_BADPARAMCOUNT;
  }

  SmallArray<VARIANT> slots(count);
  SmallArray<SlotState> states(count);
  HRESULT hr = S_OK;
  size_t prepared = 0;
  // prepared counts the slots that were fully set up. A failure breaks out before the increment,
  // so the failing slot is not cleaned below; LoadIn and LoadOut must therefore leave nothing
  // owned in it when they fail.
  for (; prepared < count; ++prepared) {
    size_t i = prepared;
    const ParamInfo& p = m->params[i];
    VARIANT& slot = slots[i];
    slot.vt = VT_EMPTY;
    slot.llVal = 0;
    states[i] = SlotState{SlotUse::Borrowed, false, false, nullptr};
    if (hasRetval && i == count - 1) {
      slot.vt = EmptyOf(p.vt);
      states[i].use = SlotUse::Retval;
      continue;
    }
    VARIANT* arg = argOf[i] >= 0 ? &params->rgvarg[argOf[i]] : nullptr;
    if (p.flags & kParamOut) {
      // An [out] parameter needs somewhere to put its result, so leaving it out is an error even
      // if it is flagged optional.
      hr = IsMissing(arg) ? DISP_E_PARAMNOTOPTIONAL : LoadOut(p, arg, slot, states[i]);
    } else {
      hr = LoadIn(p, arg, slot, states[i]);
    }
    if (FAILED(hr)) {
      if (argErr && argOf[i] >= 0) *argErr = static_cast<UINT>(argOf[i]);
      break;
    }
  }

  if (SUCCEEDED(hr)) hr = CallThunk(*m, self, &slots[0]);
  // True once every slot was prepared, which means the method was entered. After a preparation
  // failure no result may be written to the caller.
  const bool called = prepared == count;

  for (size_t i = 0; i < prepared; ++i) {
    const ParamInfo& p = m->params[i];
    SlotState& state = states[i];
    switch (state.use) {
      case SlotUse::Borrowed: break;
      case SlotUse::Owned: VariantClear(&slots[i]); break;
      case SlotUse::OwnedInterface: static_cast<IUnknown*>(slots[i].byref)->Release(); break;
      // When nothing is stored, a fresh or converted value must be freed here. An uncoerced [in,
      // out] slot is only a copy of the caller's bits and is left alone.
      case SlotUse::TypedTarget:
      case SlotUse::VariantTarget:
        // [in, out] values belong to the caller again whatever the outcome; [out] results only
        // on success.
        if (called && (state.in || SUCCEEDED(hr)))
          StoreOut(p, slots[i], state);
        else if (!state.in || state.coerced)
          VariantClear(&slots[i]);
        break;
      case SlotUse::Retval:
        // A caller that passes no result pointer still gets the method run; the value is cleared
        // instead of leaking.
        if (called && SUCCEEDED(hr) && result)
          MoveResult(slots[i], p.vt, result);
        else
          VariantClear(&slots[i]);
        break;
    }
  }
  return hr;
}

}  // namespace

HRESULT TableInvoke(const InterfaceInfo& info, IUnknown* self, DISPID dispid, WORD flags, DISPPARAMS* params,
                    VARIANT* result, EXCEPINFO* /*excepInfo*/, UINT* argErr) {
  if (!self) return E_POINTER;
  // The count check matters for the subtraction further down: with more named arguments than
  // arguments in total, the unsigned positional count would wrap to a huge number.
  if (!params || (params->cArgs && !params->rgvarg) || (params->cNamedArgs && !params->rgdispidNamedArgs) ||
      params->cNamedArgs > params->cArgs) {
    return E_INVALIDARG;
  }
  constexpr WORD kPuts = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;
  const MethodInfo* m = nullptr;
  bool put = (flags & kPuts) != 0;
  // A put looks for the exact kind asked for first, then accepts either kind, so a by-value put
  // can reach a member that only has a by-reference setter and the other way round.
  if (put) {
    m = FindMember(info, dispid, flags & kPuts);
    if (!m) m = FindMember(info, dispid, kPuts);
  } else {
    // Callers may set both the method and property-get flags when the syntax does not tell them
    // apart; a method then wins.
    if (flags & DISPATCH_METHOD) m = FindMember(info, dispid, DISPATCH_METHOD);
    if (!m && (flags & DISPATCH_PROPERTYGET)) m = FindMember(info, dispid, DISPATCH_PROPERTYGET);
  }
  if (!m) return DISP_E_MEMBERNOTFOUND;

  const size_t count = m->paramCount;
  const bool hasRetval = count > 0 && (m->params[count - 1].flags & kParamRetval);
  const size_t visible = hasRetval ? count - 1 : count;
  const UINT named = params->cNamedArgs;
  const UINT positional = params->cArgs - named;
  if (positional > visible) return DISP_E_BADPARAMCOUNT;

  // The common call: every argument positional and already of its parameter's type, no [out]
  // parameter but the retval. The slots are then plain copies of the arguments.
  if (named == 0 && positional == visible && count <= kInlineParams) {
    VARIANT slots[kInlineParams];
    bool plain = true;
    for (size_t i = 0; i < visible && plain; ++i) {
      const ParamInfo& p = m->params[i];
      const VARIANT& arg = params->rgvarg[params->cArgs - 1 - i];
      // A parameter with an iid is excluded because it may need a QueryInterface. The copies made
      // so far own nothing, so giving up midway and going to InvokeGeneral needs no cleanup.
      plain = !(p.flags & kParamOut) && !IsMissing(&arg) && !p.iid &&
              (p.vt == VT_VARIANT ? !(arg.vt & VT_BYREF) : arg.vt == p.vt);
      slots[i] = arg;
    }
    if (plain) {
      if (hasRetval) {
        slots[count - 1].vt = EmptyOf(m->params[count - 1].vt);
        slots[count - 1].llVal = 0;
      }
      HRESULT hr = CallThunk(*m, self, slots);
      // The retval is the only slot here that can own something; the others are bitwise copies of
      // the caller's arguments and must not be cleared.
      if (hasRetval) {
        if (SUCCEEDED(hr) && result)
          MoveResult(slots[count - 1], m->params[count - 1].vt, result);
        else
          VariantClear(&slots[count - 1]);
      }
      return hr;
    }
  }

  return InvokeGeneral(*m, self, params, result, put, argErr);
}

HRESULT InvokeInterface(IUnknown* object, REFIID iid, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excepInfo, UINT* argErr) {
  const InterfaceInfo* info = nullptr;
  // IID_IDispatch needs no table, since the object's own Invoke does the work. Any other interface
  // must have one, even if it turns out to be dispatchable.
  if (!IsEqualIID(iid, IID_IDispatch)) {
    info = FindInterfaceInfo(iid);
    if (!info) return E_NOINTERFACE;
  }
  void* itf = nullptr;
  HRESULT hr = object->QueryInterface(iid, &itf);
  if (FAILED(hr)) return hr;
  // Interfaces flagged as dispatch go through the object's Invoke, so its own handling applies.
  // The rest have no Invoke and are called through their table.
  if (!info || (info->flags & kInterfaceDispatch)) {
    hr = static_cast<IDispatch*>(itf)->Invoke(dispid, IID_NULL, 0, flags, params, result, excepInfo, argErr);
  } else {
    hr = TableInvoke(*info, static_cast<IUnknown*>(itf), dispid, flags, params, result, excepInfo, argErr);
  }
  static_cast<IUnknown*>(itf)->Release();
  return hr;
}

HRESULT TableGetIDsOfNames(const InterfaceInfo& info, LPOLESTR* names, UINT count, DISPID* ids) {
  ITypeInfo* typeInfo = nullptr;
  HRESULT hr = CreateTableTypeInfo(info, &typeInfo);
  if (FAILED(hr)) return hr;
  hr = typeInfo->GetIDsOfNames(names, count, ids);
  typeInfo->Release();
  return hr;
}

HRESULT TableGetTypeInfo(const InterfaceInfo& info, UINT index, ITypeInfo** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Each object describes a single interface, so only index 0 exists.
  if (index != 0) return DISP_E_BADINDEX;
  return CreateTableTypeInfo(info, out);
}

// ---- Proxies ----------------------------------------------------------------------------------

namespace {

// The proxy of IDispatch itself, for objects reached without a table: names and calls go to
// the object's own IDispatch.
class PlainDispatchProxy final : public IDispatch, public ProxyBase {
 public:
  explicit PlainDispatchProxy(ProxyManager* manager) : ProxyBase(manager) {}
  // Identity and lifetime belong to the manager: every interface reached from this proxy leads
  // back to the same object, and references are counted there. The proxy must never delete itself.
  HRESULT QueryInterface(REFIID riid, void** out) override { return manager_->QueryInterface(riid, out); }
  ULONG AddRef() override { return manager_->AddRef(); }
  ULONG Release() override { return manager_->Release(); }
  // The class has two bases, so the IDispatch part need not share its address with the ProxyBase
  // part; callers must get this pointer and not a cast of the ProxyBase.
  void* Interface() override { return static_cast<IDispatch*>(this); }

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
    if (out) *out = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return manager_->Channel().GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID dispid, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return manager_->Channel().Invoke(IID_IDispatch, dispid, flags, params, result, excepInfo, argErr);
  }
};

}  // namespace

ProxyManager::ProxyManager(std::shared_ptr<InvokeChannel> channel) : channel_(std::move(channel)) {}

ProxyManager::~ProxyManager() {
  for (auto& [iid, proxy] : proxies_) delete proxy;
}

HRESULT ProxyManager::Create(std::shared_ptr<InvokeChannel> channel, REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!channel) return E_INVALIDARG;
  auto* manager = new (std::nothrow) ProxyManager(std::move(channel));
  if (!manager) return E_OUTOFMEMORY;
  HRESULT hr = manager->QueryInterface(riid, out);
  // Drops the creation reference. After a successful query the caller's reference keeps the
  // manager alive; after a failed one this destroys it.
  manager->Release();
  return hr;
}

ULONG ProxyManager::AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

bool IsProxy(IUnknown* unk) {
  IUnknown* manager = nullptr;
  if (FAILED(unk->QueryInterface(ProxyManager::iid, reinterpret_cast<void**>(&manager))) || !manager) return false;
  manager->Release();
  return true;
}

// For a holder without a reference of its own: it succeeds only while the count is above zero, so
// an object already being destroyed is not revived. A failed exchange reloads count, and the loop
// tests it for zero again.
bool ProxyManager::TryAddRef() {
  ULONG count = refs_.load(std::memory_order_relaxed);
  while (count != 0)
    if (refs_.compare_exchange_weak(count, count + 1, std::memory_order_relaxed)) return true;
  return false;
}

ULONG ProxyManager::Release() {
  // Release ordering publishes this thread's writes, and acquire lets the last releaser see them
  // all before it deletes. The count is kept in a local because the object may be gone by the
  // return.
  ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

HRESULT ProxyManager::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // IUnknown is answered by the manager itself whichever proxy is asked, which keeps the COM
  // identity rule: equal IUnknown pointers mean the same object.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid)) {
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [known, proxy] : proxies_) {
      if (IsEqualIID(known, riid)) {
        *out = proxy->Interface();
        AddRef();
        return S_OK;
      }
    }
  }
  const InterfaceInfo* info = FindInterfaceInfo(riid);
  // An interface without a table cannot be marshalled, so it is refused without troubling the
  // channel; IDispatch is the one exception.
  if (!info && !IsEqualIID(riid, IID_IDispatch)) return E_NOINTERFACE;
  // Asked without the lock held: the channel may serve other calls while it waits.
  HRESULT hr = channel_->QueryInterface(riid);
  if (FAILED(hr)) return hr;
  ProxyBase* made = info ? info->makeProxy(this) : new (std::nothrow) PlainDispatchProxy(this);
  if (!made) return E_OUTOFMEMORY;
  // The list is searched again because the lock was free during the channel call. Keeping the
  // first proxy means repeated queries for one interface return the same pointer.
  std::lock_guard<std::mutex> lock(mutex_);
  ProxyBase* existing = nullptr;
  for (auto& [known, proxy] : proxies_)
    if (IsEqualIID(known, riid)) existing = proxy;
  if (existing) {
    delete made;  // another thread made the same proxy meanwhile
    made = existing;
  } else {
    proxies_.emplace_back(riid, made);
  }
  *out = made->Interface();
  AddRef();
  return S_OK;
}

// argv holds one entry per parameter: the interface pointer itself for an [in] interface,
// otherwise the address of the value or of the place for the result. The [in] values are lent to
// the call as bitwise copies and are not freed here.
HRESULT ProxyBase::CallMethod(REFIID iid, const MethodInfo& method, void* const* argv) {
  const size_t count = method.paramCount;
  // A missing out pointer is refused before anything crosses, as the object itself would.
  for (size_t i = 0; i < count; ++i)
    if ((method.params[i].flags & (kParamOut | kParamRetval)) && !argv[i]) return E_POINTER;
  const bool hasRetval = count > 0 && (method.params[count - 1].flags & kParamRetval);
  const size_t visible = hasRetval ? count - 1 : count;
  SmallArray<VARIANT> args(visible ? visible : 1);
  SmallArray<VARIANT> results(count ? count : 1);  // interface [out] values arrive here first
  for (size_t i = 0; i < visible; ++i) {
    const ParamInfo& p = method.params[i];
    // Builds the last-first order that Invoke expects: with three visible parameters, parameter 0
    // goes to args[2] and parameter 2 to args[0].
    VARIANT& a = args[visible - 1 - i];
    a.vt = VT_EMPTY;
    a.llVal = 0;
    if (p.flags & kParamOut) {
      if (IsInterfaceVt(p.vt)) {
        *static_cast<void**>(argv[i]) = nullptr;
        VariantInit(&results[i]);
        a.vt = VT_BYREF | VT_VARIANT;
        a.pvarVal = &results[i];
      } else {
        // An [out]-only VARIANT may hold anything before the call; the callee clears what it
        // finds there.
        if (p.vt == VT_VARIANT && !(p.flags & kParamIn)) VariantInit(static_cast<VARIANT*>(argv[i]));
        a.vt = static_cast<VARTYPE>(VT_BYREF | p.vt);
        a.byref = argv[i];
      }
    } else if (p.vt == VT_VARIANT) {
      a = *static_cast<const VARIANT*>(argv[i]);
    } else if (p.vt == VT_UNKNOWN) {
      a.vt = VT_UNKNOWN;
      a.punkVal = static_cast<IUnknown*>(argv[i]);
    } else if (p.vt == VT_DISPATCH) {
      a.vt = VT_DISPATCH;
      a.pdispVal = static_cast<IDispatch*>(argv[i]);
    } else {
      LoadTyped(p.vt, argv[i], a);
    }
  }
  // A put names its value DISPID_PROPERTYPUT. Since args[0] is the last visible parameter, the
  // single named id refers to exactly that value. putId must outlive the call, as params points at
  // it.
  DISPID putId = DISPID_PROPERTYPUT;
  bool put = method.kind == DISPATCH_PROPERTYPUT || method.kind == DISPATCH_PROPERTYPUTREF;
  DISPPARAMS params{visible ? &args[0] : nullptr, put ? &putId : nullptr, static_cast<UINT>(visible),
                    put && visible ? 1u : 0u};
  VARIANT result;
  VariantInit(&result);
  ExcepInfo excep;
  UINT argErr = 0;
  HRESULT hr = manager_->Channel().Invoke(iid, method.dispid, method.kind, &params, hasRetval ? &result : nullptr,
                                          excep.Get(), &argErr);
  // The native caller has no EXCEPINFO to look at, so the error inside is returned directly. If
  // scode is not a failure code, E_FAIL keeps the call from looking successful.
  if (hr == DISP_E_EXCEPTION) hr = FAILED(excep->scode) ? excep->scode : E_FAIL;
  // Consumes the VARIANT: the wanted interface is queried first, taking its own reference, and
  // only then is the VARIANT cleared. A null interface succeeds and leaves the destination at the
  // null written earlier.
  auto queryResult = [](const ParamInfo& p, VARIANT& from, void* to) -> HRESULT {
    IUnknown* unk = nullptr;
    HRESULT qhr = S_OK;
    if (!InterfaceOf(from, unk))
      qhr = DISP_E_TYPEMISMATCH;
    else if (unk)
      qhr = unk->QueryInterface(p.iid                 ? *p.iid
                                : p.vt == VT_DISPATCH ? IID_IDispatch
                                                      : IID_IUnknown,
                                static_cast<void**>(to));
    VariantClear(&from);
    return qhr;
  };
  // Runs even after a failed call, so that references received in results are released. An earlier
  // error is kept over one found here.
  for (size_t i = 0; i < visible; ++i) {
    const ParamInfo& p = method.params[i];
    if ((p.flags & kParamOut) && IsInterfaceVt(p.vt)) {
      HRESULT qhr = queryResult(p, results[i], argv[i]);
      if (SUCCEEDED(hr) && FAILED(qhr)) hr = qhr;
    }
  }
  if (!hasRetval) return hr;
  const ParamInfo& r = method.params[count - 1];
  void* to = argv[count - 1];
  if (IsInterfaceVt(r.vt)) {
    *static_cast<void**>(to) = nullptr;
    if (SUCCEEDED(hr))
      hr = queryResult(r, result, to);
    else
      VariantClear(&result);
    return hr;
  }
  if (r.vt == VT_VARIANT) {
    VariantInit(static_cast<VARIANT*>(to));
    if (SUCCEEDED(hr))
      *static_cast<VARIANT*>(to) = result;
    else
      VariantClear(&result);
    return hr;
  }
  if (SUCCEEDED(hr) && result.vt != r.vt) {
    // The channel may deliver a different type than the table declares, for example VT_I2 for a
    // VT_I4 retval, so it is converted in place. Array types have to match as they are.
    if ((r.vt & VT_ARRAY) || FAILED(VariantChangeType(&result, &result, 0, r.vt))) hr = DISP_E_TYPEMISMATCH;
  }
  if (SUCCEEDED(hr)) {
    // Ownership of a string or array passes to the caller with the bits, so result is deliberately
    // not cleared on this path.
    StoreTyped(r.vt, to, result);
  } else {
    VariantClear(&result);
    // After a failure, pointer-like results are set to null so the caller can free them without
    // harm; plain numbers are left untouched.
    if (r.vt == VT_BSTR || (r.vt & VT_ARRAY)) *static_cast<void**>(to) = nullptr;
  }
  return hr;
}

}  // namespace zr
