// The caller's objects of one translation: chunked source, collecting sinks, progress.
#include "client/translation_callbacks.h"

#include <gtest/gtest.h>

#include "platform/com/com_values.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/unique_handle.h"

namespace {

// The callback objects are driven directly, with the test making the calls of a translation. The
// source is read until it gives an empty string, and the string sink joins the pieces it gets. For
// the sentence sink, word extents are packed into ten parallel arrays and written with a count of
// consumed source characters. Each accepted write cuts that many characters from the source and
// moves the read position on, so the order of writes decides which text a sentence gets. The
// progress object reports its end through an event.
std::vector<size_t> ChunkSizes(const std::u16string& text) {
  auto source = zr::MakeObject<SrcHelper_String>(text);
  std::vector<size_t> sizes;
  // The limit of ten reads ends the test even if the source never gives an empty string.
  for (int i = 0; i < 10; ++i) {
    zr::Bstr chunk;
    EXPECT_EQ(source->ReadCharacters(chunk.ReleaseAndGetAddressOf()), S_OK);
    // The size is stored before the check for the end, so the closing 0 is part of the result.
    sizes.push_back(chunk.Text().size());
    if (chunk.Text().empty()) break;
  }
  return sizes;
}

TEST(TranslationCallbacksTest, TheSourceHandsOutChunksThenAnEmptyString) {
  EXPECT_EQ(ChunkSizes(std::u16string(150000, u'a')), (std::vector<size_t>{64000, 64000, 22000, 0}));
  EXPECT_EQ(ChunkSizes(u""), std::vector<size_t>{0});
  EXPECT_EQ(zr::MakeObject<SrcHelper_String>(u"x")->ReadCharacters(nullptr), STG_E_INVALIDPOINTER);
}

TEST(TranslationCallbacksTest, TheStringSinkCollectsEveryPiece) {
  auto sink = zr::MakeObject<SinkHelper_String>();
  EXPECT_EQ(sink->WriteCharacters(zr::Bstr(u"ab").Get()), S_OK);
  // A null BSTR stands for an empty string, so it is accepted and adds nothing.
  EXPECT_EQ(sink->WriteCharacters(nullptr), S_OK);
  EXPECT_EQ(sink->WriteCharacters(zr::Bstr(u"c").Get()), S_OK);
  EXPECT_EQ(sink->Text(), u"abc");
}

// One entry with the given source and target word extents.
SentenceWordInfo OneEntry(std::vector<WordExtent> source, std::vector<WordExtent> target) {
  SharedWordEntry entry;
  // The sentence test reads this id back at its end, to see that fields other than the extents
  // survive packing and unpacking.
  entry.SetDictID(3);
  entry.SetDictWordLen(1);
  entry.sourceWords = std::move(source);
  entry.targetWords = std::move(target);
  return {entry};
}

HRESULT Write(SinkHelper_SentenceArray& sink, SentenceWordArrays& a, LONG consumed, const std::u16string& output) {
  // The local string owns the BSTR for the length of the call and frees it on return, so the sink
  // has to keep its own copy of the text.
  zr::Bstr text(output);
  return sink.WriteSentence(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], consumed, text.Get());
}

TEST(TranslationCallbacksTest, TheSentenceSinkCutsTheSourceAndNormalisesLineBreaks) {
  auto sink = zr::MakeObject<SinkHelper_SentenceArray>(u"One\r\ntwo. Three.");
  SentenceWordArrays arrays;
  // Translation A CR LF B, its second word at 3; source word "two" at 5.
  PackSentenceWordInfo(OneEntry({{5, 3}}, {{0, 1}, {3, 1}}), arrays);
  // The count includes both line break characters: "One" 3, CR LF 2, "two." 4 and the space 1 make
  // 10.
  ASSERT_EQ(Write(*sink, arrays, 10, u"A\r\nB"), S_OK);
  PackSentenceWordInfo(OneEntry({{0, 6}}, {{0, 1}}), arrays);
  // Extents count from the start of their own sentence, so "Three." is {0, 6} although it begins
  // at 10 in the whole source.
  ASSERT_EQ(Write(*sink, arrays, 6, u"C"), S_OK);

  const std::vector<TranslatedSentence>& sentences = sink->Sentences();
  ASSERT_EQ(sentences.size(), 2u);
  EXPECT_EQ(sentences[0].source, u"One\ntwo. ");
  EXPECT_EQ(sentences[0].translation, u"A\nB");
  // Each CR removed before a word moves its start back by one: B goes from 3 to 2, while A at 0
  // stays.
  EXPECT_EQ(sentences[0].entries[0].targetWords, (std::vector<WordExtent>{{0, 1}, {2, 1}}));
  // The same shift applies on the source side: "two" moves from 5 to 4 and keeps its length 3.
  EXPECT_EQ(sentences[0].entries[0].sourceWords, (std::vector<WordExtent>{{4, 3}}));
  // The alignment as received keeps the engine's extents.
  EXPECT_EQ(sentences[0].received[0].targetWords, (std::vector<WordExtent>{{0, 1}, {3, 1}}));
  EXPECT_EQ(sentences[1].source, u"Three.");
  EXPECT_EQ(sentences[1].entries[0].DictID(), 3u);
}

