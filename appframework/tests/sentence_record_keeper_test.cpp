// Tests of reading a translation's sentences into records.
#include "appframework/sentence_record_keeper.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

SharedWordEntry Pair(std::vector<WordExtent> source, std::vector<WordExtent> target) {
  SharedWordEntry pair;
  pair.sourceWords = std::move(source);
  pair.targetWords = std::move(target);
  pair.SetDictWordLen(1);
  return pair;
}

TEST(KeepWordPairsInside, ExtentsMustEndInsideBothTexts) {
  SentenceWordInfo pairs = {Pair({{0, 3}}, {{0, 2}}), Pair({{3, 1}}, {{0, 1}}), Pair({{0, 1}}, {{2, 0}}),
                            Pair({}, {{1, 1}}), Pair({{0xFFFFFFFF, 2}}, {{0, 1}})};
  KeepWordPairsInside(pairs, 3, 2);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].sourceWords, (std::vector<WordExtent>{{0, 3}}));
  EXPECT_EQ(pairs[1].targetWords, (std::vector<WordExtent>{{1, 1}}));
}

// Sentence after sentence takes its consumed characters of the source; a negative count or one
// past the end takes the rest; text without arrays gives a record without words.
TEST(SentenceRecordKeeper, SentencesTakeTheSourceInOrder) {
  SentenceRecordKeeper keeper;
  keeper.Start(u"One. Two. Three.");
  SentenceWordArrays arrays;
  PackSentenceWordInfo({Pair({{0, 3}}, {{0, 1}}), Pair({{2, 9}}, {{0, 1}})}, arrays);
  std::optional<SentenceRecord> first = keeper.TakeSentence(arrays.Data(), 5, u"一。");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->source, u"One. ");
  EXPECT_EQ(first->output, u"一。");
  EXPECT_EQ(first->pairs.size(), 1u) << "the pair reaching past the sentence is left out";
  std::optional<SentenceRecord> second = keeper.TakeSentence(nullptr, 5, u"二。");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->source, u"Two. ");
  EXPECT_TRUE(second->pairs.empty());
  std::optional<SentenceRecord> rest = keeper.TakeSentence(nullptr, -1, u"三。");
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->source, u"Three.");
  EXPECT_EQ(keeper.TakeSourceCharacters(10), u"");
  keeper.Start(u"abc");
  EXPECT_EQ(keeper.TakeSourceCharacters(2), u"ab") << "a new translation reads from its start";
  EXPECT_EQ(keeper.TakeSourceCharacters(5), u"c");
}

// What ends record keeping for the rest of a translation: a sentence that consumed nothing,
// malformed arrays, text without sentence information, a cleared keeper.
TEST(SentenceRecordKeeper, KeepingEnds) {
  SentenceWordArrays good;
  PackSentenceWordInfo({Pair({{0, 1}}, {{0, 1}})}, good);
  SentenceWordArrays malformed;
  PackSentenceWordInfo({Pair({{0, 1}}, {{0, 1}})}, malformed);
  VariantClear(&malformed[3]);  // the source lengths go missing
  const struct {
    const char* name;
    std::function<void(SentenceRecordKeeper&)> end;
  } cases[] = {
      {"nothing consumed", [](SentenceRecordKeeper& k) { EXPECT_FALSE(k.TakeSentence(nullptr, 0, u"x")); }},
      {"malformed arrays", [&](SentenceRecordKeeper& k) { EXPECT_FALSE(k.TakeSentence(malformed.Data(), 2, u"x")); }},
      {"text without sentences", [](SentenceRecordKeeper& k) { k.StopKeeping(); }},
      {"cleared", [](SentenceRecordKeeper& k) { k.Clear(); }},
  };
  for (const auto& c : cases) {
    SentenceRecordKeeper keeper;
    keeper.Start(u"A b. C d.");
    c.end(keeper);
    EXPECT_FALSE(keeper.Keeping()) << c.name;
    EXPECT_FALSE(keeper.TakeSentence(good.Data(), 3, u"y")) << c.name << ": no record after keeping ended";
    keeper.Start(u"A b.");
    EXPECT_TRUE(keeper.TakeSentence(good.Data(), 4, u"y")) << c.name << ": the next translation keeps again";
  }
}

}  // namespace
