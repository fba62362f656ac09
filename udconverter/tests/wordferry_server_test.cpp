// Tests of the wordferry program from another process: an old dictionary written from its layout
// converts through the engine program (verbatrix), every valid entry is then found through the
// browsing service; cancelling, refused outputs, damaged input and the registration; the
// translation pad's upgrade of a listed old dictionary through the registered importer.
#include <signal.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "appframework/user_dictionary_upgrade.h"
#include "client/engine_refs.h"
#include "comdata/dictionary_locators.h"
#include "engine/browsing/browsing_client.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "idl/browsing.idl.h"
#include "idl/translation_io.idl.h"
#include "idl/wordferry.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/registry.h"
#include "appframework/listed_dictionary_upgrade.h"
#include "udconverter/conversion.h"
#include "udconverter/tests/old_dictionary_writer.h"

namespace wordferry {
namespace {

using old_format::Entry;
using zr::Bstr;
using zr::ComPtr;
using zr::MakeObject;

// One entry of every grammar class, each valid for the engine.
std::vector<Entry> EveryGrammarClass() {
  // Fills what the entries have in common; form 0 is the headword. Texts are UTF-8, and whatever
  // is not set here keeps the defaults of Entry: empty texts and zero counts.
  auto entry = [](uint8_t pos, uint8_t subtype, std::string form, std::string translation) {
    Entry e;
    e.partOfSpeech = pos;
    e.subtype = subtype;
    e.forms[0] = std::move(form);
    e.translation = std::move(translation);
    return e;
  };
  std::vector<Entry> entries;
  entries.push_back(entry(1, 1, "crimson", "赤い"));
  Entry fond = entry(1, 2, "fond of", "赤い");
  // The number of postpositions follows the subtype, as PostpositionCountOf has it: one for
  // adjective subtype 2 and verb subtype 1, two for verb subtype 2, none for verb subtype 5.
  fond.postpositions[0] = "が";
  entries.push_back(fond);
  entries.push_back(entry(2, 0, "swiftly", "速く"));
  Entry noun = entry(3, 0, "walrus", "海象");
  noun.forms[1] = "walruses";
  // The older program stored unused semantic slots as "automatic".
  noun.semantics[0] = "automatic";
  // A noun has one semantic slot, so slot 1 is an unused one. The entry check reports "automatic"
  // there unless the converter's rule is switched on, which makes this entry a test of that rule
  // as well.
  noun.semantics[1] = "automatic";
  entries.push_back(noun);
  Entry verb = entry(4, 1, "sprint", "走る");
  // Forms 1 to 4 are in the record's order: two past forms, the 3rd person, then the present
  // participle, matching the numbers SourceInflectionName takes.
  verb.forms[1] = "sprinted";
  verb.forms[2] = "sprinted";
  verb.forms[3] = "sprints";
  verb.forms[4] = "sprinting";
  verb.postpositions[0] = "を";
  // A count of choices, not a learned value; the conversion has to turn it into one. The first
  // test looks for the result under "sprint".
  verb.learning[0] = 400;
  entries.push_back(verb);
  Entry intransitive = entry(4, 5, "dash", "走る");
  entries.push_back(intransitive);
  Entry look = entry(4, 2, "glance at", "走る");
  look.postpositions[0] = "を";
  look.postpositions[1] = "に";
  entries.push_back(look);
  entries.push_back(entry(5, 0, "whereas", "そして"));
  entries.push_back(entry(6, 1, "atop", "上"));
  entries.push_back(entry(7, 0, "in haste", "赤い"));
  return entries;
}

// What the browsing service gives for one result: part of speech, sub-part, headword.
using Found = std::tuple<std::u16string, std::u16string, std::u16string>;

// Gathers the answers of one lookup. Results come in through LookupResult while the test polls
// Ends, so the lock guards all the fields and the getters hand out copies.
class FoundCollector : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingLookupResultCallback>> {
 public:
  HRESULT LookupResult(IDispatch* item) override {
    std::lock_guard hold(lock_);
    // A null item is the end mark of the lookup, not a result. Counting it is what lets EntriesOf
    // stop waiting.
    if (!item) {
      ++ends_;
      return S_OK;
    }
    auto entry = zr::QueryAs<IDictionaryLookupResultEntry>(item);
    if (!entry) return S_OK;
    Bstr pos, sub;
    entry->get_SourcePartOfSpeech(pos.ReleaseAndGetAddressOf());
    entry->get_SourceSubPartOfSpeech(sub.ReleaseAndGetAddressOf());
    // The service gives a headword by the name of its form, and that name depends on the part of
    // speech: "Infinitive" for a verb, "Singular" for a noun, otherwise a composed one such as
    // "Adverb Base Form".
    const std::u16string base = pos.Text() == u"Verb"   ? u"Infinitive"
                                : pos.Text() == u"Noun" ? u"Singular"
                                                        : pos.Text() + u" Base Form";
    Bstr name(base);
    zr::Variant forms;
    entry->get_SourceInflection(name.Get(), forms.ReleaseAndGetAddressOf());
    // A set drops order and repeats, so the tests can compare entries without relying on the order
    // in which the service lists them.
    found_.insert({pos.Text(), sub.Text(), FirstString(*forms.Get())});
    float count = 0, unlearned = 0;
    // A headword gets a learning count if the item has the learning interface and both calls
    // succeed; otherwise it stays out of the map.
    if (auto learning = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(item);
        learning && SUCCEEDED(learning->get_LearningCount(name.Get(), &count)) &&
        SUCCEEDED(learning->get_DefaultLearningCount(name.Get(), &unlearned)))
      learningCounts_[FirstString(*forms.Get())] = count - unlearned;
    return S_OK;
  }
  int Ends() {
    std::lock_guard hold(lock_);
    return ends_;
  }
  std::set<Found> FoundEntries() {
    std::lock_guard hold(lock_);
    return found_;
  }
  // What the user's choices added to the learning count of each entry's base form (its count less
  // the count of an entry never chosen), by headword.
  std::map<std::u16string, float> LearningCounts() {
    std::lock_guard hold(lock_);
    return learningCounts_;
  }

