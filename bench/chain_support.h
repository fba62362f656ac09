// What the in-process chain benchmarks hand a chain: a dictionary loader that opens nothing and
// a sink that counts what it is given.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/server/core_prefs.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/translation_preferences.h"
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

// A text in chunks of 64K characters, as a caller would deliver it.
inline std::vector<std::u16string> InChunks(const std::u16string& text) {
  std::vector<std::u16string> chunks;
  for (size_t i = 0; i < text.size(); i += 65536) chunks.push_back(text.substr(i, 65536));
  return chunks;
}

// The default preferences without learning, their dictionaries opened by `loader`.
inline zr::ComPtr<TranslationPreferences> BenchPreferences(std::shared_ptr<const DictionaryLoader> loader) {
  auto prefs = zr::MakeObject<TranslationPreferences>(std::move(loader));
  IDispatch* object = static_cast<ITranslationPreferences2*>(prefs.Get());
  FillDefaultPreferences(PreferencesAccessor(object));
  PreferencesAccessor(object).SetPreference(std::string_view("UseLearning"), std::string_view("0"));
  return prefs;
}
