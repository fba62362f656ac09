// zreg: reads and writes the registry from the command line (see zreg.h for the commands).
#include <iostream>
#include <string>
#include <vector>

#include "platform/tools/program_usage.h"
#include "platform/tools/zreg.h"

int main(int argc, char** argv) {
  if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(zr::kRegToolUsage);
  std::vector<std::string> args(argv + 1, argv + argc);
  return zr::RunRegTool(args, std::cout, std::cerr);
}
