// Objects that travel to another process as a copy of what they answer. An object whose reads
// cost a call each across the process boundary (a record read field by field) may offer a value:
// the receiving process then makes a stand-in from it, beside a proxy to the object, and its
// reads are answered there without a call. The stand-in passes everything the value does not
// answer (writes, other interfaces) to the proxy, and sent on or back it travels as that proxy.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/oleauto.h"

struct IMarshalByValue : IUnknown {
  static constexpr IID iid = zr::MakeGuid("{3C8E51A7-0D24-4B6F-A913-5E7D20C4B8F1}");
  using Parent = IUnknown;
  // The class of stand-in the receiving process makes, and the value (automation data, no
  // interfaces) it makes it from. A failure sends the object as a plain reference.
  virtual HRESULT GetMarshalValue(CLSID* standInClass, VARIANT* value) = 0;

 protected:
  ~IMarshalByValue() = default;
};
inline constexpr IID IID_IMarshalByValue = IMarshalByValue::iid;

namespace zr {

// Makes a stand-in from a value and a proxy to the original object (the stand-in keeps its own
// reference to it); the stand-in's IUnknown in *standIn. A failure leaves the proxy alone in use.
using StandInMaker = HRESULT (*)(const VARIANT& value, IUnknown* original, IUnknown** standIn);

// Registers the maker of a stand-in class for the process (a process that registers none
// receives such objects as plain proxies); true, for registration by a static initializer.
bool RegisterStandInMaker(REFCLSID standInClass, StandInMaker make);
// The maker registered for the class; null when none.
StandInMaker FindStandInMaker(REFCLSID standInClass);

// Part of a stand-in's QueryInterface: it answers ProxyManager::iid with the manager of its
// original's proxy, so that the layers that pass interface pointers on take it for that proxy (it
// is called from any thread, and sent back to the original's process it arrives as the original
// itself). True when riid was that query (*out then holds the answer, or null).
bool AnswerAsProxyOf(IUnknown* original, REFIID riid, void** out, HRESULT* hr);

}  // namespace zr
