// The verbatrix program: the translation engine and its COM server.
#include <cstdio>
#include <string>

#include "engine/server/server_switches.h"
#include "engine/server/verbatrix.h"

int main(int argc, char** argv) {
  // Windows hands a program its whole command line as one text; here it is the arguments joined
  // with single spaces.
  std::string commandLine = CommandLineFromArguments(argc, argv);
  HRESULT result = WinMain(nullptr, nullptr, commandLine.data(), 0);
  if (FAILED(result)) {
    std::fprintf(stderr, "verbatrix: error: 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  return 0;
}
