// What the in-process chain benchmarks hand a chain: a dictionary loader that opens nothing and
// a sink that counts what it is given.
#pragma once

#include <cstddef>

#include "engine/server/core_prefs.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

class NoDictionaries : public DictionaryLoader {
 public:
  void LoadDictionaries(const PreferencesAccessor&, IUnknown*, DecorePrefs&) const override {}
  void OpenAndRelease(const std::string&, IUnknown*) const override {}
};

// Counts what it is given and keeps nothing.
class CountingSink : public zr::ComObject<zr::DualImpl<ITranslationSink>> {
 public:
  HRESULT WriteCharacters(BSTR data) override {
    characters += SysStringLen(data);
    return S_OK;
  }
  size_t characters = 0;
};
