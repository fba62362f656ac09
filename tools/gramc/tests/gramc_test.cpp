// The grammar compiler: the shipped grammar, binarisation, the dump round trip and the mistakes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/grammar_feature_sets.h"
#include "engine/parser/corrupt_linguistic_data.h"
#include "engine/parser/feature_vectors.h"
#include "tools/gramc/compiled_output.h"
#include "tools/gramc/grammar_compiler.h"

namespace zr::lingc {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

FeatureNames ShippedFeatures() {
  Diagnostics diagnostics;
  FeatureNames features;
  features.Read(ReadSourceLines({std::string(ZR_GRAMMAR_DIR) + "/features.def"}, diagnostics), diagnostics);
  EXPECT_FALSE(diagnostics.HasErrors());
  return features;
}

std::vector<std::string> ShippedSources() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(ZR_GRAMMAR_DIR)) {
    if (entry.path().extension() == ".grm") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

GrammarTableData Compile(const std::string& text, const FeatureNames& features, Diagnostics& diagnostics) {
  static std::vector<SourceLine> lines;  // the rules keep pointers into their lines
  lines = SplitSourceText("test.grm", text);
  return CompileGrammar(lines, features, diagnostics);
}

// The rule of the tables whose mother and daughters are these tags.
const GrammarRule* FindRule(const GrammarTableData& g, int mother, int left, int right) {
  for (const GrammarRule& r : g.rules) {
    if (r.mother == mother && r.left == left && r.right == right) return &r;
  }
  return nullptr;
}

int Tag(const char* name) { return ActiveGrammarCodeNames().Find(name, 1); }

TEST(GramcTest, ShippedGrammarCompilesAndItsDumpCompilesToTheSameBytes) {
  const FeatureNames features = ShippedFeatures();
  Diagnostics diagnostics;
  const std::vector<SourceLine> lines = ReadSourceLines(ShippedSources(), diagnostics);
  const std::vector<uint8_t> bytes = SerializeGrammarTables(CompileGrammar(lines, features, diagnostics));
  ASSERT_FALSE(diagnostics.HasErrors()) << diagnostics.Messages()[0];
  const GrammarTables tables = GrammarTables::Load(bytes);
  const std::string dump = DumpGrammar(tables, features);
  EXPECT_NE(dump.find("S0 -> NP VP w -0.4"), std::string::npos) << dump;
  EXPECT_NE(dump.find("   conv order 2 3 1 ; 62 | -"), std::string::npos) << dump;

  Diagnostics again;
  const std::vector<SourceLine> dumped = SplitSourceText("dump.grm", dump);
  const std::vector<uint8_t> rebuilt = SerializeGrammarTables(CompileGrammar(dumped, features, again));
  ASSERT_FALSE(again.HasErrors()) << again.Messages()[0] << "\n" << dump;
  EXPECT_EQ(rebuilt, bytes) << dump;
  EXPECT_EQ(DumpGrammar(GrammarTables::Load(rebuilt), features), dump);
}

TEST(GramcTest, BuildStepWroteTheGrammarTheEngineLoads) {
  const GrammarTables tables = GrammarTables::LoadFile(ZR_GRAMMAR_BIN);
  const TagIndexRow& s0 = tables.IndexRow(static_cast<uint16_t>(Tag("S0")));
  ASSERT_GT(s0.plainBinary, 0);
  // S0 is joined with each of the three final punctuation marks into a sentence (tag 42); the
  // binary rules follow the unary ones, grouped by right daughter (key: tag * 2 + marked) in the
  // order of the pairs.
  std::set<int> finals;
  int rule = s0.firstRule + s0.plainUnary;
  for (const RightPair& pair : tables.RightPairs(s0.plainPairs)) {
    const int right = pair.key / 2;
    if (right == Tag("PRD") || right == Tag("CRPERIOD") || right == Tag("EXMRK")) {
      finals.insert(right);
      EXPECT_EQ(tables.Rule(static_cast<uint16_t>(rule)).mother, 42) << right;
    }
    rule += pair.count;
  }
  EXPECT_EQ(finals.size(), 3u);
}

TEST(GramcTest, ThreeDaughtersBinariseThroughAnIntermediateThatCarriesTheEarlierGroup) {
  const FeatureNames features = ShippedFeatures();
  Diagnostics diagnostics;
  const GrammarTableData g = Compile(
      "NP -> ART ADJP N w -0.5\n"
      "   agree ART.XART.num = N.XNP1.num\n"
      "   up XNP1<-N\n"
      "   conv order 3 2 1 | 900\n",
      features, diagnostics);
  ASSERT_FALSE(diagnostics.HasErrors()) << diagnostics.Messages()[0];
  const GrammarRule* first = FindRule(g, kFirstIntermediateTag + 1, Tag("ART"), Tag("ADJP"));
  const GrammarRule* top = FindRule(g, Tag("NP"), kFirstIntermediateTag + 1, Tag("N"));
  ASSERT_TRUE(first && top);
  // The intermediate copies the article's group (kind 2, left slot 0 into slot 0)...
  ASSERT_EQ(first->opCount, 1);
  EXPECT_EQ(g.operations[first->opPlace * 4], 0x2000);
  // ... the top piece agrees it with the noun's number (bits 1 and 0), then copies the noun's.
  ASSERT_EQ(top->opCount, 4);
  const uint16_t* ops = &g.operations[top->opPlace * 4];
  EXPECT_EQ(ops[0], 0x1080);
  EXPECT_EQ(ops[1], 1);
  EXPECT_EQ(ops[2], 0);
  EXPECT_EQ(ops[3], 0x3000);
  // Weight, groups and steps sit on the top piece's row only.
  EXPECT_EQ(static_cast<int16_t>(g.rows[top->row].fields[2]), -1024);
  EXPECT_EQ(g.rows[first->row].fields[2], 0);
  EXPECT_EQ(g.rows[top->row].StepCount(), 3);
  EXPECT_EQ(g.steps[g.rows[top->row].FirstStep() + 1].rule, ConversionStep::kSeparator);
  EXPECT_EQ(g.rows[top->row].GroupCount(), 4);
}

TEST(GramcTest, ConditionsBecomeSharedConstraintEntries) {
  const FeatureNames features = ShippedFeatures();
  Diagnostics diagnostics;
  const GrammarTableData g = Compile(
      "VP -> VT01 NP\n   need NP: XNP1 acc=yes, num not pl\n"
      "VP -> VT01 N\n   need N: XNP1 acc=yes, num not pl\n",
      features, diagnostics);
  ASSERT_FALSE(diagnostics.HasErrors()) << diagnostics.Messages()[0];
  const GrammarRule* a = FindRule(g, Tag("VP"), Tag("VT01"), Tag("NP"));
  const GrammarRule* b = FindRule(g, Tag("VP"), Tag("VT01"), Tag("N"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->rightCondition[0], b->rightCondition[0]);
  const uint16_t* entry = &g.constraints[a->rightCondition[0]];
  // XNP1 (6), required: acc's letter C in position 4; forbidden: the bits of its other letter P
  // (which the subject-only forms carry too) and the plural bit 1.
  EXPECT_EQ(entry[0], 0x306);
  EXPECT_EQ(entry[1], 0x0300);
  EXPECT_EQ(entry[4], 0x40C0);
}

TEST(GramcTest, ReportsEveryMistakeOfTheGoldenFile) {
  const FeatureNames features = ShippedFeatures();
  Diagnostics diagnostics;
  const std::vector<SourceLine> lines =
      SplitSourceText("mistakes.grm", ReadText(std::string(ZR_GRAMC_TEST_DATA) + "/mistakes.grm"));
  CompileGrammar(lines, features, diagnostics);
  std::string got;
  for (const std::string& message : diagnostics.Messages()) got += message + "\n";
  EXPECT_EQ(got, ReadText(std::string(ZR_GRAMC_TEST_DATA) + "/mistakes.expected"));
}

}  // namespace
}  // namespace zr::lingc

