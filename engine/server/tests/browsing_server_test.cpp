// Tests of the dictionary browsing service through the verbatrix program from other processes:
// an entry added to a user dictionary survives a restart of the engine, look-ups across a
// technical and a user dictionary, a watcher in a second process, clients killed in the middle
// of a look-up, a notification or an import, and entries imported and exported with progress.
#include <poll.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/browsing/browsing_client.h"
#include "engine/dictionary/compiled_checksums.h"
#include "engine/browsing/ud_batch_editing.idl.h"
#include "engine/browsing/tests/browsing_test_support.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "platform/kernel/code_pages.h"

namespace {

using namespace browsing_testing;
using zr::ComPtr;
using zr::MakeObject;

// Reads one line from a program's output, waiting up to 20 s; empty at the end or on time-out.
std::string ReadLine(int fd) {
  std::string line;
  for (char c; line.empty() || line.back() != '\n';) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0 || read(fd, &c, 1) != 1) return line;
    line += c;
  }
  line.pop_back();
  return line;
}

class BrowsingServerTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    VerbatrixServerTest::SetUp();
    if (HasFatalFailure()) return;
    dir_ = runtime_ + "/dictionaries";
    std::filesystem::create_directory(dir_);
    technical_ = dir_ + "/tech.tdej";
    user_ = dir_ + "/mine.zruej";
    WriteTechnicalDictionary(technical_);
  }

  ComPtr<IDispatch> Browsing(std::vector<std::u16string> dictionaries = {}) {
    ComPtr<IDictionaryBrowsingFinder> finder;
    EXPECT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDictionaryBrowsingFinder,
                               reinterpret_cast<void**>(finder.GetAddressOf())),
              S_OK);
    if (!finder) return {};
    if (dictionaries.empty()) dictionaries = {zr::Utf8ToUtf16(technical_), zr::Utf8ToUtf16(user_)};
    auto prefs = MakeObject<DictionaryListPreferences>(dictionaries);
    if (!learningDirectory_.empty()) {
      zr::Bstr use{u"UseLearning"}, on{u"1"}, where{u"LearningDirectory"}, directory{learningDirectory_};
      prefs->SetPreference(use.Get(), on.Get());
      prefs->SetPreference(where.Get(), directory.Get());
    }
    ComPtr<IDispatch> browsing;
    EXPECT_EQ(finder->GetDictionaryBrowsingInterface(prefs.Get(), browsing.GetAddressOf()), S_OK);
    return browsing;
  }

  template <class I>
  static ComPtr<I> Facet(const ComPtr<IDispatch>& browsing) {
    ComPtr<I> facet;
    EXPECT_EQ(browsing->QueryInterface(I::iid, reinterpret_cast<void**>(facet.GetAddressOf())), S_OK);
    return facet;
  }

  // Adds a noun through the browsing object; its result.
  HRESULT AddNoun(const ComPtr<IDispatch>& browsing, std::u16string_view singular, std::u16string_view translation) {
    auto editing = Facet<IDictionaryBrowsing_UDEditing>(browsing);
    ComPtr<IDispatch> entry;
    EXPECT_EQ(editing->NewEntry(entry.GetAddressOf()), S_OK);
    ComPtr<IDictionaryLookupResultEntry_UDEntry> e;
    EXPECT_EQ(
        entry->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry, reinterpret_cast<void**>(e.GetAddressOf())),
        S_OK);
    MakeNoun(e.Get(), singular, std::u16string(singular) + u"s", translation);
    zr::Bstr name{zr::Utf8ToUtf16(user_)};
    return editing->UpdateEntry(name.Get(), nullptr, entry.Get(), nullptr);
  }

  ComPtr<ResultCollector> Lookup(const ComPtr<IDispatch>& browsing, std::u16string_view text, std::u16string_view on,
                                 std::u16string_view mode) {
    auto collector = MakeObject<ResultCollector>();
    zr::Bstr t{text}, o{on}, m{mode}, p{u"AnyPOS"};
    EXPECT_EQ(Facet<IDictionaryBrowsing_Lookup>(browsing)->Lookup(t.Get(), o.Get(), m.Get(), p.Get(), collector.Get()),
              S_OK);
    EXPECT_TRUE(collector->WaitEnds(1));
    return collector;
  }

  void CreateUserDictionary(const ComPtr<IDispatch>& browsing) {
    zr::Bstr name{zr::Utf8ToUtf16(user_)};
    ASSERT_EQ(Facet<IDictionaryBrowsing_UDEditing>(browsing)->CreateNewUserDictionary(name.Get()), S_OK);
  }

  std::string dir_, technical_, user_;
  std::u16string learningDirectory_;
};

