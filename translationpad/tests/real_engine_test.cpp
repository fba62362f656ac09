// The pad's translating through the engine program itself, in a private registry: "I saw a man."
// comes back in Japanese, and the sentence records let "man" find its translation.
#include <mutex>

#include "engine/server/tests/verbatrix_server_fixture.h"
#include "translationpad/pad_engine_owner.h"
#include "translationpad/pad_translation.h"
#include "platform/kernel/code_pages.h"
#include "translationpad/tests/locked_pad_panes.h"

namespace glanceword {

namespace {

using PadRealEngineTest = VerbatrixServerTest;

TEST_F(PadRealEngineTest, ASentenceComesBackInJapaneseWithWordPairsThatHighlight) {
  PadEngineOwner owner(true);
  owner.SetSilent(true);
  LockedPadPanes panes;
  uint32_t now = 1000;
  {
    PadTranslation pad(owner, panes, [&] { return now; });
    pad.SetSourceText(u"I saw a man.");
    pad.DoIdleWork(true);
    ASSERT_FALSE(pad.Failed());
    ASSERT_TRUE(Within(60, [&] { return panes.Translation().find(u"。") != std::u16string::npos; }));
    const std::u16string japanese = panes.Translation();
    EXPECT_NE(japanese.find(u"男"), std::u16string::npos) << zr::Utf16ToUtf8(japanese);
    std::lock_guard lock(panes.mutex);
    ASSERT_EQ(pad.Records().Records().size(), 1u);
    LineEndOffsetMap source(u"I saw a man."), target(japanese);
    SelectionLookups man = LookUpSelection(pad.Records(), PaneSide::kSource, 8, 11, source);
    ASSERT_TRUE(man.found);
    EXPECT_EQ(man.first.sourceWord, u"man");
    EXPECT_EQ(man.first.targetWord, u"男");
    const PaneHighlight marks = HighlightRanges(pad.Records(), man.first, man.last, PaneSide::kTranslation, target);
    EXPECT_EQ(japanese.substr(marks.word.start, marks.word.end - marks.word.start), u"男");
    EXPECT_TRUE(panes.alerts.empty());
  }
  owner.ReleaseCurrentEngineObjects();
}

}  // namespace

}  // namespace glanceword