 private:
  std::mutex lock_;
  int ends_ = 0;
  std::set<Found> found_;
  std::map<std::u16string, float> learningCounts_;
};

// A progress object that records what the converter tells it and can cancel the run at a chosen
// count.
class Progress : public zr::ComObject<zr::DualImpl<ISimpleTranslationProgress>> {
 public:
  // With failAt left at 0 the object does not cancel; otherwise the first count that reaches
  // failAt is refused.
  explicit Progress(float frequency, int failAt = 0) : frequency_(frequency), failAt_(failAt) {}
  HRESULT get_NotificationFrequency(float* seconds) override {
    *seconds = frequency_;
    return S_OK;
  }
  HRESULT NoteBytesProcessed(LONG processed) override {
    std::lock_guard hold(lock_);
    // Recorded before the answer is chosen, so the count that is refused shows up in Notes too.
    notes_.push_back(processed);
    // Runs with lock_ held, and the mutex is not recursive: the function must not call Notes or
    // DoneCalls on this object.
    if (onNote) onNote(processed);
    return failAt_ > 0 && processed >= failAt_ ? E_ABORT : S_OK;
  }
  // Called with each count before it is answered.
  std::function<void(LONG processed)> onNote;
  HRESULT Done(LONG normally) override {
    std::lock_guard hold(lock_);
    done_.push_back(normally);
    return S_OK;
  }
  std::vector<LONG> Notes() {
    std::lock_guard hold(lock_);
    return notes_;
  }
  std::vector<LONG> DoneCalls() {
    std::lock_guard hold(lock_);
    return done_;
  }

