// libFuzzer target: arbitrary bytes decoded as a job decodes its input: the detected code page
// must be one the decoder takes, and decoding must not fail.
#include <cstdint>
#include <cstdlib>

#include "batch/documents.h"
#include "client/code_types.h"
#include "client/input_code_page.h"
#include "platform/kernel/code_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* language : {"English", "Japanese", ""}) {
    UINT page = 0;
    try {
      page = DetectInputCodePage(data, size, language, size > 0 && data[0] == '<');
    } catch (const CodePageNotInstalledException&) {
      continue;
    }
    if (!IsValidCodePage(page)) abort();
    std::u16string text = DecodeTextToWide(data, size, page);
    if (text.size() > size) abort();
  }
  return 0;
}
