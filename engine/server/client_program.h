// What the engine's small command-line clients share: their text from the command line or
// standard input, and a run inside COM and the local-server endpoint.
#pragma once

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/com/activation.h"
#include "platform/rpc/local_server.h"

namespace zr {

// The arguments from `first` on, joined by blanks; standard input when there are none.
inline std::string ArgumentsOrStandardInput(int argc, char** argv, int first) {
  std::string text;
  if (argc <= first) return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  for (int i = first; i < argc; ++i) {
    if (i > first) text += ' ';
    text += argv[i];
  }
  return text;
}

// Runs `client` with COM and the local-server endpoint open; a failure to open them is printed
// as "PROGRAM: error: ... failed: 0x..." and gives 1.
template <typename Client>
int RunLocalClient(const char* program, Client&& client) {
  HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(hr)) {
    std::fprintf(stderr, "%s: error: CoInitializeEx failed: 0x%08X\n", program, static_cast<unsigned>(hr));
    return 1;
  }
  hr = InitializeLocalServers();
  int result = 1;
  if (SUCCEEDED(hr))
    result = client();
  else
    std::fprintf(stderr, "%s: error: opening the local-server endpoint failed: 0x%08X\n", program,
                 static_cast<unsigned>(hr));
  ShutdownLocalServers();
  CoUninitialize();
  return result;
}

}  // namespace zr
