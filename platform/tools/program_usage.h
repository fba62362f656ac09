// "--help" (or "-h") as a program's first argument: the program prints its usage on standard
// output and ends with 0 before it starts anything else (the engine, a window, its servers), so
// the usage needs neither a display nor a registry.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A program with windows started where no display is named says so and ends with 1, rather
// than leaving the window toolkit's own warning and status 255 to a person at a terminal.
inline bool DisplayNamed() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

inline int RefuseWithoutDisplay(const char* argv0) {
  const char* slash = std::strrchr(argv0, '/');
  std::fprintf(stderr, "%s: error: no display to show the window on (DISPLAY is not set)\n", slash ? slash + 1 : argv0);
  return 1;
}

}  // namespace zr
