// A private, empty registry in a temporary folder for the life of a test.
#pragma once

#include <optional>
#include <string>

namespace zr {

// Points ZR_REGISTRY_DIR at a new temporary folder and starts the registry afresh there; the
// destructor closes the registry, deletes the folder and restores the variable. Programs a test
// starts inherit the variable and so share the test's registry. One at a time per process.
class TemporaryRegistry {
 public:
  TemporaryRegistry();
  ~TemporaryRegistry();
  TemporaryRegistry(const TemporaryRegistry&) = delete;
  TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;

  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::optional<std::string> previous_;
};

}  // namespace zr
