// Tests of the engine's part-of-speech services in one process: the settable names, caller
// settings fitted to their sentence with the build's system dictionary, fine part-of-speech
// names, and the named features the engine answers for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "comdata/variant_arrays.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/server/dictionary_loading.h"
#include "engine/server/translation_engine.h"
#include "platform/com/com_ptr.h"
#include "platform/registry/temporary_registry.h"

namespace {

// One setting as the cases write it: a stretch counted in characters from the start of the
// sentence, and its name. The cases fill it by position, so the field order matters, and the
// defaulted equality makes a vector comparison check order as well as content.
struct Setting {
  uint32_t start;
  uint32_t length;
  std::u16string name;
  bool operator==(const Setting&) const = default;
};

// Lets gtest print a setting when a comparison fails. Each character is narrowed to one byte,
// which suits the ASCII names used here.
std::ostream& operator<<(std::ostream& out, const Setting& s) {
  return out << "{" << s.start << "," << s.length << "," << std::string(s.name.begin(), s.name.end()) << "}";
}

class POSSettingRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test reaches the unset
    // `registry_`.
    if (!std::filesystem::exists(std::filesystem::path(ZR_SHARE_DIR) / "Zorvander E to J Dictionary.sdej"))
      GTEST_SKIP() << "the build has no system dictionary";
    engine_ = zr::MakeObject<TranslationEngine>(std::make_shared<EngineDictionaryLoader>(ZR_SHARE_DIR));
    ASSERT_EQ(engine_.As(&registry_), S_OK);
  }

  // Runs AdjustPOSes over the settings; the answer's settings in `out`.
  HRESULT Adjust(const std::u16string& sentence, const std::vector<Setting>& in, std::vector<Setting>& out) {
    // Entry i of the three arrays together describes setting i. The same vectors later take the
    // answer.
    std::vector<uint32_t> starts, lengths;
    std::vector<std::u16string> names;
    for (const Setting& s : in) {
      starts.push_back(s.start);
      lengths.push_back(s.length);
      names.push_back(s.name);
    }
    // These variants carry the settings in and the fitted settings out, so they are read again
    // after the call.
    VARIANT s, l, n;
    EXPECT_EQ(MakeUInt32Array(starts, &s), S_OK);
    EXPECT_EQ(MakeUInt32Array(lengths, &l), S_OK);
    EXPECT_EQ(MakeBstrArray(names, &n), S_OK);
    BSTR text = SysAllocStringLen(sentence.data(), static_cast<UINT>(sentence.size()));
    HRESULT hr = registry_->AdjustPOSes(text, &s, &l, &n);
    SysFreeString(text);
    out.clear();
    // After a failed call `out` stays empty and the arrays are not read.
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(V_VT(&s), VT_ARRAY | VT_UI4);
      EXPECT_EQ(V_VT(&l), VT_ARRAY | VT_UI4);
      EXPECT_EQ(V_VT(&n), VT_ARRAY | VT_BSTR);
      EXPECT_EQ(ReadUInt32Array(s, starts), S_OK);
      EXPECT_EQ(ReadUInt32Array(l, lengths), S_OK);
      EXPECT_EQ(ReadBstrArray(n, names), S_OK);
      // The names give the count, so the other two arrays must be at least as long.
      for (size_t i = 0; i < names.size(); ++i) out.push_back({starts[i], lengths[i], names[i]});
    }
    // The arrays belong to this side whether the call succeeded or failed.
    VariantClear(&s);
    VariantClear(&l);
    VariantClear(&n);
    return hr;
  }

  // Declared first, so it is built before the engine pointers and destroyed after they have let go
  // of the engine.
  zr::TemporaryRegistry registryHive_;
  zr::ComPtr<TranslationEngine> engine_;
  zr::ComPtr<IPOSSettingRegistry> registry_;
};

TEST_F(POSSettingRegistryTest, ListsTheSettableNamesInTableOrder) {
  VARIANT names;
  ASSERT_EQ(registry_->GetSettablePOSNames(&names), S_OK);
  std::vector<std::u16string> read;
  ASSERT_EQ(ReadBstrArray(names, read), S_OK);
  VariantClear(&names);
  ASSERT_EQ(read.size(), 13u);
  // First, eighth and last entry pin the order without repeating the whole table.
  EXPECT_EQ(read.front(), u"Noun");
  EXPECT_EQ(read[7], u"Noun Phrase");
  EXPECT_EQ(read.back(), u"Untranslated");
}

