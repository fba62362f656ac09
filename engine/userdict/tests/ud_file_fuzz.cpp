// libFuzzer target: opens arbitrary bytes as a user dictionary, reads every entry and changes
// the file. Damage may only raise the container's and the records' documented errors.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/userdict/tests/fuzz_input_file.h"
#include "engine/userdict/ud_file.h"

namespace {

UDEntryInOSS_EX Noun(const char16_t* word) {
  UDEntryInOSS_EX entry;
  entry.SetPartOfSpeech(3);
  entry.SetSourceInflection(0, word);
  entry.SetTranslation(u"猫");
  return entry;
}

void Exercise(const std::string& path) {
  UDFile_EX_50 file(path, false);
  size_t seen = 0;
  for (auto it = file.BeginEntries(); !it.AtEnd() && seen < 500; it.Advance(), ++seen) {
    try {
      (void)it.Current();
    } catch (const CorruptUDFile&) {
    }
  }
  try {
    (void)file.LookupEntries(u"cat");
  } catch (const CorruptUDFile&) {
  }
  file.AddEntry(Noun(u"zzfuzz"));
  file.ReplaceEntry(Noun(u"zzfuzz"), Noun(u"zzfuzz2"));
  file.DeleteEntry(Noun(u"zzfuzz2"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = -1;
  const std::string path = FileOver(data, size, fd);
  for (int pass = 0; pass < 2; ++pass) {  // the second open reads what the first one wrote
    try {
      Exercise(path);
    } catch (const FileException&) {
    } catch (const CorruptUDFile&) {
    } catch (const WrongFileVersion&) {
    } catch (const WrongLanguagePair&) {
    } catch (const NonUniqueEntry&) {
    }
  }
  close(fd);
  return 0;
}