TEST_F(BrowsingServerTest, AnAddedEntryIsFoundAfterTheEngineRestarts) {
  {
    ComPtr<IDispatch> browsing = Browsing();
    ASSERT_TRUE(browsing);
    CreateUserDictionary(browsing);
    ASSERT_EQ(AddNoun(browsing, u"cat", u"ネコ"), S_OK);
    // So are entries added in a batch, whether it was ended or left open when the client let go.
    auto batch = Facet<IDictionaryBrowsing_UDBatchEditing>(browsing);
    ASSERT_TRUE(batch);
    zr::Bstr name{zr::Utf8ToUtf16(user_)};
    ASSERT_EQ(batch->BeginBatch(name.Get()), S_OK);
    ASSERT_EQ(AddNoun(browsing, u"dog", u"イヌ"), S_OK);
    EXPECT_EQ(batch->EndBatch(name.Get()), S_OK);
    EXPECT_EQ(batch->EndBatch(name.Get()), E_UNEXPECTED);
    ASSERT_EQ(batch->BeginBatch(name.Get()), S_OK);
    ASSERT_EQ(AddNoun(browsing, u"owl", u"フクロウ"), S_OK);
  }
  ASSERT_TRUE(Within(20, [&] { return ServerPids().empty(); }));
  ComPtr<IDispatch> browsing = Browsing();
  ASSERT_TRUE(browsing);
  for (std::u16string_view word : {u"dog", u"owl"})
    EXPECT_EQ(Lookup(browsing, word, u"SourceText", u"ExactMatch")->Dictionaries(),
              std::vector<std::u16string>{zr::Utf8ToUtf16(user_)})
        << zr::Utf16ToUtf8(word);
  auto found = Lookup(browsing, u"cat", u"SourceText", u"ExactMatch");
  EXPECT_EQ(found->Translations(), (std::vector<std::u16string>{u"猫", u"ネコ"}));
  EXPECT_EQ(found->Dictionaries(), (std::vector<std::u16string>{zr::Utf8ToUtf16(technical_), zr::Utf8ToUtf16(user_)}));
  // Every result came before the end marker.
  EXPECT_EQ(found->EndsBeforeResults(), (std::vector<int>{0, 0}));
  EXPECT_EQ(found->Ends(), 1);
}

TEST_F(BrowsingServerTest, LooksUpSourceAndTranslationTextsAcrossDictionaries) {
  ComPtr<IDispatch> browsing = Browsing();
  ASSERT_TRUE(browsing);
  CreateUserDictionary(browsing);
  ASSERT_EQ(AddNoun(browsing, u"cat", u"ネコ"), S_OK);
  ASSERT_EQ(AddNoun(browsing, u"catalog", u"カタログ"), S_OK);
  const struct {
    std::u16string_view text, on, mode;
    std::vector<std::u16string> translations;
  } cases[] = {
      {u"cat", u"SourceText", u"StartsWith", {u"猫", u"目録", u"ネコ", u"カタログ"}},
      {u"カタログ", u"TranslationText", u"ExactMatch", {u"カタログ"}},
      {u"目録", u"AnyText", u"ExactMatch", {u"目録"}},
      {u"catalog", u"AnyText", u"ExactMatch", {u"目録", u"カタログ"}},
      {u"take off", u"SourceText", u"ExactMatch", {u"書く"}},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> found = Lookup(browsing, c.text, c.on, c.mode)->Translations();
    std::vector<std::u16string> expected = c.translations;
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << zr::Utf16ToUtf8(c.text);
  }
}

