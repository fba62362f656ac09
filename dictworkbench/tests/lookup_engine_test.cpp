// The look-up driver against the engine program (verbatrix) in a private registry, from a thread
// of a single-threaded apartment as the workbench runs it: "cat" gives the entries zrbrowse
// gives over the same dictionaries, in order, and an entry another client adds to a shown user
// dictionary re-runs the look-up once; the results arrive whole (filling a record reads nothing
// more from the engine) and a learning count written through one still reaches the engine.

#include <signal.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "client/engine_refs.h"
#include "client/message_wait.h"
#include "dictworkbench/lookup_driver.h"
#include "dictworkbench/tests/null_lookup_window.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/connection.h"

namespace {

using zr::ComPtr;

// The workbench's window as far as the driver needs it: an entry list and the searched
// dictionaries; a re-run starts the same look-up again.
class EngineWindow : public NullLookupWindow {
 public:
  std::vector<CachedEntryRef> rows;
  std::vector<std::u16string> searched;
  int reruns = 0;
  std::u16string text;

  int RowCount() override { return static_cast<int>(rows.size()); }
  void AddRecord(const CachedEntryRef& record, const EditOrAddRequest&) override { rows.push_back(record); }
  std::vector<std::u16string> SearchedDictionaries() override { return searched; }
  void RerunLookup() override {
    ++reruns;
    rows.clear();
    driver->CancelLookup();
    driver->StartLookup(text, u"SourceText", u"ExactMatch", u"AnyPOS");
  }
};

// Serves the engine's calls into this thread, running idle steps, until the condition holds.
bool PumpUntil(LookupDriver& driver, int seconds, const std::function<bool()>& condition) {
  return Within(seconds, [&] {
    DispatchQueuedMessages();
    driver.DoIdleWork();
    return condition();
  });
}

std::string DictionaryOf(const CachedEntryRef& record) {
  auto entry = zr::QueryAs<IDictionaryLookupResultEntry>(record->entry.Get());
  zr::Bstr name;
  if (entry) entry->get_dictionaryName(name.ReleaseAndGetAddressOf());
  return zr::Utf16ToUtf8(name.Text());
}

void Put(IDictionaryLookupResultEntry_UDEntry* entry, HRESULT (IDictionaryLookupResultEntry_UDEntry::*put)(BSTR, BSTR),
         const std::u16string& name, const std::u16string& text) {
  zr::Bstr n{name}, t{text};
  EXPECT_EQ((entry->*put)(n.Get(), t.Get()), S_OK);
}

// A browsing finder of the engine, with the engine's default preferences.
void ConnectFinder(ComPtr<IDictionaryBrowsingFinder>& finder, ComPtr<IDispatch>& preferences) {
  ASSERT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDictionaryBrowsingFinder,
                             reinterpret_cast<void**>(finder.GetAddressOf())),
            S_OK);
  preferences = TranslationEngineRef(zr::QueryAs<IDispatch>(finder.Get()).Get()).GetDefaultPreferences();
  ASSERT_TRUE(preferences);
}

// Adds the noun "cat" with the translation through a browsing object of its own.
void AddCat(const std::string& user, const std::u16string& translation) {
  ComPtr<IDictionaryBrowsingFinder> finder;
  ComPtr<IDispatch> preferences;
  ConnectFinder(finder, preferences);
  if (::testing::Test::HasFatalFailure()) return;
  WriteDictionaryList(preferences.Get(), {zr::Utf8ToUtf16(user)});
  ComPtr<IDispatch> browsing;
  ASSERT_EQ(finder->GetDictionaryBrowsingInterface(preferences.Get(), browsing.GetAddressOf()), S_OK);
  auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(browsing.Get());
  ASSERT_TRUE(editing);
  ComPtr<IDispatch> made;
  ASSERT_EQ(editing->NewEntry(made.GetAddressOf()), S_OK);
  auto entry = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(made.Get());
  ASSERT_TRUE(entry);
  zr::Bstr noun{u"Noun"};
  EXPECT_EQ(entry->put_SourcePartOfSpeech(noun.Get()), S_OK);
  EXPECT_EQ(entry->put_TranslationPartOfSpeech(noun.Get()), S_OK);
  Put(entry.Get(), &IDictionaryLookupResultEntry_UDEntry::put_SourceInflection, u"Singular", u"cat");
  Put(entry.Get(), &IDictionaryLookupResultEntry_UDEntry::put_SourceInflection, u"Plural", u"cats");
  Put(entry.Get(), &IDictionaryLookupResultEntry_UDEntry::put_TranslationInflection, u"Noun Base Form", translation);
  zr::Bstr name{zr::Utf8ToUtf16(user)};
  EXPECT_EQ(editing->UpdateEntry(name.Get(), nullptr, made.Get(), nullptr), S_OK);
}

