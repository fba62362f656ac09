// libFuzzer target: opens arbitrary bytes as a compiled dictionary (5.0, else 4.0, as the opener
// does) and walks everything it holds. Damage may only raise CorruptDictionary (or, for a file
// that names an older format, OldUnsupportedFormatDictionary).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/dictionary/dictionary_exceptions.h"

namespace {

// Bounds on the walk, so that one input takes milliseconds.
constexpr int kMaxEntries = 200;
// Counted afresh for each list: one fine POS may take 64 CF steps and then 64 paraphrase steps, so
// a chain that loops back on itself still ends.
constexpr int kMaxSteps = 64;

// Copies the input into an anonymous memory file, since the dictionary representations are built
// on a descriptor. A failed system call aborts, so that a fault of the harness is not taken for a
// result of the reader. A short write is continued from done; empty input gives an empty file.
int FileOver(const uint8_t* data, size_t size) {
  const int fd = memfd_create("dict", 0);
  if (fd < 0) abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) abort();
    done += static_cast<size_t>(n);
  }
  return fd;
}

Dictionary_EX Open(const uint8_t* data, size_t size) {
  // The 4.0 attempt gets a new descriptor over the same bytes, as the first was already handed to
  // the 5.0 representation. Only CorruptDictionary leads to the second attempt.
  try {
    return Dictionary_EX(new DictionaryRep_EX_50Compiled(FileOver(data, size)));
  } catch (const CorruptDictionary&) {
    return Dictionary_EX(new DictionaryRep_EX_40Compiled(FileOver(data, size)));
  }
}

void WalkFinePOS(const FinePOS_EX& f) {
  (void)f.GetGrammarCode();
  (void)f.GetFinePOSFlag7();
  (void)f.GetPValue(0);
  (void)f.GetGrammarStrings();
  (void)f.PeekGrammarStrings();
  (void)f.GetTokenFeatures();
  (void)f.GetBaseFinePOS().GetGrammarCode();
  int steps = 0;
  for (auto cf = f.GetCFs(); !cf.AtEnd() && steps < kMaxSteps; cf.Advance(), ++steps)
    (void)cf.Current().GetEntry().GetHeadword();
  steps = 0;
  for (auto p = f.GetParaphrases(); !p.AtEnd() && steps < kMaxSteps; p.Advance(), ++steps) {
    const Paraphrase_EX paraphrase = p.Current();
    (void)paraphrase.GetText();
    (void)paraphrase.GetParaphraseBaseForm();
    (void)paraphrase.GetSemanticSlots();
    (void)paraphrase.PeekSemanticSlots();
    (void)paraphrase.GetParaphraseExtraText();
    (void)paraphrase.GetParaphraseFeatureSet();
    (void)paraphrase.GetFinePOS().GetGrammarCode();
  }
}

void Walk(const Dictionary_EX& d) {
  int entries = 0;
  for (auto it = d.Begin(); !it.AtEnd() && entries < kMaxEntries; it.Advance(), ++entries) {
    const Entry_EX entry = it.Current();
    const std::string headword = entry.GetHeadword();
    int steps = 0;
    for (auto f = entry.GetFinePOSes(); !f.AtEnd() && steps < kMaxSteps; f.Advance(), ++steps) WalkFinePOS(f.Current());
    // Look-ups run for the first 8 entries only, and only for headwords under 200 bytes, to keep
    // the cost of one input low.
    if (entries < 8 && headword.size() < 200) {
      for (auto found = d.Lookup(headword); !found.AtEnd(); found.Advance()) (void)found.Current().GetHeadword();
      steps = 0;
      for (auto found = d.LookupByPrefix(headword.substr(0, 2)); !found.AtEnd() && steps < kMaxSteps;
           found.Advance(), ++steps)
        (void)found.Current().GetHeadword();
      (void)d.GetLowerCaseWordsInterface()->Contains(headword.c_str());
      (void)d.GetCannotEndSentInterface()->Contains(headword.c_str());
      (void)d.GetGrammaticalFormWordsInterface()->Contains(headword.c_str());
    }
  }
  // Null for a file without an idiom table, hence the check before the eight slots are read.
  if (AlmightyIdiomInterface_* idioms = d.GetAlmightyIdiomInterface())
    for (int slot = 0; slot < 8; ++slot) (void)idioms->GetIdiomList(slot);
  (void)d.GetGrammaticalFormWordsInterface()->Contains("be");
}

}  // namespace

// Only a DictionaryFileError counts as an orderly refusal. Another exception type leaves this
// function and libFuzzer reports it as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    Walk(Open(data, size));
  } catch (const DictionaryFileError&) {
  }
  return 0;
}
