// Fuzz target: keyglint's sentence records fed arrays, counts and outputs as another process
// may send them, then word steps and word descriptions at positions the input picks. Nothing may
// crash, and every word found lies inside the pane's translation.
#include <cstdio>
#include <cstdlib>

#include "platform/tools/fuzz_input.h"
#include "popuptranslator/sentence_records.h"

namespace keyglint {

namespace {

std::u16string Text(zr::fuzz::FuzzInput& input, size_t most) {
  std::u16string text;
  const size_t length = input.IntegralInRange<size_t>(0, most);
  static constexpr char16_t kLetters[] = u"ab \r\n語。";
  for (size_t i = 0; i < length; ++i) text += kLetters[input.IntegralInRange<size_t>(0, 6)];
  return text;
}

// One of the ten arrays: mostly small unsigned values, sometimes of another type.
void Column(zr::fuzz::FuzzInput& input, VARIANT& column) {
  const VARTYPE type = input.Bool() ? VT_UI4 : input.PickValue({VT_I4, VT_I2, VT_BSTR});
  const auto count = input.IntegralInRange<ULONG>(0, 12);
  SAFEARRAY* array = SafeArrayCreateVector(type, 0, count);
  if (type != VT_BSTR)
    for (LONG i = 0; i < static_cast<LONG>(count); ++i) {
      ULONG value = input.IntegralInRange<ULONG>(0, 30);
      SafeArrayPutElement(array, &i, &value);
    }
  VariantClear(&column);
  column.vt = VT_ARRAY | type;
  column.parray = array;
}

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::abort();
}

}  // namespace

}  // namespace keyglint

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace keyglint;
  zr::fuzz::FuzzInput input(data, size);
  TranslationRecords records;
  records.Start(Text(input, 80));
  uint32_t paneLength = 0;
  for (int sentence = input.IntegralInRange(0, 6); sentence > 0; --sentence) {
    const std::u16string output = Text(input, 30);
    const auto consumed = input.IntegralInRange<int32_t>(-2, 40);
    if (input.Bool()) {
      paneLength += static_cast<uint32_t>(records.RecordTranslatedSentence(nullptr, consumed, output).size());
      continue;
    }
    SentenceWordArrays arrays;
    for (size_t i = 0; i < SentenceWordArrays::kCount; ++i) Column(input, arrays[i]);
    paneLength += static_cast<uint32_t>(records.RecordTranslatedSentence(arrays.Data(), consumed, output).size());
  }
  while (input.remaining() > 0) {
    const auto offset = input.IntegralInRange<uint32_t>(0, paneLength + 2);
    if (auto word = records.FindWordNear(offset, input.Bool(), paneLength))
      Require(word->start < word->end && word->end <= paneLength, "a found word lies in the pane");
    AlternateRequest request;
    if (records.DescribeWordAtTranslationOffset(request, offset))
      Require(request.sentence >= 0 && static_cast<size_t>(request.sentence) < records.Records().size(),
              "a described word names a sentence");
  }
  return 0;
}