TEST_F(BrowsingServerTest, FactsCountsAndMenusCrossTheProcessBoundary) {
  ComPtr<IDispatch> browsing = Browsing();
  ASSERT_TRUE(browsing);
  CreateUserDictionary(browsing);
  ASSERT_EQ(AddNoun(browsing, u"cat", u"ネコ"), S_OK);
  zr::Bstr user{zr::Utf8ToUtf16(user_)};
  ULONG count = 0;
  ASSERT_EQ(Facet<IDictionaryBrowsing_DictionaryInfo>(browsing)->get_NumberOfEntries(user.Get(), &count), S_OK);
  EXPECT_EQ(count, 1u);

  auto found = Lookup(browsing, u"cat", u"SourceText", u"ExactMatch");
  ASSERT_EQ(found->Items().size(), 2u);
  ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
  ASSERT_EQ(found->Items()[0]->QueryInterface(IID_IDictionaryLookupResultEntry_LearningData,
                                              reinterpret_cast<void**>(learning.GetAddressOf())),
            S_OK);
  zr::Bstr singular{u"Singular"};
  float value = 2.0f;
  ASSERT_EQ(learning->get_LearningCount(singular.Get(), &value), S_OK);
  EXPECT_GE(value, -1.0f);
  EXPECT_LE(value, 1.0f);
  EXPECT_EQ(learning->put_LearningCount(singular.Get(), 1.5f), E_INVALIDARG);

  zr::Bstr verb{u"Verb"}, vt{u"VT"}, none{u"PrepositionType_NotApplicable"}, adjective{u"Adj_NotApplicable"},
      kaku{u"書く"};
  JPOSChoices choice = eJPOSChoices_Other;
  zr::Variant forms;
  ASSERT_EQ(Facet<IDictionaryBrowsing_EJUDEditorHelper>(browsing)->GetJPOSMenu(
                verb.Get(), vt.Get(), none.Get(), adjective.Get(), kaku.Get(), &choice, forms.Get()),
            S_OK);
  EXPECT_EQ(choice, eJPOSChoices_OK);
  EXPECT_EQ(forms.Get()->vt, VT_ARRAY | VT_BSTR);
}

TEST_F(BrowsingServerTest, LearningCountsAreSetAndResetFromAnotherProcess) {
  learningDirectory_ = zr::Utf8ToUtf16(dir_);
  ComPtr<IDispatch> browsing = Browsing();
  ASSERT_TRUE(browsing);
  CreateUserDictionary(browsing);
  auto watcher = MakeObject<ChangeWatcher>();
  ASSERT_EQ(Facet<IDictionaryBrowsing_DictionaryWatcher>(browsing)->AddDictionaryWatcher(watcher.Get()), S_OK);
  auto learningFacet = Facet<IDictionaryBrowsing_Learning>(browsing);
  zr::Bstr technical{zr::Utf8ToUtf16(technical_)}, user{zr::Utf8ToUtf16(user_)};
  LONG available = 0;
  ASSERT_EQ(learningFacet->get_ResetAllWeightsAvailable(technical.Get(), &available), S_OK);
  EXPECT_EQ(available, 1);
  ASSERT_EQ(learningFacet->get_ResetAllWeightsAvailable(user.Get(), &available), S_OK);
  EXPECT_EQ(available, 0);

  auto found = Lookup(browsing, u"catalog", u"SourceText", u"ExactMatch");
  ASSERT_EQ(found->Items().size(), 1u);
  ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
  ASSERT_EQ(found->Items()[0]->QueryInterface(IID_IDictionaryLookupResultEntry_LearningData,
                                              reinterpret_cast<void**>(learning.GetAddressOf())),
            S_OK);
  zr::Bstr singular{u"Singular"};
  float initial = 2, value = 2;
  ASSERT_EQ(learning->get_LearningCount(singular.Get(), &initial), S_OK);
  ASSERT_EQ(learning->put_LearningCount(singular.Get(), 0.5f), S_OK);
  ASSERT_EQ(learning->get_LearningCount(singular.Get(), &value), S_OK);
  EXPECT_NEAR(value, 0.5f, 1e-3);
  ASSERT_EQ(learningFacet->ResetAllWeights(technical.Get()), S_OK);
  ASSERT_EQ(learning->get_LearningCount(singular.Get(), &value), S_OK);
  EXPECT_NEAR(value, initial, 1e-3);

  // The count's change names the entry; the reset names none.
  const auto events = watcher->Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].hasOld && events[0].hasNew);
  EXPECT_TRUE(!events[1].hasOld && !events[1].hasNew);
  EXPECT_EQ(events[1].name, zr::Utf8ToUtf16(technical_));
}

