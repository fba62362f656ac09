// libFuzzer target: arbitrary bytes as a translation's sentences (word arrays as the engine may
// send them, the characters each consumed, their outputs) over an arbitrary source text, then
// look-ups and marks at positions the bytes pick. Nothing may crash, every found word lies in its
// sentence, and every mark lies in its pane's text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "comdata/line_ends.h"
#include "comdata/sentence_word_info.h"
#include "translationpad/sentence_records.h"

namespace glanceword {

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return position_ >= size_; }
  uint32_t Next() { return position_ < size_ ? data_[position_++] : 0; }
  std::u16string Text(uint32_t length) {
    std::u16string text;
    for (uint32_t i = 0; i < length; ++i) {
      const uint32_t b = Next();
      text += b % 7 == 0 ? u'\n' : b % 11 == 0 ? u'\r' : static_cast<char16_t>(b < 0xC0 ? u'a' + b % 26 : 0x3042 + b);
    }
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// One array of `count` values from the bytes (VT_ARRAY | VT_UI4).
void FillArray(VARIANT& array, uint32_t count, Bytes& bytes) {
  SAFEARRAY* values = SafeArrayCreateVector(VT_UI4, 0, count);
  for (LONG i = 0; i < static_cast<LONG>(count); ++i) {
    ULONG value = bytes.Next() % 40;
    SafeArrayPutElement(values, &i, &value);
  }
  array.vt = VT_ARRAY | VT_UI4;
  array.parray = values;
}

#define Check(condition)                         \
  if (!(condition)) {                            \
    fprintf(stderr, "failed: %s\n", #condition); \
    abort();                                     \
  }

}  // namespace

}  // namespace glanceword

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glanceword;
  Bytes bytes(data, size);
  const std::u16string paneSource = bytes.Text(bytes.Next() % 64);
  std::u16string engineSource;
  for (char16_t c : paneSource) engineSource += c == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, c);
  SentenceRecords records;
  records.Start(engineSource);
  std::u16string paneOutput;
  for (uint32_t sentences = bytes.Next() % 5; sentences > 0 && !bytes.Empty(); --sentences) {
    SentenceWordArrays arrays;
    const uint32_t shared = bytes.Next() % 4, sourceWords = bytes.Next() % 5, targetWords = bytes.Next() % 5;
    const uint32_t counts[SentenceWordArrays::kCount] = {shared,      shared,      sourceWords, sourceWords,
                                                         sourceWords, sourceWords, targetWords, targetWords,
                                                         targetWords, targetWords};
    for (size_t i = 0; i < SentenceWordArrays::kCount; ++i) {
      VariantClear(&arrays[i]);
      // Now and then one array of another size: malformed.
      FillArray(arrays[i], counts[i] + (bytes.Next() == 255 ? 1 : 0), bytes);
    }
    const int32_t consumed = static_cast<int32_t>(bytes.Next() % 30) - 2;
    const std::u16string sentenceOutput = bytes.Text(bytes.Next() % 20);
    records.WriteSentence(arrays.Data(), consumed, sentenceOutput);
    // The pane gets each sentence with LF line ends.
    paneOutput += NativeToNewline(sentenceOutput);
  }
  for (const SentenceRecord& record : records.Records()) {
    for (const SharedWordEntry& pair : record.pairs) {
      for (const WordExtent& word : pair.sourceWords) Check(word.start + word.length <= record.source.size());
      for (const WordExtent& word : pair.targetWords) Check(word.start + word.length <= record.output.size());
    }
  }
  const LineEndOffsetMap sourceMap(paneSource), outputMap(paneOutput);
  while (!bytes.Empty()) {
    const PaneSide side = bytes.Next() % 2 ? PaneSide::kSource : PaneSide::kTranslation;
    const std::u16string& pane = side == PaneSide::kSource ? paneSource : paneOutput;
    const LineEndOffsetMap& map = side == PaneSide::kSource ? sourceMap : outputMap;
    const uint32_t start = bytes.Next() % (pane.size() + 2), end = start + bytes.Next() % 8;
    SentenceLookup found = records.Find(side, map.ToEngine(start));
    if (found.Found()) {
      const SentenceRecord& record = records.Records().at(found.sentence);
      Check(record.source.find(found.sourceWord) != std::u16string::npos);
      Check(record.output.find(found.targetWord) != std::u16string::npos);
    }
    SelectionLookups selection = LookUpSelection(records, side, start, end, map);
    for (PaneSide marked : {PaneSide::kSource, PaneSide::kTranslation}) {
      const PaneHighlight marks = HighlightRanges(records, selection.first, selection.last, marked,
                                                  marked == PaneSide::kSource ? sourceMap : outputMap);
      const size_t length = marked == PaneSide::kSource ? paneSource.size() : paneOutput.size();
      Check(marks.sentence.start <= marks.sentence.end && marks.sentence.end <= length + 1);
      Check(marks.word.start <= marks.word.end && marks.word.end <= marks.sentence.end);
    }
  }
  return 0;
}
