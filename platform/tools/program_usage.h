// "--help" (or "-h") as a program's first argument: the program prints its usage on standard
// output and ends with 0 before it starts anything else (the engine, a window, its servers), so
// the usage needs neither a display nor a registry.
#pragma once

#include <cstdio>
#include <string_view>

namespace zr {

inline bool AskedForUsage(int argc, char** argv) {
  return argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h");
}

// Prints `usage` and answers the exit status 0.
inline int PrintUsage(const char* usage) {
  std::fputs(usage, stdout);
  return 0;
}

}  // namespace zr
