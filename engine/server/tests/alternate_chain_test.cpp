// The alternate-translation chain in this process over the build's data: a rendering that fails,
// a lock failure or a failed preparation leaves the run for its caller to report.
#include <gtest/gtest.h>

#include <stdexcept>
#include <algorithm>
#include <optional>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "engine/parser/eto_j_alt_translator.h"
#include "engine/server/in_process_preferences.h"
#include "engine/server/tests/build_data_preferences.h"
#include "engine/server/zrej_alt_translation_chain.h"
#include "engine/server/zrejb_translator.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/kernel/code_pages.h"

namespace {

// Fails the renderings of the readings it is told to, with a lock failure or another exception.
class FailingAltTranslator : public EtoJAltTranslator {
 public:
  int failAt = -1;
  bool lockFailure = false;
  bool parseFails = false;

 protected:
  bool ParseSentence(SentenceContext& context) override {
    if (parseFails) throw std::runtime_error("a parse that breaks");
    return EtoJAltTranslator::ParseSentence(context);
  }
  bool RenderAlternative(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords, int place,
                         std::u16string& text) override {
    if (place == failAt) {
      if (lockFailure) throw LockAttemptFailed();
      throw std::runtime_error("a rendering that breaks");
    }
    return EtoJAltTranslator::RenderAlternative(outTokens, wordRecords, place, text);
  }
};

class AlternateChain : public BuildDataPreferences {
 protected:
  void SetUp() override {
    if (!BuildHas("transfer.bin")) GTEST_SKIP() << "the build has no transfer rules";
  }

  // Every rendering the chain writes of "I saw a man.".
  std::u16string Renderings(FailingAltTranslator& translator) {
    auto source = zr::MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{u"I saw a man."});
    auto sink = zr::MakeObject<zr::testing::PlainSink>();
    InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
    ZREJBTranslator chain(preferences, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs());
    chain.SetTranslator(&translator);
    chain.RunChain();
    return sink->All();
  }

  // Runs the alternate chain over "I saw a man." for the caller's region; `all` gets what the
  // sink received.
  std::vector<RenderedAlternative> SelectedAlternatives(LONG selStart, LONG selEnd, std::u16string* all = nullptr) {
    auto source = zr::MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{u"I saw a man."});
    auto sink = zr::MakeObject<zr::testing::PlainSink>();
    InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
    ZREJAltTranslationChain chain(preferences, source.Get(), sink.Get(), preferences.GetDecorePrefs(), selStart,
                                  selEnd);
    chain.RunChain();
    if (all) *all = sink->All();
    return chain.AltTranslator().Renderings();
  }

  // Each rendering of "I saw a man." that the chain writes for the caller's region.
  std::vector<std::u16string> SelectedRenderings(LONG selStart, LONG selEnd) {
    std::u16string all;
    SelectedAlternatives(selStart, selEnd, &all);
    std::vector<std::u16string> renderings;
    for (size_t from = 0, stop; (stop = all.find(u'。', from)) != std::u16string::npos; from = stop + 1)
      renderings.push_back(all.substr(from, stop + 1 - from));
    return renderings;
  }
};

TEST_F(AlternateChain, ASelectedStretchVariesWhileTheRestOfTheSentenceStays) {
  struct Case {
    LONG start, end;
    std::u16string before, after;  // what every rendering has around the selected stretch
  } cases[] = {
      {2, 5, u"私は男", u"。"},       // "saw": the verb varies, and with it its particle
      {8, 11, u"私は", u"を見た。"},  // "man"
      {2, 7, u"私は", u"た。"},       // "saw a", which no phrase of the best reading groups: "saw a man" varies
  };
  for (const Case& c : cases) {
    const std::vector<std::u16string> renderings = SelectedRenderings(c.start, c.end);
    ASSERT_GE(renderings.size(), 2u) << c.start;
    EXPECT_EQ(renderings.front(), u"私は男を見た。") << "the best reading first";
    EXPECT_EQ(std::set<std::u16string>(renderings.begin(), renderings.end()).size(), renderings.size());
    for (const std::u16string& rendering : renderings) {
      EXPECT_EQ(rendering.rfind(c.before, 0), 0u) << c.start << " " << zr::Utf16ToUtf8(rendering);
      EXPECT_TRUE(rendering.ends_with(c.after)) << c.start << " " << zr::Utf16ToUtf8(rendering);
    }
  }
  // "saw" gives another verb than 見た.
  const std::vector<std::u16string> verbs = SelectedRenderings(2, 5);
  EXPECT_TRUE(std::any_of(verbs.begin(), verbs.end(),
                          [](const std::u16string& r) { return r.find(u"見た") == std::u16string::npos; }));
  // "man" gives its other translations: 男性 beside the best reading's 男.
  const std::vector<std::u16string> men = SelectedRenderings(8, 11);
  EXPECT_NE(std::find(men.begin(), men.end(), u"私は男性を見た。"), men.end());
  // A region that holds no word leaves the one best rendering.
  EXPECT_EQ(SelectedRenderings(1, 2), (std::vector<std::u16string>{u"私は男を見た。"}));
}

