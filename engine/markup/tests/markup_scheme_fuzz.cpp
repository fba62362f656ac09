// libFuzzer target: any bytes as a markup scheme; the reader must not crash, hang or grow
// without bound, whatever it reports.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/markup/markup_scheme_reader.h"

namespace {

class IgnoredErrors : public MarkupSchemeErrors {
 public:
  void LogError(LONG, LONG, const std::u16string& argument) override {
    if (argument.size() > MarkupSchemeReader::kMaxExcerpt + 3 && argument != u"fuzz") __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
  SGMLMarkupTags tags;
  IgnoredErrors errors;
  MarkupSchemeReader().ParseScheme(tags, u"fuzz", stream, &errors);
  for (const auto& [name, info] : tags.Tags()) (void)tags.FindTagEntry(u"<" + name + u">");
  return 0;
}