 private:
  float frequency_;
  int failAt_;
  std::mutex lock_;
  std::vector<LONG> notes_, done_;
};

// Stands in for the caller's error interface and keeps the code and reason of each report, so that
// tests can ask how often a code came and with which words.
class Reports : public zr::ComObject<zr::DualImpl<ITranslationError>> {
 public:
  HRESULT LogError(LONG, LONG code, VARIANT, VARIANT reason, VARIANT, VARIANT, BSTR) override {
    std::lock_guard hold(lock_);
    codes_.push_back(code);
    // Pushed for each code, even when the reason is no string (then as empty text), so that codes_
    // and reasons_ stay in step; Reasons pairs them by index.
    reasons_.push_back(V_VT(&reason) == VT_BSTR ? zr::BstrText(V_BSTR(&reason)) : u"");
    return S_OK;
  }
  // Goes through ITranslationError to reach IDispatch. The pointer carries no reference of its
  // own, so a caller that keeps it must add one.
  IDispatch* AsDispatch() { return static_cast<ITranslationError*>(this); }
  int Count(LONG code) {
    std::lock_guard hold(lock_);
    return static_cast<int>(std::count(codes_.begin(), codes_.end(), code));
  }
  // The reason texts of the reports with this code, in order.
  std::vector<std::u16string> Reasons(LONG code) {
    std::lock_guard hold(lock_);
    std::vector<std::u16string> found;
    for (size_t i = 0; i < codes_.size(); ++i)
      if (codes_[i] == code) found.push_back(reasons_[i]);
    return found;
  }

 private:
  std::mutex lock_;
  std::vector<LONG> codes_;
  std::vector<std::u16string> reasons_;
};

// Adds the converter program to the engine fixture, with a folder for the old and new dictionaries
// and helpers that create the servers, convert a file and read the result back.
class WordferryServerTest : public VerbatrixServerTest {
 protected:
  void RegisterServers() override {
    VerbatrixServerTest::RegisterServers();
    // Registration is done by the program itself, run with a switch; an exit code of 0 means
    // success.
    ASSERT_EQ(RunProgram({ZR_WORDFERRY, "-RegServer"}), 0);
  }
  void SetUp() override {
    VerbatrixServerTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the lines below would go on with a fixture that is half set up.
    if (HasFatalFailure()) return;
    dir_ = runtime_ + "/dictionaries";
    std::filesystem::create_directory(dir_);
    old_ = dir_ + "/old.zru";
    new_ = dir_ + "/new.zruej";
  }

  // Starts or reaches the converter in its own process. A function that returns a value cannot use
  // ASSERT, so a failure is noted with EXPECT and null comes back; callers have to check for it.
  ComPtr<IUserDictImporter2> Converter() {
    ComPtr<IUserDictImporter2> converter;
    EXPECT_EQ(CoCreateInstance(CLSID_Wordferry, nullptr, CLSCTX_LOCAL_SERVER, IID_IUserDictImporter2,
                               reinterpret_cast<void**>(converter.GetAddressOf())),
              S_OK);
    return converter;
  }

  ComPtr<IDispatch> Engine() {
    ComPtr<IDispatch> engine;
    EXPECT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(engine.GetAddressOf())),
              S_OK);
    return engine;
  }

  // Runs one conversion with a converter of its own. Errors and progress may be null, and an
  // engine is created unless the caller passes one, as tests do that need an engine in a certain
  // state.
  HRESULT Convert(const std::string& from, const std::string& to, IDispatch* errors = nullptr,
                  IDispatch* progress = nullptr, ComPtr<IDispatch> engine = {}) {
    ComPtr<IUserDictImporter2> converter = Converter();
    if (!engine) engine = Engine();
    // Differs on purpose from E_FAIL, which many tests expect: a server that did not start cannot
    // pass for a refused conversion.
    if (!converter || !engine) return E_UNEXPECTED;
    Bstr origin(zr::Utf8ToUtf16(from)), output(zr::Utf8ToUtf16(to));
    return converter->Convert(origin.Get(), output.Get(), engine.Get(), errors, progress);
  }

