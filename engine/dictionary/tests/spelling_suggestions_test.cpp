// Spelling suggestions: the English dictionary's answers and the start-once, empty-first rules.
#include "engine/dictionary/spelling_suggestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks spelling suggestions at two levels. The free SuggestSpellings runs against the English
// dictionary and must rank the meant word first or second, answer false for a known word and read
// no further than the given length. SpellingSuggester gets a start function from the test, which
// shows when the component is started and what happens if that fails.
TEST(SpellingSuggestionsTest, CommonMisspellingsGetTheRightWordFirstOrSecond) {
  struct Case {
    const char* word;
    const char* meant;
  } cases[] = {{"recieve", "receive"}, {"teh", "the"}, {"definately", "definitely"}};
  for (const Case& c : cases) {
    std::vector<std::string> list;
    ASSERT_TRUE(SuggestSpellings(c.word, strlen(c.word), list)) << c.word << ": " << SpellingBackEndProblem();
    auto at = std::find(list.begin(), list.end(), c.meant);
    ASSERT_NE(at, list.end()) << c.word;
    // The distance counts from 0, so 1 is second place.
    EXPECT_LE(at - list.begin(), 1) << c.word;
  }
}

TEST(SpellingSuggestionsTest, AKnownWordEmptiesTheListAndAnswersFalse) {
  std::vector<std::string> list{"left over"};
  EXPECT_FALSE(SuggestSpellings("house", 5, list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(SpellingBackEndProblem(), "");
}

TEST(SpellingSuggestionsTest, OnlyTheGivenLengthIsLookedAt) {
  std::vector<std::string> list;
  EXPECT_FALSE(SuggestSpellings("housexyz", 5, list));
}

// The start function fails by returning null with a reason. The list is refilled between the
// calls, so the second emptiness check proves that a call clears old answers even when it makes no
// new start.
TEST(SpellingSuggesterTest, AComponentThatCannotStartIsNeverRetried) {
  int starts = 0;
  SpellingSuggester suggester([&](std::string& problem) -> std::unique_ptr<SpellingComponent> {
    ++starts;
    problem = "no dictionary";
    return nullptr;
  });
  std::vector<std::string> list{"old"};
  EXPECT_FALSE(suggester.SuggestSpellings("teh", 3, list));
  EXPECT_TRUE(list.empty());
  list.push_back("old");
  EXPECT_FALSE(suggester.SuggestSpellings("teh", 3, list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(suggester.StartProblem(), "no dictionary");
}

TEST(SpellingSuggesterTest, AMissingDictionaryIsNamedInTheProblem) {
  std::string problem;
  EXPECT_EQ(StartHunspellComponent("/nonexistent/hunspell", problem), nullptr);
  EXPECT_NE(problem.find("/nonexistent/hunspell/en_US.aff"), std::string::npos) << problem;
}

}  // namespace