TEST_F(BrowsingServerTest, LooksUpTheSystemDictionaryToo) {
  if (!std::filesystem::exists(ZR_SHARE_DIR "/Zorvander E to J Dictionary.sdej"))
    GTEST_SKIP() << "the system dictionary is not built";
  const std::u16string system = u"Zorvander E to J Dictionary.sdej";
  ComPtr<IDispatch> browsing = Browsing({system, zr::Utf8ToUtf16(technical_), zr::Utf8ToUtf16(user_)});
  ASSERT_TRUE(browsing);
  CreateUserDictionary(browsing);
  ASSERT_EQ(AddNoun(browsing, u"cat", u"ネコ"), S_OK);
  auto found = Lookup(browsing, u"cat", u"SourceText", u"ExactMatch");
  const std::vector<std::u16string> dictionaries = found->Dictionaries();
  // The system dictionary's results come first, then the technical and the user dictionary's.
  ASSERT_GE(dictionaries.size(), 3u);
  EXPECT_EQ(dictionaries.front(), system);
  EXPECT_EQ(dictionaries[dictionaries.size() - 2], zr::Utf8ToUtf16(technical_));
  EXPECT_EQ(dictionaries.back(), zr::Utf8ToUtf16(user_));
  for (const std::u16string& translation : found->Translations()) EXPECT_FALSE(translation.empty());
}

TEST_F(BrowsingServerTest, AWatcherInAnotherProcessHearsOfTheChange) {
  ComPtr<IDispatch> browsing = Browsing();
  ASSERT_TRUE(browsing);
  CreateUserDictionary(browsing);
  int output = -1;
  const pid_t watcher = StartProgram({ZR_ZRBROWSE, "watch", technical_, user_}, &output);
  ASSERT_GT(watcher, 0);
  ASSERT_EQ(ReadLine(output), "watching");
  ASSERT_EQ(AddNoun(browsing, u"cat", u"ネコ"), S_OK);
  EXPECT_EQ(ReadLine(output), "changed " + user_ + " - new");
  close(output);
  EXPECT_EQ(ExitStatus(watcher), 0);
}

TEST_F(BrowsingServerTest, KilledClientsLeaveTheEngineServing) {
  ComPtr<IDispatch> browsing = Browsing();
  ASSERT_TRUE(browsing);
  CreateUserDictionary(browsing);
  ASSERT_EQ(AddNoun(browsing, u"cat", u"ネコ"), S_OK);

  // A client killed while its look-up delivers results.
  int lookupOutput = -1;
  const pid_t lookup = StartProgram(
      {ZR_ZRBROWSE, "lookup", "--mode", "AllEntries", "--delay", "300", "", technical_, user_}, &lookupOutput);
  ASSERT_GT(lookup, 0);
  EXPECT_FALSE(ReadLine(lookupOutput).empty());
  kill(lookup, SIGKILL);
  EXPECT_EQ(ExitStatus(lookup), 128 + SIGKILL);
  close(lookupOutput);

  // A watcher killed before a notification reaches it.
  int watchOutput = -1;
  const pid_t watcher = StartProgram({ZR_ZRBROWSE, "watch", "--count", "5", technical_, user_}, &watchOutput);
  ASSERT_GT(watcher, 0);
  ASSERT_EQ(ReadLine(watchOutput), "watching");
  kill(watcher, SIGKILL);
  EXPECT_EQ(ExitStatus(watcher), 128 + SIGKILL);
  close(watchOutput);

  EXPECT_EQ(AddNoun(browsing, u"dog", u"イヌ"), S_OK);
  EXPECT_EQ(AddNoun(browsing, u"bird", u"トリ"), S_OK);
  EXPECT_EQ(Lookup(browsing, u"dog", u"SourceText", u"ExactMatch")->Translations(),
            std::vector<std::u16string>{u"イヌ"});
}

