// Ending patterns, regular inflection and spelling variants with their cache.
#include "engine/dictionary/spelling_variants.h"
#include "engine/dictionary/word_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// minimumStem counts the letters left before the matched ending, not the length of the word.
struct RewriteCase {
  const char* word;
  const char* ending;
  const char* newEnding;
  int minimumStem;
  const char* expected;  // null: no match
};

TEST(RewriteEnding, ReplacesPatternEndings) {
  // Capitals are classes and small letters stand for themselves. In "hoping", VCing matches o, p
  // and ing, and VCe puts the matched o and p back before e, so the stem h gives "hope". A
  // repeated class must match the same letter again: CC fits the pp of "stopping" but not the ok
  // of "stoking".
  const RewriteCase cases[] = {
      {"hoping", "VCing", "VCe", 0, "hope"},
      {"stopping", "CCing", "C", 0, "stop"},  // doubled consonant
      {"stoking", "CCing", "C", 0, nullptr},  // not doubled
      {"STOPPING", "CCing", "C", 0, "STOP"},  // literal letters ignore case
      {"boxes", "Dxes", "Dx", 0, nullptr},    // D must be a consonant ('o')
      {"taxes", "Wxes", "Wx", 0, "tax"},      // W copies the word's vowel
      {"travelling", "Vlling", "Vling", 0, "traveling"},
      {"cacti", "Ci", "Cuses", 6, nullptr},  // stem of 3 is below the minimum
      {"abcdefti", "Ci", "Cuses", 6, "abcdeftuses"},
      {"at", "cat", "dog", 0, nullptr},  // ending longer than the word
      {"reading", "ing", "", 0, "read"},
      {"seeing", "VVing", "VV", 0, "see"},  // repeated V must repeat the vowel
      {"seaing", "VVing", "VV", 0, nullptr},
  };
  for (const auto& c : cases) {
    // The preset text shows that a failed match writes nothing to the caller's buffer.
    char output[64] = "untouched";
    bool matched = RewriteEnding(output, sizeof output, c.word, c.ending, c.newEnding, c.minimumStem);
    SCOPED_TRACE(std::string(c.word) + " " + c.ending);
    EXPECT_EQ(matched, c.expected != nullptr);
    EXPECT_STREQ(output, c.expected ? c.expected : "untouched");
  }
}

TEST(RewriteEnding, FailsWhenTheOutputDoesNotFit) {
  char output[5] = "";
  EXPECT_FALSE(RewriteEnding(output, 4, "hoping", "VCing", "VCe", 0));  // "hope" needs 5 bytes
  EXPECT_TRUE(RewriteEnding(output, 5, "hoping", "VCing", "VCe", 0));
  EXPECT_STREQ(output, "hope");
}

// In the cases below, codes 3 and 6 add s or es, 5 and 8 add d or ed, 7 adds ing, and 23 and 24
// put "more" and "most" in front. Codes 1 and 99 leave the word as it is.
struct InflectCase {
  const char* text;
  int code;
  const char* expected;
};

TEST(InflectRegularly, RegularEnglishInflections) {
  // The one-letter words test rules that look at the letter before the ending: "y" becomes "ys",
  // not "ies", and "e" keeps its letter in "eing". "see" keeps both letters while "make" loses its
  // e. Trailing blanks and tabs are dropped, even for a code that changes nothing.
  const InflectCase cases[] = {
      {"box", 3, "boxes"},         {"try", 3, "tries"},   {"day", 3, "days"},      {"like", 3, "likes"},
      {"bus", 3, "buses"},         {"wish", 6, "wishes"}, {"watch", 6, "watches"}, {"potato", 3, "potatoes"},
      {"buzz", 3, "buzzes"},       {"y", 3, "ys"},        {"s", 3, "ss"},          {"like", 5, "liked"},
      {"carry", 5, "carried"},     {"play", 8, "played"}, {"walk", 8, "walked"},   {"make", 7, "making"},
      {"see", 7, "seeing"},        {"e", 7, "eing"},      {"walk", 7, "walking"},  {"happy", 23, "more happy"},
      {"happy", 24, "most happy"}, {"word", 1, "word"},   {"box \t", 3, "boxes"},  {"word  ", 99, "word"},
  };
  for (const auto& c : cases) EXPECT_EQ(InflectRegularly(c.text, c.code), c.expected) << c.text << " " << c.code;
}

// Endings have to be judged by whole characters, not by bytes. The literals need no splitting,
// since s, y and i are no hex digits and so end the escape before them.
TEST(InflectRegularly, DoubleByteEndingsAreNotTakenForLetters) {
  // The trail byte 0x73 ('s') of a double-byte character is no "s" ending.
  EXPECT_EQ(InflectRegularly("a\x81\x73", 3), "a\x81\x73s");
  // A double-byte character before "y" is no vowel.
  EXPECT_EQ(InflectRegularly("\x82\xA0y", 3), "\x82\xA0ies");
}

// Codes 5, 6 and 7 change the first word and leave the rest alone, whereas code 3 changes the last
// one, as in "post offices". The separator is copied as it stands, so the tab in "give\tup"
// survives.
TEST(InflectPhraseRegularly, InflectsTheFirstWordForVerbCodes) {
  EXPECT_EQ(InflectPhraseRegularly("look up", 5), "looked up");
  EXPECT_EQ(InflectPhraseRegularly("carry out the plan", 7), "carrying out the plan");
  EXPECT_EQ(InflectPhraseRegularly("post office", 3), "post offices");
  EXPECT_EQ(InflectPhraseRegularly("give\tup", 6), "gives\tup");
}

