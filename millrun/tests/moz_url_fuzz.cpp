// The browser-link reader of drops with arbitrary bytes: an answer is one address without blanks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "millrun/drop_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string address = ReadMozUrl(std::string_view(reinterpret_cast<const char*>(data), size));
  if (address.find_first_of(" \t\r\n") != std::string::npos) std::abort();
  return 0;
}