  // Every entry of a user dictionary, through the browsing service of a new engine.
  std::set<Found> EntriesOf(const std::string& path, std::map<std::u16string, float>* learningCounts = nullptr) {
    ComPtr<IDictionaryBrowsingFinder> finder;
    EXPECT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDictionaryBrowsingFinder,
                               reinterpret_cast<void**>(finder.GetAddressOf())),
              S_OK);
    if (!finder) return {};
    // The preferences list just this file, so entries of other dictionaries do not mix into the
    // result.
    auto prefs = MakeObject<DictionaryListPreferences>(std::vector<std::u16string>{zr::Utf8ToUtf16(path)});
    ComPtr<IDispatch> browsing;
    EXPECT_EQ(finder->GetDictionaryBrowsingInterface(prefs.Get(), browsing.GetAddressOf()), S_OK);
    auto lookup = zr::QueryAs<IDictionaryBrowsing_Lookup>(browsing.Get());
    if (!lookup) return {};
    auto collector = MakeObject<FoundCollector>();
    // Empty text with the mode "AllEntries" and "AnyPOS" asks for the whole dictionary instead of
    // one word.
    Bstr text(u""), on(u"SourceText"), mode(u"AllEntries"), pos(u"AnyPOS");
    EXPECT_EQ(lookup->Lookup(text.Get(), on.Get(), mode.Get(), pos.Get(), collector.Get()), S_OK);
    // The results are complete once the end mark is in; reading the collector sooner could miss
    // entries.
    EXPECT_TRUE(Within(20, [&] { return collector->Ends() > 0; }));
    if (learningCounts) *learningCounts = collector->LearningCounts();
    return collector->FoundEntries();
  }

  std::string dir_, old_, new_;
};

TEST_F(WordferryServerTest, EveryValidEntryOfEveryGrammarClassArrives) {
  const std::vector<Entry> entries = EveryGrammarClass();
  old_format::WriteDictionary(old_, entries);
  auto progress = MakeObject<Progress>(0.0f);
  ASSERT_EQ(Convert(old_, new_, nullptr, progress.Get()), S_OK);
  EXPECT_EQ(progress->DoneCalls(), std::vector<LONG>{TRUE});
  // A frequency of 0 reports every entry, with a growing count.
  std::vector<LONG> expected;
  // The counts are of entries, in spite of the method name NoteBytesProcessed: the ten entries
  // give 1, 2, 3 up to 10.
  for (LONG i = 1; i <= static_cast<LONG>(entries.size()); ++i) expected.push_back(i);
  EXPECT_EQ(progress->Notes(), expected);

  std::map<std::u16string, float> learningCounts;
  const std::set<Found> found = EntriesOf(new_, &learningCounts);
  // The old program's count of 400 choices of "sprint" arrives as a learned value of its base form;
  // entries the user never chose keep none.
  EXPECT_GT(learningCounts[u"sprint"], 0.5f);
  // Exact comparison works here because the value is a difference: a count equal to the default
  // leaves exactly 0. For "sprint", 1 - 0.9975^400 is about 0.63, which is why 0.5 is the bound
  // above.
  EXPECT_EQ(learningCounts[u"dash"], 0.0f);
  // Where a part of speech has no subtype the service says "Unknown", while the converter's own
  // PartOfSpeechNames gives an empty text.
  const std::set<Found> wanted = {
      {u"Adjective", u"Plain", u"crimson"},
      {u"Adjective", u"Preposition", u"fond of"},
      {u"Adverb", u"Unknown", u"swiftly"},
      {u"Noun", u"Unknown", u"walrus"},
      {u"Verb", u"Transitive", u"sprint"},
      {u"Verb", u"Intransitive", u"dash"},
      {u"Verb", u"Transitive/Preposition", u"glance at"},
      {u"Conjunction", u"Unknown", u"whereas"},
      {u"Preposition", u"Adjectivish", u"atop"},
      {u"Prepositional Phrase", u"Unknown", u"in haste"},
  };
  EXPECT_EQ(found, wanted);
}