namespace zr::lingc {
namespace {

// A lexical vector as the dictionary makes it from a reading's grammar strings.
std::vector<uint16_t> Vector(int code, const std::string& s1, const std::string& s2 = "", const std::string& s3 = "") {
  std::string strings = s1 + '\0' + s2 + '\0' + s3 + '\0';
  std::vector<uint16_t> words(kEncodedGrammarWords, 0);
  EncodeGrammarStrings(code, strings.c_str(), words.data());
  return words;
}

// The compiled agreement and conditions do what the engine's feature operations make of them.
TEST(GramcFeatureTest, CompiledAgreementAndConditionsWorkOnDictionaryVectors) {
  const FeatureNames features = ShippedFeatures();
  Diagnostics diagnostics;
  const GrammarTableData g = Compile(
      "NP -> ART N\n"
      "   need N: XNP1 acc=yes\n"
      "   agree ART.XART.num = N.XNP1.num\n"
      "   up XNP1<-N XNP2<-N XNP3<-N\n",
      features, diagnostics);
  ASSERT_FALSE(diagnostics.HasErrors()) << diagnostics.Messages()[0];
  const GrammarRule* rule = FindRule(g, Tag("NP"), Tag("ART"), Tag("N"));
  ASSERT_NE(rule, nullptr);
  const uint16_t* ops = &g.operations[rule->opPlace * 4];
  const std::vector<uint16_t> a = Vector(Tag("ART"), "1S000"), the = Vector(Tag("ART"), "0C000");
  const std::vector<uint16_t> apple = Vector(Tag("N"), "SSSC1101110M00_", "000000000000000");
  const std::vector<uint16_t> apples = Vector(Tag("N"), "PPPC1101110M00_", "000000000000000");
  // A form that is only ever a subject ("he", "I") carries the letter I in position 4.
  const std::vector<uint16_t> nominative = Vector(Tag("N"), "SSSI1001110M00_", "000000000000000");
  uint16_t out[kMaxFeatureVectorWords] = {};
  EXPECT_TRUE(BuildDerivedFeatures(ops, rule->opCount, a.data(), apple.data(), out));
  EXPECT_EQ(out[0], apple[0]);  // the noun phrase carries the noun's three groups
  EXPECT_FALSE(BuildDerivedFeatures(ops, rule->opCount, a.data(), apples.data(), out));
  EXPECT_TRUE(BuildDerivedFeatures(ops, rule->opCount, the.data(), apples.data(), out));

  const uint16_t* condition[3] = {&g.constraints[rule->rightCondition[0]], nullptr, nullptr};
  EXPECT_TRUE(FeaturesMatch(condition, apple.data()));
  EXPECT_FALSE(FeaturesMatch(condition, nominative.data()));
}

}  // namespace
}  // namespace zr::lingc