TEST(TranslationCallbacksTest, TheSentenceSinkKeepsTheEnginesCountsInsideTheTexts) {
  auto sink = zr::MakeObject<SinkHelper_SentenceArray>(u"Short.");
  SentenceWordArrays arrays;
  PackSentenceWordInfo(OneEntry({{4, 50}, {90, 2}}, {{1, 7}}), arrays);
  ASSERT_EQ(Write(*sink, arrays, 1000, u"AB"), S_OK);
  // The source is already used up here; a negative count is still accepted and adds a sentence
  // with an empty source.
  ASSERT_EQ(Write(*sink, arrays, -5, u"C"), S_OK);
  const std::vector<TranslatedSentence>& sentences = sink->Sentences();
  ASSERT_EQ(sentences.size(), 2u);
  EXPECT_EQ(sentences[0].source, u"Short.");
  // "Short." has 6 characters: {4, 50} is cut to the 2 that remain after 4, and {90, 2} starts
  // past the end, so it becomes an empty extent at 6.
  EXPECT_EQ(sentences[0].entries[0].sourceWords, (std::vector<WordExtent>{{4, 2}, {6, 0}}));
  // In the two characters of "AB", {1, 7} keeps just the one at 1.
  EXPECT_EQ(sentences[0].entries[0].targetWords, (std::vector<WordExtent>{{1, 1}}));
  EXPECT_EQ(sentences[1].source, u"");
}

TEST(TranslationCallbacksTest, TheSentenceSinkRefusesArraysOfUnequalSize) {
  auto sink = zr::MakeObject<SinkHelper_SentenceArray>(u"One. Two.");
  SentenceWordArrays arrays;
  PackSentenceWordInfo(OneEntry({{0, 3}}, {{0, 1}}), arrays);
  SentenceWordArrays shorter;
  // An empty list packs into arrays without elements, so its fourth array cannot match the
  // one-element arrays beside it.
  PackSentenceWordInfo({}, shorter);
  // The source words' lengths come from a list of another size.
  EXPECT_EQ(sink->WriteSentence(arrays[0], arrays[1], arrays[2], shorter[3], arrays[4], arrays[5], arrays[6], arrays[7],
                                arrays[8], arrays[9], 5, nullptr),
            E_INVALIDARG);
  VARIANT notAnArray;
  // VariantInit leaves the variant empty, so the first argument holds no array at all.
  VariantInit(&notAnArray);
  EXPECT_EQ(sink->WriteSentence(notAnArray, arrays[1], arrays[2], arrays[3], arrays[4], arrays[5], arrays[6], arrays[7],
                                arrays[8], arrays[9], 5, nullptr),
            E_INVALIDARG);
  EXPECT_TRUE(sink->Sentences().empty());
  // The read position did not move.
  ASSERT_EQ(Write(*sink, arrays, 5, u"X"), S_OK);
  // Both refused calls also claimed 5 characters; had one of them moved the position, this source
  // would be "Two.".
  EXPECT_EQ(sink->Sentences()[0].source, u"One. ");
}

TEST(TranslationCallbacksTest, ProgressNeverCancelsAndDoneSetsTheEvent) {
  // The event is manual-reset and starts unset, so a successful wait does not clear it. Declared
  // before the progress object, the handle also outlives it.
  zr::UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  auto progress = zr::MakeObject<SimpleProgressHelper>(done.Get());
  float seconds = 0;
  EXPECT_EQ(progress->get_NotificationFrequency(&seconds), S_OK);
  EXPECT_FLOAT_EQ(seconds, 0.4f);
  EXPECT_EQ(progress->NoteBytesProcessed(120), S_OK);
  EXPECT_EQ(progress->LastCount(), 120);
  // A wait of zero milliseconds only looks at the event: noting bytes must not signal the end.
  EXPECT_EQ(WaitForSingleObject(done.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(progress->Done(TRUE), S_OK);
  EXPECT_EQ(WaitForSingleObject(done.Get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(progress->EndedNormally());
}

}  // namespace