TEST_F(WordferryServerTest, CancelEndsWithDoneFalseAndFailure) {
  old_format::WriteDictionary(old_, EveryGrammarClass());
  auto progress = MakeObject<Progress>(0.0f, 3);
  EXPECT_EQ(Convert(old_, new_, nullptr, progress.Get()), E_FAIL);
  EXPECT_EQ(progress->DoneCalls(), std::vector<LONG>{FALSE});
  // The third count is the one refused, and no fourth follows. A count is sent once its entry is
  // in the new dictionary, hence the three entries found below.
  EXPECT_EQ(progress->Notes(), (std::vector<LONG>{1, 2, 3}));
  // What was added before the cancel stays.
  EXPECT_EQ(EntriesOf(new_).size(), 3u);
}

// Kills the engine during the run: the converter has to survive the loss, end the run as failed
// and report the reason once.
TEST_F(WordferryServerTest, AnEngineLostMidwayEndsTheRunWithItsReason) {
  old_format::WriteDictionary(old_, EveryGrammarClass());
  auto progress = MakeObject<Progress>(0.0f);
  const std::filesystem::path engineProgram = ZR_VERBATRIX;
  // Called inside the converter's progress call, so the kill is sent before the second count is
  // answered and entries are still left to convert.
  progress->onNote = [&](LONG processed) {
    if (processed != 2) return;
    for (pid_t pid : ServerPids()) {
      std::error_code error;
      // The server list can hold the converter's process too, so the engine is picked by its
      // executable. The form with an error code returns false, and does not throw, if a process
      // has gone in the meantime.
      if (std::filesystem::equivalent("/proc/" + std::to_string(pid) + "/exe", engineProgram, error))
        kill(pid, SIGKILL);
    }
  };
  auto reports = MakeObject<Reports>();
  EXPECT_EQ(Convert(old_, new_, reports.Get(), progress.Get()), E_FAIL);
  EXPECT_EQ(progress->DoneCalls(), std::vector<LONG>{FALSE});
  const std::vector<std::u16string> reasons = reports->Reasons(kConversionStopped);
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_FALSE(reasons[0].empty());
}

TEST_F(WordferryServerTest, ACancelIsNoFailureToReport) {
  old_format::WriteDictionary(old_, EveryGrammarClass());
  auto reports = MakeObject<Reports>();
  auto progress = MakeObject<Progress>(0.0f, 3);
  EXPECT_EQ(Convert(old_, new_, reports.Get(), progress.Get()), E_FAIL);
  // A cancel returns E_FAIL just like a lost engine, so the missing report is what tells the two
  // apart for the caller.
  EXPECT_EQ(reports->Count(kConversionStopped), 0);
}

