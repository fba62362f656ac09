// Encoding of grammar strings into feature words for every feature set, the table's own
// consistency, and the free-feature registry.
#include "engine/dictionary/grammar_feature_sets.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/dictionary/grammar_codes.h"

namespace {

using namespace zr;

int Code(const char* name) { return ActiveGrammarCodeNames().Find(name); }

std::array<uint16_t, kEncodedGrammarWords> Encode(const char* codeName, const std::string& s1, const std::string& s2,
                                                  const std::string& s3) {
  std::string packed = s1 + '\0' + s2 + '\0' + s3 + '\0';
  std::array<uint16_t, kEncodedGrammarWords> words{};
  EncodeGrammarStrings(Code(codeName), packed.c_str(), words.data());
  return words;
}

std::vector<uint16_t> Prefix(const std::array<uint16_t, kEncodedGrammarWords>& words, size_t n) {
  return std::vector<uint16_t>(words.begin(), words.begin() + n);
}

// Expected words were worked out bit by bit from the feature table, independently of the
// encoder: one string per set, mixing legal characters, '?', underscores and illegal ones.
struct SetCase {
  const char* code;
  const char* strings[3];
  std::vector<uint16_t> words;
};

const SetCase kSetCases[] = {
    {"ADJ", {"0120111012__1_1__1__2_1", "", ""}, {0x1000, 0x9A9A, 0x0B80, 0x0000}},
    {"ADV", {"1302112100", "", ""}, {0x2000, 0xE079, 0x4148, 0x0000}},
    {"ART", {"1S015", "", ""}, {0x3000, 0x4900}},
    {"AUX", {"S23100", "", ""}, {0x4000, 0xA200, 0x0000, 0x0000, 0x2800}},
    {"VP", {"PAD1R2320", "", ""}, {0x5000, 0x601C, 0xE980, 0x0000, 0x0000}},
    {"THEMORENP", {"SPCM10120", "", ""}, {0x6000, 0x9E29, 0x0000, 0xC000}},
    // XNP1, XNP2 and XNP3 one after another.
    {"N",
     {"SSSC1101110M00_", "20500", "1212"},
     {0x6780, 0xAB3D, 0xF96E, 0xC000, 0xF7C0, 0x0000, 0x0000, 0x4E00, 0x000C, 0x0000}},
    {"PLUS", {"12", "", ""}, {0xA000, 0x9000}},
    {"S0", {"1211", "", ""}, {0xB000, 0xC480}},
    // A word in the word slot, then XPP2.
    {"PREP", {"on", "01010_", ""}, {0xF900, 0, 0x5624, 0x0000}},
};

TEST(GrammarFeatureSets, EncodeOneStringOfEverySet) {
  for (const SetCase& c : kSetCases) {
    auto words = Encode(c.code, c.strings[0], c.strings[1], c.strings[2]);
    std::vector<uint16_t> expected = c.words;
    if (std::string(c.code) == "PREP") expected[1] = FreeFeatureRegistry::Process().IndexOf("on");
    EXPECT_EQ(Prefix(words, expected.size()), expected) << c.code;
    for (size_t i = expected.size(); i < words.size(); ++i) EXPECT_EQ(words[i], 0) << c.code << " word " << i;
  }
}

TEST(GrammarFeatureSets, NounWithEmptyThirdStringWritesTwoSets) {
  auto words = Encode("N", "SSSC1101110M00_", "000000000000000", "");
  EXPECT_EQ(words[0], 0x6700);
  EXPECT_EQ(Prefix(words, 10), (std::vector<uint16_t>{0x6700, 0xAB3D, 0xF96E, 0xC000, 0x7740, 0, 0, 0, 0, 0}));
}

TEST(GrammarFeatureSets, PrepositionWordThenUnderscoresWhereLegal) {
  auto words = Encode("PREP", "on", "0", "");
  EXPECT_EQ(words[0], 0xF900);
  EXPECT_EQ(FreeFeatureRegistry::Process().NameOf(words[1]), "on");
  EXPECT_EQ(words[2], 0x0624);
  EXPECT_EQ(words[3], 0x0000);
}

TEST(GrammarFeatureSets, HashEncodesLikeAnEmptyStringOfTheSameSet) {
  // An empty string is skipped altogether; "#" takes the set's words with every feature at its
  // underscore code.
  auto hash = Encode("S0", "#", "", "");
  auto underscores = Encode("S0", "_", "", "");
  EXPECT_EQ(hash, underscores);
  EXPECT_EQ(Prefix(hash, 2), (std::vector<uint16_t>{0xB000, 0x1080}));
  EXPECT_EQ(Encode("S0", "", "", "")[0], 0);
}

TEST(GrammarFeatureSets, ExtraCharactersAreIgnoredAndQuestionMarksAreUnderscores) {
  EXPECT_EQ(Encode("ART", "1S015", "", ""), Encode("ART", "1S015999999", "", ""));
  EXPECT_EQ(Encode("S0", "?", "", ""), Encode("S0", "_", "", ""));
}

TEST(GrammarFeatureSets, CodesWithoutSetsEncodeNothing) {
  EXPECT_EQ(Encode("<<BAD>>", "S", "", ""), (std::array<uint16_t, kEncodedGrammarWords>{}));
  uint16_t out[kEncodedGrammarWords] = {};
  EncodeGrammarStrings(5000, "S\0\0", out);
  EXPECT_EQ(out[0], 0);
}

TEST(GrammarFeatureSets, SetsOfTheListedCodes) {
  struct Row {
    const char* code;
    int sets[3];
  };
  const Row rows[] = {
      {"ADJ04", {1, 15, 0}},     {"ADV03", {2, 15, 0}},   {"VI04", {5, 15, 15}}, {"VT07", {5, 15, 0}},
      {"CAPSEQ", {6, 7, 8}},     {"NEG-WHQ", {6, 7, 8}},  {"PRT", {15, 0, 0}},   {"WHQPP", {15, 9, 0}},
      {"S1Forto/C", {11, 0, 0}}, {"HOWADJ08", {1, 0, 0}}, {"RCOMP7", {3, 0, 0}},
  };
  for (const Row& row : rows) {
    ASSERT_GE(Code(row.code), 0) << row.code;
    GrammarFeatureSets sets = FeatureSetsOfGrammarCode(Code(row.code));
    EXPECT_EQ(std::vector<int>(sets.sets, sets.sets + 3), std::vector<int>(row.sets, row.sets + 3)) << row.code;
  }
  GrammarFeatureSets outside = FeatureSetsOfGrammarCode(1870);
  EXPECT_EQ(outside.sets[0] | outside.sets[1] | outside.sets[2], 0);
}

// Each feature must lie inside its set's words and no two features may share a bit: a mistyped
// start or width in the table shows here. The bits a position can reach are found by encoding
// each character alone at that position, every other position holding an illegal character.
TEST(GrammarFeatureSets, FeaturesOfEachSetFillDisjointBits) {
  const char* const carriers[] = {"ADJ", "ADV", "ART", "AUX", "VP", "THEMORENP", "N", "PREP", "PLUS", "S0"};
  for (int set = 1; set <= kFeatureSetCount; ++set) {
    int words = FeatureSetWords(set);
    ASSERT_GT(words, 0) << set;
    int code = -1;
    int slot = 0;
    for (const char* name : carriers) {
      GrammarFeatureSets sets = FeatureSetsOfGrammarCode(Code(name));
      for (int k = 0; k < 3 && code < 0; ++k) {
        if (sets.sets[k] == set) {
          code = Code(name);
          slot = k;
        }
      }
    }
    ASSERT_GE(code, 0) << set;
    std::vector<uint16_t> taken(words, 0);
    for (int position = 0; position < 25; ++position) {
      std::vector<uint16_t> reach(words, 0);
      for (char c : std::string("0123456789_ACDEGHIJMNPRSTU")) {
        std::string s = std::string(position, '~') + c + std::string(30, '~');
        std::string packed;
        for (int k = 0; k < 3; ++k) packed += (k == slot ? s : std::string()) + '\0';
        uint16_t out[kEncodedGrammarWords] = {};
        EncodeGrammarStrings(code, packed.c_str(), out);
        for (int w = 0; w < words; ++w) reach[w] |= out[1 + w];
        for (int w = words + 1; w < kEncodedGrammarWords; ++w) EXPECT_EQ(out[w], 0) << set;
      }
      for (int w = 0; w < words; ++w) {
        EXPECT_EQ(taken[w] & reach[w], 0) << "set " << set << " position " << position + 1;
        taken[w] |= reach[w];
      }
    }
  }
}

TEST(FreeFeatureRegistry, FixedWordsThenNewWordsInOrder) {
  FreeFeatureRegistry registry;
  EXPECT_EQ(registry.NameOf(0), "<<FreeFeaturesBadValue>>");
  EXPECT_EQ(registry.IndexOf("about"), 1);
  EXPECT_EQ(registry.IndexOf("on"), 90);
  EXPECT_EQ(registry.IndexOf("x_times"), 126);
  EXPECT_EQ(registry.Size(), 127u);
  EXPECT_EQ(registry.IndexOf("amid"), 127);
  EXPECT_EQ(registry.IndexOf("beneath"), 128);
  EXPECT_EQ(registry.IndexOf("amid"), 127);
  EXPECT_EQ(registry.NameOf(128), "beneath");
  EXPECT_EQ(registry.NameOf(5000), "");
}

}  // namespace
