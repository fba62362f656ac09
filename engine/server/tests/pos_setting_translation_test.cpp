// Sentences whose parts of speech the caller set, translated in this process by a whole plain
// chain with the build's tables: the settings reach the analysis and change the translation.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/server/in_process_preferences.h"
#include "engine/server/tests/build_data_preferences.h"
#include "engine/server/zrejb_translator.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/kernel/code_pages.h"

namespace {

using zr::testing::ScriptedSentence;

// The sentence translator of the chain, keeping the part-of-speech settings that each sentence's
// analysis holds when its words are looked up.
class RecordingTranslator : public EtoJTranslator {
 public:
  std::vector<std::vector<PosSpan>> settings;

 protected:
  bool LookupWords(SentenceContext& context, const Dictionary_EX& dictionary) override {
    settings.push_back(context.posSettings);
    return EtoJTranslator::LookupWords(context, dictionary);
  }
};

class CallerSetPartsOfSpeech : public BuildDataPreferences {
 protected:
  void SetUp() override {
    if (!BuildHas("transfer.bin")) GTEST_SKIP() << "the build has no transfer rules";
  }

  // The translation of one sentence; the settings its analysis held go to `analysed`.
  std::u16string Translate(const ScriptedSentence& sentence, std::vector<PosSpan>& analysed) {
    auto source = zr::MakeObject<zr::testing::SentenceSource>(std::vector<ScriptedSentence>{sentence});
    auto sink = zr::MakeObject<zr::testing::PlainSink>();
    InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
    ZREJBTranslator chain(preferences, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs());
    RecordingTranslator translator;
    chain.SetTranslator(&translator);
    EXPECT_FALSE(chain.RunChain());
    EXPECT_EQ(translator.settings.size(), 1u);
    analysed = translator.settings.empty() ? std::vector<PosSpan>() : translator.settings.front();
    return sink->All();
  }
};

TEST_F(CallerSetPartsOfSpeech, TheAnalysisHoldsTheSettingsWidenedToWords) {
  struct Case {
    ScriptedSentence sentence;
    std::vector<std::tuple<uint16_t, uint16_t, uint16_t>> analysed;  // code, start, end
    bool translationChanges;
  };
  const std::vector<Case> cases = {
      // "Time flies" taken as one noun phrase reads differently.
      {{u"Time flies like an arrow.", {0}, {10}, {u"Noun Phrase"}}, {{0x41, 0, 10}}, true},
      // Part of a word stands for the whole word.
      {{u"I saw a man.", {3}, {1}, {u"Noun"}}, {{1, 2, 5}}, false},
      {{u"He saw her duck.", {4, 11}, {1, 4}, {u"Verb", u"Noun"}}, {{2, 3, 6}, {1, 11, 15}}, false},
      {{u"The old man the boats.", {4}, {7}, {u"Untranslated"}}, {{0x8081, 4, 11}}, false},
  };
  for (const Case& test : cases) {
    const std::string what = zr::Utf16ToUtf8(test.sentence.text);
    std::vector<PosSpan> analysed;
    const std::u16string without = Translate({test.sentence.text, {}, {}, {}, VT_UI4, true}, analysed);
    EXPECT_TRUE(analysed.empty()) << what;
    const std::u16string with = Translate(test.sentence, analysed);
    ASSERT_EQ(analysed.size(), test.analysed.size()) << what;
    for (size_t i = 0; i < analysed.size(); ++i) {
      EXPECT_EQ(std::make_tuple(analysed[i].code, analysed[i].start, analysed[i].end), test.analysed[i])
          << what << " " << i;
    }
    EXPECT_FALSE(with.empty()) << what;
    if (test.translationChanges) {
      EXPECT_NE(with, without) << what;
    }
  }
}

// The setting constrains the analysis: a word read both as a noun and as a verb is translated
// as the part of speech set on it, so the two settings give two translations, and a setting
// that only repeats the engine's own reading changes nothing.
TEST_F(CallerSetPartsOfSpeech, AWordIsReadAsThePartOfSpeechSetOnIt) {
  std::vector<PosSpan> analysed;
  const std::u16string text = u"He saw her duck.";
  const std::u16string free = Translate({text, {}, {}, {}, VT_UI4, true}, analysed);
  const std::u16string noun = Translate({text, {11}, {4}, {u"Noun"}}, analysed);
  const std::u16string verb = Translate({text, {11}, {4}, {u"Verb"}}, analysed);
  EXPECT_NE(noun, verb);
  EXPECT_TRUE(free == noun || free == verb) << zr::Utf16ToUtf8(free);
  EXPECT_EQ(Translate({u"I ate an apple.", {2}, {3}, {u"Verb"}}, analysed), u"私はりんごを食べた。");
}

// "Untranslated" keeps the English words of its stretch in the translation, and so does a setting
// that no reading of the stretch fits, which reads the stretch by the setting's own readings.
TEST_F(CallerSetPartsOfSpeech, AStretchKeptAsItsEnglishWords) {
  std::vector<PosSpan> analysed;
  for (const char16_t* setting : {u"Untranslated", u"Adverb Phrase"}) {
    const std::string what = zr::Utf16ToUtf8(setting);
    const std::u16string free = Translate({u"I ate an apple.", {}, {}, {}, VT_UI4, true}, analysed);
    const std::u16string kept = Translate({u"I ate an apple.", {9}, {5}, {setting}}, analysed);
    EXPECT_EQ(free.find(u"apple"), std::u16string::npos) << zr::Utf16ToUtf8(free);
    EXPECT_NE(kept.find(u"apple"), std::u16string::npos) << what << ": " << zr::Utf16ToUtf8(kept);
  }
}

}  // namespace