TEST_F(BrowsingServerTest, EntriesAreImportedAndExportedFromAnotherProcessWithProgress) {
  ComPtr<IDispatch> browsing = Browsing({zr::Utf8ToUtf16(user_)});
  ASSERT_TRUE(browsing);
  CreateUserDictionary(browsing);
  constexpr int kEntries = 300;
  // The first entry again at the end: refused as a duplicate, with a warning.
  const std::u16string nouns = NounDocument(kEntries);
  const size_t start = nouns.find(u"\t<Entry>"), next = nouns.find(u"\t<Entry>", start + 1);
  const std::u16string first = nouns.substr(start, next - start);
  const std::u16string text =
      nouns.substr(0, nouns.rfind(u"</DictEntryExportData>")) + first + u"</DictEntryExportData>";
  auto progress = MakeObject<ProgressRecorder>();
  auto reports = MakeObject<ReportCollector>();
  auto facet = Facet<IDictionaryBrowsing_ExportImport>(browsing);
  zr::Bstr name{zr::Utf8ToUtf16(user_)}, body{text};
  ASSERT_EQ(facet->Import(name.Get(), body.Get(), progress.Get(), reports->AsDispatch()), S_OK);
  EXPECT_EQ(reports->Reports(), (std::vector<std::pair<LONG, LONG>>{{2, 152}}));
  const std::vector<LONG> notes = progress->Notes();
  ASSERT_EQ(notes.size(), static_cast<size_t>(kEntries + 1));
  EXPECT_TRUE(std::is_sorted(notes.begin(), notes.end()));
  EXPECT_GT(notes.back(), static_cast<LONG>(text.size()) * 3 / 4);  // less the blanks between elements
  EXPECT_LE(notes.back(), static_cast<LONG>(text.size()));
  EXPECT_EQ(progress->Ends(), std::vector<LONG>{1});
  ULONG count = 0;
  ASSERT_EQ(Facet<IDictionaryBrowsing_DictionaryInfo>(browsing)->get_NumberOfEntries(name.Get(), &count), S_OK);
  EXPECT_EQ(count, static_cast<ULONG>(kEntries));

  // The stored entries, exported through the engine again, make the same number of elements.
  const std::vector<ComPtr<IDispatch>> items = Lookup(browsing, u"", u"SourceText", u"AllEntries")->Items();
  ASSERT_EQ(items.size(), static_cast<size_t>(kEntries));
  SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, kEntries);
  for (LONG i = 0; i < kEntries; ++i) ASSERT_EQ(SafeArrayPutElement(array, &i, items[i].Get()), S_OK);
  zr::Variant entries;
  entries.ReleaseAndGetAddressOf()->vt = VT_ARRAY | VT_DISPATCH;
  entries.Get()->parray = array;
  zr::Bstr exported;
  ASSERT_EQ(facet->Export(*entries.Get(), nullptr, exported.ReleaseAndGetAddressOf()), S_OK);
  size_t elements = 0;
  for (size_t at = exported.Text().find(u"<Entry>"); at != std::u16string::npos;
       at = exported.Text().find(u"<Entry>", at + 1))
    ++elements;
  EXPECT_EQ(elements, static_cast<size_t>(kEntries));
  EXPECT_NE(exported.Text().find(u"<Singular>wa</Singular>"), std::u16string::npos);
}

