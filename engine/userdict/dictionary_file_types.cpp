// Writes the dictionary file types of the engine into HKEY_CLASSES_ROOT.
#include "engine/userdict/dictionary_file_types.h"

#include <cstdio>
#include <cstring>

#include "platform/registry/registry.h"

namespace {

// Key paths are formatted into a buffer of this many bytes; a longer path is refused.
constexpr size_t kKeyPathBuffer = 1024;

void SetExtensionSubkey(const char* extension, const char* subkey, const char* text) {
  char path[kKeyPathBuffer];
  int length = std::snprintf(path, sizeof path, "%s\\%s", extension, subkey);
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) return;
  SetClassesRootValue(path, text);
}

}  // namespace

bool SetClassesRootValue(const char* keyPath, const char* text) {
  if (!keyPath || !text) return false;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The terminator is stored with the text, as string values should be.
  LONG result = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                               static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

void RegisterDocumentType(const char* progId, const char* description, const char* extension) {
  SetClassesRootValue(progId, description);
  SetClassesRootValue(extension, progId);
}

void RegisterEngineForExtension(const char* extension, const char* engineName, bool isUserDictionary,
                                bool isPreferred) {
  SetExtensionSubkey(extension, "TranslationEngine", engineName);
  if (isUserDictionary) SetExtensionSubkey(extension, "IsAUserDictionary", "true");
  if (isPreferred) SetExtensionSubkey(extension, "IsPreferredExtension", "true");
}

void RegisterDictionaryFileTypes(const char* engineName) {
  constexpr const char* kTechnical = "Lexiscope.TechnicalDictionary";
  constexpr const char* kTechnicalText = "Zorvander Technical Dictionary";
  constexpr const char* kUser = "Lexiscope.UserDictionary";
  constexpr const char* kUserText = "Zorvander User Dictionary";

  RegisterDocumentType(kTechnical, kTechnicalText, ".td");
  RegisterDocumentType(kUser, kUserText, ".zru");
  RegisterEngineForExtension(".td", engineName, false, false);
  RegisterEngineForExtension(".zru", engineName, true, false);
  // The older user-dictionary extension is registered as ".vomu", as the file-type table names it;
  // the engine's start-up notes name ".vivo" for this step, and ".vomu" is kept deliberately.
  RegisterEngineForExtension(".vomu", engineName, true, false);
  RegisterEngineForExtension("._op", engineName, true, false);
  RegisterDocumentType("Lexiscope.SystemDictionary", "Zorvander System Dictionary", ".sdej");
  RegisterDocumentType(kTechnical, kTechnicalText, ".tdej");
  RegisterDocumentType(kUser, kUserText, ".zruej");
  RegisterEngineForExtension(".sdej", engineName, false, false);
  RegisterEngineForExtension(".tdej", engineName, false, false);
  RegisterEngineForExtension(".zruej", engineName, true, true);
}
