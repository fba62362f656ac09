// The look-up driver over a fake browsing object that answers inside the call or later: results
// reaching the entry list one behind, cancelling, change events, the idle step's edit-or-add
// completion with its template, and the rewriting of the dictionary list.
#include "dictworkbench/lookup_driver.h"

#include <gtest/gtest.h>

#include "dictworkbench/cached_entry.h"
#include "dictworkbench/tests/fake_lookup.h"
#include "engine/browsing/browsing_client.h"
#include "engine/browsing/lookup_failure.idl.h"
#include "platform/kernel/code_pages.h"

namespace {

using namespace lookup_testing;
using zr::ComPtr;
using zr::MakeObject;

class LookupDriverTest : public ::testing::Test {
 protected:
  // Each object keeps a reference to the one before it: the window to the schema, the driver to
  // the window. Members are built in the order of their declaration and destroyed in reverse, so
  // the three below must stay in this order.
  LookupDriverTest() : window_(schema_), driver_(window_) {}

  // Gives the driver a new browsing object with `results` entries, replacing the one it had. With
  // answerInside the results and the end come during StartLookup; otherwise the test hands them
  // over with Deliver. The returned pointer lets a test steer the fake afterwards.
  ComPtr<FakeBrowsingObject> Install(size_t results, bool answerInside) {
    auto browsing = MakeObject<FakeBrowsingObject>();
    for (size_t i = 0; i < results; ++i) browsing->results.push_back(ComPtr<IDispatch>(Cat()->AsDispatch()));
    browsing->answerInside = answerInside;
    // The fake serves several interfaces, so the cast says through which of them its IDispatch is
    // taken.
    driver_.SetBrowsingObject(ComPtr<IDispatch>(static_cast<IDictionaryBrowsing_Lookup*>(browsing.Get())));
    return browsing;
  }

  TableSchema schema_;
  RecordingWindow window_;
  LookupDriver driver_;
};

TEST_F(LookupDriverTest, ResultsReachTheListOneBehindAndTheFirstRowIsSelectedOnce) {
  struct Case {
    size_t results;
    bool answerInside;
  };
  // No result, one and several, each both ways: a list that runs one behind is most easily wrong
  // when the end comes with nothing held or with the only result still held.
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{3, true}, Case{0, false}, Case{1, false}, Case{3, false}}) {
    SCOPED_TRACE(testing::Message() << c.results << (c.answerInside ? " inside" : " later"));
    window_.rows.clear();
    window_.selected.clear();
    window_.log.clear();
    auto browsing = Install(c.results, c.answerInside);
    driver_.StartLookup(u"cat", u"SourceText", u"ExactMatch", u"AnyPOS");
    EXPECT_TRUE(window_.searching);
    if (!c.answerInside) {
      EXPECT_TRUE(window_.rows.empty());
      if (c.results > 0) {
        browsing->Deliver(1);  // the first result is held until the next item comes
        EXPECT_TRUE(window_.rows.empty());
      }
      // This may ask for more than is left. With three results one is already delivered, so two
      // and the end remain, while four are asked for; the count of answers below shows that
      // nothing extra was sent.
      browsing->Deliver(c.results + 1);
    }
    EXPECT_EQ(window_.rows.size(), c.results);
    EXPECT_EQ(window_.selected.size(), c.results > 0 ? 1u : 0u);
    EXPECT_EQ(std::count(window_.log.begin(), window_.log.end(), "select first"), c.results > 0 ? 1 : 0);
    // One S_OK for each result and one for the end.
    EXPECT_EQ(browsing->answers, std::vector<HRESULT>(c.results + 1, S_OK));
    // The end only marks the look-up as finished. It counts as running until the idle step closes
    // it, even when everything was answered inside StartLookup.
    EXPECT_TRUE(driver_.LookupRunning());
    driver_.DoIdleWork();
    EXPECT_FALSE(driver_.LookupRunning());
    EXPECT_FALSE(window_.searching);
    if (c.results > 0) {
      EXPECT_EQ(window_.rows.front()->title, u"cat (n) [=cats]");
    }
  }
}

