// Deleting the Details pane's selected entries: the question and its preference, deletion from
// the bottom up through the engine's editing interface, a failure part way, and weight resets.
#include "dictworkbench/panes/details_deletion.h"

#include <gtest/gtest.h>

#include "dictworkbench/panes/tests/details_fakes.h"
#include "platform/com/com_error.h"
#include "platform/registry/temporary_registry.h"

namespace {

using details_testing::FakeBrowsing;
using details_testing::MakeRecords;
using details_testing::RecordingHost;
using details_testing::SourceCell;

// Stands in for the dialog: it gives the scripted answer, counts how often it was asked, and
// unticks the box only when told to.
class ScriptedQuestion : public DeleteQuestion {
 public:
  bool answer = true;
  bool uncheck = false;
  int asked = 0;
  bool Ask(bool& alwaysCheck) override {
    ++asked;
    // Checked before the box may be changed, so it tests the value the caller passed in.
    EXPECT_TRUE(alwaysCheck);  // the box starts checked
    if (uncheck) alwaysCheck = false;
    return answer;
  }
};

// Member order matters: the temporary registry exists before the preferences and outlives them,
// and the host is built before the model that refers to it.
struct DeletionFixture {
  zr::TemporaryRegistry registry;
  LexiscopePrefFile prefs;
  RecordingHost host;
  DetailsRowModel model{host};
  zr::ComPtr<FakeBrowsing> browsing = zr::MakeObject<FakeBrowsing>();
  ScriptedQuestion question;

