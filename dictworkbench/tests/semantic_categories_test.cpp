// Display names of semantic atoms: both tables, exact keys, the three interface languages.
#include "dictworkbench/semantic_categories.h"

#include <gtest/gtest.h>

namespace {

TEST(SemanticCategoryDisplayNameTest, PicksTheRowOfTheExactKeyInTheLanguage) {
  struct Case {
    std::u16string atom;
    int language;
    std::u16string expected;
  };
  // Keys match by exact case: "time" and "Time" are separate rows whose Spanish names differ in
  // their capital. An atom without a row, the empty one included, comes back unchanged. Language 7
  // is answered as 2 is, in Spanish.
  const Case cases[] = {
      {u"time", 0, u"time"},
      {u"Time", 0, u"Time"},
      {u"time", 1, u"時間"},
      {u"Time", 1, u"時間"},
      {u"time", 2, u"tiempo"},
      {u"Time", 2, u"Tiempo"},
      {u"possession", 0, u"money, asset"},
      {u"organization", 2, u"organización"},
      {u"organization", 7, u"organización"},
      {u"animal", 1, u"有意志物"},
      {u"animate", 1, u"動物"},
      {u"Idea, concept", 1, u"知的産物"},
      {u"Food", 2, u"Alimento"},
      {u"NATURAL_OBJECT", 0, u"NATURAL_OBJECT"},
      {u"machine", 1, u"machine"},
      {u"", 1, u""},
  };
  // The failure message narrows each UTF-16 unit to a char, which is readable because the atoms
  // here are ASCII.
  for (const Case& c : cases)
    EXPECT_EQ(SemanticCategoryDisplayName(c.atom, c.language), c.expected)
        << std::string(c.atom.begin(), c.atom.end()) << " in " << c.language;
}

}  // namespace