// What the engine hands the callback for a dictionary it could not search.
class FakeFailure : public zr::ComObject<zr::DualImpl<IDictionaryLookupFailure>> {
 public:
  FakeFailure(std::u16string name, HRESULT code, std::u16string text)
      : name_(std::move(name)), code_(code), text_(std::move(text)) {}
  HRESULT get_dictionaryName(BSTR* name) override { return Give(name_, name); }
  HRESULT get_ErrorCode(LONG* code) override {
    *code = code_;
    return S_OK;
  }
  HRESULT get_Description(BSTR* text) override { return Give(text_, text); }

 private:
  // Hands out a new string that the caller must free, as COM expects of an out parameter.
  static HRESULT Give(const std::u16string& text, BSTR* out) {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return S_OK;
  }
  std::u16string name_;
  HRESULT code_;
  std::u16string text_;
};

// A dictionary the engine could not search is no row: the user is told of it, with the engine's
// words and code, once the look-up has ended; the results of the other dictionaries still come.
// A look-up cancelled meanwhile says nothing.
TEST_F(LookupDriverTest, ADictionaryThatCouldNotBeSearchedIsShownWhenTheLookupEnds) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "ended");
    window_.rows.clear();
    window_.log.clear();
    auto browsing = Install(1, false);
    auto failure =
        MakeObject<FakeFailure>(u"/d/half.tdej", static_cast<HRESULT>(0x80070570), u"corrupt dictionary: damaged file");
    // The failure travels in the same stream as the results, so the driver has to tell it apart by
    // its interface.
    browsing->results.push_back(ComPtr<IDispatch>(static_cast<IDictionaryLookupFailure*>(failure.Get())));
    driver_.StartLookup(u"cat", u"SourceText", u"ExactMatch", u"AnyPOS");
    // Delivers the entry and the failure but not the end, so the look-up is still running when it
    // is cancelled below.
    browsing->Deliver(2);
    if (cancel) driver_.CancelLookup();
    browsing->Deliver(1);
    driver_.DoIdleWork();
    const std::string shown = "failure /d/half.tdej 80070570 corrupt dictionary: damaged file";
    EXPECT_EQ(std::count(window_.log.begin(), window_.log.end(), shown), cancel ? 0 : 1);
    if (!cancel) {
      EXPECT_EQ(window_.rows.size(), 1u);
      // The entry, the failure and the end are each accepted; a failed dictionary must not make
      // the driver abort the others.
      EXPECT_EQ(browsing->answers, std::vector<HRESULT>(3, S_OK));
    }
    // A second idle step must find nothing left to report.
    driver_.DoIdleWork();
    EXPECT_EQ(std::count(window_.log.begin(), window_.log.end(), shown), cancel ? 0 : 1) << "shown once";
  }
}

TEST_F(LookupDriverTest, CancellingMidwayAnswersAbortAndDropsTheHeldRecord) {
  auto browsing = Install(3, false);
  driver_.SetRequestedLookupText(u"cat");
  driver_.StartLookup(u"cat", u"SourceText", u"ExactMatch", u"AnyPOS");
  // The second result pushes the first into the list and is itself held back.
  browsing->Deliver(2);
  ASSERT_EQ(window_.rows.size(), 1u);
  // Set by hand, so that the check below sees the cancelling clear it.
  driver_.Request().pending = true;
  driver_.CancelLookup();
  EXPECT_FALSE(driver_.LookupRunning());
  EXPECT_FALSE(window_.searching);
  EXPECT_FALSE(driver_.Request().pending);
  EXPECT_TRUE(driver_.RequestedLookupText().empty());
  // Asks for more than is left. The next item is answered with E_ABORT and the fake sends nothing
  // after it, hence three answers and not four.
  browsing->Deliver(5);
  EXPECT_EQ(browsing->answers, (std::vector<HRESULT>{S_OK, S_OK, E_ABORT}));
  EXPECT_EQ(window_.rows.size(), 1u);  // the second result was held, never added
}

