// The chart of sentences whose words a user dictionary knows: the translator's look-up asks the
// user dictionary before the system dictionary, finds a word the system dictionary lacks, an idiom
// in each of its inflected forms, and gives the user's translation first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/parser/sentence_analysis_chain.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_dictionary.h"
#include "engine/userdict/tests/user_dictionary_fixtures.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/tests/temp_folder.h"

// After the platform's storage header, whose lock names the C library also defines as macros.
#include <fcntl.h>

namespace {

constexpr int16_t kUserDictionaryID = 10001;

// One reading of a chart cell: its dictionary, headword and translation as the user gave it.
struct Reading {
  int dictionary;
  std::string headword;
  std::string translation;
  bool operator==(const Reading&) const = default;
};

class UserDictionaryChart : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::u16string path = folder_.WidePath("mine.zruej");
    CreateUserDictionary(path, {Zorvander(), KickTheBucket()});
    zr::ComPtr<IDispatch> file = OpenUserDictionaryThroughROT(path, 1);
    Dictionary_EX user(new DictionaryRep_EX_50UserDict(file.Get(), true));
    user.SetDictionaryID(kUserDictionaryID);
    const int fd = open(ZR_SYSTEM_DICTIONARY, O_RDONLY);
    ASSERT_GE(fd, 0);
    dictionaries_ = {user, Dictionary_EX(new DictionaryRep_EX_50Compiled(fd))};
  }

  // The readings of the cell over tokens first..last of the sentence's chart.
  std::vector<Reading> Cell(const std::string& sentence, int first, int last) {
    ScriptedProducer source(WordPieces({zr::Utf8ToUtf16(sentence)}));
    SentenceAnalysisChain chain(&source, dictionaries_);
    std::unique_ptr<SentenceContext> context = chain.Next();
    std::vector<Reading> readings;
    if (!context || !context->chartCells) return readings;
    const Chart& chart = *context->chartCells;
    const ChartCell& cell = chart.Cell(last, last - first);
    for (uint16_t i = 0; i < cell.entryCount; ++i) {
      FinePOS_EX reading = chart.ChartFinePOS(cell.entries[i]);
      Paraphrase_EX paraphrase = reading.GetParaphrases().Current();
      readings.push_back({reading.GetEntry().GetDictionary().GetDictionaryID(), reading.GetEntry().GetHeadword(),
                          zr::Utf16ToUtf8(SJISToWString(paraphrase.GetParaphraseBaseForm().c_str()))});
    }
    return readings;
  }

  zr::testing::TempFolder folder_;
  std::vector<Dictionary_EX> dictionaries_;
};

TEST_F(UserDictionaryChart, AWordOnlyTheUserDictionaryKnowsHasTheUsersReading) {
  const std::vector<Reading> readings = Cell("Zorvander left.", 0, 0);
  ASSERT_FALSE(readings.empty());
  EXPECT_EQ(readings.front(), (Reading{kUserDictionaryID, "zorvander", "ゾルバンダー"}));
}

TEST_F(UserDictionaryChart, AnIdiomIsReadInEachInflectedFormBeforeTheSystemReadings) {
  const struct {
    const char* sentence;
    const char* form;
  } cases[] = {
      {"He kicked the bucket.", "kicked the bucket"},
      {"He kicks the bucket.", "kicks the bucket"},
      {"He will kick the bucket.", "kick the bucket"},
      {"He is kicking the bucket.", "kicking the bucket"},
  };
  for (const auto& c : cases) {
    // The idiom's three words, counted from the token after the subject (and auxiliary).
    const int first = std::string(c.sentence).find("kick") == 3 ? 1 : 2;
    const std::vector<Reading> readings = Cell(c.sentence, first, first + 2);
    ASSERT_FALSE(readings.empty()) << c.sentence;
    EXPECT_EQ(readings.front().dictionary, kUserDictionaryID) << c.sentence;
    EXPECT_EQ(readings.front().headword, c.form) << c.sentence;
    EXPECT_EQ(readings.front().translation, "死ぬ") << c.sentence;
  }
  // The verb alone still has the system dictionary's readings.
  const std::vector<Reading> kicked = Cell("He kicked the bucket.", 1, 1);
  ASSERT_FALSE(kicked.empty());
  EXPECT_NE(kicked.front().dictionary, kUserDictionaryID);
}

}  // namespace
