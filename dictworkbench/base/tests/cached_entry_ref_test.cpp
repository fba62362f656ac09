// The learning counts of a shown record: cached, written through to an in-process entry, reset
// and summed up for a slider.
#include "dictworkbench/base/cached_entry_ref.h"

#include <gtest/gtest.h>

#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"

namespace {

// An entry whose learning counts the engine keeps in steps of 1/8: what it answers after a put is
// not what it was given.
class FakeLearningEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry_LearningData>> {
 public:
  std::map<std::u16string, float> counts;
  int puts = 0;
  int resets = 0;
  bool failGet = false;

  // The name is ignored: one default answers for any inflection, the same 0.5 that MakeRecord puts
  // into the cached defaults.
  HRESULT get_DefaultLearningCount(BSTR, float* count) override {
    *count = 0.5f;
    return S_OK;
  }
  // A failing read returns before the output is written, so the caller has to go by the result
  // code. Indexing the map answers 0 for a name that was not stored.
  HRESULT get_LearningCount(BSTR name, float* count) override {
    if (failGet) return E_FAIL;
    *count = counts[zr::BstrText(name)];
    return S_OK;
  }
  HRESULT put_LearningCount(BSTR name, float count) override {
    ++puts;
    // The cast cuts toward zero, so 0.3 becomes 2.4, then 2, then 0.25, and -0.9 becomes -7.2,
    // then -7, then -0.875. Eighths are exact in a float, which lets the tests compare with plain
    // equality.
    counts[zr::BstrText(name)] = static_cast<float>(static_cast<int>(count * 8)) / 8;
    return S_OK;
  }
  HRESULT ResetLearningCount(BSTR name) override {
    ++resets;
    // 0.25 differs from the cached default of 0.5, so a test can tell a count read back from the
    // entry from one taken out of the cached defaults.
    counts[zr::BstrText(name)] = 0.25f;
    return S_OK;
  }
};

// A result entry that keeps no learning data.
class NoLearningEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>> {};

// A record of two inflections over the fake entry (null: an entry without learning support).
CachedEntryRef MakeRecord(FakeLearningEntry* entry, float current = 0.0f, float byDefault = 0.5f) {
  CachedEntryRef ref = CachedEntryRef::Make(zr::ComPtr<IDispatch>(entry));
  for (const char16_t* name : {u"Plural", u"Singular"}) {
    ref->learningCounts[name] = current;
    ref->defaultLearningCounts[name] = byDefault;
  }
  return ref;
}

TEST(CachedEntryRefTest, SetLearningCountOfAnUnknownNameChangesNothingAndCallsNoEngine) {
  auto entry = zr::MakeObject<FakeLearningEntry>();
  CachedEntryRef ref = MakeRecord(entry.Get());
  for (bool writeThrough : {false, true}) {
    // The call hands back the value it was given even though nothing is stored under that name;
    // the next two lines show that the cache did not grow.
    EXPECT_EQ(ref.SetLearningCount(u"Gerund", 0.7f, writeThrough), 0.7f);
    EXPECT_EQ(ref.GetLearningCount(u"Gerund"), kLearningCountUnknown);
    EXPECT_EQ(ref->learningCounts.size(), 2u);
  }
  EXPECT_EQ(entry->puts, 0);
}

TEST(CachedEntryRefTest, WritingThroughKeepsWhatTheEngineAnswers) {
  auto entry = zr::MakeObject<FakeLearningEntry>();
  CachedEntryRef ref = MakeRecord(entry.Get());
  EXPECT_EQ(ref.SetLearningCount(u"Plural", 0.3f, true), 0.25f);
  EXPECT_EQ(ref.GetLearningCount(u"Plural"), 0.25f);
  // Without writing through, the value skips the rounding to eighths and stays 0.3, and the put
  // counter stays at one.
  EXPECT_EQ(ref.SetLearningCount(u"Singular", 0.3f, false), 0.3f);
  EXPECT_EQ(entry->puts, 1);

  ref.SetAllLearningCounts(-0.9f, true);
  EXPECT_EQ(ref.GetLearningCount(u"Plural"), -0.875f);
  EXPECT_EQ(ref.GetLearningCount(u"Singular"), -0.875f);
}

TEST(CachedEntryRefTest, AnEntryWithoutLearningSupportThrowsOnWriteAndHasNoData) {
  auto other = zr::MakeObject<NoLearningEntry>();
  // MakeRecord takes a FakeLearningEntry, so the record is built over null and the entry of the
  // other type is put in afterwards.
  CachedEntryRef ref = MakeRecord(nullptr, kLearningCountUnknown, kLearningCountUnknown);
  ref->entry = zr::ComPtr<IDispatch>(other.Get());
  EXPECT_FALSE(ref.HasLearningData());
  EXPECT_EQ(ref.GetLearningCount(u"Plural"), kLearningCountUnknown);
  EXPECT_EQ(ref.CommonLearningCount(), kLearningCountUnknown);
  try {
    ref.SetLearningCount(u"Plural", 0.5f, true);
    FAIL() << "no learning interface";
  } catch (const zr::ComError& e) {
    EXPECT_EQ(e.Result(), E_NOINTERFACE);
  }
  // An empty name stands for all inflections of the record.
  EXPECT_THROW(ref.ResetLearningCounts(u"", true), zr::ComError);
  // Refreshing swallows the missing interface: the cached counts stay.
  ref.RefreshLearningCounts(u"");
  EXPECT_EQ(ref.GetLearningCount(u"Singular"), kLearningCountUnknown);
}

TEST(CachedEntryRefTest, RefreshReadsOneOrAllNamesAndKeepsUnreadableCounts) {
  auto entry = zr::MakeObject<FakeLearningEntry>();
  entry->counts = {{u"Plural", 0.1f}, {u"Singular", 0.2f}};
  CachedEntryRef ref = MakeRecord(entry.Get());
  ref.RefreshLearningCounts(u"Singular");
  // Plural still has the 0.0 from MakeRecord although the entry holds 0.1, since a named refresh
  // leaves the other names alone.
  EXPECT_EQ(ref.GetLearningCount(u"Plural"), 0.0f);
  EXPECT_EQ(ref.GetLearningCount(u"Singular"), 0.2f);
  ref.RefreshLearningCounts(u"");
  EXPECT_EQ(ref.GetLearningCount(u"Plural"), 0.1f);
  entry->counts[u"Plural"] = 0.9f;
  // The entry now holds 0.9 but refuses to be read, so the 0.1 expected below can only come from
  // the cache.
  entry->failGet = true;
  ref.RefreshLearningCounts(u"");
  EXPECT_EQ(ref.GetLearningCount(u"Plural"), 0.1f);
}

TEST(CachedEntryRefTest, ResetTakesTheDefaultsOrWhatTheEngineResetTo) {
  auto entry = zr::MakeObject<FakeLearningEntry>();
  // Current 0.9, cached default 0.5 and the entry's reset value 0.25 are all different, so each
  // expectation below tells which source the count came from.
  CachedEntryRef ref = MakeRecord(entry.Get(), 0.9f);
  ref.ResetLearningCounts(u"Plural", false);
  EXPECT_EQ(ref.GetLearningCount(u"Plural"), 0.5f);
  EXPECT_EQ(ref.GetLearningCount(u"Singular"), 0.9f);
  EXPECT_EQ(entry->resets, 0);
  ref.ResetLearningCounts(u"", true);
  EXPECT_EQ(entry->resets, 2);
  EXPECT_EQ(ref.GetLearningCount(u"Plural"), 0.25f);
  EXPECT_EQ(ref.GetLearningCount(u"Singular"), 0.25f);
}

TEST(CachedEntryRefTest, ReplaceCopiesTheGivenCountsAndSurvivesItsOwnMap) {
  CachedEntryRef ref = MakeRecord(nullptr);
  // The argument is a reference to the very map being replaced. Emptying that map before copying
  // from the argument would lose both counts.
  ref.ReplaceLearningCounts(ref->learningCounts);
  EXPECT_EQ(ref->learningCounts.size(), 2u);
  ref.ReplaceLearningCounts({{u"Plural", 0.4f}});
  EXPECT_EQ(ref.GetLearningCount(u"Plural"), 0.4f);
  // The given map replaces the old one and is not merged into it, so a name it lacks reads as
  // unknown.
  EXPECT_EQ(ref.GetLearningCount(u"Singular"), kLearningCountUnknown);
}

// The slider's one value over all inflections: current counts compared to four decimals,
// defaults exactly.
TEST(CachedEntryRefTest, CommonCountsTable) {
  using Counts = std::map<std::u16string, float>;
  struct Case {
    Counts current, byDefault;
    // Each result depends on both maps. In the first row the defaults agree at 0.5, yet there is
    // no common default because the current counts differ exactly; in the fourth, differing
    // defaults leave no common current count. With one map empty, the other one's value serves for
    // both results.
    float common, commonDefault;
  } cases[] = {
      {{{u"a", 0.12344f}, {u"b", 0.12346f}}, {{u"a", 0.5f}, {u"b", 0.5f}}, 0.12344f, kLearningCountUnknown},
      {{{u"a", 0.3f}, {u"b", 0.3f}}, {{u"a", 0.12344f}, {u"b", 0.12346f}}, 0.3f, kLearningCountUnknown},
      {{{u"a", 0.3f}, {u"b", 0.4f}}, {{u"a", 0.5f}, {u"b", 0.5f}}, kLearningCountUnknown, kLearningCountUnknown},
      {{{u"a", 0.3f}, {u"b", 0.3f}}, {{u"a", 0.5f}, {u"b", 0.6f}}, kLearningCountUnknown, kLearningCountUnknown},
      {{}, {{u"a", 0.5f}}, 0.5f, 0.5f},
      {{{u"a", 0.3f}}, {}, 0.3f, 0.3f},
      {{}, {}, kLearningCountUnknown, kLearningCountUnknown},
  };
  for (const Case& c : cases) {
    CachedEntryRef ref = CachedEntryRef::Make(nullptr);
    ref->learningCounts = c.current;
    ref->defaultLearningCounts = c.byDefault;
    EXPECT_EQ(ref.CommonLearningCount(), c.common);
    EXPECT_EQ(ref.CommonDefaultLearningCount(), c.commonDefault);
  }
}

TEST(CachedEntryRefTest, TheLastHandleReleasesTheEntryOnce) {
  auto entry = zr::MakeObject<FakeLearningEntry>();
  // AddRef returns the new count, so subtracting one gives the count before the call; the Release
  // that follows restores the balance.
  ULONG before = entry->AddRef() - 1;
  entry->Release();
  {
    CachedEntryRef first = MakeRecord(entry.Get());
    CachedEntryRef second = first;
    first = CachedEntryRef();
    // Copying a handle shares the record, so the entry is held once however many handles exist,
    // and dropping the first handle leaves that one reference in place.
    EXPECT_EQ(entry->AddRef() - 1, before + 1);
    entry->Release();
  }
  EXPECT_EQ(entry->AddRef() - 1, before);
  entry->Release();
}

}  // namespace
