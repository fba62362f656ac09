// The look-up driver against the engine program (verbatrix) in a private registry, from a thread
// of a single-threaded apartment as the workbench runs it: "cat" gives the entries zrbrowse
// gives over the same dictionaries, in order, and an entry another client adds to a shown user
// dictionary re-runs the look-up once.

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

// Adds the noun "cat" with the translation through a browsing object of its own.
void AddCat(const std::string& user, const std::u16string& translation) {
  ComPtr<IDictionaryBrowsingFinder> finder;
  ASSERT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDictionaryBrowsingFinder,
                             reinterpret_cast<void**>(finder.GetAddressOf())),
            S_OK);
  ComPtr<IDispatch> preferences =
      TranslationEngineRef(zr::QueryAs<IDispatch>(finder.Get()).Get()).GetDefaultPreferences();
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

}  // namespace
