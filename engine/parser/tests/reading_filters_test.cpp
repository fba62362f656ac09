/*
 * Scans short sentences against small temporary dictionaries and checks which readings survive in
 * the chart cells and which one a cell prefers. A cell is addressed by its last token and the
 * number of tokens before it, so Cell(4, 2) covers tokens 2 to 4. Words have to be in the
 * dictionaries and settings have to be final before a scan. Scanning again replaces the context,
 * so cells and preferred readings fetched earlier are gone.
 */
#include <gtest/gtest.h>

#include "engine/parser/lexical_lookup.h"
#include "engine/parser/tests/lookup_fixture.h"

namespace {

using lookup_test::AddWord;
using lookup_test::Headwords;
using lookup_test::Tokens;
using Words = std::vector<std::string>;

class ReadingFilterTest : public ::testing::Test {
 protected:
  // The IDs are the keys of dictionaryPriorities, which is how a reading's dictionary gets its
  // weight: 1.0 for the system dictionary and 0.0 for the user one.
  ReadingFilterTest() {
    system.CreateTemporary(), system.SetDictionaryID(1);
    user.CreateTemporary(), user.SetDictionaryID(10001);
    settings.dictionaryPriorities = {{1, 1.0}, {10001, 0.0}, {10002, 0.5}};
  }

  // A new context for each call lets a test change settings or add words and scan again without
  // leftovers. The user dictionary comes first in the composite.
  void Scan(const std::string& sentence) {
    context = std::make_unique<SentenceContext>(settings);
    context->SetUp(Tokens(sentence), {}, {});
    Dictionary_EX both;
    both.CreateComposite({user, system});
    ScanSentence(*context, nullptr, nullptr, both);
  }
  // The cell keeps ownership. The result is null when the cell prefers no reading.
  const FinePOS_EX* Preferred(size_t j, size_t e) { return context->chartCells->Cell(j, e).preferredFinePOS.get(); }

  // The reading is passed by value, yet callers drop the result and still count on the change, so
  // a FinePOS_EX works as a handle on the stored entry.
  static FinePOS_EX WithKind(FinePOS_EX reading, int kind) {
    reading.SetFinePOSSubclass(kind);
    return reading;
  }
  static FinePOS_EX WithStrings(FinePOS_EX reading, GrammarStrings strings) {
    reading.SetGrammarStrings(strings);
    return reading;
  }