TEST_F(WordferryServerTest, RefusedRunsCreateNothingAndLeaveTheInputAlone) {
  old_format::WriteDictionary(old_, EveryGrammarClass());
  const auto size = std::filesystem::file_size(old_);
  const std::string link = dir_ + "/same.zruej";
  // A hard link is a second name for the same file, so comparing the two paths as text would not
  // show that the output is the input.
  std::filesystem::create_hard_link(old_, link);
  struct Case {
    const char* what;
    std::string from, to;
  };
  const Case cases[] = {
      {"output is the input", old_, old_},
      {"output is the input by another name", old_, link},
      {"output is not a .zruej file", old_, dir_ + "/new.txt"},
      {"input is missing", dir_ + "/missing.zru", new_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto progress = MakeObject<Progress>(0.0f);
    EXPECT_EQ(Convert(c.from, c.to, nullptr, progress.Get()), E_FAIL);
    // A refused run does not call Done at all, unlike a cancelled one, which ends with
    // Done(FALSE).
    EXPECT_TRUE(progress->DoneCalls().empty());
    EXPECT_EQ(std::filesystem::file_size(old_), size);
  }
  // The row with the missing input names new_ as its output, so this shows that no empty
  // dictionary is left behind when the input does not open.
  EXPECT_FALSE(std::filesystem::exists(new_));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/new.txt"));
  // Why the engine made no new dictionary reaches the caller's error interface.
  auto uncreated = MakeObject<Reports>();
  EXPECT_EQ(Convert(old_, dir_ + "/new.txt", uncreated.Get()), E_FAIL);
  const std::vector<std::u16string> uncreatedReasons = uncreated->Reasons(kOutputUncreated);
  ASSERT_EQ(uncreatedReasons.size(), 1u);
  EXPECT_FALSE(uncreatedReasons[0].empty());
  // Why the input did not open reaches the caller's error interface.
  auto unopened = MakeObject<Reports>();
  EXPECT_EQ(Convert(dir_ + "/missing.zru", new_, unopened.Get()), E_FAIL);
  const std::vector<std::u16string> reasons = unopened->Reasons(kOldDictionaryUnopened);
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_FALSE(reasons[0].empty());
  // A dictionary the engine works with is not replaced either.
  const std::string inUse = dir_ + "/in-use.zruej";
  old_format::WriteDictionary(inUse, {EveryGrammarClass()[0]});
  const auto inUseSize = std::filesystem::file_size(inUse);
  // The preferences are set on this engine object, so the same object goes to Convert below; an
  // engine made by Convert itself would not have been given this list.
  ComPtr<IDispatch> engine = Engine();
  ComPtr<IDispatch> prefs;
  ASSERT_EQ(zr::QueryAs<ITranslationEngine2>(engine.Get())->GetDefaultPreferences(prefs.GetAddressOf()), S_OK);
  auto remote = zr::QueryAs<ITranslationPreferences2>(prefs.Get());
  const std::u16string list[][2] = {{u"Dictionary_0", u"file:///" + zr::Utf8ToUtf16(inUse)}, {u"Dictionary_1", u""}};
  for (const auto& [name, value] : list) {
    Bstr n(name), v(value);
    ASSERT_EQ(remote->put_Preference(n.Get(), v.Get()), S_OK);
  }
  // The loop changed the preferences object; this call hands it to the engine, and from then on
  // the dictionary counts as in use.
  ASSERT_EQ(zr::QueryAs<ITranslationEngine2>(engine.Get())->put_Preferences(prefs.Get()), S_OK);
  auto reports = MakeObject<Reports>();
  EXPECT_EQ(Convert(old_, inUse, reports.Get(), nullptr, engine), E_FAIL);
  EXPECT_EQ(std::filesystem::file_size(inUse), inUseSize);
  EXPECT_EQ(reports->Count(kOutputRefused), 1);
  // Nor is any output made when the engine's dictionaries cannot be read: the caller hears why.
  auto unread = MakeObject<Reports>();
  // The Reports object serves twice here: it collects the errors and is also passed as the engine.
  // It has IDispatch but is no engine, so asking it for its dictionaries fails.
  EXPECT_EQ(Convert(old_, new_, unread.Get(), nullptr, ComPtr<IDispatch>(unread->AsDispatch())), E_FAIL);
  EXPECT_FALSE(std::filesystem::exists(new_));
  const std::vector<std::u16string> unreadReasons = unread->Reasons(kOutputRefused);
  ASSERT_EQ(unreadReasons.size(), 1u);
  EXPECT_FALSE(unreadReasons[0].empty());
  // The input still converts afterwards.
  EXPECT_EQ(Convert(old_, new_), S_OK);
  // The refused runs left the input whole: all ten entries arrive.
  EXPECT_EQ(EntriesOf(new_).size(), EveryGrammarClass().size());
}

TEST_F(WordferryServerTest, DamagedInputConvertsWhatItCanAndReportsTheRest) {
  // The fixed part of a record takes 5 * 4 + 5 * 4 + 4 + 2 = 46 bytes, so the 30 kept below end
  // within the numbers, before the codes and texts.
  std::string cut = old_format::RecordBytes(EveryGrammarClass()[3]);
  cut.resize(30);  // shorter than the record's fixed part
  Entry bad;       // a part of speech out of range
  bad.partOfSpeech = 9;
  bad.forms[0] = "bad";
  bad.translation = "悪い";
  Entry untranslated;  // no translation: a stored entry that fails the check
  untranslated.forms[0] = "nothing";
  // The two broken records go in as ready-made streams after the three regular entries, so the
  // walk meets them last.
  old_format::WriteDictionary(old_, {EveryGrammarClass()[0], EveryGrammarClass()[2], untranslated},
                              {cut, old_format::RecordBytes(bad)});
  auto reports = MakeObject<Reports>();
  auto progress = MakeObject<Progress>(0.0f);
  // Entries that cannot be carried over do not fail the run: it ends with S_OK and Done(TRUE), and
  // the losses show in the reports alone.
  EXPECT_EQ(Convert(old_, new_, reports.Get(), progress.Get()), S_OK);
  // One report each for the cut record, the part of speech 9 and the entry without a translation.
  EXPECT_EQ(reports->Count(kOldEntryUnreadable), 3);
  EXPECT_EQ(progress->DoneCalls(), std::vector<LONG>{TRUE});
  EXPECT_EQ(EntriesOf(new_),
            (std::set<Found>{{u"Adjective", u"Plain", u"crimson"}, {u"Adverb", u"Unknown", u"swiftly"}}));
}

TEST_F(WordferryServerTest, CanConvertTellsOldDictionariesFromOtherFiles) {
  old_format::WriteDictionary(old_, EveryGrammarClass());
  const std::string wrongVersion = dir_ + "/v51.zru", empty = dir_ + "/empty.zru", text = dir_ + "/text.zru";
  // A well-formed container with the right signature and a header text of version 5.1 instead of
  // 5.2, so the version is all there is to refuse.
  old_format::WriteFile(wrongVersion, old_format::ContainerBytes({old_format::HeaderText("5.1")}));
  old_format::WriteFile(empty, "");
  old_format::WriteFile(text, "not a dictionary at all, just some words in a file");
  struct Case {
    std::string path;
    HRESULT expected;
  };
  const Case cases[] = {
      {old_, S_OK}, {wrongVersion, E_FAIL}, {empty, E_FAIL}, {text, E_FAIL}, {dir_ + "/missing.zru", E_FAIL}};
  // Created by its version-independent ProgID, as the front ends do.
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"ZREJ50UDConverter.Converter", &clsid), S_OK);
  ComPtr<IDispatch> object;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(object.GetAddressOf())),
            S_OK);
  // Callers that know just IDispatch look methods up by name, so both names have to resolve.
  for (const char16_t* name : {u"Convert", u"CanConvert"}) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  }
  ComPtr<IUserDictImporter2> converter = zr::QueryAs<IUserDictImporter2>(object.Get());
  ASSERT_TRUE(converter);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Bstr path(zr::Utf8ToUtf16(c.path));
    EXPECT_EQ(converter->CanConvert(path.Get()), c.expected);
  }
  // Asking about a file must not write to it: the empty file is still empty after being refused.
  EXPECT_EQ(std::filesystem::file_size(empty), 0u);
  // With its last object released the program ends by itself.
  ASSERT_EQ(ServerPids().size(), 1u);
  // Both pointers keep the server's object alive, so both have to go before the program can end.
  converter = nullptr;
  object = nullptr;
  EXPECT_TRUE(Within(20, [&] { return ServerPids().empty(); }));
}

