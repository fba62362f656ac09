// The whole run of a windowless local server program that serves one class (the converter, the
// selection capture): registration, removal, or serving until its last client goes.
#pragma once

#include <functional>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"

struct SingleClassServer {
  const char* programName;  // in front of the error printed on a failure
  CLSID classId;
  std::function<HRESULT(const std::string& programPath)> registerServer;
  std::function<HRESULT(const std::string& programPath)> unregisterServer;
  std::function<zr::ComPtr<IUnknown>()> makeClassObject;
};

// Runs the program as its command line asks ("-RegServer", "-UnregServer", else a server run on
// this one thread). A failure is printed as "NAME: error: 0xHHHHHHHH" and gives exit code 1.
int RunSingleClassServer(const SingleClassServer& server, int argc, char** argv);
