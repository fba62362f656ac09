// The alternate-translation chain in this process over the build's data: a rendering that fails
// is passed over, a lock failure leaves the run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/parser/eto_j_alt_translator.h"
#include "engine/server/in_process_preferences.h"
#include "engine/server/tests/build_data_preferences.h"
#include "engine/server/zrejb_translator.h"
#include "engine/text/tests/caller_objects.h"

namespace {

// Fails the renderings of the readings it is told to, with a lock failure or another exception.
class FailingAltTranslator : public EtoJAltTranslator {
 public:
  int failAt = -1;
  bool lockFailure = false;

 protected:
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
};

TEST_F(AlternateChain, AFailedRenderingIsPassedOverAndALockFailureLeavesTheRun) {
  FailingAltTranslator whole;
  const std::u16string all = Renderings(whole);
  // The best reading first, then others.
  ASSERT_EQ(all.rfind(u"私は男性を見た。", 0), 0u);
  ASSERT_GT(all.size(), std::u16string(u"私は男性を見た。").size());

  FailingAltTranslator failing;
  failing.failAt = 0;
  EXPECT_EQ(Renderings(failing), all.substr(std::u16string(u"私は男性を見た。").size()))
      << "the other readings still come";

  FailingAltTranslator locked;
  locked.failAt = 1;
  locked.lockFailure = true;
  EXPECT_THROW(Renderings(locked), LockAttemptFailed) << "a lock failure reaches the chain's caller";
}

}  // namespace
