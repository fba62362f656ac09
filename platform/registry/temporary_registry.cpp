// A private, empty registry in a temporary folder for the life of a test.
#include "platform/registry/temporary_registry.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/registry/registry.h"

namespace zr {

TemporaryRegistry::TemporaryRegistry() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zr-registry-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot create a temporary registry folder");
  folder_ = buffer.data();
  if (const char* old = std::getenv("ZR_REGISTRY_DIR")) previous_ = old;
  setenv("ZR_REGISTRY_DIR", folder_.c_str(), 1);
  ResetRegistry();
}

TemporaryRegistry::~TemporaryRegistry() {
  ResetRegistry();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  if (previous_) {
    setenv("ZR_REGISTRY_DIR", previous_->c_str(), 1);
  } else {
    unsetenv("ZR_REGISTRY_DIR");
  }
}

}  // namespace zr
