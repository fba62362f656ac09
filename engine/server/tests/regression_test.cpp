// The regression sentences of data/regress: each English sentence translated in this process by a
// whole chain with the build's system dictionary, grammar, semantic and transfer tables, in the
// politeness setting its row names, must give exactly the Japanese of its row.
//
// A row: English TAB Japanese TAB Da|Desu|Dearu [TAB NAME=VALUE ...], more preferences after the
// politeness (HTML=1 translates the English as a page, markup kept); "#" starts a comment line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/server/dictionary_loading.h"
#include "engine/server/in_process_preferences.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/tests/preferences_test_support.h"
#include "engine/server/sgml_zrejb_translator.h"
#include "engine/server/zrejb_translator.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/temporary_registry.h"

namespace {

struct RegressionRow {
  std::string where;  // file:line
  std::string english;
  std::string japanese;
  std::vector<std::pair<std::string, std::string>> preferences;
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// Every row of every *.tsv file of the folder, files in name order; a malformed row fails the test.
std::vector<RegressionRow> ReadRows(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".tsv") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<RegressionRow> rows;
  for (const auto& file : files) {
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (line.empty() || line[0] == '#') continue;
      const std::string where = file.filename().string() + ":" + std::to_string(number);
      std::vector<std::string> fields = SplitTabs(line);
      if (fields.size() < 3) {
        ADD_FAILURE() << where << ": a row needs English, Japanese and a politeness";
        continue;
      }
      RegressionRow row{where, fields[0], fields[1], {{"Politeness", fields[2]}}};
      for (size_t i = 3; i < fields.size(); ++i) {
        size_t equals = fields[i].find('=');
        if (equals == std::string::npos) {
          ADD_FAILURE() << where << ": \"" << fields[i] << "\" is not NAME=VALUE";
          continue;
        }
        row.preferences.emplace_back(fields[i].substr(0, equals), fields[i].substr(equals + 1));
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

class Regression : public ::testing::Test {
 protected:
  Regression() {
    loader_ = std::make_shared<EngineDictionaryLoader>(ZR_SHARE_DIR);
    prefs_ = zr::testing::NewPreferences(loader_);
    FillDefaultPreferences(PreferencesAccessor(Prefs()));
    Set("UseLearning", "0");
  }
  IDispatch* Prefs() { return static_cast<ITranslationPreferences2*>(prefs_.Get()); }
  void Set(const std::string& name, const std::string& value) {
    zr::testing::Set(*prefs_, zr::Utf8ToUtf16(name), zr::Utf8ToUtf16(value));
  }

  // A row with HTML=1 (or SGML=1) goes through the markup chain, any other through the plain one.
  std::string Translate(const std::string& english) {
    auto source = zr::MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{zr::Utf8ToUtf16(english)});
    auto sink = zr::MakeObject<zr::testing::PlainSink>();
    InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
    if (preferences.IsHTML() || preferences.IsSGML()) {
      SGMLZREJBTranslator chain(preferences, {}, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs(),
                                nullptr);
      EXPECT_FALSE(chain.RunChain());
    } else {
      ZREJBTranslator chain(preferences, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs());
      EXPECT_FALSE(chain.RunChain());
    }
    return zr::Utf16ToUtf8(sink->All());
  }

  zr::TemporaryRegistry registry_;
  std::shared_ptr<EngineDictionaryLoader> loader_;
  zr::ComPtr<TranslationPreferences> prefs_;
};

// A 64-bit FNV-1a hash of a translation, in 16 hexadecimal digits.
std::string Fingerprint(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// The outputs of the evaluation samples (../shared/eval/dev.tsv and dev-hard.tsv, or those of the
// folder ZR_EVAL_DIR names) with the default preferences, one fingerprint a sentence, must stay
// those recorded in tests/eval_outputs.txt: work on the engine's speed changes no translation.
// Work that changes translations records them again: scripts/record-eval-outputs.
TEST_F(Regression, TheEvaluationSamplesGiveTheirRecordedOutputs) {
  if (!std::filesystem::exists(std::filesystem::path(ZR_SHARE_DIR) / "transfer.bin"))
    GTEST_SKIP() << "the build has no transfer rules";
  const char* folder = std::getenv("ZR_EVAL_DIR");
  const std::filesystem::path eval = folder ? folder : ZR_EVAL_DIR;
  if (!std::filesystem::exists(eval / "dev.tsv")) {
    // A check without the samples has nothing to compare; a recording without them must not pass
    // for one, since it would leave the old fingerprints in place.
    if (std::getenv("ZR_RECORD_EVAL_OUTPUTS")) FAIL() << "nothing to record: no evaluation samples in " << eval;
    GTEST_SKIP() << "no evaluation samples in " << eval;
  }
  std::ostringstream outputs;
  for (const char* name : {"dev.tsv", "dev-hard.tsv"}) {
    std::ifstream in(eval / name);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (line.empty()) continue;
      FillDefaultPreferences(PreferencesAccessor(Prefs()));
      Set("UseLearning", "0");
      outputs << name << ':' << number << ' ' << Fingerprint(Translate(line.substr(0, line.find('\t')))) << '\n';
    }
  }
  if (const char* record = std::getenv("ZR_RECORD_EVAL_OUTPUTS")) {
    std::ofstream(record) << outputs.str();
    return;
  }
  std::ifstream recorded(ZR_EVAL_OUTPUTS);
  std::map<std::string, std::string> expected;
  for (std::string where, hash; recorded >> where >> hash;) expected[where] = hash;
  ASSERT_FALSE(expected.empty()) << ZR_EVAL_OUTPUTS;
  std::istringstream lines(outputs.str());
  size_t compared = 0;
  for (std::string where, hash; lines >> where >> hash; ++compared)
    EXPECT_EQ(hash, expected[where]) << where << " translates differently";
  EXPECT_EQ(compared, expected.size());
}

TEST_F(Regression, EverySentenceGivesItsJapanese) {
  if (!std::filesystem::exists(std::filesystem::path(ZR_SHARE_DIR) / "transfer.bin"))
    GTEST_SKIP() << "the build has no transfer rules";
  const std::vector<RegressionRow> rows = ReadRows(ZR_REGRESS_DIR);
  ASSERT_FALSE(rows.empty());
  int passed = 0;
  for (const RegressionRow& row : rows) {
    FillDefaultPreferences(PreferencesAccessor(Prefs()));
    Set("UseLearning", "0");
    for (const auto& [name, value] : row.preferences) Set(name, value);
    const std::string japanese = Translate(row.english);
    EXPECT_EQ(japanese, row.japanese) << row.where << ": " << row.english;
    passed += japanese == row.japanese;
  }
  RecordProperty("passed", passed);
}

}  // namespace
