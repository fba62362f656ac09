// Tests of the browsing objects in one process: look-ups in each mode over a technical and a
// user dictionary, the result entries, user-dictionary entry objects, editing with its reports,
// the making of user dictionaries and the change watchers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/browsing/browsing_client.h"
#include "engine/browsing/browsing_manager.h"
#include "engine/browsing/dictionary_lookup.h"
#include "engine/browsing/lookup_failure.idl.h"
#include "engine/browsing/tests/browsing_test_source.h"
#include "engine/browsing/tests/browsing_test_support.h"
#include "engine/browsing/ud_entry_objects.h"
#include "engine/userdict/text_conversions.h"
#include "engine/dictionary/compiled_dictionary.h"
#include "engine/userdict/ud_file_object.h"
#include "engine/userdict/ud_file_table.h"
#include "platform/com/activation.h"
#include "platform/com/com_error.h"
#include "platform/kernel/code_pages.h"

// After the COM headers, whose names some of its macros would replace.
#include <fcntl.h>

namespace {

using namespace browsing_testing;
using zr::ComPtr;
using zr::MakeObject;
namespace fs = std::filesystem;

// Puts two dictionary files under dir_ for each test: a technical one with the support code's
// entries, and a user dictionary created through the browsing object itself, so that it starts
// empty. The helpers then follow one path: Manager opens a list of dictionaries, Noun builds an
// entry object, Add stores it through UpdateEntry, and Lookup runs a search and waits for it to
// finish.
class BrowsingObjectsTest : public InProcessBrowsingTest {
 protected:
  void SetUp() override {
    InProcessBrowsingTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so control would come
    // back here with a half-made environment. Stopping keeps its failure as the one reported,
    // instead of further ones from writing files without a usable directory.
    if (HasFatalFailure()) return;
    technical_ = zr::Utf8ToUtf16(dir_ + "/tech.tdej");
    user_ = zr::Utf8ToUtf16(dir_ + "/mine.zruej");
    WriteTechnicalDictionary(zr::Utf16ToUtf8(technical_));
    // A manager with an empty list is enough here, because creating a user dictionary does not
    // need the new file to be listed. BothDictionaries lists it later, once it exists.
    ComPtr<IDictionaryBrowsing_UDEditing> editing = Editing(Manager({}));
    zr::Bstr name{user_};
    ASSERT_EQ(editing->CreateNewUserDictionary(name.Get()), S_OK);
  }
  ComPtr<DictionaryBrowsingManager> BothDictionaries() { return Manager({technical_, user_}); }
  static ComPtr<IDictionaryBrowsing_UDEditing> Editing(const ComPtr<DictionaryBrowsingManager>& m) {
    return ComPtr<IDictionaryBrowsing_UDEditing>(static_cast<IDictionaryBrowsing_UDEditing*>(m.Get()));
  }

  // Builds an unsaved noun. The plural is just the singular with "s" added, so "cat" gives "cats"
  // and "wugget" gives "wuggets"; words with another plural need a different helper. Nothing is
  // stored until the returned entry goes to Add or UpdateEntry.
  ComPtr<IDispatch> Noun(DictionaryBrowsingManager* m, std::u16string_view singular, std::u16string_view translation) {
    ComPtr<IDispatch> entry;
    EXPECT_EQ(m->NewEntry(entry.GetAddressOf()), S_OK);
    ComPtr<IDictionaryLookupResultEntry_UDEntry> e;
    entry->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry, reinterpret_cast<void**>(e.GetAddressOf()));
    MakeNoun(e.Get(), singular, std::u16string(singular) + u"s", translation);
    return entry;
  }

  // Which edit is made depends on which entry is null: a null old entry adds, a null new entry
  // deletes, and two entries replace the old by the new. No report collector is passed, so a
  // refusal shows only in the returned HRESULT; tests that check the reports call UpdateEntry
  // directly.
  HRESULT Add(DictionaryBrowsingManager* m, IDispatch* oldEntry, IDispatch* newEntry) {
    zr::Bstr name{user_};
    return m->UpdateEntry(name.Get(), oldEntry, newEntry, nullptr);
  }

  // Starts a search and blocks until its end markers have arrived, since results come through the
  // callback after the call has returned. A rough match on the source text runs two passes with a
  // marker for each, so it waits for 2; other combinations wait for 1. Waiting for too few would
  // let a test read the collector while results are still coming.
  ComPtr<ResultCollector> Lookup(DictionaryBrowsingManager* m, std::u16string_view text, std::u16string_view on,
                                 std::u16string_view mode, std::u16string_view pos = u"AnyPOS", int failAfter = 0) {
    auto collector = MakeObject<ResultCollector>(failAfter);
    zr::Bstr t{text}, o{on}, md{mode}, p{pos};
    EXPECT_EQ(m->Lookup(t.Get(), o.Get(), md.Get(), p.Get(), collector.Get()), S_OK);
    EXPECT_TRUE(collector->WaitEnds(mode == u"RoughMatch" && on == u"SourceText" ? 2 : 1));
    return collector;
  }

  // The full paths double as the dictionaries' names: the same strings go into the manager's list,
  // select the dictionary to edit, and are expected back from results, watcher events and failure
  // reports.
  std::u16string technical_, user_;
};

