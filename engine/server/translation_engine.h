// The translation engine COM object: the one class that the engine program registers.
#pragma once

#include "idl/engine.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/error_info.h"

// Answers ITranslationEngine3 (the default interface, whose IDispatch the object's IDispatch is),
// ITranslationEngine2, ITranslationEngine and ISupportErrorInfo. For now it gives its version and
// language names; every other method of the three engine interfaces answers E_NOTIMPL until the
// translation services behind it exist. Each object holds one server-module lock for its life,
// so the engine program stays up while a client holds one.
class TranslationEngine : public zr::ComObject<zr::DualImpl<ITranslationEngine3>, zr::DualImpl<ITranslationEngine2>,
                                               zr::DualImpl<ITranslationEngine>, ISupportErrorInfo> {
 public:
  TranslationEngine();

  // ITranslationEngine2. Each text is a fresh BSTR owned by the caller; E_POINTER for a null out
  // pointer, E_OUTOFMEMORY when the string cannot be made.
  HRESULT get_ShortVersionString(BSTR* value) override;
  HRESULT get_LongVersionString(BSTR* value) override;
  HRESULT get_SourceLanguageName(BSTR* value) override;
  HRESULT get_TargetLanguageName(BSTR* value) override;

  // S_OK for ITranslationEngine, S_FALSE for every other interface.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

 protected:
  ~TranslationEngine() override;
};
