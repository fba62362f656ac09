// libFuzzer target: arbitrary bytes as an old user dictionary, read the way a conversion reads
// it: opened through the table of open dictionaries, walked with Next, every field of every entry
// read. Damage may only fail a call, never crash or leak.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/userdict/tests/fuzz_input_file.h"
#include "platform/com/activation.h"
#include "platform/kernel/code_pages.h"
#include "udconverter/conversion.h"

namespace wordferry {
namespace {

void Walk(const std::string& path) {
  zr::ComPtr<IUDFile> file;
  try {
    file = OpenOldDictionary(zr::Utf8ToUtf16(path));
  } catch (...) {
    return;
  }
  if (!file) return;
  zr::ComPtr<IUDEntryBidirectionalIterator> entries;
  if (FAILED(file->GetBidirectionalIterator(entries.GetAddressOf())) || !entries) return;
  LONG count = 0;
  if (FAILED(entries->GetCount(&count))) return;
  for (LONG i = 0; i < count && i < 500; ++i) {
    zr::ComPtr<IUDEntryGroup> group;
    if (SUCCEEDED(entries->GetCurrent(group.GetAddressOf())) && group) {
      try {
        const OldEntry entry = ReadOldEntry(group.Get());
        PartOfSpeechNames(entry.grossPOS, entry.verbSubtype, entry.prepositionSubtype, entry.adjectiveSubtype);
        for (const std::u16string& text : entry.semantics) SplitSemanticAtoms(text);
      } catch (...) {
        // A damaged entry may refuse to be read: only a crash is a finding.
      }
    }
    if (FAILED(entries->MoveNext())) break;
  }
}

}  // namespace
}  // namespace wordferry

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  (void)initialised;
  int fd = -1;
  wordferry::Walk(FileOver(data, size, fd));
  close(fd);
  return 0;
}
