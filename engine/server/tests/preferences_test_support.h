// Test doubles for the preferences and error-reporting tests: a recording error logger, a
// scripted dictionary loader and byte-level helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/com/com_values.h"
#include "engine/server/core_prefs.h"
#include "engine/server/translation_preferences.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/memory_stream.h"
#include "platform/kernel/code_pages.h"

namespace zr::testing {

// One call of ITranslationError::LogError as the logger saw it.
struct LoggedError {
  LONG severity;
  LONG code;
  VARTYPE arg1Type;
  std::string arg1;     // BSTR argument (UTF-8) or the numeric value in decimal
  std::string summary;  // UTF-8
};

// Records every LogError; answers `result` (S_OK unless a test wants the caller to fail).
class RecordingErrorLogger : public ComObject<DualImpl<ITranslationError>> {
 public:
  HRESULT LogError(LONG severity, LONG code, VARIANT arg1, VARIANT, VARIANT, VARIANT, BSTR summary) override {
    LoggedError entry{severity, code, V_VT(&arg1), {}, {}};
    if (V_VT(&arg1) == VT_BSTR)
      entry.arg1 = Utf16ToUtf8(std::u16string_view(V_BSTR(&arg1), SysStringLen(V_BSTR(&arg1))));
    if (V_VT(&arg1) == VT_I4 || V_VT(&arg1) == VT_ERROR) entry.arg1 = std::to_string(V_I4(&arg1));
    if (summary) entry.summary = Utf16ToUtf8(std::u16string_view(summary, SysStringLen(summary)));
    errors.push_back(entry);
    return result;
  }
  IDispatch* AsDispatch() { return static_cast<ITranslationError*>(this); }

  std::vector<LoggedError> errors;
  HRESULT result = S_OK;
};

// A DictionaryLoader whose behaviour a test scripts; it counts the openings it was asked for.
class ScriptedLoader : public DictionaryLoader {
 public:
  void LoadDictionaries(const PreferencesAccessor& prefs, IUnknown* errorInterface,
                        DecorePrefs& record) const override {
    ++loads;
    if (onLoad) onLoad(prefs, errorInterface, record);
  }
  void OpenAndRelease(const std::string& name, IUnknown* errorInterface) const override {
    opened.push_back(name);
    if (onOpen) onOpen(name, errorInterface);
  }

  std::function<void(const PreferencesAccessor&, IUnknown*, DecorePrefs&)> onLoad;
  std::function<void(const std::string&, IUnknown*)> onOpen;
  mutable int loads = 0;
  mutable std::vector<std::string> opened;
};

inline ComPtr<TranslationPreferences> NewPreferences(std::shared_ptr<const DictionaryLoader> loader) {
  return MakeObject<TranslationPreferences>(std::move(loader));
}
inline ComPtr<TranslationPreferences> NewPreferences() { return NewPreferences(std::make_shared<ScriptedLoader>()); }

inline void Set(TranslationPreferences& prefs, std::u16string_view name, std::u16string_view value) {
  Bstr n(name), v(value);
  ASSERT_EQ(prefs.put_Preference(n.Get(), v.Get()), S_OK);
}

// The value, or "<absent>" when the object answers E_INVALIDARG.
inline std::u16string Get(TranslationPreferences& prefs, std::u16string_view name) {
  Bstr n(name), v;
  HRESULT hr = prefs.get_Preference(n.Get(), v.ReleaseAndGetAddressOf());
  return hr == E_INVALIDARG ? u"<absent>" : v.Text();
}

inline LONG ChangeCount(TranslationPreferences& prefs) {
  LONG count = -1;
  prefs.get_ChangeCount(&count);
  return count;
}

// The bytes of a memory stream.
inline std::string StreamBytes(IStream* stream) {
  HGLOBAL block = nullptr;
  EXPECT_EQ(GetHGlobalFromStream(stream, &block), S_OK);
  std::string bytes(GlobalSize(block), '\0');
  if (!bytes.empty()) {
    memcpy(bytes.data(), GlobalLock(block), bytes.size());
    GlobalUnlock(block);
  }
  return bytes;
}

// A memory stream holding `bytes`, positioned at 0.
inline ComPtr<IStream> StreamOf(const std::string& bytes) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()), S_OK);
  ULONG written = 0;
  if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  return stream;
}

// Little-endian 32-bit value and UTF-16 text as bytes, for building streams by hand.
inline std::string U32(uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}
inline std::string Utf16Bytes(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out += static_cast<char>(c);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

}  // namespace zr::testing
