// Tests of the part-of-speech stages: the string source, the annotation recording of the plain
// chain and the adjuster that fits a caller's settings to the analysis of its sentence.
#include <gtest/gtest.h>

#include "engine/server/pos_retriever.h"
#include "engine/server/set_pos_adjuster.h"
#include "engine/server/tests/build_data_preferences.h"
#include "engine/server/zrejb_translator.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/pos_tags.h"
#include "engine/text/tests/caller_objects.h"

namespace {

// The producer needs its id allocator and text table before the first token: a word token carries
// no characters itself, and its text is looked up in the table. The empty string checks that the
// end comes at once.
TEST(StringProducer, HandsOutOneWordPerCharacterThenEndsForEver) {
  for (const std::u16string& text : {std::u16string(), std::u16string(u"abc")}) {
    TokenIdAllocator allocator;
    TokenTextTable texts;
    StringProducer producer(text);
    producer.SetContext(&allocator);
    producer.SetTokenTextTable(&texts);
    std::u16string read;
    TokenValue token = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      producer.NextToken(token);
      ASSERT_EQ(TokenKindOf(token), kWord);
      const WCHAR* chars = nullptr;
      size_t length = 0;
      ASSERT_TRUE(texts.FindText(token, &chars, &length));
      ASSERT_EQ(length, 1u);
      read += chars[0];
    }
    EXPECT_EQ(read, text);
    // Asking again after the end gives another end token with a serial of its own, so the two stay
    // distinct.
    TokenValue first = 0, second = 0;
    producer.NextToken(first);
    producer.NextToken(second);
    EXPECT_EQ(TokenKindOf(first), kEOF);
    EXPECT_EQ(TokenKindOf(second), kEOF);
    EXPECT_NE(TokenSerialOf(first), TokenSerialOf(second));
  }
}

// Packs a token as the serial above a kind in the low byte: serial 2 gives 0x200 with the kind
// added. Serials must fit in 24 bits.
TokenValue Tok(uint32_t serial, BYTE kind) { return serial << 8 | kind; }

TEST(CollectTokenPosSpans, PairsTagsInnermostFirstAndMergesLiteralTwins) {
  const TokenValue a = Tok(1, kWord), b = Tok(2, kWord), c = Tok(3, kWord);
  struct Case {
    const char* name;
    std::vector<TokenValue> components;
    std::vector<TokenPosSpan> expected;
  };
  // Spans come out in the order their end tags are met, so in "nested" the noun over b precedes
  // the phrase over a, b and c, and the tags themselves are not listed. A literal tag around the
  // same words as a verb becomes the high bit of one span, 0x8000 | 2 = 0x8002, while a group
  // around a verb stays a second span. An end tag that nothing opened is passed over and does not
  // disturb the next pair.
  const std::vector<Case> cases = {
      {"none", {a, b, Tok(4, kEndOfSentence)}, {}},
      {"nested",
       {Tok(10, kPOSNounPhrase), a, Tok(11, kPOSNoun), b, Tok(12, kEndPOSNoun), c, Tok(13, kEndPOSNounPhrase)},
       {{1, {b}}, {0x41, {a, b, c}}}},
      {"literal twin",
       {Tok(10, kPOSLiteral), Tok(11, kPOSVerb), a, b, Tok(12, kEndPOSVerb), Tok(13, kEndPOSLiteral)},
       {{static_cast<uint16_t>(0x8000 | 2), {a, b}}}},
      {"two plain twins",
       {Tok(10, kPOSGroup), Tok(11, kPOSVerb), a, Tok(12, kEndPOSVerb), Tok(13, kEndPOSGroup)},
       {{2, {a}}, {0x81, {a}}}},
      {"stray end tag", {a, Tok(10, kEndPOSNoun), Tok(11, kPOSAdverb), b, Tok(12, kEndPOSAdverb)}, {{4, {b}}}},
  };
  for (const Case& test : cases) {
    std::vector<TokenPosSpan> found = CollectTokenPosSpans(test.components);
    // The size is asserted first because the loop indexes both lists by the found count.
    ASSERT_EQ(found.size(), test.expected.size()) << test.name;
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].code, test.expected[i].code) << test.name << " " << i;
      EXPECT_EQ(found[i].tokens, test.expected[i].tokens) << test.name << " " << i;
    }
  }
}

class WithSystemDictionary : public BuildDataPreferences {
 protected:
  void SetUp() override {
    if (!BuildHas("Zorvander E to J Dictionary.sdej")) GTEST_SKIP() << "the build has no system dictionary";
  }
  // The preferences object is a temporary that ends with this statement, so the record is returned
  // by value.
  CorePrefs Core() { return InProcessPreferences(Prefs(), nullptr, true, loader_).GetDecorePrefs(); }
};

