// The learning weights read from and written to text files, in the C locale and again under a
// Spanish locale (decimal comma): the numbers must not change with the user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "dictworkbench/conversion/conversion_writers.h"
#include "dictworkbench/conversion/export_lines.h"
#include "dictworkbench/conversion/tests/conversion_test_support.h"

namespace {

// Runs each case under the locale of its parameter; the Spanish one comes from the system or from
// the copy the build compiles.
class NumberLocaleTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!std::setlocale(LC_ALL, GetParam())) {
      setenv("LOCPATH", ZR_TEST_LOCALES, 1);
      ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << "locale " << GetParam() << " is missing";
    }
    if (std::string(GetParam()) != "C") {
      ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    }
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(NumberLocaleTest, WeightsAreReadOnlyAsWholeDecimalNumbersInsideTheOpenRange) {
  const std::pair<std::u16string, bool> cases[] = {
      {u"0.5", true},  {u"-0.5", true}, {u"0.250000", true},  {u"-0.083323", true}, {u".5", true},
      {u"1e-1", true}, {u"0", false},   {u"0.000000", false}, {u"1", false},        {u"-1", false},
      {u"1.5", false}, {u"5", false},   {u"", false},         {u"0.5abc", false},   {u" 0.5", false},
      {u"0,5", false}, {u"nan", false}, {u"inf", false},      {u"0.５", false},     {u"-", false},
  };
  for (const auto& [field, taken] : cases)
    EXPECT_EQ(OldFormatConversionWriter::IsLearningWeight(field), taken) << std::string(field.begin(), field.end());
}

TEST_P(NumberLocaleTest, WeightsAreWrittenWithSixDecimalsExceptForTheMarkers) {
  const std::pair<float, std::u16string> cases[] = {
      {-2.0f, u""},          {0.5f, u"0.500000"}, {0.25f, u"0.250000"}, {0.0f, u"0.000000"},
      {-1.0f, u"-1.000000"}, {-0.083323f, u""},   {-0.0833234f, u""},   {-0.083324f, u"-0.083324"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(LearningWeightFieldText(count), text) << count;
}

TEST_P(NumberLocaleTest, WrittenWeightsReadBackIntoTheDocument) {
  conversion_testing::EngineSchemaLists lists;
  OldFormatConversionWriter writer(lists);
  ImportRow row(19);
  row[0] = u"lamp";
  row[2] = u"noun";
  row[10] = LearningWeightFieldText(0.25f);
  row[11] = LearningWeightFieldText(-0.5f);
  std::u16string learningData;
  writer.WriteLearningData(learningData, 2, row);
  EXPECT_EQ(learningData,
            u"\t\t<LearningData>\r\n\t\t\t<Singular>0.250000</Singular>\r\n\t\t\t<Plural>-0.500000</Plural>\r\n"
            u"\t\t</LearningData>\r\n");
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberLocaleTest, ::testing::Values("C", "es_ES.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "C" ? std::string("C") : std::string("Spanish");
                         });

}  // namespace
