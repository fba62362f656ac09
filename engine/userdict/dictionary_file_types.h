// Registration of the engine's dictionary file types in the classes root of the registry, so that
// other programs can find the engine of a dictionary file and tell user dictionaries apart.
#pragma once

// Every text is 8-bit in the ANSI code page; every key path is relative to HKEY_CLASSES_ROOT and
// a missing key is created. None of these report a failure further than their own result: the
// engine's registration ignores them, so one failing write never stops the others.

// Sets the default value of `keyPath` to `text` (REG_SZ). True when the registry accepted it.
bool SetClassesRootValue(const char* keyPath, const char* text);

// The ProgID's key gets the description, the extension's key gets the ProgID.
void RegisterDocumentType(const char* progId, const char* description, const char* extension);

// "<extension>\TranslationEngine" = the engine name; with isUserDictionary also
// "<extension>\IsAUserDictionary" = "true"; with isPreferred also
// "<extension>\IsPreferredExtension" = "true". A key path longer than 1023 bytes is not written.
void RegisterEngineForExtension(const char* extension, const char* engineName, bool isUserDictionary, bool isPreferred);

// The twelve registrations of the engine's dictionary kinds, in their fixed order: the technical
// and user dictionary types of the older formats (.td, .zru, .vomu, ._op) and the current
// system, technical and user dictionary types (.sdej, .tdej, .zruej, the preferred one).
void RegisterDictionaryFileTypes(const char* engineName);
