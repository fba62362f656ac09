// Where the pad's window tests leave their screenshots: the build's folder for them, made on first use.
#pragma once

#include <filesystem>
#include <string>

namespace glanceword {

inline std::string ShotsFolder() {
  std::filesystem::create_directories(ZR_SHOTS_DIR);
  return ZR_SHOTS_DIR;
}

}  // namespace glanceword
