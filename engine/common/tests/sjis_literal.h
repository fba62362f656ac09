// Test helper: Shift-JIS bytes of a UTF-8 literal, so expected Japanese reads as Japanese.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/kernel/code_pages.h"

namespace zr::testing {

// Converts UTF-8 text to Shift-JIS (code page 932); throws when a character has no Shift-JIS form.
inline std::string Sjis(const char8_t* utf8) {
  std::u16string wide = Utf8ToUtf16(reinterpret_cast<const char*>(utf8));
  if (wide.empty()) return std::string();
  BOOL usedDefault = FALSE;
  int size = WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, &usedDefault);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size, nullptr, &usedDefault);
  if (size == 0 || usedDefault) throw std::runtime_error("text without a Shift-JIS form");
  return out;
}

}  // namespace zr::testing
