// The converter's tables and small rules: names of parts of speech and inflections, learning
// slots and counts, postposition counts, semantic atoms.
#include <gtest/gtest.h>

#include "engine/userdict/ud_entry.h"
#include "udconverter/conversion.h"

namespace wordferry {
namespace {

// Holds the converter's small rules to tables: each test lists inputs with the results wanted and
// feeds them row by row to the functions under test. The last test instead builds dictionary
// entries, runs their own check and compares the problems gathered by a callback object. Its
// outcome hangs on a switch that outlives the entry, so it sets the switch for each row and turns
// it off at the end.
TEST(ConversionNames, PartsOfSpeechAndInflections) {
  struct Case {
    // The part of speech decides which subtype code counts. The last row fills all three under the
    // unknown code 8 and still wants empty names.
    long pos, verb, preposition, adjective;
    const char16_t* name;
    const char16_t* sub;
    const char16_t* firstForm;
    const char16_t* translation;
  };
  const Case cases[] = {
      {1, 0, 0, 1, u"Adjective", u"Plain", u"Adjective Base Form", u"Adjective Base Form"},
      {1, 0, 0, 2, u"Adjective", u"Preposition", u"Adjective Base Form", u"Adjective Base Form"},
      {2, 0, 0, 0, u"Adverb", u"", u"Adverb Base Form", u"Adverb Base Form"},
      {3, 0, 0, 0, u"Noun", u"", u"Singular", u"Noun Base Form"},
      {4, 2, 0, 0, u"Verb", u"Transitive/Preposition", u"Infinitive", u"Verb Base Form"},
      {4, 9, 0, 0, u"Verb", u"TransitiveReporting", u"Infinitive", u"Verb Base Form"},
      {4, 0, 0, 0, u"Verb", u"", u"Infinitive", u"Verb Base Form"},
      {5, 0, 0, 0, u"Conjunction", u"", u"Conjunction Base Form", u"Conjunction Base Form"},
      {6, 0, 2, 0, u"Preposition", u"Adverbish", u"Preposition Base Form", u"Preposition Base Form"},
      {7, 0, 0, 0, u"Prepositional Phrase", u"", u"Prepositional Phrase Base Form", u"Prepositional Phrase Base Form"},
      {0, 0, 0, 0, u"", u"", u"", u""},
      {8, 1, 1, 1, u"", u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    const PartOfSpeechName names = PartOfSpeechNames(c.pos, c.verb, c.preposition, c.adjective);
    EXPECT_EQ(names.partOfSpeech, c.name);
    EXPECT_EQ(names.subPartOfSpeech, c.sub);
    EXPECT_EQ(SourceInflectionName(c.pos, 0), c.firstForm);
    EXPECT_EQ(TranslationInflectionName(c.pos), c.translation);
  }
  EXPECT_EQ(SourceInflectionName(3, 1), u"Plural");
  EXPECT_EQ(SourceInflectionName(4, 3), u"3rd Person");
  EXPECT_EQ(SourceInflectionName(4, 4), u"Present Participle");
  EXPECT_EQ(SourceInflectionName(1, 1), u"");
}

TEST(ConversionLearning, SlotsCountsAndPostpositions) {
  // Indexed by form. Forms 2, 3 and 4 go to slots 3, 4 and 2, so form and slot numbers are not
  // interchangeable; form 5, past the last, falls back to slot 0.
  const int slots[] = {0, 1, 3, 4, 2, 0};
  for (int form = 0; form < 6; ++form) EXPECT_EQ(LearningSlotOfForm(form), slots[form]) << form;
  EXPECT_EQ(LearningCountAfter(0), 0.0f);
  EXPECT_EQ(LearningCountAfter(-5), 0.0f);
  // Each choice closes 0.0025 of the gap left to 1: after one choice the gap is 0.9975, so the
  // second adds 0.9975 * 0.0025.
  EXPECT_FLOAT_EQ(LearningCountAfter(1), 0.0025f);
  EXPECT_FLOAT_EQ(LearningCountAfter(2), 0.0025f + 0.9975f * 0.0025f);
  // A huge count (from a damaged file) ends where single-precision steps stop moving, without
  // taking a step per count.
  EXPECT_GT(LearningCountAfter(0x7FFFFFFF), 0.9999f);
  // The gap 0.9975^n is down to about 0.00001 after 4,600 choices, so 100000 lies well past the
  // point where the value settles.
  EXPECT_EQ(LearningCountAfter(0x7FFFFFFF), LearningCountAfter(100000));

  struct Case {
    long pos, verb, adjective;
    int count;
  };
  const Case cases[] = {{4, 2, 0, 2}, {4, 4, 0, 2}, {4, 1, 0, 1}, {4, 9, 0, 1}, {4, 5, 0, 0},
                        {4, 0, 0, 0}, {1, 0, 2, 1}, {1, 0, 1, 0}, {3, 0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(PostpositionCountOf(c.pos, c.verb, c.adjective), c.count) << c.pos << c.verb;
}

TEST(ConversionSemantics, AtomsSplitAtAsciiSpaceAndAutomaticEmptiesTheSlot) {
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> atoms;
  };
  // One "automatic" among the atoms empties the whole slot, so "human" goes with it. The match
  // minds case: "Automatic" stays an atom.
  const Case cases[] = {
      {u"", {}},
      {u"human", {u"human"}},
      {u"  human\tanimal\n", {u"human", u"animal"}},
      {u"human automatic", {}},
      {u"automatic", {}},
      {u"Automatic", {u"Automatic"}},
      {u"人間\u3000動物", {u"人間\u3000動物"}},  // the full-width space is no ASCII space
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSemanticAtoms(c.text), c.atoms);
}

// Records the problems of one check.
class Problems : public UDEntryInOSS_EX::ErrorCallback {
 public:
  // The expected lists below are written in this order: field, error, index. The text argument is
  // dropped.
  void ReportError(int field, int error, int index, const char*) override { found.push_back({field, error, index}); }
  std::vector<std::vector<int>> found;
};

TEST(OldEntryCheck, AutomaticInAnUnusedSemanticSlotPassesOnlyUnderTheConverterRule) {
  struct Case {
    const char16_t* slot1;
    bool converterRule;
    std::vector<std::vector<int>> problems;
  };
  const Case cases[] = {
      {u"automatic", true, {}},           {u"automatic", false, {{9, 19, 1}}},
      {u"Automatic", true, {{9, 19, 1}}}, {u"automatic ", true, {{9, 19, 1}}},
      {u"human", true, {{9, 19, 1}}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    AllowAutomaticInUnusedSemanticSlots(c.converterRule);
    UDEntryInOSS_EX noun;  // a noun has one semantic slot
    noun.SetPartOfSpeech(3);
    noun.SetSourceInflection(0, u"walrus");
    noun.SetTranslation(u"海象");
    // Slot 1 lies beyond the noun's single slot 0. The exception wants the exact text: "automatic"
    // with a trailing space is still reported.
    noun.SetSemanticSlot(1, c.slot1);
    Problems problems;
    EXPECT_EQ(noun.Validate(&problems), c.problems.empty());
    EXPECT_EQ(problems.found, c.problems);
  }
  AllowAutomaticInUnusedSemanticSlots(false);
}

}  // namespace
}  // namespace wordferry
