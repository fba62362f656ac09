// Registers the fake engine's local server in the current (private) registry as an installed
// English-to-Japanese engine, for tests that start it as a separate process.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry.h"

namespace batch_testing {

inline void SetKeyValue(HKEY root, const std::string& path, const char* name, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

// `program` is the fake engine server's path.
inline void RegisterFakeEngineServer(const std::string& program) {
  const std::string clsid = "{5B1D0C52-3A0E-4C52-9E55-6A4F1B7C2D01}";
  SetKeyValue(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\LocalServer32", nullptr, program);
  SetKeyValue(HKEY_CLASSES_ROOT, "FakeEngine.TranslationEngine\\CLSID", nullptr, clsid);
  const std::string entry = "TranslationEngines\\Fake Engine 1.0";
  SetKeyValue(HKEY_CLASSES_ROOT, entry, "SourceLanguage", "English");
  SetKeyValue(HKEY_CLASSES_ROOT, entry, "TranslationLanguage", "Japanese");
  SetKeyValue(HKEY_CLASSES_ROOT, entry, "TranslationEngine", "FakeEngine.TranslationEngine");
}

}  // namespace batch_testing