TEST_F(BrowsingObjectsTest, LookupsFindEntriesInEachMode) {
  auto m = BothDictionaries();
  ASSERT_EQ(Add(m.Get(), nullptr, Noun(m.Get(), u"cat", u"ネコ").Get()), S_OK);
  ASSERT_EQ(Add(m.Get(), nullptr, Noun(m.Get(), u"dog", u"イヌ").Get()), S_OK);
  // An unknown mode finds nothing, while an unknown target ignores the text and lists what fits
  // the part of speech: "x" with Noun gives the four nouns of both dictionaries and leaves out the
  // verbs. "CAT" finds the same entries as "cat", so exact matching ignores case. The text of 300
  // letters checks that an overlong word ends the search normally, with no result.
  const struct {
    std::u16string text;
    std::u16string_view on, mode, pos;
    std::vector<std::u16string> translations;
  } cases[] = {
      {u"cat", u"SourceText", u"ExactMatch", u"AnyPOS", {u"猫", u"ネコ"}},
      {u"CAT", u"SourceText", u"ExactMatch", u"AnyPOS", {u"猫", u"ネコ"}},
      {u"ca", u"SourceText", u"StartsWith", u"AnyPOS", {u"猫", u"目録", u"ネコ"}},
      {u"take off", u"SourceText", u"ExactMatch", u"AnyPOS", {u"書く"}},
      {u"og", u"SourceText", u"EndsWith", u"AnyPOS", {u"目録", u"イヌ"}},
      {u"猫", u"TranslationText", u"ExactMatch", u"AnyPOS", {u"猫"}},
      {u"イヌ", u"AnyText", u"ExactMatch", u"AnyPOS", {u"イヌ"}},
      {u"", u"SourceText", u"AllEntries", u"Verb", {u"行く", u"書く"}},
      {u"cat", u"SourceText", u"NoSuchMode", u"AnyPOS", {}},
      {u"x", u"NoSuchTarget", u"ExactMatch", u"Noun", {u"猫", u"目録", u"ネコ", u"イヌ"}},
      {std::u16string(300, u'a'), u"SourceText", u"ExactMatch", u"AnyPOS", {}},
  };
  for (const auto& c : cases) {
    auto found = Lookup(m.Get(), c.text, c.on, c.mode, c.pos);
    std::vector<std::u16string> translations = found->Translations();
    std::vector<std::u16string> expected = c.translations;
    // Both sides are sorted because this test is about which entries are found and not their
    // order. Duplicates survive the sorting, so an entry delivered twice still fails the
    // comparison.
    std::sort(translations.begin(), translations.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(translations, expected) << zr::Utf16ToUtf8(c.text) << " " << zr::Utf16ToUtf8(c.mode);
    EXPECT_EQ(found->Ends(), 1);
  }
}

TEST_F(BrowsingObjectsTest, RoughMatchDeliversTheRewrittenPassThenTheExactPass) {
  auto m = BothDictionaries();
  auto found = Lookup(m.Get(), u"cats", u"SourceText", u"RoughMatch");
  EXPECT_EQ(found->Ends(), 2);
  // "cats" is the plural of "cat": one result, whichever pass finds it first.
  EXPECT_EQ(found->Translations(), std::vector<std::u16string>{u"猫"});
}

// Each form of a user entry is found as an entry of its own: the plural by ExactMatch,
// StartsWith and RoughMatch as the singular is, and once.
TEST_F(BrowsingObjectsTest, UserEntriesAreFoundByEachOfTheirForms) {
  // The technical dictionary is left out so that each result must come from the single user entry.
  // With one stored noun, a list of two translations would mean that its singular and plural forms
  // were delivered separately.
  auto m = Manager({user_});
  ASSERT_EQ(Add(m.Get(), nullptr, Noun(m.Get(), u"wugget", u"ウゲット").Get()), S_OK);
  const struct {
    std::u16string_view text, on, mode;
    bool found;
  } cases[] = {
      {u"wugget", u"SourceText", u"ExactMatch", true},  {u"wuggets", u"SourceText", u"ExactMatch", true},
      {u"WUGGETS", u"SourceText", u"ExactMatch", true}, {u"wuggetsx", u"SourceText", u"ExactMatch", false},
      {u"wuggets", u"SourceText", u"StartsWith", true}, {u"wuggetsx", u"SourceText", u"StartsWith", false},
      {u"wuggets", u"SourceText", u"RoughMatch", true}, {u"wuggets", u"AnyText", u"ExactMatch", true},
      {u"ggets", u"SourceText", u"EndsWith", true},     {u"wugg", u"SourceText", u"ExactMatch", false},
  };
  for (const auto& c : cases) {
    auto found = Lookup(m.Get(), c.text, c.on, c.mode);
    const std::vector<std::u16string> expected =
        c.found ? std::vector<std::u16string>{u"ウゲット"} : std::vector<std::u16string>{};
    EXPECT_EQ(found->Translations(), expected) << zr::Utf16ToUtf8(c.text) << " " << zr::Utf16ToUtf8(c.mode);
    if (c.mode == u"RoughMatch") {
      // EndsBeforeResults holds, for each result, how many end markers came before it. A list of
      // exactly one 0 says that the first pass found the entry and that the exact pass, which
      // matches "wuggets" as well, did not deliver it a second time.
      EXPECT_EQ(found->EndsBeforeResults(), std::vector<int>{0}) << "the rewriting pass";
    }
  }
}

// A found user entry's learning count is kept in its record: later look-ups see it, the
// watchers hear of each change, and the result can still be edited as the stored entry.
TEST_F(BrowsingObjectsTest, UserResultsLearnAndForgetTheirCounts) {
  auto m = Manager({user_});
  auto watcher = MakeObject<ChangeWatcher>();
  ASSERT_EQ(m->AddDictionaryWatcher(watcher.Get()), S_OK);
  ASSERT_EQ(Add(m.Get(), nullptr, Noun(m.Get(), u"wugget", u"ウゲット").Get()), S_OK);
  // Looks the word up anew on each call, so the count is read through a fresh result object and
  // not from something the earlier one remembers. It gives a null pointer when nothing was found,
  // so a caller has to check before using it.
  auto learningOf = [&] {
    auto items = Lookup(m.Get(), u"wugget", u"SourceText", u"ExactMatch")->Items();
    EXPECT_EQ(items.size(), 1u);
    return items.empty() ? ComPtr<IDictionaryLookupResultEntry_LearningData>()
                         : zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(items.front().Get());
  };
  auto found = learningOf();
  ASSERT_TRUE(found);
  zr::Bstr plural{u"Plural"}, singular{u"Singular"};
  float initial = 2, count = 2;
  ASSERT_EQ(found->get_DefaultLearningCount(plural.Get(), &initial), S_OK);
  ASSERT_EQ(found->get_LearningCount(plural.Get(), &count), S_OK);
  EXPECT_FLOAT_EQ(count, initial);

  // A count of 1.5 is out of range and must change nothing, while -1 is accepted. The refused
  // write must also stay silent towards the watcher, or the three events expected at the end would
  // become four.
  EXPECT_EQ(found->put_LearningCount(plural.Get(), 1.5f), E_INVALIDARG);
  ASSERT_EQ(found->put_LearningCount(plural.Get(), -1.0f), S_OK);
  ASSERT_EQ(found->get_LearningCount(plural.Get(), &count), S_OK);
  EXPECT_FLOAT_EQ(count, -1.0f);
  auto again = learningOf();
  ASSERT_TRUE(again);
  ASSERT_EQ(again->get_LearningCount(plural.Get(), &count), S_OK);
  EXPECT_FLOAT_EQ(count, -1.0f) << "kept in the entry's record";
  // Reading the singular through the same result shows that the count is kept by inflection name:
  // the plural stands at -1 while the singular still has the default.
  ASSERT_EQ(again->get_LearningCount(singular.Get(), &count), S_OK);
  EXPECT_FLOAT_EQ(count, initial) << "each form learns on its own";

  ASSERT_EQ(found->ResetLearningCount(plural.Get()), S_OK);
  ASSERT_EQ(learningOf()->get_LearningCount(plural.Get(), &count), S_OK);
  EXPECT_FLOAT_EQ(count, initial);
  EXPECT_EQ(watcher->Events().size(), 3u);  // the addition, the count, its reset

  // The result still stands for the stored entry: deleting through it succeeds.
  EXPECT_EQ(Add(m.Get(), found.Get(), nullptr), S_OK);
  EXPECT_TRUE(Lookup(m.Get(), u"wugget", u"SourceText", u"ExactMatch")->Items().empty());
}

// E_ABORT is the caller's cancel: the pass ends with its end marker and nothing more is said. Any
// other failure means the result did not reach the caller (it could not be carried across, the
// connection failed): the search ends with a failure report naming the dictionary and the code,
// then the end marker, rather than looking like a search that found nothing.
TEST_F(BrowsingObjectsTest, AFailingCallbackEndsThePassWithTheEndMarker) {
  constexpr HRESULT kCallFailed = static_cast<HRESULT>(0x800706BE);
  const struct {
    const char* name;
    std::u16string_view mode;
    HRESULT answer;
    bool reported;
  } cases[] = {
      {"cancel", u"AllEntries", E_ABORT, false},
      {"cancel of the rough pass", u"RoughMatch", E_ABORT, false},
      {"a failed call", u"AllEntries", kCallFailed, true},
      {"a failed call in the exact pass", u"ExactMatch", E_OUTOFMEMORY, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = BothDictionaries();
    // The first argument makes the collector fail on its first result, and the second is the
    // HRESULT it answers with. The collector keeps the item it refuses, which is why a reported
    // failure later shows two items and not one.
    auto found = MakeObject<ResultCollector>(1, c.answer);
    zr::Bstr t{c.mode == u"AllEntries" ? u"" : u"cat"}, o{u"SourceText"}, md{c.mode}, p{u"AnyPOS"};
    ASSERT_EQ(m->Lookup(t.Get(), o.Get(), md.Get(), p.Get(), found.Get()), S_OK);
    // A cancelled rough pass is followed by the exact pass; a failure ends the search.
    const int ends = c.mode == u"RoughMatch" ? 2 : 1;
    ASSERT_TRUE(found->WaitEnds(ends));
    // Callbacks come from another thread, so the absence of a further one can only be observed by
    // waiting a while. Without the pause, a stray marker or result that arrives just after the
    // expected last marker would go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(found->Ends(), ends) << "nothing follows the last end marker";
    const std::vector<ComPtr<IDispatch>> items = found->Items();
    ASSERT_FALSE(items.empty());
    auto failure = zr::QueryAs<IDictionaryLookupFailure>(items.back().Get());
    if (!c.reported) {
      EXPECT_FALSE(failure) << "a cancel is not reported";
      continue;
    }
    ASSERT_EQ(items.size(), 2u) << "the result the caller failed on, then the report";
    ASSERT_TRUE(failure);
    EXPECT_EQ(found->EndsBeforeResults().back(), 0) << "the report comes before the end marker";
    LONG code = 0;
    zr::Bstr name;
    ASSERT_EQ(failure->get_ErrorCode(&code), S_OK);
    ASSERT_EQ(failure->get_dictionaryName(name.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(code, c.answer);
    // The technical dictionary is first in the list and the user dictionary is still empty, so the
    // one result the callback refused must have come from the technical one.
    EXPECT_EQ(name.Text(), technical_) << "the dictionary whose result failed";
  }
}

// A look-up thread that cannot join the apartment can call nobody: the look-up fails at once with
// that failure, and the callback is never called, rather than left waiting for an end marker.
TEST_F(BrowsingObjectsTest, ALookupThatCannotJoinTheApartmentFailsToStart) {
  auto m = BothDictionaries();
  auto found = MakeObject<ResultCollector>();
  zr::Bstr t{u"cat"}, o{u"SourceText"}, md{u"ExactMatch"}, p{u"AnyPOS"};
  // The replacement stays in force until it is reset, so it is taken out straight after the call
  // and before any check; otherwise the look-up at the end of the test would fail as well.
  // Resetting this early is possible because Lookup itself returns the join's failure, so the join
  // has been tried by then.
  SetLookupApartmentJoinForTesting([]() -> HRESULT { return E_OUTOFMEMORY; });
  const HRESULT hr = m->Lookup(t.Get(), o.Get(), md.Get(), p.Get(), found.Get());
  SetLookupApartmentJoinForTesting(nullptr);
  EXPECT_EQ(hr, E_OUTOFMEMORY);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(found->Ends(), 0);
  EXPECT_TRUE(found->Items().empty());
  // The next look-up joins as usual.
  EXPECT_EQ(Lookup(m.Get(), u"cat", u"SourceText", u"ExactMatch")->Translations().size(), 1u);
}

TEST_F(BrowsingObjectsTest, ResultEntriesDescribeTheirTranslation) {
  auto m = BothDictionaries();
  ASSERT_EQ(Add(m.Get(), nullptr, Noun(m.Get(), u"cat", u"ネコ").Get()), S_OK);
  auto found = Lookup(m.Get(), u"cat", u"SourceText", u"ExactMatch");
  ASSERT_EQ(found->Items().size(), 2u);
  // Results follow the order of the manager's list, and this comparison is deliberately unsorted.
  // The rest of the test relies on it: item 0 is the compiled entry with semantic classes, and
  // item 1 is the stored user entry that can be cloned.
  EXPECT_EQ(found->Dictionaries(), (std::vector<std::u16string>{technical_, user_}));
  EXPECT_EQ(found->Parts(), (std::vector<std::u16string>{u"Noun", u"Noun"}));
  for (const ComPtr<IDispatch>& item : found->Items()) {
    ComPtr<IDictionaryLookupResultEntry> entry;
    ASSERT_EQ(item->QueryInterface(IID_IDictionaryLookupResultEntry, reinterpret_cast<void**>(entry.GetAddressOf())),
              S_OK);
    zr::Variant plural;
    zr::Bstr name{u"Plural"};
    ASSERT_EQ(entry->get_SourceInflection(name.Get(), plural.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(FirstString(*plural.Get()), u"cats");
    zr::Bstr pattern;
    ASSERT_EQ(entry->get_TranslationInflectionPattern(pattern.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(pattern.Text(), u"Unknown");
  }
  // The compiled entry's class "animal" has no label of its own: the labels of the classes above
  // it in the installed atom hierarchy describe it.
  ComPtr<IDictionaryLookupResultEntry> compiled;
  ASSERT_EQ(found->Items()[0]->QueryInterface(IID_IDictionaryLookupResultEntry,
                                              reinterpret_cast<void**>(compiled.GetAddressOf())),
            S_OK);
  zr::Bstr slot{u"1"};
  zr::Variant atoms;
  ASSERT_EQ(compiled->get_SemanticSlot(slot.Get(), atoms.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(VariantToWStringVector(*atoms.Get()), (std::vector<std::u16string>{u"animate", u"entity"}));
  // The stored entry is read-only; its clone is an editable copy.
  ComPtr<IDictionaryLookupResultEntry_UDEntry> stored;
  ASSERT_EQ(found->Items()[1]->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry,
                                              reinterpret_cast<void**>(stored.GetAddressOf())),
            S_OK);
  zr::Bstr verb{u"Verb"};
  // The same call is refused with E_FAIL on the stored entry and succeeds on its clone below. To
  // change a stored entry, a caller edits a clone and hands both to UpdateEntry, which replaces
  // one by the other.
  EXPECT_EQ(stored->put_SourcePartOfSpeech(verb.Get()), E_FAIL);
  ComPtr<IDispatch> clone;
  ASSERT_EQ(stored->Clone(clone.GetAddressOf()), S_OK);
  ComPtr<IDictionaryLookupResultEntry_UDEntry> copy;
  ASSERT_EQ(
      clone->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry, reinterpret_cast<void**>(copy.GetAddressOf())),
      S_OK);
  EXPECT_EQ(copy->put_SourcePartOfSpeech(verb.Get()), S_OK);
}

TEST_F(BrowsingObjectsTest, StandaloneEntriesCheckWhatTheyStore) {
  auto entry = MakeObject<UDStandaloneEntry>();
  zr::Bstr text;
  ASSERT_EQ(entry->get_SourceSubPartOfSpeech(text.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(text.Text(), u"Unknown");
  zr::Bstr lower{u"unknown"}, upper{u"Unknown"};
  // Names are compared with case: "unknown" is refused although "Unknown" is the name an unset
  // field reads back as.
  EXPECT_EQ(entry->put_SourceGender(lower.Get()), E_INVALIDARG);
  EXPECT_EQ(entry->put_SourceGender(upper.Get()), S_OK);
  EXPECT_EQ(entry->get_Postposition(2, text.ReleaseAndGetAddressOf()), E_INVALIDARG);
  // An odd value is accepted here but not kept as given: 5 goes in and 1 comes out. The variable
  // starts at 0, so a getter that succeeded without writing would be caught.
  EXPECT_EQ(entry->put_PreferredPOS(5), S_OK);
  LONG preferred = 0;
  ASSERT_EQ(entry->get_PreferredPOS(&preferred), S_OK);
  EXPECT_EQ(preferred, 1);
  EXPECT_EQ(entry->put_LearningCount(upper.Get(), 1.5f), E_INVALIDARG);
  EXPECT_EQ(entry->put_LearningCount(upper.Get(), -1.0f), S_OK);
  ASSERT_EQ(entry->ResetLearningCount(upper.Get()), S_OK);
  // Starting from 1 makes the check meaningful, since a getter that wrote nothing would leave 1
  // and not the 0 expected after the reset.
  float count = 1;
  ASSERT_EQ(entry->get_LearningCount(upper.Get(), &count), S_OK);
  EXPECT_EQ(count, 0.0f);
}

TEST_F(BrowsingObjectsTest, ValidationRefusesIncompleteEntries) {
  auto m = BothDictionaries();
  ComPtr<IDispatch> fresh;
  ASSERT_EQ(m->NewEntry(fresh.GetAddressOf()), S_OK);
  EXPECT_EQ(m->ValidateEntry(fresh.Get(), nullptr), E_INVALIDARG);
  ComPtr<IDictionaryLookupResultEntry_UDEntry> verb;
  // This pointer and fresh refer to the same entry, so setting the part of speech through it
  // changes what the next ValidateEntry sees. The sub part of speech keeps its initial "Unknown",
  // and that alone is enough for a refusal.
  fresh->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry, reinterpret_cast<void**>(verb.GetAddressOf()));
  Put(verb.Get(), &IDictionaryLookupResultEntry_UDEntry::put_SourcePartOfSpeech, u"Verb");
  auto reports = MakeObject<ReportCollector>();
  EXPECT_EQ(m->ValidateEntry(fresh.Get(), reports->AsDispatch()), E_INVALIDARG);  // sub part of speech "Unknown"
  EXPECT_EQ(reports->Reports(), (std::vector<std::pair<LONG, LONG>>{{3, 124}}));
  EXPECT_EQ(m->ValidateEntry(Noun(m.Get(), u"cat", u"ネコ").Get(), nullptr), S_OK);
  // An empty translation gives S_FALSE, which is a success code: SUCCEEDED cannot tell it from a
  // complete entry, so a caller has to compare with S_OK. UpdateEntry is stricter and refuses a
  // replacement with an empty translation with E_INVALIDARG, as the next test shows.
  EXPECT_EQ(m->ValidateEntry(Noun(m.Get(), u"cat", u"").Get(), nullptr), S_FALSE);
}

TEST_F(BrowsingObjectsTest, UpdateEntryAddsReplacesAndDeletesAndTellsTheWatchers) {
  auto m = BothDictionaries();
  // This second manager lists the same user dictionary, so its watcher must hear of edits made
  // through the first one. The third lists only the technical dictionary, and its watcher must
  // hear nothing.
  auto other = Manager({user_});
  auto unrelated = Manager({technical_});
  auto watcher = MakeObject<ChangeWatcher>(), otherWatcher = MakeObject<ChangeWatcher>(),
       unrelatedWatcher = MakeObject<ChangeWatcher>();
  ASSERT_EQ(m->AddDictionaryWatcher(watcher.Get()), S_OK);
  ASSERT_EQ(m->AddDictionaryWatcher(watcher.Get()), S_OK);  // kept once
  ASSERT_EQ(m->AddDictionaryWatcher(nullptr), S_OK);        // passed over
  ASSERT_EQ(other->AddDictionaryWatcher(otherWatcher.Get()), S_OK);
  ASSERT_EQ(unrelated->AddDictionaryWatcher(unrelatedWatcher.Get()), S_OK);

  ComPtr<IDispatch> cat = Noun(m.Get(), u"cat", u"ネコ");
  ASSERT_EQ(Add(m.Get(), nullptr, cat.Get()), S_OK);
  auto reports = MakeObject<ReportCollector>();
  zr::Bstr userName{user_};
  // An entry equal to a stored one is refused with its own code and a report, even though it is a
  // new object; the comparison is by content. Being refused, it adds no watcher event.
  EXPECT_EQ(m->UpdateEntry(userName.Get(), nullptr, Noun(m.Get(), u"cat", u"ネコ").Get(), reports->AsDispatch()),
            static_cast<HRESULT>(0x80040201));
  EXPECT_EQ(reports->Reports(), (std::vector<std::pair<LONG, LONG>>{{2, 152}}));
  ComPtr<IDispatch> kitty = Noun(m.Get(), u"cat", u"猫ちゃん");
  // The entry object that was added can serve afterwards as the old entry of a replacement or a
  // deletion; no look-up is needed first. After this step kitty stands for the stored entry, and
  // the deletion below passes it in the same way.
  ASSERT_EQ(Add(m.Get(), cat.Get(), kitty.Get()), S_OK);
  EXPECT_EQ(Lookup(m.Get(), u"cat", u"SourceText", u"ExactMatch")->Translations(),
            (std::vector<std::u16string>{u"猫", u"猫ちゃん"}));
  // A refused replacement leaves the stored entry as it was.
  auto refused = MakeObject<ReportCollector>();
  EXPECT_EQ(m->UpdateEntry(userName.Get(), kitty.Get(), Noun(m.Get(), u"cat", u"").Get(), refused->AsDispatch()),
            E_INVALIDARG);
  EXPECT_EQ(refused->Reports(), (std::vector<std::pair<LONG, LONG>>{{3, 153}}));
  ASSERT_EQ(Add(m.Get(), kitty.Get(), nullptr), S_OK);
  EXPECT_EQ(Lookup(m.Get(), u"cat", u"SourceText", u"ExactMatch")->Translations(), std::vector<std::u16string>{u"猫"});
  zr::Bstr technical{technical_};
  EXPECT_EQ(m->UpdateEntry(technical.Get(), nullptr, cat.Get(), nullptr), E_INVALIDARG);

  const auto events = watcher->Events();
  // Five edits were tried on the user dictionary after the watchers were added: an addition, a
  // duplicate, a replacement, a refused replacement and a deletion. Only the addition, the
  // replacement and the deletion took effect, which leaves three events. It is an ASSERT because
  // the lines below index the list.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(!events[0].hasOld && events[0].hasNew);
  EXPECT_TRUE(events[1].hasOld && events[1].hasNew);
  EXPECT_TRUE(events[2].hasOld && !events[2].hasNew);
  EXPECT_EQ(events[0].name, user_);
  EXPECT_EQ(otherWatcher->Events().size(), 3u);
  EXPECT_TRUE(unrelatedWatcher->Events().empty());
  ASSERT_EQ(m->RemoveDictionaryWatcher(watcher.Get()), S_OK);
  // The watcher was added twice but kept once, so a single removal must be enough to silence it.
  // This addition succeeds because the earlier deletion freed the entry's place, and it would be a
  // fourth event if the watcher were still listening.
  ASSERT_EQ(Add(m.Get(), nullptr, cat.Get()), S_OK);
  EXPECT_EQ(watcher->Events().size(), 3u);
}

TEST_F(BrowsingObjectsTest, NewUserDictionariesAreNotMadeOverOpenOnes) {
  auto m = BothDictionaries();
  ASSERT_EQ(Add(m.Get(), nullptr, Noun(m.Get(), u"cat", u"ネコ").Get()), S_OK);
  // Holding this object keeps the user dictionary open for the whole table of cases. The sharing
  // violations depend on it, including the one for the "/./" spelling, which names the same file
  // by another path. The last case shows that the extension is accepted in capitals, while ".zru"
  // is refused.
  ComPtr<IDispatch> open = OpenUserDictionaryThroughROT(user_, 1);
  const struct {
    std::u16string name;
    HRESULT result;
  } cases[] = {
      {zr::Utf8ToUtf16(dir_ + "/other.zru"), E_INVALIDARG},
      {u"", E_INVALIDARG},
      {user_, STG_E_SHAREVIOLATION},
      {zr::Utf8ToUtf16(dir_ + "/./mine.zruej"), STG_E_SHAREVIOLATION},
      {zr::Utf8ToUtf16(dir_ + "/NEW.ZRUEJ"), S_OK},
  };
  for (const auto& c : cases) {
    zr::Bstr name{c.name};
    EXPECT_EQ(m->CreateNewUserDictionary(name.Get()), c.result) << zr::Utf16ToUtf8(c.name);
  }
  open.Reset();
  // The open dictionary kept its entry; once closed it may be replaced by an empty one.
  auto found = Lookup(m.Get(), u"cat", u"SourceText", u"ExactMatch");
  EXPECT_EQ(found->Translations().size(), 2u);
  // Whatever still uses the dictionary has to let go before it can be replaced: the directly held
  // object was released above, and the collected results and the manager go here. If any of them
  // kept the file open, the creation below would end in a sharing violation.
  found->DropItems();
  m.Reset();
  zr::Bstr name{user_};
  ASSERT_EQ(Editing(Manager({}))->CreateNewUserDictionary(name.Get()), S_OK);
  EXPECT_EQ(Lookup(BothDictionaries().Get(), u"cat", u"SourceText", u"ExactMatch")->Translations(),
            std::vector<std::u16string>{u"猫"});
}

// Counts the openings of the dictionary lists it hands out.
class CountingSource : public TestSource {
 public:
  // Overrides the call through which the manager gets its dictionaries, so the counter shows how
  // often the list was really opened. The method is const, which is why the counter has to be
  // mutable.
  std::vector<BrowsedDictionary> Open(IDispatch* preferences) const override {
    ++opened;
    return TestSource::Open(preferences);
  }
  mutable int opened = 0;
};

TEST_F(BrowsingObjectsTest, EditsReuseTheOpenedDictionariesUntilTheListChanges) {
  const std::u16string other = zr::Utf8ToUtf16(dir_ + "/other.zruej");
  zr::Bstr otherName{other}, userName{user_};
  ASSERT_EQ(Editing(Manager({}))->CreateNewUserDictionary(otherName.Get()), S_OK);
  auto source = std::make_shared<CountingSource>();
  auto prefs = MakeObject<DictionaryListPreferences>(std::vector<std::u16string>{user_});
  auto m = MakeObject<DictionaryBrowsingManager>(source, static_cast<IDispatch*>(prefs.Get()));
  for (std::u16string_view word : {u"cat", u"dog", u"owl"})
    ASSERT_EQ(Add(m.Get(), nullptr, Noun(m.Get(), word, u"動物").Get()), S_OK);
  ULONG count = 0;
  EXPECT_EQ(m->get_NumberOfEntries(userName.Get(), &count), S_OK);
  EXPECT_EQ(count, 3u);
  // Three additions and one count went through the manager, yet the list was opened once: the
  // first call that needs it opens the dictionaries, and later ones reuse them.
  EXPECT_EQ(source->opened, 1);

  // A changed list is opened anew: the dictionary it drops is no longer found.
  zr::Bstr first{u"Dictionary_0"};
  // Only the preference object is changed; the manager is not told. Its next call has to notice
  // the new list by itself and open it, which brings the counter to 2, and the calls after that
  // reuse the new list.
  ASSERT_EQ(prefs->SetPreference(first.Get(), otherName.Get()), S_OK);
  EXPECT_EQ(m->UpdateEntry(otherName.Get(), nullptr, Noun(m.Get(), u"cat", u"猫").Get(), nullptr), S_OK);
  EXPECT_EQ(m->UpdateEntry(userName.Get(), nullptr, Noun(m.Get(), u"emu", u"鳥").Get(), nullptr), E_INVALIDARG);
  EXPECT_EQ(m->get_NumberOfEntries(otherName.Get(), &count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(source->opened, 2);
}

TEST_F(BrowsingObjectsTest, BatchesOfEditsFlushWhenTheyEndOrTheBrowsingObjectGoes) {
  auto m = BothDictionaries();
  zr::Bstr user{user_}, technical{technical_}, unknown{u"nowhere.zruej"};
  EXPECT_EQ(m->BeginBatch(technical.Get()), E_INVALIDARG);
  EXPECT_EQ(m->BeginBatch(unknown.Get()), E_INVALIDARG);
  EXPECT_EQ(m->EndBatch(user.Get()), E_UNEXPECTED);
  // The held object gives the test the file object that the manager's edits go through, so its
  // flush counter can be read. It also keeps that object alive after the manager is released
  // below, where the reference to the file is used once more.
  ComPtr<IDispatch> held = OpenUserDictionaryThroughROT(user_, 1);
  const MultiStreamFile& file = dynamic_cast<UDFile&>(*held.Get()).File();

  ASSERT_EQ(m->BeginBatch(user.Get()), S_OK);
  // The test counts from this value because creating and opening the dictionary may have flushed
  // already. Inside the batch three additions leave the counter unchanged, and EndBatch adds
  // exactly one flush for all three.
  const uint64_t before = file.FlushCount();
  for (std::u16string_view word : {u"cat", u"dog", u"owl"})
    ASSERT_EQ(Add(m.Get(), nullptr, Noun(m.Get(), word, u"動物").Get()), S_OK);
  EXPECT_EQ(file.FlushCount(), before);
  EXPECT_EQ(m->EndBatch(user.Get()), S_OK);
  EXPECT_EQ(file.FlushCount(), before + 1);
  EXPECT_EQ(m->EndBatch(user.Get()), E_UNEXPECTED);

  // A caller that goes away in the middle of a batch leaves its entries durable all the same.
  ASSERT_EQ(m->BeginBatch(user.Get()), S_OK);
  ASSERT_EQ(Add(m.Get(), nullptr, Noun(m.Get(), u"emu", u"鳥").Get()), S_OK);
  EXPECT_EQ(file.FlushCount(), before + 1);
  // Releasing the last reference destroys the manager with its batch still open. The pending
  // addition must be flushed at that point, taking the counter from before + 1 to before + 2; the
  // count of 4 below is the three entries of the first batch and this one.
  m.Reset();
  EXPECT_EQ(file.FlushCount(), before + 2);
  ULONG count = 0;
  EXPECT_EQ(BothDictionaries()->get_NumberOfEntries(user.Get(), &count), S_OK);
  EXPECT_EQ(count, 4u);
}

TEST_F(BrowsingObjectsTest, DictionaryInformation) {
  auto m = BothDictionaries();
  ASSERT_EQ(Add(m.Get(), nullptr, Noun(m.Get(), u"cat", u"ネコ").Get()), S_OK);
  zr::Bstr user{user_}, technical{technical_}, wrongCase{zr::Utf8ToUtf16(dir_ + "/MINE.zruej")};
  ULONG count = 0;
  EXPECT_EQ(m->get_NumberOfEntries(user.Get(), &count), S_OK);
  EXPECT_EQ(count, 1u);
  // Dictionary names are compared with case here, so "MINE.zruej" is unknown to this manager. The
  // query for resetting weights further down takes the same unknown name and still answers S_OK
  // with 0, so its success says nothing about whether the dictionary is listed.
  EXPECT_EQ(m->get_NumberOfEntries(wrongCase.Get(), &count), E_INVALIDARG);
  LONG modifiable = -1;
  EXPECT_EQ(m->get_Modifiable(user.Get(), &modifiable), S_OK);
  EXPECT_EQ(modifiable, 1);
  LONG available = -1;
  EXPECT_EQ(m->get_ResetAllWeightsAvailable(wrongCase.Get(), &available), S_OK);
  EXPECT_EQ(available, 0);
  zr::Bstr progID;
  ASSERT_EQ(m->get_EditorProgID(progID.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(progID.Text(), u"ZRDictEntryEditor_EJ.Application.2");
}

}  // namespace

namespace {

TEST_F(BrowsingObjectsTest, EditorMenusAndWordHelp) {
  auto m = BothDictionaries();
  auto menu = [&](std::u16string_view pos, std::u16string_view verb, std::u16string_view preposition,
                  std::u16string_view adjective, size_t* size) {
    zr::Bstr p{pos}, v{verb}, pr{preposition}, a{adjective};
    zr::Variant items;
    const HRESULT hr = m->GetKanaPostpositionMenuForPOS(p.Get(), v.Get(), pr.Get(), a.Get(), items.Get());
    // The size is written only on success, so a refused case keeps the 0 the caller started with;
    // the table therefore lists 0 for refusals as well as for empty menus, and the result code
    // tells them apart.
    if (SUCCEEDED(hr)) *size = VariantToWStringVector(*items.Get()).size();
    return hr;
  };
  // Which arguments are checked depends on the part of speech: a noun gets an empty menu whatever
  // the other names are, while a verb with an unknown verb type is refused. Parts of speech are
  // matched with case, so "noun" is an error and not an empty menu.
  const struct {
    std::u16string_view pos, verb, preposition, adjective;
    HRESULT result;
    size_t size;
  } menus[] = {
      {u"Noun", u"nonsense", u"nonsense", u"nonsense", S_OK, 0},
      {u"Verb", u"Bogus", u"", u"", E_INVALIDARG, 0},
      {u"Verb", u"VReporting", u"", u"", S_OK, 3},
      {u"Verb", u"VT", u"", u"", S_OK, 10},
      {u"Verb", u"VI_part", u"", u"", S_OK, 0},
      {u"Adjective", u"VT", u"Adverbish", u"Adj_prep", S_OK, 10},
      {u"noun", u"VT", u"", u"", E_INVALIDARG, 0},
  };
  for (const auto& c : menus) {
    size_t size = 0;
    EXPECT_EQ(menu(c.pos, c.verb, c.preposition, c.adjective, &size), c.result) << zr::Utf16ToUtf8(c.verb);
    EXPECT_EQ(size, c.size) << zr::Utf16ToUtf8(c.pos) << " " << zr::Utf16ToUtf8(c.verb);
  }

  auto jpos = [&](std::u16string_view pos, std::u16string_view verb, std::u16string_view preposition,
                  std::u16string_view japanese, JPOSChoices* choice, size_t* forms) {
    zr::Bstr p{pos}, v{verb}, pr{preposition}, a{u"Adj_NotApplicable"}, j{japanese};
    zr::Variant list;
    const HRESULT hr = m->GetJPOSMenu(p.Get(), v.Get(), pr.Get(), a.Get(), j.Get(), choice, list.Get());
    *forms = list.Get()->vt == VT_EMPTY ? 0 : VariantToWStringVector(*list.Get()).size();
    return hr;
  };
  JPOSChoices choice = eJPOSChoices_Other;
  size_t forms = 0;
  EXPECT_EQ(jpos(u"Verb", u"VT", u"nonsense", u"切る", &choice, &forms), E_INVALIDARG);
  // A word without a usable Japanese ending is not an error: the call succeeds and says so through
  // the choice, so a caller has to look at the choice before using the list.
  ASSERT_EQ(jpos(u"Verb", u"VT", u"PrepositionType_NotApplicable", u"abc", &choice, &forms), S_OK);
  EXPECT_EQ(choice, eJPOSChoices_BADENDING);
  EXPECT_EQ(forms, 0u);
  // The ending tables give "切る" one class and "書く" several to choose from.
  ASSERT_EQ(jpos(u"Verb", u"VT", u"PrepositionType_NotApplicable", u"書く", &choice, &forms), S_OK);
  EXPECT_EQ(choice, eJPOSChoices_OK);
  // A lower bound is enough, because the point is that there is something to choose from. An exact
  // number would tie the test to the size of the ending tables.
  EXPECT_GE(forms, 2u);
  ASSERT_EQ(jpos(u"Verb", u"VT", u"PrepositionType_NotApplicable", u"切る", &choice, &forms), S_OK);
  // With a single possible class there is nothing to ask the user, so the choice says NoQuery and
  // the list stays empty.
  EXPECT_EQ(choice, eJPOSChoices_NoQuery);
  EXPECT_EQ(forms, 0u);

  const struct {
    std::u16string_view word;
    std::u16string_view pos;
    std::u16string_view base;  // empty: none
  } guesses[] = {{u"xyzzq", u"Noun", u""}, {u"walked", u"Verb", u"walk"}};
  for (const auto& g : guesses) {
    zr::Bstr word{g.word}, pos, base;
    ASSERT_EQ(m->POSGuess(word.Get(), pos.ReleaseAndGetAddressOf(), base.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(pos.Text(), g.pos) << zr::Utf16ToUtf8(g.word);
    EXPECT_EQ(base.Text(), g.base) << zr::Utf16ToUtf8(g.word);
    // A missing base form must be a null BSTR and not an allocated empty one. Text reads as empty
    // for both, so the pointer has to be checked separately.
    EXPECT_EQ(base.Get() == nullptr, g.base.empty());
  }

  const struct {
    std::u16string_view word, inflection, inflected;
  } inflections[] = {
      {u"cat", u"Plural", u"cats"}, {u"walk", u"Past", u"walked"}, {u"cat", u"Plural ", u"cat"}, {u"", u"Plural", u""}};
  for (const auto& c : inflections) {
    zr::Bstr word{c.word}, inflection{c.inflection}, inflected;
    ASSERT_EQ(m->CreateInflection(c.word.empty() ? nullptr : word.Get(), inflection.Get(),
                                  inflected.ReleaseAndGetAddressOf()),
              S_OK);
    EXPECT_EQ(inflected.Text(), c.inflected) << zr::Utf16ToUtf8(c.word) << zr::Utf16ToUtf8(c.inflection);
  }
}

}  // namespace

namespace {

TEST_F(BrowsingObjectsTest, VerbResultsGenerateTheirJapaneseForms) {
  auto m = BothDictionaries();
  auto found = Lookup(m.Get(), u"take", u"SourceText", u"ExactMatch", u"Verb");
  ASSERT_EQ(found->Items().size(), 1u);
  ComPtr<IDictionaryLookupResultEntry> entry;
  ASSERT_EQ(found->Items()[0]->QueryInterface(IID_IDictionaryLookupResultEntry,
                                              reinterpret_cast<void**>(entry.GetAddressOf())),
            S_OK);
  // Fetches one Japanese form by name and also checks that the list holds exactly one text. An
  // unknown name falls back to the base form instead of failing, so a misspelt name in a new check
  // would quietly compare against the base form.
  auto form = [&](std::u16string_view name) {
    zr::Bstr n{name};
    zr::Variant texts;
    EXPECT_EQ(entry->get_TranslationInflection(n.Get(), texts.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(VariantToWStringVector(*texts.Get()).size(), 1u);
    return FirstString(*texts.Get());
  };
  EXPECT_EQ(form(u"Verb Base Form"), u"行く");
  EXPECT_EQ(form(u"No Such Form"), u"行く");
  const std::u16string past = form(u"Past");
  EXPECT_FALSE(past.empty());
  EXPECT_NE(past, u"行く");
  EXPECT_EQ(form(u"Adjective Past"), past);  // the same form of the generator
  EXPECT_NE(form(u"Verb Negative"), past);
  zr::Bstr pattern, sub;
  ASSERT_EQ(entry->get_TranslationInflectionPattern(pattern.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(pattern.Text(), past);
  ASSERT_EQ(entry->get_SourceSubPartOfSpeech(sub.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(sub.Text(), u"Transitive");
  zr::Variant singular;
  zr::Bstr name{u"Singular"};
  ASSERT_EQ(entry->get_SourceInflection(name.Get(), singular.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_TRUE(VariantToWStringVector(*singular.Get()).empty());  // no verb inflection
}

// A dictionary of the list that is missing, truncated or damaged ends the look-up with its error:
// what was found before it, then a failure report naming it, then the end marker, and nothing
// after. (A rough match whose rewriting finds nothing damaged ends its first pass as usual; one
// whose rewriting meets the damage ends there, naming the dictionary.)
TEST_F(BrowsingObjectsTest, ADictionaryThatCannotBeReadEndsTheLookupWithItsError) {
  constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(2), kCorrupt = HRESULT_FROM_WIN32(1392);
  const std::string original = zr::Utf16ToUtf8(technical_);
  std::ifstream in(original, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // The file cut in half (its header survives, its index does not), and the file without its
  // last bytes: it opens, and the translation record of its last fine part of speech ("take
  // off", filed under "take") is gone.
  const std::u16string half = zr::Utf8ToUtf16(dir_ + "/half.tdej");
  // The unnamed stream is destroyed at the end of the statement, which closes the file. A named
  // stream would have to be closed before the look-ups, or they could read a file whose last bytes
  // are still in the buffer.
  std::ofstream(zr::Utf16ToUtf8(half), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  const std::u16string cut = zr::Utf8ToUtf16(dir_ + "/cut.tdej");
  std::ofstream(zr::Utf16ToUtf8(cut), std::ios::binary) << bytes.substr(0, bytes.size() - 20);
  const std::u16string missing = zr::Utf8ToUtf16(dir_ + "/missing.tdej");
  // The file with four bytes of its records flipped: it opens, and the rewriting pass of a rough
  // match meets the damage while it reads the dictionaries together. (The offset lies in the
  // records of this fixture; a change to the fixture's entries moves them.)
  std::string flippedBytes = bytes;
  // XOR with a nonzero value changes each of the four bytes whatever it held before, so the damage
  // is certain. Overwriting them with a constant could happen to leave a byte as it was.
  for (size_t k = 548; k < 552; ++k) flippedBytes[k] ^= 0x5A;
  const std::u16string flipped = zr::Utf8ToUtf16(dir_ + "/flipped.tdej");
  std::ofstream(zr::Utf16ToUtf8(flipped), std::ios::binary) << flippedBytes;
  // One damaged or missing dictionary, the search that meets it, and what must arrive before the
  // report. With a good dictionary listed before a missing one, foundFirst is still empty, because
  // the list fails before any result is delivered. Walking the cut file gives its first three
  // entries and then fails on the fourth.
  struct Case {
    const char* name;
    std::vector<std::u16string> dictionaries;
    std::u16string text, mode;
    std::u16string failing;
    HRESULT code;
    std::vector<std::u16string> foundFirst;
    int endsBefore = 0;  // end markers before the failure
  } cases[] = {
      {"missing", {missing}, u"cat", u"ExactMatch", missing, kNotFound, {}},
      {"listed after a good one", {technical_, missing}, u"cat", u"ExactMatch", missing, kNotFound, {}},
      {"cut in half", {half}, u"", u"AllEntries", half, kCorrupt, {}},
      {"damaged last entry, walk", {cut}, u"", u"AllEntries", cut, kCorrupt, {u"猫", u"目録", u"行く"}},
      {"damaged last entry, look-up", {cut}, u"take off", u"ExactMatch", cut, kCorrupt, {}},
      {"damaged last entry, rough", {cut}, u"take off", u"RoughMatch", cut, kCorrupt, {}, 1},
      {"flipped records, rough", {flipped}, u"cats", u"RoughMatch", flipped, kCorrupt, {}},
      {"flipped records after a good one, rough",
       {technical_, flipped},
       u"took off",
       u"RoughMatch",
       flipped,
       kCorrupt,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto collector = MakeObject<ResultCollector>();
    zr::Bstr t{c.text}, o{u"SourceText"}, md{c.mode}, p{u"AnyPOS"};
    // The manager is a temporary and is released when this statement ends, while the look-up may
    // still be running. The search must therefore keep alive what it needs and still deliver its
    // results, its report and its end marker.
    ASSERT_EQ(Manager(c.dictionaries)->Lookup(t.Get(), o.Get(), md.Get(), p.Get(), collector.Get()), S_OK);
    // The failing pass adds its own marker to those that came before, so the total is endsBefore +
    // 1. The rough look-up of "take off" has 1 before the failure: its rewriting pass ends
    // normally, the exact pass then fails, and 2 markers arrive in all.
    ASSERT_TRUE(collector->WaitEnds(c.endsBefore + 1)) << "the look-up never ended";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(collector->Ends(), c.endsBefore + 1) << "nothing follows the end marker";
    ASSERT_FALSE(collector->EndsBeforeResults().empty());
    EXPECT_EQ(collector->EndsBeforeResults().back(), c.endsBefore) << "the failure comes before the end marker";
    // The comparison is unsorted, so the results must also come in the dictionary's order. The
    // failure report is among the items but adds no translation, and so the expected lists do not
    // mention it.
    EXPECT_EQ(collector->Translations(), c.foundFirst);
    std::vector<ComPtr<IDispatch>> items = collector->Items();
    ASSERT_FALSE(items.empty());
    auto failure = zr::QueryAs<IDictionaryLookupFailure>(items.back().Get());
    ASSERT_TRUE(failure) << "the last item is the failure report";
    zr::Bstr name, text;
    LONG code = 0;
    ASSERT_EQ(failure->get_dictionaryName(name.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(failure->get_ErrorCode(&code), S_OK);
    ASSERT_EQ(failure->get_Description(text.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(name.Text(), c.failing);
    EXPECT_NE(text.Text().find(c.failing), std::u16string::npos) << zr::Utf16ToUtf8(text.Text());
  }
}

}  // namespace
