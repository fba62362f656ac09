// The verbatrix program: the translation engine and its COM server.
#include <cstdio>
#include <string>

#include "engine/server/server_switches.h"
#include "engine/server/verbatrix.h"
#include "platform/tools/program_usage.h"

namespace {

constexpr char kUsage[] =
    "usage: verbatrix -RegServer | -UnregServer\n"
    "The Zorvander translation engine, a local automation server (\"Verbatrix.TranslationEngine.8\"):\n"
    "programs start it (with -Embedding) when they ask for the engine, and it ends when the last of\n"
    "them lets go. Its dictionaries and tables are read from the share folder beside its own folder.\n"
    "  -RegServer     register the engine, its engine locator, its type library and the dictionary\n"
    "                 file types for the current user, and end\n"
    "  -UnregServer   remove the engine's own registration (the file types stay) and end\n";

}  // namespace

int main(int argc, char** argv) {
  if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(kUsage);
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