// zrbrowse as a new user meets it: it makes a user dictionary, imports a UTF-16 document into a
// file that is not there yet, names each refused entry and fails, and shows the source form of
// the results of a compiled dictionary.
TEST_F(BrowsingServerTest, ZrbrowseMakesImportsAndLooksUpAsANewUserMeetsIt) {
  const std::string made = dir_ + "/made.zruej";
  std::string output;
  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "create", made}, &output), 0) << output;
  EXPECT_EQ(output, "created\n");
  EXPECT_TRUE(std::filesystem::exists(made));

  // The first entry again at the end: refused as a duplicate.
  const std::u16string nouns = NounDocument(2);
  const size_t start = nouns.find(u"\t<Entry>"), next = nouns.find(u"\t<Entry>", start + 1);
  const std::u16string text = nouns.substr(0, nouns.rfind(u"</DictEntryExportData>")) +
                              nouns.substr(start, next - start) + u"</DictEntryExportData>";
  std::string bytes = "\xFF\xFE";  // UTF-16 little-endian, as the exchange document is written
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  const std::string document = dir_ + "/words16.xml", fresh = dir_ + "/fresh.zruej";
  std::ofstream(document, std::ios::binary) << bytes;
  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "import", document, fresh}, &output), 1) << output;
  EXPECT_NE(output.find("refused wa: Entry already exists within the dictionary.\n"), std::string::npos) << output;
  EXPECT_NE(output.find("imported\n"), std::string::npos) << output;
  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "lookup", "wb", fresh}, &output), 0) << output;
  EXPECT_NE(output.find("\tNoun\twb\t猫\n"), std::string::npos) << output;

  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "lookup", "catalog", technical_}, &output), 0) << output;
  EXPECT_NE(output.find("\tNoun\tcatalog\t"), std::string::npos) << "the source form is shown: " << output;

  // A look-up or a watch naming no dictionary is a mistake of the command line: its usage, not
  // an empty answer (or a watch that never ends).
  for (const char* command : {"lookup", "watch"}) {
    std::vector<std::string> arguments = {ZR_ZRBROWSE, command};
    if (std::string(command) == "lookup") arguments.push_back("cat");
    EXPECT_EQ(RunProgram(arguments, &output), 2) << command << ": " << output;
    EXPECT_EQ(output.rfind("usage: zrbrowse", 0), 0u) << command << ": " << output;
  }
}

// zrbrowse create over a dictionary that holds words replaced it with an empty one and said
// "created"; an import of a damaged document into a new name left that new, empty dictionary.
TEST_F(BrowsingServerTest, ZrbrowseReplacesADictionaryOnlyWhenAskedAndAFailedImportLeavesNone) {
  const std::string words = dir_ + "/words.zruej", document = dir_ + "/words.xml";
  std::ofstream(document, std::ios::binary) << zr::Utf16ToUtf8(NounDocument(3));
  std::string output;
  ASSERT_EQ(RunProgram({ZR_ZRBROWSE, "import", document, words}, &output), 0) << output;
  const auto size = std::filesystem::file_size(words);

  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "create", words}, &output), 1) << output;
  EXPECT_NE(output.find("zrbrowse: " + words + " exists already; nothing was changed (give --replace"),
            std::string::npos)
      << output;
  EXPECT_EQ(std::filesystem::file_size(words), size);
  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "lookup", "wb", words}, &output), 0) << output;
  EXPECT_NE(output.find("\tNoun\twb\t"), std::string::npos) << "the words are still there: " << output;

  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "create", "--replace", words}, &output), 0) << output;
  EXPECT_EQ(output, "created\n");
  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "lookup", "wb", words}, &output), 0) << output;
  EXPECT_EQ(output.find("\tNoun\twb\t"), std::string::npos) << output;

  const std::string damaged = dir_ + "/damaged.xml", fresh = dir_ + "/fresh.zruej";
  std::ofstream(damaged, std::ios::binary) << "<?xml version=\"1.0\"?><DictEntryExportData><Entry><Noun>";
  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "import", damaged, fresh}, &output), 1) << output;
  EXPECT_NE(output.find("zrbrowse: Import failed"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(fresh)) << output;
}

// zrbrowse when a listed dictionary is missing, cut short or has a damaged entry: the look-up
// ends, and the tool prints the dictionary's error and fails (it used to wait without end, or stop
// the list without a word).
TEST_F(BrowsingServerTest, ZrbrowseNamesADictionaryThatCannotBeReadAndFails) {
  std::ifstream in(technical_, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const std::string half = dir_ + "/half.tdej", cut = dir_ + "/cut.tdej", missing = dir_ + "/missing.tdej";
  std::ofstream(half, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  // Without the translation record of its last fine part of speech ("take off").
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 20);
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"cat", missing}, "zrbrowse: " + missing},
      {{"cat", technical_, missing}, "zrbrowse: " + missing},
      {{"--mode", "AllEntries", "", half}, "zrbrowse: " + half + ": corrupt dictionary"},
      {{"take off", cut}, "zrbrowse: " + cut + ": corrupt dictionary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<std::string> argv = {ZR_ZRBROWSE, "lookup"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string output;
    EXPECT_EQ(RunProgram(argv, &output), 1) << output;
    EXPECT_NE(output.find(c.error), std::string::npos) << output;
  }
}

