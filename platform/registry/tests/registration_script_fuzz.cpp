// libFuzzer target: a registration script as a program could ship it. Whatever reads must write
// out as a script that reads back to the same keys and values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/registration_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::map<std::string, std::string> replacements{{"MODULE", "/opt/it's/program"}};
  std::string error;
  auto script =
      zr::ParseRegistrationScript(std::string_view(reinterpret_cast<const char*>(data), size), replacements, &error);
  if (!script) {
    if (error.empty()) abort();
    return 0;
  }
  const std::string written = zr::WriteRegistrationScript(*script);
  auto again = zr::ParseRegistrationScript(written, {}, &error);
  if (!again || !(*again == *script)) abort();
  return 0;
}
