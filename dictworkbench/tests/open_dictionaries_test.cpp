// Open-dictionary records over a fake browsing object, and the running-object registration a
// shown dictionary makes, found again by a second start.
#include "dictworkbench/base/open_dictionaries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "dictworkbench/tests/fake_browsing.h"
#include "platform/com/activation.h"
#include "platform/com/com_object.h"
#include "platform/com/oleauto.h"
#include "platform/rpc/running_object_table.h"

// Five names go in and four records come out, in the finder's order. The second argument of Ensure
// decides which records are marked browsed.
TEST(OpenDictionaryList, RecordsFollowTheFinderAndMarkTheBrowsed) {
  FakeBrowsing finder({u"builtin://Main.sd", u"file:///home/ana/Mine.zru", u"file:///home/ana/mine.zru",
                       u"file:///home/ana/memory.tma", u"Bare.td"});
  // The one name with facts set: its record is expected to be modifiable with 1200 entries, while
  // the other three are expected at false and 0.
  finder.facts[u"file:///home/ana/Mine.zru"] = {true, true, 1200, 65536};
  // Matching is exact here too: Mine.zru is marked as browsed, mine.zru is not.
  FakeBrowsing current({u"file:///home/ana/Mine.zru"});
  OpenDictionaryList list;
  list.Ensure(&finder, &current);
  const auto& records = list.Records();
  // An ASSERT, because the loop below uses the record index on expected, which has four rows; a
  // fifth record would read past its end.
  ASSERT_EQ(records.size(), 4u);  // no record for the translation memory
  const struct {
    std::u16string display;
    std::u16string path;
    DictionaryKind kind;
    bool browsed, modifiable;
    int entries;
  } expected[] = {
      {u"Main", u"", DictionaryKind::System, false, false, 0},
      {u"Mine", u"/home/ana/Mine.zru", DictionaryKind::User, true, true, 1200},
      {u"mine", u"/home/ana/mine.zru", DictionaryKind::User, false, false, 0},
      {u"Bare", u"", DictionaryKind::Technical, false, false, 0},
  };
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].displayName, expected[i].display) << i;
    EXPECT_EQ(records[i].path, expected[i].path) << i;
    EXPECT_EQ(records[i].kind, expected[i].kind) << i;
    EXPECT_EQ(records[i].browsed, expected[i].browsed) << i;
    EXPECT_EQ(records[i].modifiable, expected[i].modifiable) << i;
    EXPECT_EQ(records[i].entryCount, expected[i].entries) << i;
  }
  // Names differing in case are two records; a search finds only the exact one.
  OpenDictionaryInfo found;
  ASSERT_TRUE(list.Find(u"file:///home/ana/mine.zru", found));
  EXPECT_EQ(found.displayName, u"mine");
  // Overwrites the earlier hit, so the next check can show that a failed Find leaves its output
  // argument as it was.
  found.displayName = u"untouched";
  EXPECT_FALSE(list.Find(u"file:///home/ana/MINE.zru", found));
  EXPECT_EQ(found.displayName, u"untouched");
  // With both flags true, just the two user dictionaries come back, by display name. With false
  // the full names come back, the system dictionary included.
  EXPECT_EQ(list.Names(true, true), (std::vector<std::u16string>{u"Mine", u"mine"}));
  EXPECT_EQ(list.Names(false).front(), u"builtin://Main.sd");
}

TEST(OpenDictionaryList, RebuildsOnlyWhenStale) {
  FakeBrowsing finder({u"file:///a/One.zru"});
  OpenDictionaryList list;
  // A new list starts stale, and a null finder is accepted: this build settles on no records and
  // counts as valid. That is why the next Ensure ignores the finder it is given until Invalidate
  // is called.
  list.Ensure(nullptr, nullptr);
  EXPECT_TRUE(list.Records().empty());
  list.Ensure(&finder, nullptr);
  EXPECT_TRUE(list.Records().empty());  // still valid: nothing asked
  list.Invalidate();
  list.Ensure(&finder, nullptr);
  EXPECT_EQ(list.Records().size(), 1u);
}

