// Rich error information: the per-thread error object that a failing COM call leaves for its caller.
#pragma once

#include "platform/com/unknown.h"

struct ISupportErrorInfo : IUnknown {
  static constexpr IID iid = zr::MakeGuid("DF0B3D60-548F-101B-8E65-08002B2BD119");
  using Parent = IUnknown;
  // S_OK when failures of interface riid leave an error object, S_FALSE otherwise.
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};
inline constexpr IID IID_ISupportErrorInfo = ISupportErrorInfo::iid;

struct IErrorInfo : IUnknown {
  static constexpr IID iid = zr::MakeGuid("1CF2B120-547D-101B-8E65-08002B2BD119");
  using Parent = IUnknown;
  // The BSTR out-parameters are fresh strings the caller frees (null when never set).
  virtual HRESULT GetGUID(GUID* pGUID) = 0;
  virtual HRESULT GetSource(BSTR* pBstrSource) = 0;
  virtual HRESULT GetDescription(BSTR* pBstrDescription) = 0;
  virtual HRESULT GetHelpFile(BSTR* pBstrHelpFile) = 0;
  virtual HRESULT GetHelpContext(DWORD* pdwHelpContext) = 0;

 protected:
  ~IErrorInfo() = default;
};
inline constexpr IID IID_IErrorInfo = IErrorInfo::iid;

struct ICreateErrorInfo : IUnknown {
  static constexpr IID iid = zr::MakeGuid("22F03340-547D-101B-8E65-08002B2BD119");
  using Parent = IUnknown;
  // The strings are copied; null clears the field.
  virtual HRESULT SetGUID(REFGUID rguid) = 0;
  virtual HRESULT SetSource(LPOLESTR szSource) = 0;
  virtual HRESULT SetDescription(LPOLESTR szDescription) = 0;
  virtual HRESULT SetHelpFile(LPOLESTR szHelpFile) = 0;
  virtual HRESULT SetHelpContext(DWORD dwHelpContext) = 0;

 protected:
  ~ICreateErrorInfo() = default;
};
inline constexpr IID IID_ICreateErrorInfo = ICreateErrorInfo::iid;

// A new, empty error object (which also answers IErrorInfo).
HRESULT CreateErrorInfo(ICreateErrorInfo** out);
// Makes perrinfo (AddRef'ed; may be null to clear) the calling thread's error object, releasing
// the previous one. reserved must be 0.
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* perrinfo);
// Hands the calling thread's error object to the caller and clears it: S_OK with the object, or
// S_FALSE with *pperrinfo null when there is none.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** pperrinfo);