TEST_F(LookupDriverTest, WithoutALookupFacetNothingHappensAndAFailingLookupIsThrown) {
  // No browsing object has been set yet, so the call returns quietly and the window never starts
  // searching.
  driver_.StartLookup(u"cat", u"SourceText", u"ExactMatch", u"AnyPOS");
  EXPECT_FALSE(window_.searching);
  EXPECT_FALSE(driver_.LookupRunning());
  auto browsing = Install(0, true);
  // Makes the look-up call itself fail, unlike a failure reported for one dictionary while results
  // come.
  browsing->lookupResult = E_INVALIDARG;
  EXPECT_THROW(driver_.StartLookup(u"cat", u"SourceText", u"ExactMatch", u"AnyPOS"), zr::ComError);
  // No result or end will come of a refused look-up: the window does not stay searching.
  EXPECT_FALSE(driver_.LookupRunning());
  EXPECT_FALSE(window_.searching);
}

TEST_F(LookupDriverTest, AResultTheWindowCannotFillIsLeftOut) {
  auto browsing = Install(2, true);
  window_.failFill = true;
  driver_.StartLookup(u"cat", u"SourceText", u"ExactMatch", u"AnyPOS");
  EXPECT_TRUE(window_.rows.empty());
  // The window's exception stays inside the driver: the engine gets S_OK for both results and the
  // end, so one bad entry does not stop the look-up.
  EXPECT_EQ(browsing->answers, std::vector<HRESULT>(3, S_OK));
}

TEST_F(LookupDriverTest, ChangeEventsOfSearchedDictionariesRerunTheLookUpOnce) {
  struct Case {
    const char* name;
    std::vector<std::u16string> changed;
    bool suppressed;
    int reruns;
  };
  // The third case sends three notices, one of them in capitals, and expects a single rerun:
  // notices are gathered until the idle step.
  const Case cases[] = {
      {"unsearched", {u"file:///other.zruej"}, false, 0},
      {"searched once", {u"file:///mine.zruej"}, false, 1},
      {"searched thrice", {u"file:///mine.zruej", u"file:///mine.zruej", u"file:///MINE.zruej"}, false, 1},
      {"while the editor writes", {u"file:///mine.zruej"}, true, 0},
  };
  auto browsing = Install(0, true);
  window_.searched = {u"builtin://Main.sdej", u"file:///mine.zruej"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_.log.clear();
    // Suppression is lifted again before the idle step, so the expected 0 means that a notice
    // arriving under it is dropped, not put off.
    if (c.suppressed) driver_.RaiseNotificationSuppression();
    for (const auto& name : c.changed) browsing->Change(name);
    if (c.suppressed) driver_.LowerNotificationSuppression();
    driver_.DoIdleWork();
    EXPECT_EQ(std::count(window_.log.begin(), window_.log.end(), "rerun"), c.reruns);
    // The dictionary list is rebuilt along with each rerun, and left alone when there is none.
    EXPECT_EQ(std::count(window_.log.begin(), window_.log.end(), "rebuild"), c.reruns);
  }
}

// A save waits for the engine, and the engine's notice of the change it makes arrives meanwhile:
// the look-up runs again once the entry is stored, so it cannot ask to save the entry being saved.
TEST_F(LookupDriverTest, AChangeNoticedWhileTheEditorStoresAnEntryRerunsTheLookUpAfterwards) {
  auto browsing = Install(0, true);
  window_.searched = {u"file:///mine.zruej"};
  window_.editorBusy = true;
  browsing->Change(u"file:///mine.zruej");
  // The idle step runs while the editor is busy and must keep the notice for later, neither acting
  // on it nor losing it.
  driver_.DoIdleWork();
  EXPECT_EQ(std::count(window_.log.begin(), window_.log.end(), "rerun"), 0);
  window_.editorBusy = false;
  driver_.DoIdleWork();
  EXPECT_EQ(std::count(window_.log.begin(), window_.log.end(), "rerun"), 1);
  // The notice was used up by the step before, so another idle step does not search again.
  driver_.DoIdleWork();
  EXPECT_EQ(std::count(window_.log.begin(), window_.log.end(), "rerun"), 1);
}

TEST_F(LookupDriverTest, TheWatcherMovesWithTheBrowsingObject) {
  auto first = Install(0, true);
  ASSERT_EQ(first->watchers.size(), 1u);
  auto second = Install(0, true);
  // The driver must take its watcher off the old object; otherwise changes there would still reach
  // it.
  EXPECT_TRUE(first->watchers.empty());
  EXPECT_EQ(second->watchers.size(), 1u);
  // A null object is allowed and only detaches.
  driver_.SetBrowsingObject(nullptr);
  EXPECT_TRUE(second->watchers.empty());
}

