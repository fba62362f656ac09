// Translation-memory archives as dictionaries: look-up kinds, adapted translations, trimming,
// the set's order and its answers for a style of politeness.
#include "engine/userdict/tbe_dictionary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/kernel/tests/temp_folder.h"

namespace {

// Shift-JIS texts.
const std::string kAtFive = "\x89\xEF\x8B\x63\x82\xCD\x8C\xDF\x8C\xE3\x82\x54\x8E\x9E";   // 会議は午後５時
// Differs from the text above in one byte, the trail byte of the full-width digit (0x54 for 5,
// 0x56 for 7).
const std::string kAtSeven = "\x89\xEF\x8B\x63\x82\xCD\x8C\xDF\x8C\xE3\x82\x56\x8E\x9E";  // 会議は午後７時
// Full-width digits take two bytes in Shift-JIS: 0x82, then 0x4F plus the digit.
const std::string kFullFive = "\x82\x54", kFullSeven = "\x82\x56", kFullOne = "\x82\x50", kFullZero = "\x82\x4F";

// The two translations belong to styles 23 and 22, the numbers passed to the look-ups. An empty
// one means that the record has nothing for that style.
struct Stored {
  const char* source;
  std::string translation23;
  std::string translation22;
};

class TBEDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
  }

  // A new archive holding the records, opened as a dictionary of `set`.
  std::unique_ptr<TBEDictionary> MakeDictionary(const std::string& name, const std::vector<Stored>& records,
                                                uint32_t number = 1000) {
    std::string path = folder_.Path(name);
    // Opening turns an empty file into a new archive, so the file has to exist first.
    std::ofstream(path).close();
    // The dictionary gets a pointer to the set but does not join it here; tests that need it as a
    // member call Register.
    auto dictionary = std::make_unique<TBEDictionary>(&busy_, &helper_, number, set_);
    dictionary->Open(path, true, 1);
    for (const Stored& stored : records) {
      TMARecord record;
      record.sourceText = stored.source;
      record.translation23 = stored.translation23;
      record.translation22 = stored.translation22;
      // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
      // used in a function that returns one.
      EXPECT_TRUE(dictionary->Archive()->AddRecord(stored.source, record)) << stored.source;
    }
    return dictionary;
  }

  zr::testing::TempFolder folder_;
  MillrunTBE_BusyIndicator busy_;
  MillrunTBEFile_Helper helper_;
  // Dictionaries hold pointers to this set and leave it when destroyed. Tests keep them as locals,
  // so they are gone before the fixture's members are.
  TranslationMemorySet set_;
};

TEST_F(TBEDictionaryTest, AStoredSentenceIsFoundExactly) {
  auto dictionary = MakeDictionary("a.tma", {{"The meeting is at 5 pm.", kAtFive, ""}}, 1003);
  // The second blank makes this 24 bytes against the 23 stored; spacing does not stop an exact
  // match.
  std::string sentence = "The  meeting is at 5 pm.";
  TMARecord record;
  ASSERT_TRUE(dictionary->LookUpExact(sentence, record, 23, true));
  EXPECT_EQ(set_.resultKind, TranslationMemoryResult::kExact);
  ASSERT_EQ(set_.matchRanges.size(), 1u);
  // A range packs its start into the low 16 bits and its end into the high 16. The end is 24, so
  // it is counted in the sentence looked up, not in the stored source.
  EXPECT_EQ(set_.matchRanges[0], (TranslationMemorySet::RangeList{0u | (24u << 16)}));
  EXPECT_EQ(set_.bestScore, 100u);
  EXPECT_EQ(record.translation23, kAtFive);
  EXPECT_EQ(record.dictionary, dictionary.get());
  EXPECT_EQ(record.dictionaryID, 1003);
}

TEST_F(TBEDictionaryTest, ASentenceWithAnotherNumberGetsTheTranslationAdapted) {
  auto dictionary = MakeDictionary("a.tma", {{"The meeting is at 5 pm.", kAtFive, "other style"}});
  std::string sentence = "The meeting is at 7 pm.";
  TMARecord record;
  ASSERT_TRUE(dictionary->LookUpExact(sentence, record, 23, true));
  EXPECT_EQ(set_.resultKind, TranslationMemoryResult::kAdapted);
  // The stored sentence differs only in its number: 5 became 7 in the source, so the full-width 5
  // of the translation becomes a full-width 7.
  EXPECT_EQ(record.translation23, kAtSeven);
  // Only the requested style is adapted. The other translation still spoke of the old number, so
  // it is dropped.
  EXPECT_TRUE(record.translation22.empty());
  // An adapted record is not one the archive holds, so it carries no node positions.
  EXPECT_EQ(record.forwardNode, 0u);
  EXPECT_EQ(record.backwardNode, 0u);

  // Without approximate matches only the exact look-up is made.
  sentence = "The meeting is at 7 pm.";
  EXPECT_FALSE(dictionary->LookUpExact(sentence, record, 23, false));
  // The failed look-up also clears the kind that the adapted match had left in the set.
  EXPECT_EQ(set_.resultKind, TranslationMemoryResult::kNone);
}