TEST_F(WordferryServerTest, UnregisteringKeepsTheConversionKey) {
  auto keyExists = [](const std::u16string& path) {
    HKEY key = nullptr;
    // Opened for reading, so the question creates nothing; a key that is not there gives an error
    // code and counts as false.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  };
  // The path runs from the old suffix to the new suffix to the ProgID of the converter for that
  // pair.
  const std::u16string conversion = u".zru\\Conversion\\.zruej\\ZREJ50UDConverter.Converter";
  const std::u16string classKey = u"CLSID\\{CA27B997-7FD3-11D2-B601-00C04F72F2EE}";
  EXPECT_TRUE(keyExists(conversion));
  EXPECT_TRUE(keyExists(classKey));
  EXPECT_TRUE(keyExists(u"ZREJ50UDConverter.Converter\\CurVer"));
  // Registered with "-RegServer" and removed with "/unregserver": the program takes either lead
  // character and any of these spellings of case.
  ASSERT_EQ(RunProgram({ZR_WORDFERRY, "/unregserver"}), 0);
  EXPECT_TRUE(keyExists(conversion));
  EXPECT_FALSE(keyExists(classKey));
  EXPECT_FALSE(keyExists(u"ZREJ50UDConverter.Converter"));
  // Removal takes out the class's own key and must leave the shared parent, under which other
  // classes are registered.
  EXPECT_TRUE(keyExists(u"CLSID"));
}

}  // namespace

