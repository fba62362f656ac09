// Registering and unregistering the engine program: its registry scripts, its type library and
// the dictionary file types.
#pragma once

#include <string>

#include "platform/com/hresult.h"
#include "platform/registry/registrar.h"

// The engine's name, the value that ties a dictionary file type to this engine.
inline constexpr const char* kEngineName = "Verbatrix";

// Writes the server's keys (AppID, the engine's TranslationEngines entries), the class keys
// (ProgIDs and the CLSID with LocalServer32 = programPath), the same for the engine locator
// class this program serves, the type library key and then the
// dictionary file types. The engine's TranslationEngines entries and its CLSID key are replaced
// whole. Returns the result of the class and type-library registration; the server keys and the
// file types do not change it.
HRESULT RegisterServer(const std::string& programPath);

// Removes the server's keys, then the class and type library keys: only the engine's own keys go
// (AppID, TranslationEngines, Software, CLSID and TypeLib stay, as do the file types). Returns
// the result of the class and type-library removal.
HRESULT UnregisterServer(const std::string& programPath);

// A registrar for a local server program's scripts: %MODULE% the program, %SERVER% its
// LocalServer32 command (the path, quoted when it holds a blank or a tab), %MODULEDIR% its folder.
zr::Registrar MakeServerRegistrar(const std::string& programPath);

// The HRESULT of a registrar's result.
HRESULT RegistrationResult(LONG error);
