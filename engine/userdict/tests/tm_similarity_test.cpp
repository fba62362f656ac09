// Similarity of stored sentences: word splitting, scores and thresholds, the bookkeeping of
// matches, and the search around a key in an archive.
#include "engine/userdict/tm_similarity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/userdict/tbe_file.h"
#include "platform/kernel/tests/temp_folder.h"

namespace {

// Builds a fresh set for each call so that no earlier best score can leak into the result. A
// rejected candidate gives 0, whatever the set holds.
uint32_t ScoreOf(const std::string& key, const std::string& candidate, uint32_t threshold) {
  TranslationMemorySet set;
  return WordSimilarity(set, key, candidate, threshold) ? set.bestScore : 0;
}

TEST(SplitWords, SplitsAtDelimitersButNotAtExclamationOrColon) {
  // The opening quote takes offset 0, so "HI" starts at 1. Neighbouring delimiters such as the
  // comma, quote and space produce no empty words between them, and the two-byte character stays
  // whole.
  std::vector<SentenceWord> words = SplitWords("\"HI,\" SHE SAID: WOW! \x82\x60.X");
  std::vector<std::string> texts;
  for (const SentenceWord& word : words) texts.push_back(word.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"HI", "SHE", "SAID:", "WOW!", "\x82\x60", "X"}));
  EXPECT_EQ(words[0].offset, 1);
}

// The score is 100 * common * common / (key words * candidate words), rounded down. Four common
// words out of five and five give 1600 / 25 = 64, which passes a threshold of 60 but not 70. The
// meeting sentences share five of six words: 2500 / 36 = 69.
TEST(WordSimilarity, ScoresTheSquareOfTheCommonWordsOverBothCounts) {
  struct Case {
    const char* key;
    const char* candidate;
    uint32_t threshold;
    uint32_t score;  // 0: rejected
  } cases[] = {
      {"THE CAT, SAT.", "\"THE\" CAT SAT", 60, 100},
      {"THE CAT SAT!", "THE CAT SAT", 60, 0},  // "SAT!" is a word of its own
      {"A B C D", "A B C D E F", 70, 0},       // 400 / 6 = 66: rejected before comparing
      {"A B C D E", "A B C X E", 60, 64},
      {"A B C D E", "A B C X E", 70, 0},
      {"WORD", "WORD", 85, 100},
      {"WORD", "WORDS", 85, 0},
      {"THE MEETING IS AT 3 PM.", "THE MEETING IS AT 5 PM.", 60, 69},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreOf(c.key, c.candidate, c.threshold), c.score) << c.key;
}

TEST(WordSimilarity, RecordsTheMatchedWordsOfTheKey) {
  TranslationMemorySet set;
  // Two of three words match, so the score is 400 / 9 = 44, just above the threshold of 40.
  ASSERT_TRUE(WordSimilarity(set, "AB CD EF", "AB XX EF", 40));
  ASSERT_EQ(set.matchRanges.size(), 1u);
  // Each range packs the start offset in the low 16 bits and the end offset, one past the last
  // byte, in the high 16 bits. "AB" covers 0 to 2 and "EF" covers 6 to 8; the unmatched "CD"
  // leaves no range.
  EXPECT_EQ(set.matchRanges[0], (TranslationMemorySet::RangeList{0 | (2u << 16), 6 | (8u << 16)}));
}

TEST(WordSimilarity, LongSentencesDoNotOverflowTheTable) {
  std::string key, candidate;
  for (int i = 0; i < 300; ++i) {
    key += "W" + std::to_string(i) + " ";
    candidate += "W" + std::to_string(i) + " ";
  }
  EXPECT_EQ(ScoreOf(key, candidate, 60), 100u);
  std::string huge;
  // The inclusive bound makes one word more than the limit. The sentence is then rejected with 0
  // even though it is compared with itself.
  for (size_t i = 0; i <= kMaxSimilarityWords; ++i) huge += "X ";
  EXPECT_EQ(ScoreOf(huge, huge, 60), 0u);
}

