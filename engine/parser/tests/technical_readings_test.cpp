/*
 * Checks how readings from a technical dictionary fare beside those of the system dictionary, and
 * how subject fields change scores. The fixture's two temporary dictionaries carry IDs 1 and 150;
 * a test fills them, calls Scan, which builds a new chart from a composite of both, and then
 * inspects the readings that answer ID 150. Such readings may stay, be dropped, or be replaced by
 * copies with features taken from system words. The score test needs no scan: it compares a
 * neutral profile with two that favour a field.
 */
#include <gtest/gtest.h>

#include "engine/parser/chart_scorer.h"
#include "engine/parser/lexical_lookup.h"
#include "engine/parser/tests/lookup_fixture.h"

namespace {

using lookup_test::AddWord;
using lookup_test::Tokens;

class TechnicalReadingTest : public ::testing::Test {
 protected:
  TechnicalReadingTest() {
    // The IDs decide the roles: 150 lies in the range that DictionaryKindFromID classes as
    // technical, 1 does not.
    system.CreateTemporary(), system.SetDictionaryID(1);
    technical.CreateTemporary(), technical.SetDictionaryID(150);
  }

  void Scan(const std::string& sentence) {
    context = std::make_unique<SentenceContext>(TranslatorSettings());
    context->SetUp(Tokens(sentence), {}, {});
    Dictionary_EX both;
    // Made anew on each call, so that a test can change a dictionary and scan again.
    both.CreateComposite({system, technical});
    ScanSentence(*context, nullptr, nullptr, both);
  }
  // The readings of cell (j, e) that come from the technical dictionary's ID.
  std::vector<FinePOS_EX> TechnicalReadings(size_t j, size_t e) {
    std::vector<FinePOS_EX> readings;
    const ChartCell& cell = context->chartCells->Cell(j, e);
    for (uint16_t i = 0; i < cell.entryCount; ++i) {
      FinePOS_EX reading = context->chartCells->ChartFinePOS(cell.entries[i]);
      if (reading.GetEntry().GetDictionary().GetDictionaryID() == 150) readings.push_back(reading);
    }
    return readings;
  }
  // Fills the first feature record. The translation is a handle taken by value, and the tests rely
  // on the write reaching the dictionary. The atoms must fit in the record; the lists passed here
  // have at most five.
  static void SetAtoms(Paraphrase_EX translation, std::vector<int16_t> atoms) {
    zr::FeatureRecords features{};
    features[0].flags = 0x03;
    for (size_t i = 0; i < atoms.size(); ++i) features[0].atoms[i] = atoms[i];
    translation.SetFeatures(features);
  }
  static Paraphrase_EX AddTranslation(FinePOS_EX reading, const std::string& text) {
    Paraphrase_EX translation = reading.AddParaphrase();
    translation.SetText(text);
    return translation;
  }