// The translation pad's upgrade of the dictionaries its engine preferences list, with the
// importers the registry names: the user keeps the proposed name.
class KeepNameHost : public UserDictionaryUpgradeHost {
 public:
  std::vector<std::string> ImporterProgIDs(const std::string& oldSuffix, const std::string& newSuffix) override {
    // Taken from the registry, so the test depends on the conversion key that the converter's
    // registration wrote.
    return RegisteredImporterProgIDs(oldSuffix, newSuffix);
  }
  ComPtr<IDispatch> CreateImporter(const std::string& progId) override { return CreateImporterOfProgID(progId); }
  bool AskForUpgradedDictionaryName(const std::u16string&, std::u16string& path) override {
    // The path arrives holding the proposed name. Recording it and returning true without a change
    // accepts the proposal.
    proposed.push_back(path);
    return true;
  }
  // The wait has a limit, so a worker that hangs fails the test and does not block it for good.
  void WaitForWorker(SimpleOLECallThread& worker) override { EXPECT_TRUE(worker.WaitPumping(120000)); }
  UiThreadPoster Poster() override {
    // Runs the work at once on the calling thread, in place of posting it to a user interface
    // thread.
    return [](std::function<void()> work) { work(); };
  }
  std::vector<std::u16string> proposed;
};

TEST_F(WordferryServerTest, ThePadUpgradesAListedOldDictionaryAndKeepsACurrentOne) {
  old_format::WriteDictionary(old_, EveryGrammarClass());
  // This conversion has two uses: new_ is the current dictionary in the list, and its entries are
  // the measure for the upgraded one.
  ASSERT_EQ(Convert(old_, new_), S_OK);
  ComPtr<ITranslationEngine2> engine = zr::QueryAs<ITranslationEngine2>(Engine().Get());
  ASSERT_TRUE(engine);
  ComPtr<IDispatch> preferences;
  ASSERT_EQ(engine->GetDefaultPreferences(preferences.GetAddressOf()), S_OK);
  TranslationPreferencesRef list(preferences.Get());
  // Kept from the engine's defaults to show afterwards that the upgrade leaves the first
  // dictionary in its place.
  const std::u16string system = list.GetPreferenceW(u"Dictionary_0");
  const std::u16string oldLocator = FileLocatorOf(zr::Utf8ToUtf16(old_)),
                       current = FileLocatorOf(zr::Utf8ToUtf16(new_));
  list.SetPreferenceW(u"Dictionary_1", oldLocator);
  list.SetPreferenceW(u"Dictionary_2", current);
  list.SetPreferenceW(u"Dictionary_3", u"");

  KeepNameHost host;
  UpgradeListedUserDictionaries(preferences.Get(), engine.Get(), nullptr, host);
  const std::string upgraded = dir_ + "/old.zruej";
  // The upgraded file takes over the old one's position, between the system dictionary and the
  // current one, so the order of the list is kept.
  EXPECT_EQ(list.GetIndexedPreferences(u"Dictionary_"),
            (std::vector<std::u16string>{system, FileLocatorOf(zr::Utf8ToUtf16(upgraded)), current}));
  EXPECT_EQ(host.proposed, std::vector<std::u16string>{zr::Utf8ToUtf16(upgraded)}) << "asked once, for the old file";
  const std::set<Found> entries = EntriesOf(upgraded);
  // Needed beside the comparison below: EntriesOf returns an empty set when it cannot read a
  // dictionary, and two empty sets would be equal.
  EXPECT_FALSE(entries.empty());
  EXPECT_EQ(entries, EntriesOf(new_)) << "the same entries as a conversion of its own";
}

}  // namespace wordferry