TEST_F(TBEDictionaryTest, TrimmedLookUpsFindQuotedAndDashedSentences) {
  auto dictionary = MakeDictionary("a.tma", {{"\"Hello there.\"", "q", ""}, {"The meeting is at 5 pm.", kAtFive, ""}});
  TMARecord record;
  // Stored with quotes, looked up without: the enclosed form finds it, its range moved back.
  ASSERT_TRUE(dictionary->LookUpTrimmed("Hello there.", record, 23));
  EXPECT_EQ(set_.resultKind, TranslationMemoryResult::kApproximate);
  EXPECT_EQ(record.translation23, "q");
  EXPECT_EQ(set_.matchRanges[0], (TranslationMemorySet::RangeList{0u | (13u << 16)}));

  // Leading dashes not stored: the range starts after them.
  set_.ClearMatches();
  ASSERT_TRUE(dictionary->LookUpTrimmed("-- The meeting is at 5 pm.", record, 23));
  EXPECT_EQ(set_.resultKind, TranslationMemoryResult::kApproximate);
  // The three bytes "-- " precede the 23 of the stored sentence, giving 3 to 26. Index 0 is this
  // look-up's range because the earlier matches were cleared.
  EXPECT_EQ(set_.matchRanges[0], (TranslationMemorySet::RangeList{3u | (26u << 16)}));

  EXPECT_FALSE(dictionary->LookUpTrimmed("Goodbye.", record, 23));
  EXPECT_EQ(set_.resultKind, TranslationMemoryResult::kNone);
}

TEST_F(TBEDictionaryTest, TheSetAnswersFromTheFirstArchiveWithTheStyle) {
  auto first = MakeDictionary("first.tma", {{"Good morning.", "", "polite only"}}, 1000);
  auto second = MakeDictionary("second.tma", {{"Good morning.", "plain", ""}}, 1001);
  // The order of registration is the order in which the set asks its members.
  first->Register();
  second->Register();
  EXPECT_EQ(set_.MemberCount(), 2);
  TMARecord record;
  // The first archive holds the sentence but only in style 22, so the search goes on to the
  // second.
  ASSERT_TRUE(set_.FindExact("Good morning.", record, 23, true));
  EXPECT_EQ(record.dictionary, second.get());
  EXPECT_EQ(record.translation23, "plain");
  EXPECT_FALSE(set_.FindExact("Good morning.", record, 99, true)) << "no such style";

  // Similar sentences, for the style, or any style when allowed.
  std::vector<TMARecord> records;
  ASSERT_TRUE(set_.FindSimilarForStyle("Good morning, everyone.", records, 22, 40));
  // The second archive has the same source without a translation in style 22 and adds nothing.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].dictionary, first.get());
  // Neither archive has anything in style 21; the same call succeeds once any style is allowed.
  EXPECT_FALSE(set_.FindSimilarForStyle("Good morning, everyone.", records, 21, 40));
  set_.allowAnyStyle = true;
  EXPECT_TRUE(set_.FindSimilarForStyle("Good morning, everyone.", records, 21, 40));

  // Closing takes a dictionary out of the set.
  first->Close();
  EXPECT_EQ(set_.dictionaries, (std::vector<TBEDictionary*>{second.get()}));
  EXPECT_FALSE(first->IsOpen());
}

TEST_F(TBEDictionaryTest, MoveToClampsThePlace) {
  auto a = MakeDictionary("a.tma", {}), b = MakeDictionary("b.tma", {}), c = MakeDictionary("c.tma", {});
  for (auto* d : {a.get(), b.get(), c.get()}) d->Register();
  // A place past the end means the last one.
  a->MoveTo(100);
  EXPECT_EQ(set_.dictionaries, (std::vector<TBEDictionary*>{b.get(), c.get(), a.get()}));
  a->MoveTo(0);
  EXPECT_EQ(set_.dictionaries, (std::vector<TBEDictionary*>{a.get(), b.get(), c.get()}));
  // The place is the index the dictionary has after the move: c lands at 1 and b shifts to 2.
  c->MoveTo(1);
  EXPECT_EQ(set_.dictionaries, (std::vector<TBEDictionary*>{a.get(), c.get(), b.get()}));
  // A destroyed dictionary leaves the set.
  c.reset();
  EXPECT_EQ(set_.dictionaries, (std::vector<TBEDictionary*>{a.get(), b.get()}));
}