TEST_F(AlternateChain, EachRenderingSaysWhereTheSelectedStretchAndEachWordSit) {
  // The text of `span` in `rendering`, or "-" for none.
  auto textOf = [](const std::u16string& rendering, const std::optional<TextSpan>& span) {
    return span ? zr::Utf16ToUtf8(rendering.substr(span->start, span->end - span->start)) : std::string("-");
  };
  struct Case {
    LONG start, end;
    size_t word;  // the selected word's token
    std::u16string after;
  } cases[] = {
      {2, 5, 1, u"た。"},       // "saw": the verb's stem, without the particle before it
      {8, 11, 3, u"を見た。"},  // "man"
  };
  for (const Case& c : cases) {
    std::vector<RenderedAlternative> renderings = SelectedAlternatives(c.start, c.end);
    ASSERT_GE(renderings.size(), 2u) << c.start;
    for (const RenderedAlternative& r : renderings) {
      const std::string text = zr::Utf16ToUtf8(r.text);
      ASSERT_TRUE(r.choice) << text;
      ASSERT_EQ(r.words.size(), 5u) << text;
      EXPECT_EQ(r.words[c.word], r.choice) << text << " the stretch is the selected word's";
      EXPECT_EQ(textOf(r.text, r.words[0]), "私は") << text << " the phrase over \"I\" with its particle";
      EXPECT_EQ(textOf(r.text, r.words[2]), "-") << text << " the article has no word of its own";
      EXPECT_EQ(textOf(r.text, r.words[4]), "。") << text;
      EXPECT_EQ(r.text.substr(r.choice->end), c.after) << text << " [" << textOf(r.text, r.choice) << "]";
      // Before the stretch: 私は, or 私は, the man and his particle.
      EXPECT_TRUE(r.choice->start == 2 || r.choice->start == r.words[3]->end + 1) << text;
    }
  }
  // Without a selection the stretch is the whole sentence; a selection that holds no word has none.
  struct Whole {
    LONG start, end;
    std::string choice;
  } wholes[] = {{-1, -1, "私は男を見た。"}, {1, 2, "-"}};
  for (const Whole& w : wholes) {
    std::vector<RenderedAlternative> renderings = SelectedAlternatives(w.start, w.end);
    ASSERT_FALSE(renderings.empty());
    EXPECT_EQ(textOf(renderings.front().text, renderings.front().choice), w.choice) << w.start;
    EXPECT_EQ(textOf(renderings.front().text, renderings.front().words[3]), "男");
  }
}

// A rendering that fails is not passed over: it ends the run, for the caller to report, after
// the renderings handed on before it.
TEST_F(AlternateChain, AFailedRenderingEndsTheRunForTheCallerToReport) {
  FailingAltTranslator whole;
  const std::u16string all = Renderings(whole);
  // The best reading first, then others.
  ASSERT_EQ(all.rfind(u"私は男を見た。", 0), 0u);
  ASSERT_GT(all.size(), std::u16string(u"私は男を見た。").size());

  FailingAltTranslator failing;
  failing.failAt = 1;
  auto source = zr::MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{u"I saw a man."});
  auto sink = zr::MakeObject<zr::testing::PlainSink>();
  InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
  ZREJBTranslator chain(preferences, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs());
  chain.SetTranslator(&failing);
  try {
    chain.RunChain();
    ADD_FAILURE() << "the failed rendering was passed over";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "a rendering that breaks");
  }
  EXPECT_EQ(sink->All(), u"私は男を見た。") << "the rendering before the failure stays handed on";

  FailingAltTranslator locked;
  locked.failAt = 1;
  locked.lockFailure = true;
  EXPECT_THROW(Renderings(locked), LockAttemptFailed) << "a lock failure reaches the chain's caller";

  // A failure while the readings are prepared reaches the caller, which reports it, instead of
  // ending in no rendering and no word.
  FailingAltTranslator unparsed;
  unparsed.parseFails = true;
  EXPECT_THROW(Renderings(unparsed), std::runtime_error);
}

}  // namespace