// Damage the reader's own checks cannot see: one flipped bit in a headword of a checked compiled
// dictionary is refused at open with the dictionary's name; the same file unchanged, and a user
// dictionary beside it, are searched as before.
TEST_F(BrowsingServerTest, DamageFoundAtOpenIsReportedWithTheDictionarysName) {
  std::ifstream in(technical_, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  zr::AppendCompiledChecksums(bytes);
  const std::string checked = dir_ + "/checked.tdej", flipped = dir_ + "/flipped.tdej";
  std::ofstream(checked, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string catalog = "catalog";
  auto text = std::search(bytes.begin(), bytes.end(), catalog.begin(), catalog.end());
  ASSERT_NE(text, bytes.end());
  text[1] ^= 0x01;  // "cbtalog"
  std::ofstream(flipped, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  std::string output;
  ASSERT_EQ(RunProgram({ZR_ZRBROWSE, "create", user_}, &output), 0) << output;
  const std::string document = dir_ + "/words.xml";
  std::ofstream(document, std::ios::binary) << zr::Utf16ToUtf8(NounDocument(300));
  ASSERT_EQ(RunProgram({ZR_ZRBROWSE, "import", document, user_}, &output), 0) << output;
  struct Case {
    std::string dictionary;
    int exitCode;
    std::string expected;
  } cases[] = {
      {checked, 0, "\tNoun\tcat\t"},
      {flipped, 1, "zrbrowse: " + flipped + ": corrupt dictionary: damaged file: bytes 0 to "},
      {user_, 0, "\tNoun\twa\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dictionary);
    EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "lookup", c.dictionary == user_ ? "wa" : "cat", c.dictionary}, &output),
              c.exitCode)
        << output;
    EXPECT_NE(output.find(c.expected), std::string::npos) << output;
  }
}

// Faults fixed, as zrbrowse users met them: a user dictionary with a block overwritten gave the
// entries that were left with exit 0; a document with a byte that is not UTF-8 was imported with
// the headword changed; an import that failed said 0x80040E01 and nothing more.
TEST_F(BrowsingServerTest, ZrbrowseSaysWhatIsDamagedOrUnreadable) {
  std::string output;
  ASSERT_EQ(RunProgram({ZR_ZRBROWSE, "create", user_}, &output), 0) << output;
  const std::string words = dir_ + "/words.xml";
  std::ofstream(words, std::ios::binary) << zr::Utf16ToUtf8(NounDocument(300));
  ASSERT_EQ(RunProgram({ZR_ZRBROWSE, "import", words, user_}, &output), 0) << output;
  const std::string damaged = dir_ + "/damaged.zruej";
  {
    std::ifstream in(user_, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 3u * 4096);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2 / 4096 * 4096), 4096, '\0');
    std::ofstream(damaged, std::ios::binary) << bytes;
  }
  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "lookup", "--mode", "AllEntries", "", damaged}, &output), 1) << output;
  EXPECT_NE(output.find("zrbrowse: " + damaged + ": damaged user dictionary: "), std::string::npos) << output;

  // "wa" with a byte that is not UTF-8 in it, in the document's first entry.
  std::string document = zr::Utf16ToUtf8(NounDocument(2));
  const size_t wa = document.find("<Singular>wa<");
  ASSERT_NE(wa, std::string::npos);
  document.insert(wa + 11, "\xFF");
  const std::string unreadable = dir_ + "/unreadable.xml", fresh = dir_ + "/fresh.zruej";
  std::ofstream(unreadable, std::ios::binary) << document;
  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "import", unreadable, fresh}, &output), 1) << output;
  EXPECT_NE(output.find("Invalid characters in field. line "), std::string::npos) << output;
  EXPECT_NE(output.find("U+FFFD, which stands for text that could not be read"), std::string::npos) << output;
  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "lookup", "--mode", "AllEntries", "", fresh}, &output), 0) << output;
  EXPECT_EQ(output.find("\twa"), std::string::npos) << output;
  EXPECT_NE(output.find("\twb\t"), std::string::npos) << output;

  const std::string broken = dir_ + "/broken.xml";
  std::ofstream(broken, std::ios::binary) << zr::Utf16ToUtf8(NounDocument(2)).substr(0, 200);
  EXPECT_EQ(RunProgram({ZR_ZRBROWSE, "import", broken, fresh}, &output), 1) << output;
  EXPECT_NE(output.find("zrbrowse: Import failed: the exchange document cannot be read: "), std::string::npos)
      << output;
  EXPECT_NE(output.find(", column "), std::string::npos) << output;
}