std::string CatDocument(const char* translation) {
  return std::string(
             "<?xml version=\"1.0\"?>\n<DictEntryExportData version=\"1.0\"><Entry>"
             "<Language Name=\"English\"><POS>Noun</POS><Inflections><Singular>cat</Singular>"
             "</Inflections></Language><Language Name=\"Japanese\"><POS>Noun</POS><Inflections>"
             "<Noun-Base-Form>") +
         translation + "</Noun-Base-Form></Inflections></Language></Entry></DictEntryExportData>\n";
}

class LookupEngineTest : public VerbatrixServerTest {
 protected:
  // Runs the body on a thread of its own single-threaded apartment.
  void InApartment(const std::function<void()>& body) {
    std::thread thread([&] {
      ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
      body();
      CoUninitialize();
    });
    thread.join();
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = runtime_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(LookupEngineTest, FindsWhatZrbrowseFindsAndRerunsOnceWhenAnotherClientAddsAnEntry) {
  const std::string user = runtime_ + "/mine.zruej";
  std::string output;
  ASSERT_EQ(RunProgram({ZR_ZRBROWSE, "import", Write("first.xml", CatDocument("ねこ")), user}, &output), 0) << output;
  // The engine that served zrbrowse holds the file until it has gone.
  ASSERT_TRUE(Within(20, [&] { return ServerPids().empty(); }));

  InApartment([&] {
    ComPtr<IDictionaryBrowsingFinder> finder;
    ASSERT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDictionaryBrowsingFinder,
                               reinterpret_cast<void**>(finder.GetAddressOf())),
              S_OK);
    auto engine = zr::QueryAs<IDispatch>(finder.Get());
    TranslationEngineRef engineRef(engine.Get());
    ComPtr<IDispatch> preferences = engineRef.GetDefaultPreferences();
    ASSERT_TRUE(preferences);
    const std::u16string system = TranslationPreferencesRef(preferences.Get()).GetPreference(u"Dictionary_0");
    // The user dictionary by its path, as zrbrowse names it: the engine tells watchers of a
    // change under the name the changing client used.
    WriteDictionaryList(preferences.Get(), {system, zr::Utf8ToUtf16(user)});

    EngineWindow window;
    LookupDriver driver(window);
    window.driver = &driver;
    window.text = u"cat";
    driver.SetBrowsingSource(finder.Get(), preferences);
    driver.StartLookup(u"cat", u"SourceText", u"ExactMatch", u"AnyPOS");
    ASSERT_TRUE(PumpUntil(driver, 30, [&] { return !driver.LookupRunning(); }));

    // zrbrowse over the same dictionaries: one line per result, dictionary and part of speech first.
    std::string listed;
    ASSERT_EQ(RunProgram({ZR_ZRBROWSE, "lookup", "cat", zr::Utf16ToUtf8(system), user}, &listed), 0) << listed;
    std::vector<std::string> expected;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
      if (line == "-- end") break;
      expected.push_back(line.substr(0, line.find('\t', line.find('\t') + 1)));
    }
    ASSERT_GE(expected.size(), 2u);
    std::vector<std::string> found;
    for (const CachedEntryRef& record : window.rows) {
      found.push_back(DictionaryOf(record) + "\t" + zr::Utf16ToUtf8(record->sourcePartOfSpeech));
      EXPECT_EQ(record->title.substr(0, 5), u"cat (") << zr::Utf16ToUtf8(record->title);
    }
    EXPECT_EQ(found, expected);
    const size_t before = window.rows.size();

    // Another client of the engine adds a translation to the shown user dictionary.
    window.searched = {zr::Utf8ToUtf16(user)};
    std::atomic<bool> added = false;
    std::thread other([&] {
      EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
      AddCat(user, u"ニャンコ");
      CoUninitialize();
      added = true;
    });
    EXPECT_TRUE(PumpUntil(driver, 30, [&] { return added.load(); }));
    other.join();
    EXPECT_TRUE(PumpUntil(driver, 30, [&] { return window.reruns > 0 && !driver.LookupRunning(); }));
    PumpUntil(driver, 1, [] { return false; });
    EXPECT_EQ(window.reruns, 1);
    EXPECT_EQ(window.rows.size(), before + 1);
    driver.SetBrowsingObject(nullptr);
  });
}