namespace zr::lingc {
namespace {

TEST(GramcTest, FeatureTextsAndRecordOperationsSurviveTheRoundTrip) {
  const FeatureNames features = ShippedFeatures();
  Diagnostics diagnostics;
  const std::string source =
      "VP -> VI01 w -0.25 capseq dialog -1.5 boundary\n"
      "   up XVP<-VI01\n"
      "   sem text \"SUBJ human\" ; place ; nonagent\n";
  const GrammarTables tables = GrammarTables::Load(SerializeGrammarTables(Compile(source, features, diagnostics)));
  ASSERT_FALSE(diagnostics.HasErrors()) << diagnostics.Messages()[0];
  EXPECT_EQ(DumpGrammar(tables, features), source);
}

// The output step writes only tables its check accepts, and a write that fails is a failure.
TEST(GramcTest, OutputIsWrittenOnlyWhenCheckedAndWritable) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("gramc_output_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  const std::vector<uint8_t> bytes = {'Z', 'R', 0, 1, 2};
  const auto accept = [](const std::vector<uint8_t>&) {};
  const auto refuse = [](const std::vector<uint8_t>&) { throw CorruptLinguisticData("bad section"); };

  const std::string refused = (dir / "refused.bin").string();
  EXPECT_EQ(WriteCheckedOutput("gramc", refused, bytes, refuse), 1);
  EXPECT_FALSE(std::filesystem::exists(refused));

  EXPECT_EQ(WriteCheckedOutput("gramc", (dir / "missing" / "out.bin").string(), bytes, accept), 1);

  const std::string written = (dir / "out.bin").string();
  EXPECT_EQ(WriteCheckedOutput("gramc", written, bytes, accept), 0);
  std::ifstream in(written, std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zr::lingc