TEST(TranslationMemorySet, ABetterMatchGoesFirst) {
  TranslationMemorySet set;
  std::vector<TMARecord> list;
  TMARecord first, second, third;
  first.sourceText = "first";
  second.sourceText = "second";
  third.sourceText = "third";
  // RecordMatch comes before AddCandidate for each record, since the score just recorded decides
  // where the record goes. 65 does not beat 70 and lands behind it, while 90 beats both and moves
  // to the front.
  set.RecordMatch({1}, 70);
  set.AddCandidate(list, first);
  set.RecordMatch({2}, 65);
  set.AddCandidate(list, second);
  set.RecordMatch({3}, 90);
  set.AddCandidate(list, third);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].sourceText, "third");
  EXPECT_EQ(list[1].sourceText, "first");
  EXPECT_EQ(list[2].sourceText, "second");
  // The ranges must follow the order of the list, so that the front entry belongs to the record in
  // front.
  EXPECT_EQ(set.matchRanges.front(), TranslationMemorySet::RangeList{3});
  set.ClearMatches();
  EXPECT_EQ(set.bestScore, 0u);
  EXPECT_TRUE(set.matchRanges.empty());
  set.SetThresholdFromStrength("Closest");
  EXPECT_EQ(set.fuzzyThreshold, 85u);
  set.SetThresholdFromStrength("Nearly");
  EXPECT_EQ(set.fuzzyThreshold, 85u);
}

TEST(FindSimilar, FindsTheNeighboursOfTheKeyOnce) {
  // The variable is set before the folder is created so that it can influence where the folder
  // goes. It stays set for the rest of the process.
  if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
  zr::testing::TempFolder folder;
  std::string path = folder.Path("memory.tma");
  // Creates an empty file for the archive to open.
  std::ofstream(path).close();
  TBE_File archive;
  archive.Open(path, true, 1);
  for (const char* source : {"The meeting is at 3 pm.", "The meeting is at noon today.", "Birds fly south.",
                             "The meeting was at 3 pm.", "Zebras eat grass."}) {
    TMARecord record;
    record.sourceText = source;
    record.translation23 = "x";
    ASSERT_TRUE(archive.AddRecord(source, record));
  }
  TranslationMemorySet set;
  std::vector<TMARecord> results;
  std::vector<uint32_t> seen;
  std::string key = "The meeting is at 5 pm.";
  // 69 for the first, 44 for the two others (4 of 6 words each).
  ASSERT_TRUE(FindSimilar(archive, set, key, results, seen, 40, TrieDirection::kForward));
  // The key is passed by reference and comes back in upper case, so a caller that needs the
  // original spelling must keep a copy.
  EXPECT_EQ(key, "THE MEETING IS AT 5 PM.");
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(set.bestScore, 69u);
  EXPECT_EQ(results[0].sourceText, "The meeting is at 3 pm.");
  EXPECT_EQ(set.matchRanges.size(), 3u);
  // Both remaining records score 44, so their relative order is not fixed and they are sorted
  // before the comparison.
  std::vector<std::string> sources{results[1].sourceText, results[2].sourceText};
  std::sort(sources.begin(), sources.end());
  EXPECT_EQ(sources, (std::vector<std::string>{"The meeting is at noon today.", "The meeting was at 3 pm."}));
  // The backward trie reaches the same records, each scored once per look-up.
  size_t scored = seen.size();
  // Restores the spelling that the first search replaced.
  key = "The meeting is at 5 pm.";
  // The results and the seen list carry over from the forward search, which is what keeps records
  // already found from being added again.
  FindSimilar(archive, set, key, results, seen, 40, TrieDirection::kBackward);
  EXPECT_EQ(results.size(), 3u);
  // The archive holds five records, so a longer list would mean that one was entered twice.
  EXPECT_LE(seen.size(), 5u);
  EXPECT_GE(seen.size(), scored);
  std::string unrelated = "Completely different words here";
  std::vector<TMARecord> none;
  std::vector<uint32_t> seenNone;
  // The set still comes from the earlier searches, but their matches must not make this look-up
  // report a find. The key shares no word with any stored sentence.
  EXPECT_FALSE(FindSimilar(archive, set, unrelated, none, seenNone, 60, TrieDirection::kForward));
  EXPECT_TRUE(none.empty());
}

}  // namespace
