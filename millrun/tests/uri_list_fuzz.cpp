// The URI-list reader of drops with arbitrary bytes: every item is a path or a web address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "millrun/drop_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const DroppedItem& item : ReadUriList(bytes)) {
    if (item.value.empty() || item.value.find('\0') != std::string::npos) std::abort();
    if (item.isPath && item.value.front() != '/') std::abort();
  }
  (void)SingleUrlOf(bytes);
  return 0;
}
