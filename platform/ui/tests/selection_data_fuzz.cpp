// Assembles any bytes, cut into property chunks, into a selection's text: each chunk is a type
// byte, a length byte and that many bytes.
#include <cstddef>
#include <cstdint>

#include "platform/ui/selection_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const zr::ui::SelectionDataReader::Types types{1, 2, 3};
  zr::ui::SelectionDataReader reader(types, 4096);
  size_t at = 0;
  while (at + 2 <= size) {
    const unsigned long type = data[at] % 5;
    size_t length = data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    // An INCR announcement has 32-bit items; anything else is taken as 8-bit text.
    unsigned long bound = length;
    zr::ui::PropertyValue value{type, 8, length, data + at};
    if (type == types.incr) value = zr::ui::PropertyValue{type, 32, 1, reinterpret_cast<const unsigned char*>(&bound)};
    reader.Take(value);
    at += length;
  }
  const std::string text = reader.Text();
  // The text is never longer than the cap allows after conversion (2 bytes per Latin-1 byte, 3
  // per replaced byte) and is valid UTF-8.
  if (text.size() > 3 * 4096) __builtin_trap();
  if (zr::ui::ValidUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size()) != text) __builtin_trap();
  return 0;
}