  DeletionFixture() {
    host.browsing = zr::ComPtr<IDispatch>(static_cast<IDictionaryBrowsing_UDEditing*>(browsing.Get()));
    model.SetEntries(MakeRecords({u"a", u"b", u"c", u"d"}), SourceCell);
    // Tests start with all four rows selected, so a confirmed deletion leaves 0 rows and a
    // cancelled one 4, unless a test narrows the selection first.
    model.SelectAll(true);
  }
  std::vector<std::u16string> Sources() const {
    std::vector<std::u16string> sources;
    for (size_t i = 0; i < model.RowCount(); ++i) sources.push_back(model.Row(i).cells[0]);
    return sources;
  }
};

TEST(DetailsDeletionTest, TheQuestionsAnswerSwitchesItOffOnlyOnDeleteWithTheBoxUnchecked) {
  struct Case {
    const char* name;
    int before;  // -1: not stored
    bool answer;
    bool uncheck;
    int after;  // -1: not stored
    size_t rowsLeft;
  };
  // The preference is written in just one case, delete with the box unticked, which stores 0.
  // Otherwise the old state stays: a missing value is not created, and 5 is not normalized to 1. A
  // missing value and any nonzero one here still lead to the question.
  const Case cases[] = {
      {"delete with the box checked", -1, true, false, -1, 0},
      {"delete with the box unchecked", -1, true, true, 0, 0},
      {"cancel with the box unchecked", -1, false, true, -1, 4},
      {"cancel keeps a stored value", 5, false, true, 5, 4},
      {"delete keeps a stored yes when checked", 1, true, false, 1, 0},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps a preference stored by one from deciding the next.
    DeletionFixture f;
    if (c.before >= 0) f.prefs.SetDWORDValue("CheckBeforeDeletingEntry", c.before);
    f.question.answer = c.answer;
    f.question.uncheck = c.uncheck;
    DeleteSelectedEntries(f.model, f.host, f.prefs, f.question);
    EXPECT_EQ(f.question.asked, 1) << c.name;
    DWORD stored = 0;
    // The call's result tells whether the value exists, which separates "not stored" from a stored
    // 0.
    EXPECT_EQ(f.prefs.GetDWORDValue("CheckBeforeDeletingEntry", stored), c.after >= 0) << c.name;
    if (c.after >= 0) {
      EXPECT_EQ(stored, static_cast<DWORD>(c.after)) << c.name;
    }
    EXPECT_EQ(f.model.RowCount(), c.rowsLeft) << c.name;
  }
}

TEST(DetailsDeletionTest, SwitchedOffTheQuestionIsNotAsked) {
  DeletionFixture f;
  f.prefs.SetDWORDValue("CheckBeforeDeletingEntry", 0);
  DeleteSelectedEntries(f.model, f.host, f.prefs, f.question);
  EXPECT_EQ(f.question.asked, 0);
  EXPECT_EQ(f.model.RowCount(), 0u);
}

TEST(DetailsDeletionTest, DeletesBottomUpThenTellsTheEditorAndTheMainWindow) {
  DeletionFixture f;
  f.model.ClickRow(1, 0, 0, false);
  // The plain click drops the initial selection of everything and leaves b; the control click then
  // adds d.
  f.model.ClickRow(3, 1, kDetailsControl, false);  // b and d
  // Taken before the deletion, because the rows are gone afterwards; holding the records also
  // keeps their entry objects alive for the pointer comparison.
  const CachedEntryRef b = f.model.Row(1).entry, d = f.model.Row(3).entry;
  // The clicks above may already have told the host what to show, so only notices from this index
  // on belong to the deletion.
  const size_t toldBefore = f.host.shown.size();
  DeleteSelectedEntries(f.model, f.host, f.prefs, f.question);
  // Row 3 goes before row 1. Removing from the bottom leaves the indexes of the rows still to be
  // deleted unchanged.
  EXPECT_EQ(f.browsing->deletedEntries, (std::vector<IDispatch*>{d->entry.Get(), b->entry.Get()}));
  EXPECT_EQ(f.browsing->deletedFrom, (std::vector<std::u16string>{u"user.dic", u"user.dic"}));
  ASSERT_GT(f.host.shown.size(), toldBefore);
  EXPECT_TRUE(f.host.shown[toldBefore].empty());  // the editor lets go first
  ASSERT_EQ(f.host.deleted.size(), 1u);
  EXPECT_EQ(f.host.deleted[0], (std::vector<CachedEntryRef>{d, b}));
  EXPECT_EQ(f.Sources(), (std::vector<std::u16string>{u"a", u"c"}));
  EXPECT_EQ(f.model.SelectedCount(), 0);
  EXPECT_EQ(f.model.Caret(), -1);
}

TEST(DetailsDeletionTest, AFailurePartWayRemovesExactlyTheEntriesAlreadyDeleted) {
  DeletionFixture f;
  // With everything selected, a control click on row 3 takes d out again.
  f.model.ClickRow(3, 0, kDetailsControl, false);  // a, b, c stay selected
  f.browsing->failOn = 2;                          // c goes, b fails, a is not tried
  const CachedEntryRef c = f.model.Row(2).entry;
  try {
    DeleteSelectedEntries(f.model, f.host, f.prefs, f.question);
    ADD_FAILURE() << "the failure was not passed on";
  } catch (const zr::ComError& e) {
    EXPECT_EQ(e.Result(), E_ACCESSDENIED);
  }
  // Counts attempts, including the failed one: c and b make 2, and a third would mean that a was
  // tried after the failure.
  EXPECT_EQ(f.browsing->updates, 2);
  ASSERT_EQ(f.host.deleted.size(), 1u);
  // The host hears of c even though the call ends in an exception; otherwise it would keep showing
  // an entry that no longer exists.
  EXPECT_EQ(f.host.deleted[0], std::vector<CachedEntryRef>{c});
  EXPECT_EQ(f.Sources(), (std::vector<std::u16string>{u"a", u"b", u"d"}));
  // The entries not deleted, a and b, stay selected, so the user can try again.
  EXPECT_EQ(f.model.SelectedCount(), 2);
}

TEST(DetailsDeletionTest, NothingIsAskedOrDeletedUnlessTheSelectionMayChange) {
  DeletionFixture f;
  // One read-only record among the four selected is enough to block the whole deletion; the other
  // three are not deleted on their own.
  f.model.Row(0).entry->dictionaryModifiable = false;
  DeleteSelectedEntries(f.model, f.host, f.prefs, f.question);
  EXPECT_EQ(f.question.asked, 0);
  EXPECT_EQ(f.browsing->updates, 0);
  EXPECT_EQ(f.model.RowCount(), 4u);

  DeletionFixture noEngine;
  // Without a browsing object the call must fail loudly and leave rows and host untouched.
  noEngine.host.browsing = nullptr;
  try {
    DeleteSelectedEntries(noEngine.model, noEngine.host, noEngine.prefs, noEngine.question);
    ADD_FAILURE() << "deleting without an engine succeeded";
  } catch (const zr::ComError& e) {
    EXPECT_EQ(e.Result(), E_NOINTERFACE);
  }
  EXPECT_EQ(noEngine.model.RowCount(), 4u);
  EXPECT_TRUE(noEngine.host.deleted.empty());
}

// An entry whose counts the engine resets to 0.25.
class LearningEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry_LearningData>> {
 public:
  // Also switches the count reported below from 0.9 to 0.25, so a caller sees the new value only
  // after a reset.
  int resets = 0;
  HRESULT get_LearningCount(BSTR, float* count) override {
    *count = resets ? 0.25f : 0.9f;
    return S_OK;
  }
  HRESULT ResetLearningCount(BSTR) override {
    ++resets;
    return S_OK;
  }
};

TEST(DetailsDeletionTest, ResetWeightsGoesThroughTheEngineForSelectedRecordsWithLearningData) {
  RecordingHost host;
  DetailsRowModel model{host};
  auto learning = zr::MakeObject<LearningEntry>();
  auto unselected = zr::MakeObject<LearningEntry>();
  // The middle record has no learning data, and the last has some but is not selected; both must
  // be passed over.
  std::vector<CachedEntryRef> records{CachedEntryRef::Make(zr::ComPtr<IDispatch>(learning.Get())),
                                      MakeRecords({u"none"})[0],
                                      CachedEntryRef::Make(zr::ComPtr<IDispatch>(unselected.Get()))};
  // Gives both learning records the same starting count, so a difference afterwards can only come
  // from the reset.
  for (size_t i : {0u, 2u}) {
    records[i]->learningCounts[u"Plural"] = 0.9f;
    records[i]->defaultLearningCounts[u"Plural"] = 0.25f;
  }
  model.SetEntries(records, details_testing::SourceCell);
  // The expected result {0} relies on row 0 being selected once the entries are set; the control
  // click adds row 1, which is then skipped for lack of learning data.
  model.ClickRow(1, 0, kDetailsControl, false);
  EXPECT_EQ(ResetSelectedWeights(model, host), std::vector<size_t>{0});
  EXPECT_EQ(learning->resets, 1);
  EXPECT_EQ(unselected->resets, 0);
  // The cached count has to follow the engine's reset, or the pane would go on showing 0.9.
  EXPECT_EQ(records[0].GetLearningCount(u"Plural"), 0.25f);
  EXPECT_EQ(records[2].GetLearningCount(u"Plural"), 0.9f);
  EXPECT_EQ(host.learningNotices, 1);
}

}  // namespace
