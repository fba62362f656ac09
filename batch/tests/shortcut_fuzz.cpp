// libFuzzer target: arbitrary bytes as an Internet shortcut file. The reader answers an address
// or nothing, never more than one line of the file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "batch/jobs.h"
#include "batch/tests/fake_engine.h"
#include "batch/tests/test_owner.h"
#include "platform/registry/temporary_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    char pattern[] = "/tmp/zr-url-fuzz-XXXXXX";
    return std::string(mkdtemp(pattern)) + "/s.url";
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  batch_testing::WriteFile(path, bytes);
  const std::string address = ResolveInternetShortcut(path);
  if (address.find('\n') != std::string::npos || address.size() > size) abort();
  return 0;
}