TEST_F(LookupDriverTest, EditOrAddOpensTheTemplateOnlyWhenNothingToEditWasFound) {
  struct Case {
    const char* name;
    size_t results;
    std::u16string target;
    bool createIfAbsent;
    bool opens;
  };
  const Case cases[] = {
      {"found in the same dictionary", 1, u"file:///mine.zruej", true, false},
      {"nothing found", 0, u"file:///mine.zruej", true, true},
      {"found, other target", 1, u"file:///yours.zruej", true, true},
      {"nothing found, no create", 0, u"file:///mine.zruej", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_.rows.clear();
    window_.selected.clear();
    window_.edited.clear();
    auto browsing = Install(c.results, true);
    auto entry = MakeObject<FakeUDEntry>();
    EditOrAddRequest& request = driver_.Request();
    // The first value marks the request as pending, the second is createIfAbsent and the third the
    // keep-entry flag, which reaches the window negated.
    request = EditOrAddRequest{true,     c.createIfAbsent,
                               true,     u"file:///mine.zruej",
                               c.target, CachedEntryRef::Make(ComPtr<IDispatch>(entry.Get()))};
    request.templateRecord->sourceText = u"gizmo";
    driver_.StartLookup(u"gizmo", u"SourceText", u"ExactMatch", u"AnyPOS");
    // A pending request leaves the selection to the idle step.
    EXPECT_TRUE(window_.selected.empty());
    // Done by hand in place of the driver, which selects nothing while a request is pending, so
    // that the idle step finds a selected record.
    if (c.results > 0) window_.selected = {0};
    driver_.DoIdleWork();
    EXPECT_FALSE(driver_.Request().pending);
    ASSERT_EQ(window_.edited.size(), c.opens ? 1u : 0u);
    if (!c.opens) continue;
    EXPECT_TRUE(window_.selected.empty());
    EXPECT_FALSE(window_.editFlag);  // the keep-entry flag, negated
    EXPECT_EQ(window_.editedDictionary, c.target);
    // The template's source text is written into the entry before the editor opens, as the
    // singular because no part of speech was given.
    EXPECT_EQ(entry->source[u"Singular"], u"gizmo");
  }
}

TEST_F(LookupDriverTest, TheTemplatesPartsOfSpeechAreCompleted) {
  struct Case {
    std::u16string sourcePos, translationPos;
    std::u16string wantSource, wantTranslation;
    std::u16string sourceForm;  // where the source text went
  };
  // An empty source part of speech becomes Noun, MiscOther becomes Special, and an empty
  // translation part follows the source. The last case has both set, so both must stay as they
  // are.
  const Case cases[] = {
      {u"", u"", u"Noun", u"Noun", u"Singular"},
      {u"MiscOther", u"", u"Special", u"Special", u"Special Base Form"},
      {u"Verb", u"Noun", u"Verb", u"Noun", u""},
  };
  Install(0, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(zr::Utf16ToUtf8(c.sourcePos));
    auto entry = MakeObject<FakeUDEntry>();
    entry->sourcePos = c.sourcePos;
    entry->translationPos = c.translationPos;
    auto record = CachedEntryRef::Make(ComPtr<IDispatch>(entry.Get()));
    record->sourceText = u"gizmo";
    record->translationText = u"道具";
    // No look-up is started: with a request pending and nothing selected, the idle step goes
    // straight to the template. The keep-entry flag is false here, so the window is told true.
    driver_.Request() = EditOrAddRequest{true, true, false, u"a", u"b", record};
    driver_.DoIdleWork();
    EXPECT_EQ(entry->sourcePos, c.wantSource);
    EXPECT_EQ(entry->translationPos, c.wantTranslation);
    // The cached record takes the translation's part of speech only when the driver filled it in.
    // In the last case the entry had its own, and the record's field stays empty.
    EXPECT_EQ(record->translationPartOfSpeech, c.translationPos.empty() ? c.wantTranslation : u"");
    if (!c.sourceForm.empty()) {
      EXPECT_EQ(entry->source[c.sourceForm], u"gizmo");
    }
    // The form that receives the translation text depends on the translation's part of speech, so
    // this holds for the first and the last case.
    if (c.wantTranslation == u"Noun") {
      EXPECT_EQ(entry->translation[u"Noun Base Form"], u"道具");
    }
    EXPECT_TRUE(window_.editFlag);
  }
}

TEST_F(LookupDriverTest, TheErrorLogShowsWhenTheLookUpAfterAnImportEnds) {
  auto browsing = Install(0, false);
  driver_.StartLookup(u"cat", u"SourceText", u"ExactMatch", u"AnyPOS");
  driver_.SetShowErrorLogAfterLookup(true);
  // The look-up has not ended yet, so this step must keep the flag and not show the log early.
  driver_.DoIdleWork();
  EXPECT_EQ(std::count(window_.log.begin(), window_.log.end(), "error log"), 0);
  // With no results the first item delivered is already the end.
  browsing->Deliver(1);
  driver_.DoIdleWork();
  EXPECT_EQ(std::count(window_.log.begin(), window_.log.end(), "error log"), 1);
}

// A running look-up is watched: while results come, or within a second of the last, the engine is
// not asked anything; then it is asked once a tick. One that cannot answer has stopped, one that
// stays silent past the limit is taken for hung: the look-up ends with the results that came, and
// the failure is handed back for the person.
TEST_F(LookupDriverTest, ALookUpWhoseEngineStoppedOrWentSilentEnds) {
  // Each case has two ticks, the second `quiet` ms after the first. At 500 ms even a disconnected
  // engine goes unnoticed, because it is not asked; at 1500 ms it is. With a limit of 120000, a
  // quiet time of 130000 ends the look-up although the engine answers. E_FAIL is an answer too, so
  // that look-up goes on.
  const struct {
    const char* what;
    HRESULT probe;
    uint32_t quiet;  // ms since the last result at the second tick
    HRESULT told;
  } cases[] = {
      {"results came a moment ago", RPC_E_DISCONNECTED, 500, S_OK},
      {"a live engine still searching", S_OK, 5000, S_OK},
      {"the engine stopped", RPC_E_DISCONNECTED, 1500, RPC_E_DISCONNECTED},
      {"the engine died in the call", RPC_E_SERVER_DIED, 1500, RPC_E_SERVER_DIED},
      {"a live engine silent past the limit", S_OK, 130000, RPC_E_TIMEOUT},
      {"an engine refusing the question", E_FAIL, 1500, S_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto browsing = Install(3, false);
    driver_.StartLookup(u"cat", u"SourceText", u"ExactMatch", u"AnyPOS");
    browsing->Deliver(2);  // two results, the first listed, no end
    browsing->modesResult = c.probe;
    // Results came since the look-up began, so this tick only notes 1000 as the start of the quiet
    // time and asks the engine nothing.
    EXPECT_EQ(driver_.WatchLookup(1000, 120000), S_OK) << "the first look stamps the time";
    EXPECT_EQ(browsing->modeQuestions, 0);
    EXPECT_EQ(driver_.WatchLookup(1000 + c.quiet, 120000), c.told);
    // WatchLookup closes a dead look-up itself, in the same call that returns the error; no idle
    // step is needed.
    EXPECT_EQ(driver_.LookupRunning(), c.told == S_OK);
    EXPECT_EQ(window_.searching, c.told == S_OK);
    EXPECT_EQ(window_.rows.size(), 1u) << "what was listed stays";
    // Ends the look-ups that survived the watch, so that the next case starts without one running.
    driver_.CancelLookup();
    window_.rows.clear();
  }
  // A result resets the quiet time.
  auto browsing = Install(3, false);
  driver_.StartLookup(u"cat", u"SourceText", u"ExactMatch", u"AnyPOS");
  browsing->modesResult = RPC_E_DISCONNECTED;
  EXPECT_EQ(driver_.WatchLookup(0, 120000), S_OK);
  browsing->Deliver(1);
  // A result came since the tick at 0, so the quiet time starts anew here and the 5000 ms gone by
  // do not count.
  EXPECT_EQ(driver_.WatchLookup(5000, 120000), S_OK);
  EXPECT_EQ(driver_.WatchLookup(5500, 120000), S_OK);
  // At 5500 only 500 ms had passed since the new start; now it is 1100, more than a second, so the
  // engine is asked and found gone.
  EXPECT_EQ(driver_.WatchLookup(6100, 120000), RPC_E_DISCONNECTED);
  // Without a running look-up there is nothing to watch.
  EXPECT_EQ(driver_.WatchLookup(900000, 120000), S_OK);
}

TEST_F(LookupDriverTest, SelectionChangesReachTheDetailsOnce) {
  driver_.NoteSelectionChanged();
  driver_.NoteSelectionChanged();
  // The second note finds the first still waiting and does not wake the window again.
  EXPECT_EQ(window_.kicks, 1);
  driver_.DoIdleWork();
  driver_.DoIdleWork();
  // Nothing is selected, so the one update carries no records; the second idle step adds none.
  EXPECT_EQ(std::count(window_.log.begin(), window_.log.end(), "details 0"), 1);
}

// A preferences object that counts its writes and can fail to read one key.
class CountingPreferences : public DictionaryListPreferences {
 public:
  using DictionaryListPreferences::DictionaryListPreferences;
  HRESULT SetPreference(BSTR name, BSTR value) override {
    // The key is noted before the write is passed on, so `written` keeps the order of the writes.
    written.push_back(zr::BstrText(name));
    return DictionaryListPreferences::SetPreference(name, value);
  }
  HRESULT GetPreference(BSTR name, BSTR* value) override {
    if (zr::BstrText(name) == unreadable) return E_FAIL;
    return DictionaryListPreferences::GetPreference(name, value);
  }
  std::vector<std::u16string> written;
  std::u16string unreadable;
};

std::u16string Read(CountingPreferences& prefs, const std::u16string& key) {
  zr::Bstr name{key}, value;
  // Calls the base class by name to get past the override, so a key made unreadable for the code
  // under test can still be checked.
  prefs.DictionaryListPreferences::GetPreference(name.Get(), value.ReleaseAndGetAddressOf());
  return value.Text();
}

TEST(WriteDictionaryListTest, RewritesOnlyDifferingKeysAndEndsTheList) {
  struct Case {
    const char* name;
    std::vector<std::u16string> names;
    std::u16string unreadable;
    std::vector<std::u16string> written;
  };
  const std::vector<std::u16string> five = {u"a", u"b", u"c", u"d", u"e"};
  // The old list a to e sits in Dictionary_0 to Dictionary_4. For {a, x} the first key already
  // fits, Dictionary_1 changes from b to x, and Dictionary_2 is emptied to end the list. With all
  // five names kept, the end falls on Dictionary_5, which does not exist yet and is written all
  // the same.
  const Case cases[] = {
      {"two of five, first kept", {u"a", u"x"}, u"", {u"Dictionary_1", u"Dictionary_2"}},
      {"same two", {u"a", u"b"}, u"", {u"Dictionary_2"}},
      {"unreadable key is written", {u"a", u"b"}, u"Dictionary_0", {u"Dictionary_0", u"Dictionary_2"}},
      {"all five, the absent end key written", five, u"", {u"Dictionary_5"}},
      {"none", {}, u"", {u"Dictionary_0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefs = MakeObject<CountingPreferences>(five);
    prefs->unreadable = c.unreadable;
    WriteDictionaryList(static_cast<ITranslationPreferences*>(prefs.Get()), c.names);
    // Compares the order as well: names from the first on, then the key that ends the list.
    EXPECT_EQ(prefs->written, c.written);
    for (size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(Read(*prefs, u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(i))), c.names[i]);
    if (c.names.size() < 5) {
      EXPECT_EQ(Read(*prefs, u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(c.names.size()))), u"");
      // Keys behind the end keep their old names: after {a, x}, Dictionary_3 and Dictionary_4
      // still hold d and e. A reader of the list therefore has to stop at the first empty key.
      for (size_t i = c.names.size() + 1; i < 5; ++i)
        EXPECT_EQ(Read(*prefs, u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(i))), five[i]);
    }
  }
}

}  // namespace