// An import's entries are there for the very next look-up, round after round: through a new
// browsing object made as the importer's goes (its dictionary opened while the importer's copy is
// being let go), through one made before the import and kept, and counted by the dictionary.
TEST_F(BrowsingServerTest, EveryImportedEntryIsFoundByTheLookUpThatFollowsAtOnce) {
  ComPtr<IDispatch> before = Browsing({zr::Utf8ToUtf16(user_)});
  ASSERT_TRUE(before);
  CreateUserDictionary(before);
  constexpr int kEntries = 200, kRounds = 6;
  zr::Bstr name{zr::Utf8ToUtf16(user_)};
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // Words of this round alone: "x" and the round's letter before the document's own suffix.
    std::u16string document = NounDocument(kEntries);
    const std::u16string from = u"<Singular>w", to = u"<Singular>x" + std::u16string(1, char16_t(u'a' + round));
    for (size_t at = document.find(from); at != std::u16string::npos; at = document.find(from, at + to.size()))
      document.replace(at, from.size(), to);
    {
      ComPtr<IDispatch> importer = Browsing({zr::Utf8ToUtf16(user_)});
      ASSERT_TRUE(importer);
      auto reports = MakeObject<ReportCollector>();
      zr::Bstr body{document};
      ASSERT_EQ(Facet<IDictionaryBrowsing_ExportImport>(importer)->Import(name.Get(), body.Get(), nullptr,
                                                                          reports->AsDispatch()),
                S_OK);
      EXPECT_TRUE(reports->Reports().empty());
    }
    const size_t stored = static_cast<size_t>(kEntries * (round + 1));
    auto fresh = Lookup(Browsing({zr::Utf8ToUtf16(user_)}), u"", u"SourceText", u"AllEntries");
    EXPECT_EQ(fresh->Dictionaries().size(), stored);
    EXPECT_EQ(fresh->Items().size(), stored) << "a failure came instead of results";
    auto kept = Lookup(before, to.substr(10) + u"a", u"SourceText", u"ExactMatch");
    EXPECT_EQ(kept->Translations(), std::vector<std::u16string>{u"猫"});
    ULONG count = 0;
    EXPECT_EQ(Facet<IDictionaryBrowsing_DictionaryInfo>(before)->get_NumberOfEntries(name.Get(), &count), S_OK);
    EXPECT_EQ(count, stored);
  }
}

TEST_F(BrowsingServerTest, AnImporterKilledMidwayLeavesEveryEntryWhole) {
  ComPtr<IDispatch> browsing = Browsing({zr::Utf8ToUtf16(user_)});
  ASSERT_TRUE(browsing);
  CreateUserDictionary(browsing);
  constexpr int kEntries = 100;
  const std::string document = dir_ + "/words.xml";
  std::ofstream(document, std::ios::binary) << zr::Utf16ToUtf8(NounDocument(kEntries));
  int output = -1;
  const pid_t importer = StartProgram({ZR_ZRBROWSE, "import", "--delay", "200", document, user_}, &output);
  ASSERT_GT(importer, 0);
  EXPECT_EQ(ReadLine(output).rfind("progress ", 0), 0u);
  kill(importer, SIGKILL);
  EXPECT_EQ(ExitStatus(importer), 128 + SIGKILL);
  close(output);

  // The engine goes on without its caller's progress object; every entry is stored whole, the
  // last ("wvc") among them.
  zr::Bstr name{zr::Utf8ToUtf16(user_)};
  auto info = Facet<IDictionaryBrowsing_DictionaryInfo>(browsing);
  EXPECT_TRUE(Within(20, [&] {
    ULONG count = 0;
    return SUCCEEDED(info->get_NumberOfEntries(name.Get(), &count)) && count == kEntries;
  }));
  EXPECT_EQ(Lookup(browsing, u"wvc", u"SourceText", u"ExactMatch")->Translations(), std::vector<std::u16string>{u"猫"});
  EXPECT_EQ(AddNoun(browsing, u"dog", u"イヌ"), S_OK);
}

}  // namespace
