// Add-in libraries and their classes: the server path of a ProgID and the self-registration
// entry points of an in-process library.
#pragma once

#include <string>

namespace zr::addinregistrar {

// The server of the ProgID's class: the LocalServer32 path, else the InprocServer32 path, read as
// a command line: a quoted path without its quotes and whatever follows them, an unquoted one
// without the switches after it (from the first blank followed by '/' or '-', with the blanks
// before it). True, with the path, when that file exists.
bool FindProgIDServerPath(const std::string& progId, std::string* path);
bool IsProgIDRegistered(const std::string& progId);

// How a call of a library's self-registration went; on failure the error's code and the system's
// or the loader's text for it.
struct LibraryCall {
  bool ok = false;
  unsigned long code = 0;
  std::string text;
};

// Loads the library and calls its "DllRegisterServer" / "DllUnregisterServer"; success when the
// entry exists and answers a non-negative result. Only an absolute path to a regular file is
// loaded: a bare name would be looked up along the loader's search path.
LibraryCall CallDllRegisterServer(const std::string& path);
LibraryCall CallDllUnregisterServer(const std::string& path);

}  // namespace zr::addinregistrar