  TranslatorSettings settings;
  Dictionary_EX system, user;
  std::unique_ptr<SentenceContext> context;
};

// The second grammar string names a marker the reading needs and the first one a marker that a
// word supplies. "same" needs as_as and survives once "as" is in the sentence to supply it.
TEST_F(ReadingFilterTest, ReadingsRequiringAMissingMarkerAreRemoved) {
  WithStrings(AddWord(system, "range", "N"), {"", "from_to", ""});
  WithStrings(AddWord(system, "same", "ADJ"), {"", "as_as", ""});
  Scan("range same");
  EXPECT_EQ(Headwords(*context, 0, 0), Words{"range"});  // always present
  EXPECT_TRUE(Headwords(*context, 1, 0).empty());
  WithStrings(AddWord(system, "as", "PREP"), {"as_as", "", ""});
  Scan("range same as");
  EXPECT_EQ(Headwords(*context, 1, 0), Words{"same"});
}

TEST_F(ReadingFilterTest, AStrongerPriorityReadingIsPreferredWhenItsDictionaryWeighsLess) {
  // Both entries share headword, category and kind, so the weight of the dictionary is what
  // separates them.
  WithKind(AddWord(system, "kernel", "N"), 5);
  FinePOS_EX fromUser = WithKind(AddWord(user, "kernel", "N"), 5);
  Scan("kernel");
  ASSERT_NE(Preferred(0, 0), nullptr);
  EXPECT_TRUE(Preferred(0, 0)->IsSameFinePOS(fromUser));  // weighs 1.0 less

  // A difference below 1.0: the reading met first (the later entry of the cell) stays.
  settings.dictionaryPriorities[10001] = 0.5;
  Scan("kernel");
  ASSERT_NE(Preferred(0, 0), nullptr);
  EXPECT_EQ(Preferred(0, 0)->GetEntry().GetDictionary().GetDictionaryID(), 1);
}

// The context is built by hand because the two options must be cleared after construction and
// before the scan, and the Scan helper would replace the context.
TEST_F(ReadingFilterTest, WithThePriorityOptionsOffPriorityCodesCountAsZero) {
  WithKind(AddWord(system, "kernel", "N"), 5);
  WithKind(AddWord(system, "kernel", "VT01"), 2);
  context = std::make_unique<SentenceContext>(settings);
  context->honorPriorityA = context->honorPriorityB = 0;
  context->SetUp(Tokens("kernel"), {}, {});
  ScanSentence(*context, nullptr, nullptr, system);
  EXPECT_EQ(Preferred(0, 0), nullptr);
  EXPECT_EQ(context->chartCells->Cell(0, 0).entries[0].entryFlags & 0x80, 0);
}

TEST_F(ReadingFilterTest, APrioritySpanClearsTheCellsItOverlaps) {
  // Tokens 0-6; every span of two or three tokens and every token has a reading.
  const char* words[] = {"a", "b", "c", "d", "e", "f", "g"};
  for (const char* w : words) AddWord(system, w, "N");
  AddWord(system, "a b c d", "N");                  // [0, 3] crosses the priority span
  AddWord(system, "d e f", "N");                    // [3, 5] crosses it
  AddWord(system, "a b c", "N");                    // [0, 2] ends before it
  AddWord(system, "e f g", "N");                    // [4, 6] shares only token 4
  WithKind(AddWord(system, "c d e", "N", "p"), 5);  // the priority span [2, 4]
  AddWord(system, "c d e", "NP");                   // fits the preferred noun's category
  AddWord(system, "c d e", "ADV");                  // does not
  Scan("a b c d e f g");
  const ChartCell& span = context->chartCells->Cell(4, 2);
  // Of the three readings of "c d e" the adverb is dropped; the noun and the NP stay.
  ASSERT_EQ(span.entryCount, 2);
  EXPECT_TRUE(context->chartCells->ChartFinePOS(span.entries[0]).IsSameFinePOS(*span.preferredFinePOS) ||
              context->chartCells->ChartFinePOS(span.entries[1]).IsSameFinePOS(*span.preferredFinePOS));
  // [0, 3] shares tokens 2 and 3 with the priority span and [3, 5] shares tokens 3 and 4, so both
  // are cleared. Sharing a single end token is not enough to clear a cell.
  EXPECT_TRUE(Headwords(*context, 3, 3).empty());        // [0, 3]
  EXPECT_TRUE(Headwords(*context, 5, 2).empty());        // [3, 5]
  EXPECT_TRUE(Headwords(*context, 3, 0).empty());        // [3, 3] inside
  EXPECT_EQ(Headwords(*context, 2, 2), Words{"a b c"});  // [0, 2] shares only token 2
  EXPECT_EQ(Headwords(*context, 6, 2), Words{"e f g"});  // [4, 6] shares only token 4
}

// The kind 4 reading of "hot dog" removes the readings of its single words when one translation is
// wanted. With two, the words keep theirs.
TEST_F(ReadingFilterTest, FixedUnitsAreEnforcedOnlyForASingleTranslation) {
  AddWord(system, "hot", "ADJ");
  AddWord(system, "dog", "N");
  WithKind(AddWord(system, "hot dog", "N"), 4);
  settings.translationCount = 2;
  Scan("hot dog");
  EXPECT_EQ(Headwords(*context, 0, 0), Words{"hot"});
  settings.translationCount = 1;
  Scan("hot dog");
  EXPECT_TRUE(Headwords(*context, 0, 0).empty());
  EXPECT_TRUE(Headwords(*context, 1, 0).empty());
  EXPECT_TRUE(context->chartCells->Cell(1, 1).cellFlags2 & kCellFixedUnitEnforced);
}

}  // namespace