// Keeps variants in the order they are reported and drops no duplicates, so comparing two
// collected lists also compares order and number.
class Collector : public SpellingVariantVisitor {
 public:
  void OnSpellingVariant(const std::string& variant) override { variants.push_back(variant); }
  bool Has(const std::string& v) const { return std::find(variants.begin(), variants.end(), v) != variants.end(); }
  std::vector<std::string> variants;
};

std::vector<std::string> VariantsOf(SpellingVariantCache& cache, const std::string& word) {
  Collector collector;
  cache.ForEachVariant(word, collector);
  return collector.variants;
}

struct VariantCase {
  const char* word;
  const char* variant;
  bool present;
};

TEST(SpellingVariants, BritishAmericanAndPluralVariants) {
  // The false rows guard against replacing too much: "fourth" contains "our", but "forth" is
  // another word, not a spelling of it.
  const VariantCase cases[] = {
      {"colour", "color", true},          {"fourth", "forth", false},         {"travelling", "traveling", true},
      {"traveled", "travelled", true},    {"centre", "center", true},         {"centres", "centers", true},
      {"organise", "organize", true},     {"organising", "organizing", true}, {"organisation", "organization", true},
      {"anaemia", "anemia", true},        {"catalog", "catalogue", true},     {"dialogues", "dialogs", true},
      {"plateaux", "plateaus", true},     {"volcanos", "volcanoes", true},    {"antennae", "antennas", true},
      {"appendices", "appendixes", true}, {"formulas", "formulae", true},     {"colour", "colouur", false},
  };
  // One cache serves all the rows, so an answer must be right whether it is computed or
  // remembered; "colour" is asked twice, for two different variants.
  SpellingVariantCache cache;
  for (const auto& c : cases) {
    Collector collector;
    cache.ForEachVariant(c.word, collector);
    EXPECT_EQ(collector.Has(c.variant), c.present) << c.word << " -> " << c.variant;
  }
}

TEST(SpellingVariants, ShortWordsGetNoInnerReplacements) {
  SpellingVariantCache cache;
  EXPECT_TRUE(VariantsOf(cache, "ours").empty());  // four bytes: "our" is not replaced
}

TEST(SpellingVariants, AWordWithOneVariantIsAnsweredFromTheCache) {
  SpellingVariantCache cache;
  EXPECT_EQ(VariantsOf(cache, "colour"), std::vector<std::string>{"color"});
  EXPECT_TRUE(cache.Holds("colour"));
  EXPECT_EQ(VariantsOf(cache, "colour"), std::vector<std::string>{"color"});
  EXPECT_TRUE(VariantsOf(cache, "xyzzy").empty());
  // An empty answer is worth remembering as well, since it spares the search the next time.
  EXPECT_TRUE(cache.Holds("xyzzy"));  // no variant is cached too
}

TEST(SpellingVariants, WordsWithSeveralVariantsOrOver24BytesAreNotCached) {
  SpellingVariantCache cache;
  // Both the "our" and the "ise" of "colourise" can change, so it has more than one variant. Such
  // a word is worked out anew at each request, and the second request must give the same list in
  // the same order.
  std::vector<std::string> several = VariantsOf(cache, "colourise");
  EXPECT_GE(several.size(), 2u);
  EXPECT_FALSE(cache.Holds("colourise"));
  EXPECT_EQ(VariantsOf(cache, "colourise"), several);

  // The length limit affects caching alone: the 25-byte word still gets its variant but is not
  // held, while the 24-byte word below is the longest that is.
  std::string long25 = std::string(19, 'x') + "colour";
  ASSERT_EQ(long25.size(), 25u);
  EXPECT_EQ(VariantsOf(cache, long25), std::vector<std::string>{std::string(19, 'x') + "color"});
  EXPECT_FALSE(cache.Holds(long25));
  std::string long24 = std::string(18, 'x') + "colour";
  VariantsOf(cache, long24);
  EXPECT_TRUE(cache.Holds(long24));
}

TEST(SpellingVariants, AWordInTheSameBucketReplacesTheCachedOne) {
  SpellingVariantCache cache;
  VariantsOf(cache, "ab");
  // The letters add up to 97 + 98 = 195 in either order. A bucket holds one word, so the newer
  // replaces the older.
  VariantsOf(cache, "ba");  // same byte sum, same bucket
  EXPECT_FALSE(cache.Holds("ab"));
  EXPECT_TRUE(cache.Holds("ba"));
}

TEST(SpellingVariants, TheSharedCacheServesSeveralThreads) {
  SpellingVariantCache cache;
  const std::vector<std::string> words = {"colour", "centre", "colourise", "xyzzy", "honour", "travelling"};
  std::vector<std::vector<std::string>> expected;
  // The expected lists are collected before any thread starts, so they cannot be affected by
  // concurrent use.
  for (const auto& word : words) expected.push_back(VariantsOf(cache, word));
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The threads share the cache, the words and the expected lists by reference, and the mismatch
    // counter is atomic because all four may raise it at once. They are joined before the counter
    // is read and before these locals go away.
    threads.emplace_back([&] {
      for (int round = 0; round < 200; ++round)
        for (size_t i = 0; i < words.size(); ++i)
          if (VariantsOf(cache, words[i]) != expected[i]) ++mismatches;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

TEST(SpellingVariants, ProcessWideEntryPointUsesTheSharedCache) {
  Collector collector;
  ForEachSpellingVariant("honour", collector);
  EXPECT_EQ(collector.variants, std::vector<std::string>{"honor"});
  // The free function takes no cache, so finding the word in Process() shows which cache it used.
  // That cache outlives the test, unlike the local ones above.
  EXPECT_TRUE(SpellingVariantCache::Process().Holds("honour"));
}

}  // namespace