  Dictionary_EX system, technical;
  std::unique_ptr<SentenceContext> context;
};

TEST_F(TechnicalReadingTest, AReadingIsDroppedWhenASystemReadingCarriesTheSameFields) {
  FinePOS_EX general = AddWord(system, "kernel", "N", "kaku");
  general.SetTokenFeatures({{5, 3}});
  AddWord(technical, "kernel", "N", "kaneru");
  Scan("kernel");
  EXPECT_EQ(TechnicalReadings(0, 0).size(), 1u);  // the technical dictionary has no fields
  // Field n is bit n - 1, so bit 4 matches the field 5 that the system reading carries. The second
  // scan now drops what the first one kept.
  technical.SetFieldSet({1u << 4, 0, 0});         // field 5
  Scan("kernel");
  EXPECT_TRUE(TechnicalReadings(0, 0).empty());
}

TEST_F(TechnicalReadingTest, ACopyTakesTheFeaturesOfTheSystemTranslationThatReadsTheSame) {
  FinePOS_EX general = AddWord(system, "kernel", "N", "A");
  // The features sit on the second translation, K, and not on A, so a copy that simply took those
  // of the first translation would not show 42.
  SetAtoms(AddTranslation(general, "K"), {42});
  AddWord(technical, "kernel", "N", "K");
  Scan("kernel");
  std::vector<FinePOS_EX> readings = TechnicalReadings(0, 0);
  ASSERT_EQ(readings.size(), 1u);
  // The reading still answers ID 150 but belongs to the context's copy dictionary, so the features
  // were given to a copy and not to the technical entry itself.
  EXPECT_TRUE(readings[0].GetEntry().GetDictionary().IsSameDictionary(context->copyDictionaries[150]));
  zr::FeatureRecords features = readings[0].GetParaphrases().Current().GetFeatures();
  EXPECT_EQ(features[0].atoms[0], 42);
}

TEST_F(TechnicalReadingTest, ATermWithoutASystemNounBorrowsTheAtomsOfItsLastWord) {
  FinePOS_EX general = AddWord(system, "kernel", "N", "kaku");
  SetAtoms(general.GetParaphrases().Current(), {11, 12, 13, 14, 15});
  SetAtoms(AddTranslation(general, "tane"), {16, 17, 18, 19});  // nine atoms in all
  AddWord(system, "linux", "N", "rinukkusu");
  AddWord(technical, "linux kernel", "N", "rinukkusu kaneru");
  Scan("linux kernel");
  // Cell (1, 1) spans both tokens. The system has no noun for the whole term, so "kernel", its
  // last word, supplies the atoms.
  std::vector<FinePOS_EX> readings = TechnicalReadings(1, 1);
  ASSERT_EQ(readings.size(), 2u);  // the entry's reading replaced, one entry added
  zr::FeatureRecords first = readings[0].GetParaphrases().Current().GetFeatures();
  zr::FeatureRecords second = readings[1].GetParaphrases().Current().GetFeatures();
  // One record takes eight atoms before another reading is needed: 11 to 18 go to the first, 19 to
  // the second, whose next slot is 0.
  EXPECT_EQ(first[0].atoms[0], 11);
  EXPECT_EQ(first[0].atoms[7], 18);
  EXPECT_EQ(second[0].atoms[0], 19);
  EXPECT_EQ(second[0].atoms[1], 0);
  EXPECT_EQ(first[0].flags & 0x03, 0x03);
}

}  // namespace

namespace {

// Readings and translations of the sentence's subject fields score higher unless the profile is
// neutral.
TEST(SubjectFieldScoreTest, ReadingsOfTheSentencesFieldsGain) {
  Dictionary_EX system;
  system.CreateTemporary(), system.SetDictionaryID(1);
  FinePOS_EX reading = AddWord(system, "kernel", "N", "kaku");
  reading.SetTokenFeatures({{5, 1}});
  Paraphrase_EX translation = reading.GetParaphrases().Current();
  translation.SetParaphraseFeatureSet({1u << 4, 0, 0});  // field 5

  SentenceContext context{TranslatorSettings()};
  // The later lexical checks subtract this score, which leaves the field gain by itself; it has to
  // be taken before the profile is touched.
  const float neutral = LexicalEntryScore(context, reading, 0, 0);
  EXPECT_EQ(ParaphraseFieldScore(context, translation), 0.0f);
  // Field 5 used more than twice: a weak match.
  context.subjectFieldProfile.Counter(5) = 3;
  EXPECT_FLOAT_EQ(LexicalEntryScore(context, reading, 0, 0) - neutral, kWeakFieldMatch);
  EXPECT_EQ(ParaphraseFieldScore(context, translation), kWeakFieldMatch);
  // In technical text, a technical (field 1) reading is a strong match.
  context.subjectFieldProfile.Reset();
  // No counter is raised this time: the mode by itself has to bring the gain for field 1, which is
  // bit 0 of the translation's set.
  context.subjectFieldProfile.SetMode(FeatureUseRecord::kTechnicalMode);
  reading.SetTokenFeatures({{1, 1}});
  translation.SetParaphraseFeatureSet({1u, 0, 0});
  EXPECT_FLOAT_EQ(LexicalEntryScore(context, reading, 0, 0) - neutral, kStrongFieldMatch);
  EXPECT_EQ(ParaphraseFieldScore(context, translation), kStrongFieldMatch);
}

}  // namespace
