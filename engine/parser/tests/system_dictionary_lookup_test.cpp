// Look-up in the real system dictionary of the build.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/parser/lexical_lookup.h"
#include "engine/parser/tests/lookup_fixture.h"

namespace {

using lookup_test::Headwords;
using lookup_test::Tokens;

// Each test scans into a fresh context kept as a member, because Headwords reads the chart after
// Scan has returned. A later Scan in the same test replaces the earlier chart.
class SystemDictionaryLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or a fatal assertion in SetUp keeps googletest from running the test body, so no test
    // scans without a dictionary.
    if (!std::filesystem::exists(ZR_SYSTEM_DICTIONARY)) GTEST_SKIP() << "the build did not make the dictionary";
    int fd = open(ZR_SYSTEM_DICTIONARY, O_RDONLY);
    ASSERT_GE(fd, 0);
    dictionary.CreateRewritingComposite({Dictionary_EX(new DictionaryRep_EX_50Compiled(fd))});
  }

  int Scan(const std::string& sentence) {
    context = std::make_unique<SentenceContext>(TranslatorSettings());
    context->SetUp(Tokens(sentence), {}, {});
    // Emptied so that the list holds the unknown words of this sentence alone; the callback
    // appends to it through its untyped data pointer.
    unknown.clear();
    return ScanSentence(
        *context,
        [](const char* text, uint16_t, void* data) { static_cast<std::vector<std::string>*>(data)->push_back(text); },
        &unknown, dictionary);
  }
  // A cell (j, e) ends at token j and takes in the e tokens before it: (2, 1) covers tokens 1 and
  // 2.
  bool HasHeadword(size_t j, size_t e, const std::string& headword) {
    std::vector<std::string> words = Headwords(*context, j, e);
    return std::find(words.begin(), words.end(), headword) != words.end();
  }

  Dictionary_EX dictionary;
  std::unique_ptr<SentenceContext> context;
  std::vector<std::string> unknown;
};

TEST_F(SystemDictionaryLookup, EveryWordOfASimpleSentenceIsFound) {
  EXPECT_EQ(Scan("I ate an apple"), 0);
  EXPECT_TRUE(unknown.empty());
  EXPECT_FALSE(Headwords(*context, 0, 0).empty());
  EXPECT_TRUE(HasHeadword(1, 0, "ate"));
  EXPECT_TRUE(HasHeadword(3, 0, "apple"));
}

TEST_F(SystemDictionaryLookup, ContractionsAndAbbreviationsAreFoundAcrossTokens) {
  Scan("I don|'t know");
  EXPECT_TRUE(HasHeadword(2, 1, "don't"));
  Scan("the U|.|S|. army");
  // The tokens are the, U, ., S, ., army, numbered 0 to 5, so (4, 3) is the abbreviation with its
  // last period and (3, 2) the same without it.
  bool withPeriod = !Headwords(*context, 4, 3).empty(), withoutIt = !Headwords(*context, 3, 2).empty();
  EXPECT_TRUE(withPeriod && withoutIt) << "U.S. over tokens 1-4 and 1-3";
}

TEST_F(SystemDictionaryLookup, OrdinalsAndUnknownWords) {
  EXPECT_EQ(Scan("the 21st century"), 0);
  EXPECT_TRUE(unknown.empty());
  EXPECT_EQ(Scan("the glorptastic zibber"), 56);
  EXPECT_EQ(unknown, (std::vector<std::string>{"glorptastic", "zibber"}));
}

}  // namespace