TEST_F(TBEDictionaryTest, TheEnginesHandleSharesOneOpenArchive) {
  std::string path = folder_.Path("engine.tma");
  std::ofstream(path).close();
  TBE_Archive handle(path, 1002);
  ASSERT_TRUE(handle);
  TBE_Archive copy = handle;
  // Copying a handle shares the dictionary already open instead of opening the archive a second
  // time.
  EXPECT_EQ(copy.Dictionary(), handle.Dictionary());
  EXPECT_TRUE(handle.Dictionary()->IsOpen());
  EXPECT_EQ(handle.Dictionary()->DictionaryNumber(), 1002u);
  // Unlike an empty file, a missing one is an error and is not created.
  EXPECT_THROW(TBE_Archive(folder_.Path("missing.tma"), 1), FileException);
}

TEST(RewriteForStyle, ReplacesNumbersButNotInsideLongerOnes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<SubstitutionPair> pairs;
    std::string expected;
  };
  // In these cases a number stays as it is when a digit stands before it and a full-width digit
  // after it, so full-width 150 keeps its 5. With an ASCII 3 after it the 5 is replaced. Pairs are
  // tried in their order: in "25" the pair for "2" applies first and gives "95", and the later
  // pair for "25" no longer matches.
  const Case cases[] = {
      {"a number", "at " + kFullFive + "pm", {{kFullFive, kFullSeven}}, "at " + kFullSeven + "pm"},
      {"inside a number",
       kFullOne + kFullFive + kFullZero,
       {{kFullFive, kFullSeven}},
       kFullOne + kFullFive + kFullZero},
      {"full-width before, ASCII after",
       kFullOne + kFullFive + "3",
       {{kFullFive, kFullSeven}},
       kFullOne + kFullSeven + "3"},
      {"ASCII before, full-width after", "1" + std::string("5") + kFullZero, {{"5", "7"}}, "15" + kFullZero},
      {"first pair that applies", "25", {{"2", "9"}, {"25", "30"}}, "95"},
      // 月曜日 → 金曜日
      {"a weekday",
       "\x8C\x8E\x97\x6A\x93\xFA",
       {{"\x8C\x8E\x97\x6A\x93\xFA", "\x8B\xE0\x97\x6A\x93\xFA"}},
       "\x8B\xE0\x97\x6A\x93\xFA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMARecord record;
    // Any value but zero will do; it lets the check below see that the rewritten record is
    // detached from its node.
    record.forwardNode = 40;
    record.translation22 = c.text;
    record.translation23 = "other";
    RewriteForStyle(record, c.pairs, 22);
    EXPECT_EQ(record.translation22, c.expected);
    EXPECT_TRUE(record.translation23.empty());
    EXPECT_EQ(record.forwardNode, 0u);
  }
}

// When something is trimmed from the front, the result is the bare sentence in upper case;
// otherwise it is put in quotes with its case unchanged, to find sentences stored with them.
TEST(TrimForLookup, RemovesPunctuationAroundTheSentence) {
  struct Case {
    std::string sentence;
    std::string trimmed;
    size_t lead, trail;
  };
  // The counts are bytes removed at each end. One full stop closing the sentence is kept
  // ("Hello.." loses one), while "Wait ..." loses its blank and all three dots. Blanks outside the
  // quotes are not counted, so the quoted case reports 1 and 1 despite two blanks on either side.
  const Case cases[] = {
      {"-- Hello.", "HELLO.", 3, 0},
      {"Hello.", "\"Hello.\"", 0, 0},
      {"Hello!!", "\"Hello!!\"", 0, 0},  // '!' is no delimiter
      {"Hello..", "\"Hello.\"", 0, 1},
      {"(Hello)", "HELLO", 1, 1},
      {"  \"Quoted.\"  ", "QUOTED.", 1, 1},
      {"Wait ...", "\"Wait\"", 0, 4},
      {"abc\x95\x5C", "\"abc\x95\x5C\"", 0, 0},  // the trail byte of 表 is no backslash
      {"...", "", 3, 0},
  };
  for (const Case& c : cases) {
    // Starting from 99 shows that both counts are set even when nothing is trimmed.
    size_t lead = 99, trail = 99;
    EXPECT_EQ(TrimForLookup(c.sentence, lead, trail), c.trimmed) << c.sentence;
    EXPECT_EQ(lead, c.lead) << c.sentence;
    EXPECT_EQ(trail, c.trail) << c.sentence;
  }
}

}  // namespace
