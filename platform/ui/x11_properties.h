// Reading other clients' window properties as the X server hands them over: a type, a format
// (8, 16 or 32 bits an item) and items. Another program may have put anything there, so every
// reader checks the type and format and takes only well-formed text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zr::ui {

// A property as XGetWindowProperty answers it: items of 32-bit format come as longs.
struct PropertyValue {
  unsigned long type = 0;  // 0: the property does not exist
  int format = 0;
  unsigned long count = 0;  // items
  const unsigned char* data = nullptr;
};

// The property's items when it has the type and 32-bit format; empty otherwise.
std::vector<unsigned long> PropertyItems(const PropertyValue& value, unsigned long type);

// Text of 8-bit format up to its first NUL: of type `utf8Type` as UTF-8 (each malformed sequence
// becomes U+FFFD), of type `latin1Type` (STRING) converted from Latin-1; empty for other types.
std::string PropertyText(const PropertyValue& value, unsigned long utf8Type, unsigned long latin1Type);

// The two halves of WM_CLASS (instance name, class name): NUL-terminated Latin-1 strings, the
// second or its terminator possibly missing.
struct WmClass {
  std::string instanceName;
  std::string className;
};
WmClass ParseWmClass(const PropertyValue& value, unsigned long latin1Type);

// Valid UTF-8 from bytes claimed to be UTF-8: overlong forms, surrogates, code points beyond
// U+10FFFF and cut sequences each become U+FFFD.
std::string ValidUtf8(const unsigned char* data, size_t length);

}  // namespace zr::ui