using PlainChainAnnotations = WithSystemDictionary;

TEST_F(PlainChainAnnotations, EachSentenceKeepsTheStretchesItsCallerSet) {
  // The second sentence has no settings, which is why one entry is expected in the chain's spans
  // for two sentences.
  auto source = zr::MakeObject<zr::testing::SentenceSource>(std::vector<zr::testing::ScriptedSentence>{
      {u"The old man sat down.", {4, 4}, {3, 7}, {u"Adjective", u"Noun Phrase"}},
      {u"He left.", {}, {}, {}, VT_UI4, true}});
  auto sink = zr::MakeObject<zr::testing::PlainSink>();
  InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
  ZREJBTranslator chain(preferences, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs());
  EXPECT_FALSE(chain.RunChain());
  ASSERT_EQ(chain.PosSpans().size(), 1u);
  // A reference into the chain, usable while `chain` lives.
  const std::vector<TokenPosSpan>& spans = chain.PosSpans().begin()->second;
  ASSERT_EQ(spans.size(), 2u);
  // Both stretches start at 4; the inner one, "old", comes first.
  EXPECT_EQ(spans[0].code, 3);
  EXPECT_EQ(spans[1].code, 0x41);
  // Joins the texts of a span's tokens and passes over tokens without one. It adds no separators,
  // so the blank in "old man" has to come from the tokens.
  auto text = [&](const TokenPosSpan& span) {
    std::u16string all;
    for (TokenValue token : span.tokens) {
      const WCHAR* chars = nullptr;
      size_t length = 0;
      if (chain.Texts().FindText(token, &chars, &length)) all.append(chars, length);
    }
    return all;
  };
  EXPECT_EQ(text(spans[0]), u"old");
  EXPECT_EQ(text(spans[1]), u"old man");
}

using SetPOSAdjusterTest = WithSystemDictionary;

TEST_F(SetPOSAdjusterTest, SettingsAreWidenedToWordsAndConflictsAreRefused) {
  // The adjuster keeps the settings it accepts, so each call below is judged against the earlier
  // ones and their order matters. Spans are code, start and exclusive end.
  SetPOSAdjuster adjuster(u"The old man sat down.", Core());
  PosSpan out;
  // "ld m" grows to "old man".
  EXPECT_EQ(adjuster.ApplyPOSSetting(out, {0x41, 5, 9}), SetPOSAdjuster::kApplied);
  EXPECT_EQ(out.start, 4);
  EXPECT_EQ(out.end, 11);
  // "man sat" crosses it; the stored setting comes back.
  EXPECT_EQ(adjuster.ApplyPOSSetting(out, {2, 8, 15}), SetPOSAdjuster::kCrosses);
  EXPECT_EQ(out.start, 4);
  EXPECT_EQ(out.end, 11);
  // A single part of speech on "old", inside the phrase, is allowed; a noun over "old man" would
  // hold that single part of speech and is refused with it.
  EXPECT_EQ(adjuster.ApplyPOSSetting(out, {3, 4, 7}), SetPOSAdjuster::kApplied);
  EXPECT_EQ(adjuster.ApplyPOSSetting(out, {1, 4, 11}), SetPOSAdjuster::kContainsOrInside);
  // The result names the stored setting that stood in the way, here "old" at 4 to 7, not the
  // phrase with the same bounds as the new noun.
  EXPECT_EQ(out.code, 3);
  EXPECT_EQ(out.start, 4);
  EXPECT_EQ(out.end, 7);
  // The two refused settings left nothing behind.
  std::vector<PosSpan> settings = adjuster.PosSettings();
  ASSERT_EQ(settings.size(), 2u);
  EXPECT_EQ(settings[0].code, 0x41);
  EXPECT_EQ(settings[1].code, 3);
}

TEST_F(SetPOSAdjusterTest, TextWithoutASentenceTakesNoSetting) {
  for (const std::u16string& text : {std::u16string(), std::u16string(u"   ")}) {
    SetPOSAdjuster adjuster(text, Core());
    // Filled with 7 to show that, unlike a conflict, this result leaves `out` untouched.
    PosSpan out{7, 7, 7};
    EXPECT_EQ(adjuster.ApplyPOSSetting(out, {1, 0, 3}), SetPOSAdjuster::kNoSentence);
    EXPECT_EQ(out.code, 7);
    EXPECT_TRUE(adjuster.PosSettings().empty());
  }
}

}  // namespace