TEST(OpenDictionaryList, FailedRebuildLeavesTheListStale) {
  FakeBrowsing finder({u"file:///a/One.zru", u"file:///a/Two.zru"});
  // The failure sits on the second of two names, so a build can break off after work on the first
  // has been done.
  finder.failFactsOf = u"file:///a/Two.zru";
  OpenDictionaryList list;
  EXPECT_THROW(list.Ensure(&finder, nullptr), zr::ComError);
  EXPECT_FALSE(list.Valid());
  finder.failFactsOf.clear();
  // There is no Invalidate before this retry. It rebuilds only because the failed attempt left the
  // list stale.
  list.Ensure(&finder, nullptr);
  EXPECT_EQ(list.Records().size(), 2u);
}

// The engine's answers let other calls in (a change notification reads the records): a reader
// that comes in while the records are built never leaves them doubled or half built, and an
// invalidation that came in meanwhile makes the next reader build them again.
TEST(OpenDictionaryList, AReaderComingInWhileTheRecordsAreBuiltLeavesThemWhole) {
  FakeBrowsing finder({u"builtin://Main.sd", u"file:///a/Mine.zru"});
  const struct {
    const char* name;
    bool invalidateInside;
  } cases[] = {{"a reader comes in", false}, {"a reader comes in after an invalidation", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenDictionaryList list;
    int nested = 0;
    // The hook runs in the middle of a build and plays the second reader. The nested Ensure asks
    // the finder as well and so enters the hook again; the counter lets just the first call
    // through, otherwise the calls would nest without end.
    finder.whileAsked = [&](const std::u16string&) {
      if (nested++ > 0) return;
      if (c.invalidateInside) list.Invalidate();
      list.Ensure(&finder, &finder);
      // The inner reader must already see both records, although the outer build has not finished.
      EXPECT_EQ(list.Records().size(), 2u);
    };
    list.Ensure(&finder, &finder);
    ASSERT_EQ(list.Records().size(), 2u);
    EXPECT_EQ(list.Records()[0].mangledName, u"builtin://Main.sd");
    EXPECT_EQ(list.Records()[1].mangledName, u"file:///a/Mine.zru");
    EXPECT_TRUE(list.Records()[1].browsed);
    // Built twice at once: the outer build does not vouch for the nested one's view.
    EXPECT_FALSE(list.Valid());
    // The hook refers to list and nested, which end with this pass of the loop, while the finder
    // lives on. It has to be dropped before they go.
    finder.whileAsked = nullptr;
    list.Ensure(&finder, &finder);
    EXPECT_TRUE(list.Valid());
    EXPECT_EQ(list.Records().size(), 2u);
  }
}

TEST(OpenDictionaryList, AnInvalidationWhileBuildingLeavesTheNewRecordsStale) {
  FakeBrowsing finder({u"file:///a/One.zru"});
  OpenDictionaryList list;
  // Each question to the finder invalidates the list, so this build is overtaken before it ends.
  // The record is still delivered, but Valid stays false and the next Ensure would build again.
  finder.whileAsked = [&](const std::u16string&) { list.Invalidate(); };
  list.Ensure(&finder, nullptr);
  EXPECT_EQ(list.Records().size(), 1u);
  EXPECT_FALSE(list.Valid());
}

namespace {

// An automation object that answers "Select" or "show" as it is told, counting calls.
class FakeWorkbench : public zr::ComObject<IDispatch> {
 public:
  // The given method is the one name this object admits to, which lets a test choose what a caller
  // finds.
  explicit FakeWorkbench(std::u16string method) : method_(std::move(method)) {}
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    // Looks at the first name alone and compares it exactly, case included. An object made with
    // "show" answers "Select" with DISP_E_UNKNOWNNAME.
    if (std::u16string(reinterpret_cast<const char16_t*>(names[0])) != method_) {
      ids[0] = DISPID_UNKNOWN;
      return DISP_E_UNKNOWNNAME;
    }
    // An arbitrary id; Invoke accepts this value and no other, so the two must change together.
    ids[0] = 7;
    return S_OK;
  }
  // Counts a call only when the id matches, and keeps the argument count of the latest one. The
  // params pointer is read without a check, so callers must pass one even for no arguments.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id != 7) return DISP_E_MEMBERNOTFOUND;
    ++calls;
    arguments = params->cArgs;
    return S_OK;
  }
  int calls = 0;
  UINT arguments = 0;

 private:
  std::u16string method_;
};

class RunningRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    folder_ = std::filesystem::temp_directory_path() / ("lexiscope-rot-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    // Replaces the mode with 0700, which the XDG rules require of a runtime directory.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may overwrite the text that getenv points to.
    if (previous) previous_ = previous;
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    // Comes after the variable is set, so COM starts with the test's folder in place. TearDown
    // goes the other way and leaves COM before the folder is removed.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override {
    CoUninitialize();
    // Empty means there was nothing to restore, so the variable is removed instead of being set to
    // an empty text.
    if (previous_.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  std::string previous_;
};

}  // namespace

TEST_F(RunningRegistrationTest, OneShownDictionaryIsRegisteredTwoAreNot) {
  auto workbench = zr::MakeObject<FakeWorkbench>(u"Select");
  // One registration object goes through all the steps, so each starts from the state the last one
  // left. The third step shows that a withdrawn registration can be made again.
  RunningDictionaryRegistration registration;
  FakePreferences one({u"file:///home/ana/Mine.zru"});
  FakePreferences two({u"file:///home/ana/Mine.zru", u"builtin://Main.sd"});
  FakePreferences failing({u"file:///home/ana/Mine.zru"});
  // Holds the same single name as the first preferences, so only the unreadable names can keep it
  // from being registered.
  failing.failNames = true;
  const struct {
    const char* what;
    bool shown;
    FakePreferences* prefs;
    bool registered;
  } steps[] = {
      {"one dictionary shown", true, &one, true},
      {"two dictionaries", true, &two, false},
      {"one again", true, &one, true},
      {"hidden", false, &one, false},
      {"names cannot be read", true, &failing, false},
  };
  for (const auto& step : steps) {
    registration.Update(step.shown, step.prefs, workbench.Get());
    // Checked from both sides: the cookie held by the registration and a search of the running
    // objects by name must agree.
    EXPECT_EQ(registration.Cookie() != 0, step.registered) << step.what;
    EXPECT_EQ(FindRunningDocument(CLSID_LexiscopeApplication, u"file:///home/ana/Mine.zru") != nullptr, step.registered)
        << step.what;
  }
}

TEST_F(RunningRegistrationTest, SecondStartBringsTheRunningWorkbenchForward) {
  auto selecting = zr::MakeObject<FakeWorkbench>(u"Select");
  auto showing = zr::MakeObject<FakeWorkbench>(u"show");
  auto neither = zr::MakeObject<FakeWorkbench>(u"Other");
  RunningDictionaryRegistration a, b, c;
  a.Register(u"file:///home/ana/A.zru", selecting.Get());
  b.Register(u"file:///home/ana/B.zru", showing.Get());
  c.Register(u"file:///home/ana/C.zru", neither.Get());
  EXPECT_TRUE(ActivateRunningDocument(u"file:///home/ana/A.zru"));
  EXPECT_EQ(selecting->calls, 1);
  // Select is called with no argument, show with one.
  EXPECT_EQ(selecting->arguments, 0u);
  EXPECT_TRUE(ActivateRunningDocument(u"file:///home/ana/B.zru"));
  EXPECT_EQ(showing->calls, 1);
  EXPECT_EQ(showing->arguments, 1u);
  // A name nobody registered gives false and no exception, which tells the caller that no running
  // workbench has it.
  EXPECT_FALSE(ActivateRunningDocument(u"file:///home/ana/D.zru"));
  // A path from the command line finds the registration under the engine's locator of it.
  EXPECT_TRUE(ActivateRunningDocument(u"/home/ana/A.zru"));
  // The count going from 1 to 2 proves that the plain path reached the same object as the locator
  // did.
  EXPECT_EQ(selecting->calls, 2);
  try {
    ActivateRunningDocument(u"file:///home/ana/C.zru");
    // Without this line a call that returns normally would pass unnoticed. An object that is found
    // but has neither method must raise an error, unlike a name that is not found.
    ADD_FAILURE() << "an object without Select or show";
  } catch (const zr::ComError& error) {
    EXPECT_EQ(error.Result(), E_NOINTERFACE);
  }
}
