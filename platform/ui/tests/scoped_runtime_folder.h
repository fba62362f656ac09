// Test support: a private per-user runtime folder (XDG_RUNTIME_DIR) for one test.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class ScopedRuntimeFolder {
 public:
  ScopedRuntimeFolder() {
    if (!mkdtemp(folder_))
      throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    if (const char* old = getenv("XDG_RUNTIME_DIR")) previous_ = old;
    setenv("XDG_RUNTIME_DIR", folder_, 1);
  }
  ~ScopedRuntimeFolder() {
    if (previous_.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
    // A server that is leaving may remove its socket while the folder is emptied.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ScopedRuntimeFolder(const ScopedRuntimeFolder&) = delete;
  ScopedRuntimeFolder& operator=(const ScopedRuntimeFolder&) = delete;
  std::string path() const { return folder_; }

 private:
  char folder_[32] = "/tmp/zr-runtime-XXXXXX";
  std::string previous_;
};
