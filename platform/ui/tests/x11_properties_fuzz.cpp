// Fuzzes the readers of other clients' window properties: any type, format and bytes give a
// well-formed answer (valid UTF-8 texts) and never read beyond the property.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ui/x11_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zr::ui;
  if (size < 2) return 0;
  // The first byte picks the type among three values, the second the format; the rest is the data,
  // copied so that the readers see exactly as many items as the server would hand over.
  const unsigned long types[] = {0, 31 /* STRING */, 4 /* ATOM */, 300 /* UTF8_STRING */};
  const int formats[] = {8, 16, 32};
  PropertyValue value;
  value.type = types[data[0] % 4];
  value.format = formats[data[1] % 3];
  const size_t itemSize = value.format == 32 ? sizeof(long) : static_cast<size_t>(value.format / 8);
  std::vector<unsigned char> bytes(data + 2, data + size);
  value.count = bytes.size() / itemSize;
  value.data = bytes.empty() ? nullptr : bytes.data();
  for (const std::string& text : {PropertyText(value, 300, 31), ParseWmClass(value, 31).instanceName,
                                  ParseWmClass(value, 31).className, ValidUtf8(bytes.data(), bytes.size())}) {
    // Each answer is valid UTF-8 already: a second pass changes nothing.
    if (ValidUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size()) != text) std::abort();
  }
  PropertyItems(value, 4);
  return 0;
}
