// Conversion of dictionary source texts to Shift-JIS through iconv.
#include "tools/dictcompiler/text_encoding.h"

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace zr::dictc {

CodeConverter::CodeConverter(const char* from, const char* to) : cd_(iconv_open(to, from)) {
  if (cd_ == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
}

CodeConverter::~CodeConverter() { iconv_close(cd_); }

std::optional<std::string> CodeConverter::Convert(const std::string& text) {
  // All-null arguments return the descriptor to its initial shift state, so a text that failed
  // halfway cannot affect the next one.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  // A result that outgrew this buffer would end in nullopt as well, since iconv then stops with
  // E2BIG.
  std::vector<char> out(text.size() * 2 + 8);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* o = out.data();
  size_t outLeft = out.size();
  if (iconv(cd_, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
  // Null input flushes whatever the encoder still holds; o then marks the end of the result.
  if (iconv(cd_, nullptr, nullptr, &o, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
  return std::string(out.data(), o);
}

}  // namespace zr::dictc
