// Tests of the reduced chain that finds the first word no dictionary knows.
#include "engine/server/undefined_word_detector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/server/character_stream_sources.h"
#include "engine/text/tests/caller_objects.h"

namespace {

class UndefinedWords : public ::testing::Test {
 protected:
  UndefinedWords() {
    Dictionary_EX words;
    words.CreateTemporary();
    for (const char* word : {"the", "cat", "sat", "on", "a", "mat", "dog", "ran"})
      words.AddEntry(word).AddFinePOS().AddParaphrase().SetText("x");
    prefs.dictionaries = {words};
  }
  // Offset and length of the first unknown word of the text delivered in chunks; -1, -1 when the
  // detector finds none.
  std::pair<LONG, LONG> Find(std::vector<std::u16string> chunks) {
    auto source = zr::MakeObject<zr::testing::ChunkSource>(std::move(chunks));
    MyStreamSrc stream(source.Get());
    UndefinedWordDetector detector(&stream, prefs);
    LONG offset = 0;
    LONG length = 0;
    if (!detector.FindFirstUndefinedWord(offset, length)) return {-1, -1};
    return {offset, length};
  }
  CorePrefs prefs;
};

TEST_F(UndefinedWords, TheFirstUnknownWordOfTheFirstSentenceHoldingOne) {
  const struct {
    std::vector<std::u16string> chunks;
    std::pair<LONG, LONG> expected;
  } cases[] = {
      {{u"the cat sat on a mat."}, {-1, -1}},
      {{u""}, {-1, -1}},
      {{u"the zorblax sat on a quimbly."}, {4, 7}},  // only the first of two
      // Capitals start the next sentences: a period before a small letter stays with its word.
      {{u"the cat sat. A dog ran.\nThe quimbly sat."}, {28, 7}},  // earlier sentences count
      {{u"the cat s", u"at. The zorb", u"lax ran."}, {17, 7}},    // chunks do not matter
      {{u"the cat sat on 42 zorbs, a dog ran."}, {18, 5}},        // numbers are no words
  };
  for (const auto& c : cases) {
    std::u16string text;
    for (const auto& chunk : c.chunks) text += chunk;
    EXPECT_EQ(Find(c.chunks), c.expected) << std::string(text.begin(), text.end());
  }
}

TEST_F(UndefinedWords, WithoutDictionariesEveryWordIsUnknown) {
  prefs.dictionaries.clear();
  EXPECT_EQ(Find({u"  the cat."}), (std::pair<LONG, LONG>{2, 3}));
}

}  // namespace
