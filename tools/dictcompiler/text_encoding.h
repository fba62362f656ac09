// Conversion of dictionary source texts (EUC-JP, UTF-8) to Shift-JIS, Windows code page 932.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>

namespace zr::dictc {

// One iconv conversion direction, reused for many short texts. Not thread-safe.
class CodeConverter {
 public:
  // `from` and `to` are iconv encoding names; throws std::runtime_error when iconv lacks one.
  CodeConverter(const char* from, const char* to);
  ~CodeConverter();
  CodeConverter(const CodeConverter&) = delete;
  CodeConverter& operator=(const CodeConverter&) = delete;

  // The whole text converted, or nothing when any character has no equivalent.
  std::optional<std::string> Convert(const std::string& text);

 private:
  iconv_t cd_;
};

}  // namespace zr::dictc
