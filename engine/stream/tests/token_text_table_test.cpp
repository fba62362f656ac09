// Tests of the token text table: serial keys, replacement, lengths, many tokens, threads, and
// releasing the texts of old serials.
#include "engine/stream/token_text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/stream/token_kinds.h"

namespace {

TEST(TokenTextTableTest, TextIsFoundBySerialWhateverTheKind) {
  TokenTextTable table;
  table.SetText((7u << 8) | kWord, u"word");
  const WCHAR* text = nullptr;
  ASSERT_TRUE(table.FindText((7u << 8) | kPeriod, &text));
  EXPECT_EQ(std::u16string(text), u"word");
  EXPECT_FALSE(table.FindText((8u << 8) | kWord, &text));
  EXPECT_EQ(text, nullptr);
}

TEST(TokenTextTableTest, ReplacedTextLeavesEarlierPointersReadingTheOldText) {
  TokenTextTable table;
  table.SetText(0x117, u"first");
  const WCHAR* before = nullptr;
  table.FindText(0x117, &before);
  table.SetText(0x117, u"second");
  const WCHAR* after = nullptr;
  table.FindText(0x117, &after);
  EXPECT_EQ(std::u16string(after), u"second");
  EXPECT_EQ(std::u16string(before), u"first");
}

// One-unit texts (one for every input character) are kept like any other text: each serial
// keeps its own, replacing one leaves the others and earlier pointers alone, and a lone 0 unit
// is an empty text.
TEST(TokenTextTableTest, OneUnitTextsBehaveLikeAnyOther) {
  TokenTextTable table;
  table.SetText(0x117, u"a");
  table.SetText(0x217, u"a");
  const WCHAR* first = nullptr;
  table.FindText(0x117, &first);
  table.SetText(0x117, u"b");
  EXPECT_EQ(table.TextOf(0x117), u"b");
  EXPECT_EQ(table.TextOf(0x217), u"a");
  EXPECT_EQ(std::u16string(first), u"a");
  const WCHAR zero[] = {0};
  table.SetText(0x317, zero, 1);
  size_t length = 99;
  EXPECT_TRUE(table.FindTextLength(0x317, &length));
  EXPECT_EQ(length, 0u);
  table.SetText(0x417, std::u16string(1, char16_t{0xFFFF}));
  EXPECT_EQ(table.TextOf(0x417), std::u16string(1, char16_t{0xFFFF}));
}

TEST(TokenTextTableTest, LengthStopsAtAnEmbeddedZeroUnit) {
  TokenTextTable table;
  const WCHAR text[] = {u'a', u'b', 0, u'c'};
  table.SetText(0x217, text, 4);
  size_t length = 99;
  ASSERT_TRUE(table.FindTextLength(0x217, &length));
  EXPECT_EQ(length, 2u);
  EXPECT_TRUE(table.FindTextLength(0x217, nullptr));
  EXPECT_FALSE(table.FindTextLength(0x317, &length));
  EXPECT_EQ(length, 2u) << "a miss leaves the length alone";
}

TEST(TokenTextTableTest, TextEqualsComparesUnitByUnit) {
  TokenTextTable table;
  table.SetText(0x117, u"Abc");
  table.SetText(0x217, u"");
  bool equal = false;
  EXPECT_TRUE(table.TextEquals(0x117, u"Abc", &equal));
  EXPECT_TRUE(equal);
  EXPECT_TRUE(table.TextEquals(0x117, u"abc", &equal));
  EXPECT_FALSE(equal);
  EXPECT_TRUE(table.TextEquals(0x117, u"Ab", &equal));
  EXPECT_FALSE(equal);
  EXPECT_TRUE(table.TextEquals(0x217, u"", &equal));
  EXPECT_TRUE(equal) << "an empty text is a text";
  EXPECT_FALSE(table.TextEquals(0x317, u"", &equal));
}

// Many tokens across many pages and arena blocks, including the highest serial.
TEST(TokenTextTableTest, KeepsTheTextsOfManyTokens) {
  TokenTextTable table;
  constexpr uint32_t kTokens = 300000;
  for (uint32_t serial = 1; serial <= kTokens; ++serial)
    table.SetText((serial << 8) | kWord, std::u16string(1 + serial % 9, static_cast<char16_t>(u'a' + serial % 26)));
  table.SetText(0xFFFFFF00u | kWord, u"last");
  for (uint32_t serial = 1; serial <= kTokens; ++serial) {
    std::u16string_view text = table.TextOf(serial << 8);
    ASSERT_EQ(text.size(), 1 + serial % 9);
    ASSERT_EQ(text[0], static_cast<char16_t>(u'a' + serial % 26));
  }
  EXPECT_EQ(table.TextOf(0xFFFFFF00u), u"last");
  EXPECT_EQ(table.TextOf(0), u"") << "serial 0 was never set";
}

// Texts go a page at a time: a page is released only when the serial given lies past its end,
// later calls never bring back what was released, and the table takes texts afterwards as before.
TEST(TokenTextTableTest, ReleasingGivesBackWholePagesBelowASerial) {
  constexpr uint32_t kPage = TokenTextTable::PageSerials();
  TokenTextTable table;
  auto has = [&](uint32_t serial) { return table.FindText(serial << 8, nullptr); };
  for (uint32_t serial : {1u, kPage - 1, kPage, 2 * kPage - 1, 2 * kPage, 3 * kPage - 1, 3 * kPage, 4 * kPage + 6})
    table.SetText((serial << 8) | kWord, u"word" + std::u16string(1, u'a' + serial % 26));
  ASSERT_EQ(table.PageCount(), 5u);

  const struct {
    uint32_t below;
    size_t pagesLeft;
    uint32_t firstKept;  // the first serial that still has its text
  } steps[] = {
      {kPage - 1, 5, 1},              // inside the first page: nothing goes
      {kPage, 4, kPage},              // the first page ends just before it
      {3 * kPage - 1, 3, 2 * kPage},  // the third page holds the serial: it stays
      {2 * kPage, 3, 2 * kPage},      // a lower serial later brings nothing back and frees nothing
      {3 * kPage, 2, 3 * kPage},
  };
  for (const auto& step : steps) {
    table.ReleaseTextsBelow(step.below);
    EXPECT_EQ(table.PageCount(), step.pagesLeft) << step.below;
    EXPECT_FALSE(has(step.firstKept - 1)) << step.below;
    EXPECT_TRUE(has(step.firstKept)) << step.below;
  }
  EXPECT_EQ(table.TextOf((4 * kPage + 6) << 8), u"word" + std::u16string(1, u'a' + (4 * kPage + 6) % 26));

  table.SetText(5u << 8, u"late");
  EXPECT_EQ(table.TextOf(5u << 8), u"late") << "a released serial takes a text again";
  table.ReleaseTextsBelow(0xFFFFFFu);
  EXPECT_EQ(table.TextOf((4 * kPage + 6) << 8), u"") << "the last page goes once a serial past it is given";
  table.SetText(0xFFFFFF00u | kWord, u"last");
  EXPECT_EQ(table.TextOf(0xFFFFFF00u), u"last");
}

TEST(TokenTextTableTest, StagesOnSeveralThreadsShareOneTable) {
  TokenTextTable table;
  constexpr uint32_t kThreads = 6, kPerThread = 20000;
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&table, t] {
      for (uint32_t i = 0; i < kPerThread; ++i) {
        uint32_t serial = 1 + t * kPerThread + i;
        table.SetText(serial << 8, std::u16string(1 + i % 5, static_cast<char16_t>(u'A' + t)));
        bool equal = false;
        table.TextEquals(serial << 8, std::u16string(1 + i % 5, static_cast<char16_t>(u'A' + t)), &equal);
        if (!equal) ADD_FAILURE() << "serial " << serial;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(table.TextOf((kThreads * kPerThread) << 8), u"FFFFF");
}

}  // namespace