// The fields a filled record shows, one text.
std::string Shown(const CachedEntryRep& record) {
  std::u16string text = record.title + u"|" + record.sourceText + u"|" + record.sourceInflections + u"|" +
                        record.sourcePartOfSpeech + u"|" + record.sourceSubPartOfSpeech + u"|" +
                        record.translationPartOfSpeech + u"|" + record.translationText + u"|" +
                        record.translationInflections + u"|" + record.semantics + u"|" + record.sourceGender +
                        record.sourceDialect + record.translationGender + record.translationDialect;
  for (const auto& [name, count] : record.learningCounts)
    text += u"|" + name + u"=" + zr::Utf8ToUtf16(std::to_string(count));
  for (const auto& [name, count] : record.defaultLearningCounts)
    text += u"|" + name + u"~" + zr::Utf8ToUtf16(std::to_string(count));
  return zr::Utf16ToUtf8(text);
}

TEST_F(LookupEngineTest, ResultsArriveWholeAndALearningCountWrittenThroughOneReachesTheEngine) {
  InApartment([&] {
    ComPtr<IDictionaryBrowsingFinder> finder;
    ComPtr<IDispatch> preferences;
    ConnectFinder(finder, preferences);
    if (HasFatalFailure()) return;
    const std::u16string system = TranslationPreferencesRef(preferences.Get()).GetPreference(u"Dictionary_0");
    WriteDictionaryList(preferences.Get(), {system});
    EngineWindow window;
    LookupDriver driver(window);
    window.driver = &driver;
    driver.SetBrowsingSource(finder.Get(), preferences);
    auto lookUp = [&] {
      window.rows.clear();
      driver.StartLookup(u"cat", u"SourceText", u"ExactMatch", u"AnyPOS");
      return PumpUntil(driver, 30, [&] { return !driver.LookupRunning(); });
    };
    ASSERT_TRUE(lookUp());
    ASSERT_FALSE(window.rows.empty());

    // A count written through a received result is what the result and the engine answer then.
    const CachedEntryRef first = window.rows.front();
    ASSERT_FALSE(first->learningCounts.empty());
    const std::u16string inflection = first->learningCounts.begin()->first;
    const float written = first.GetDefaultLearningCount(inflection) > 0.5f ? -0.5f : 0.75f;
    EXPECT_NEAR(first.SetLearningCount(inflection, written, true), written, 1e-3);
    ASSERT_TRUE(lookUp());
    ASSERT_FALSE(window.rows.empty());
    EXPECT_NEAR(window.rows.front().GetLearningCount(inflection), written, 1e-3);
    first.ResetLearningCounts(inflection, true);
    EXPECT_NEAR(first.GetLearningCount(inflection), first.GetDefaultLearningCount(inflection), 1e-3);

    // With the engine gone, every result is filled again from what arrived with it.
    ASSERT_TRUE(lookUp());
    std::vector<std::string> shown;
    for (const CachedEntryRef& record : window.rows) shown.push_back(Shown(*record));
    HANDLE lost = zr::PeerLostEvent(finder.Get());
    ASSERT_NE(lost, nullptr);
    for (pid_t pid : ServerPids()) kill(pid, SIGKILL);
    ASSERT_EQ(WaitForSingleObject(lost, 20000), WAIT_OBJECT_0);
    for (size_t i = 0; i < window.rows.size(); ++i) {
      CachedEntryRef again = CachedEntryRef::Make(window.rows[i]->entry);
      ASSERT_NO_THROW(window.FillCachedEntry(again)) << shown[i];
      EXPECT_EQ(Shown(*again), shown[i]);
    }
    driver.SetBrowsingObject(nullptr);
    // The engine's reference to the change watcher is given back through this thread's queue.
    PumpUntil(driver, 1, [] { return false; });
  });
}

}  // namespace
