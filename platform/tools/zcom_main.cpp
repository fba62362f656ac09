// zcom: calls automation objects from the command line (see zcom.h for the commands).
#include <iostream>
#include <string>
#include <vector>

#include "platform/com/activation.h"
#include "platform/rpc/local_server.h"
#include "platform/tools/program_usage.h"
#include "platform/tools/zcom.h"

// Runs one zcom command line with COM in the multithreaded apartment and the local servers
// started; a request for usage returns before either is set up.
int main(int argc, char** argv) {
  if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(zr::kComToolUsage);
  std::vector<std::string> args(argv + 1, argv + argc);
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  HRESULT hr = zr::InitializeLocalServers();
  if (FAILED(hr)) {
    std::cerr << "zcom: error: local servers are not available: 0x" << std::hex << static_cast<unsigned>(hr) << "\n";
    return 1;
  }
  // The status is kept so that both can be shut down, in reverse order, before exiting.
  int status = zr::RunComTool(args, std::cout, std::cerr);
  zr::ShutdownLocalServers();
  CoUninitialize();
  return status;
}