TEST_F(POSSettingRegistryTest, SettingsAreFittedToTheWordsOfTheSentence) {
  const std::u16string sentence = u"The old man sat down.";
  struct Case {
    const char* what;
    std::vector<Setting> in;
    std::vector<Setting> out;
  };
  // Offsets 5 to 9 cover "ld m", which grows to "old man", start 4 and length 7. Names match by
  // case, so "noun" is dropped. Stretches 4 to 11 and 8 to 15 overlap with neither inside the
  // other, and the earlier setting stays. Cut to 16 bits, 65540 would become 4, the start of
  // "old", and the end 4 + 65535 would become 3.
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"widened to words", {{5, 4, u"Noun Phrase"}}, {{4, 7, u"Noun Phrase"}}},
      {"names outside the table dropped",
       {{4, 3, u"noun"}, {8, 3, u"Thing"}, {4, 3, u"Adjective"}},
       {{4, 3, u"Adjective"}}},
      {"untranslated alone", {{12, 3, u"Untranslated"}}, {{12, 3, u"Untranslated"}}},
      {"untranslated with a part of speech",
       {{12, 3, u"Verb"}, {12, 3, u"Untranslated"}},
       {{12, 3, u"Untranslated"}, {12, 3, u"Verb"}}},
      {"a crossing setting is refused", {{4, 7, u"Noun Phrase"}, {8, 7, u"Verb Phrase"}}, {{4, 7, u"Noun Phrase"}}},
      {"offsets beyond 16 bits are dropped, not wrapped", {{65536 + 4, 3, u"Noun"}, {4, 65535, u"Verb"}}, {}},
  };
  for (const Case& test : cases) {
    std::vector<Setting> out;
    // Dropped and refused settings still give S_OK; a caller learns of them by comparing the
    // arrays.
    ASSERT_EQ(Adjust(sentence, test.in, out), S_OK) << test.what;
    EXPECT_EQ(out, test.out) << test.what;
  }
}

TEST_F(POSSettingRegistryTest, MalformedArraysAreRefused) {
  VARIANT s, l, n, empty;
  ASSERT_EQ(MakeUInt32Array({1, 2}, &s), S_OK);
  ASSERT_EQ(MakeUInt32Array({1}, &l), S_OK);
  ASSERT_EQ(MakeBstrArray(std::vector<std::u16string>{u"Noun", u"Verb"}, &n), S_OK);
  VariantInit(&empty);
  BSTR text = SysAllocString(u"He left.");
  EXPECT_EQ(registry_->AdjustPOSes(text, &s, &l, &n), E_INVALIDARG);  // counts differ
  // Passing `s` twice makes the counts agree, so the empty names variant is what gets refused.
  EXPECT_EQ(registry_->AdjustPOSes(text, &s, &s, &empty), E_INVALIDARG);
  // `n` also holds two entries, which leaves the element type as the reason.
  EXPECT_EQ(registry_->AdjustPOSes(text, &n, &s, &n), E_INVALIDARG);  // names where numbers belong
  SysFreeString(text);
  VariantClear(&s);
  VariantClear(&l);
  VariantClear(&n);
}

TEST_F(POSSettingRegistryTest, FinePartsOfSpeechGetTheirCoarseName) {
  zr::ComPtr<IFinePOSInfo> info;
  ASSERT_EQ(engine_.As(&info), S_OK);
  const std::vector<std::pair<const char*, std::u16string>> cases = {
      {"N", u"Noun"}, {"ADV", u"Adverb"}, {"PREP", u"Preposition"}, {"CONJ", u"Conjunction"}, {"INTERJ", u"MiscOther"}};
  for (const auto& [grammarName, coarse] : cases) {
    // A negative result means that the grammar has no such name.
    const int code = zr::ActiveGrammarCodeNames().Find(grammarName);
    ASSERT_GE(code, 0) << grammarName;
    BSTR name = nullptr;
    // The service takes table values, so the grammar code is converted first.
    ASSERT_EQ(info->GetHighLevelPOSName(zr::GrammarCodeToTableValue(code), &name), S_OK) << grammarName;
    EXPECT_EQ(std::u16string(name, SysStringLen(name)), coarse) << grammarName;
    SysFreeString(name);
  }
  EXPECT_EQ(info->GetHighLevelPOSName(1, nullptr), E_POINTER);
}

TEST_F(POSSettingRegistryTest, TheEngineNamesTheFeaturesItHas) {
  zr::ComPtr<IFeaturesSupported> features;
  ASSERT_EQ(engine_.As(&features), S_OK);
  // Names match exactly: "uds" fails on case and "UDs " on its trailing blank.
  const std::vector<std::pair<std::u16string, VARIANT_BOOL>> cases = {{u"UDs", VARIANT_TRUE},
                                                                      {u"AddWordToUDCommand", VARIANT_TRUE},
                                                                      {u"SupportAlternateSentence", VARIANT_TRUE},
                                                                      {u"SupportPOSSetting", VARIANT_TRUE},
                                                                      {u"uds", VARIANT_FALSE},
                                                                      {u"UDs ", VARIANT_FALSE},
                                                                      {u"", VARIANT_FALSE},
                                                                      {u"Teleport", VARIANT_FALSE}};
  for (const auto& [name, expected] : cases) {
    BSTR text = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    // 2 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so an output left unwritten fails the
    // comparison.
    VARIANT_BOOL supported = 2;
    EXPECT_EQ(features->FeatureSupported(text, &supported), S_OK);
    EXPECT_EQ(supported, expected) << std::string(name.begin(), name.end());
    SysFreeString(text);
  }
  // Starts as true so that the false expected below must have been written by the call.
  VARIANT_BOOL supported = VARIANT_TRUE;
  EXPECT_EQ(features->FeatureSupported(nullptr, &supported), S_OK) << "a null name is the empty one";
  EXPECT_EQ(supported, VARIANT_FALSE);
  EXPECT_EQ(features->FeatureSupported(nullptr, nullptr), E_POINTER);
}

}  // namespace
