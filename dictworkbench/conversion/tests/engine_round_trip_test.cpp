// The old-format round trip through the engine program (verbatrix) in a private registry: a user
// dictionary's entries written as old-format lines, converted back into the exchange document,
// imported into an empty user dictionary and written again give the same lines.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "dictworkbench/conversion/conversion_vocabulary.h"
#include "dictworkbench/conversion/conversion_writers.h"
#include "dictworkbench/conversion/export_lines.h"
#include "dictworkbench/conversion/tab_import.h"
#include "dictworkbench/conversion/worker_threads.h"
#include "dictworkbench/errors/error_sink.h"
#include "dictworkbench/panes/export_entries.h"
#include "platform/com/apartment_wake.h"
#include "dictworkbench/conversion/tests/conversion_test_support.h"
#include "engine/browsing/browsing_client.h"
#include "engine/browsing/editor_menus.h"
#include "engine/browsing/lookup_failure.idl.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "idl/browsing.idl.h"
#include "idl/translation_io.idl.h"

namespace {

using zr::Bstr;
using zr::ComPtr;

// Collects the entries of a look-up, the failures that ended it early and its end.
class EntryCollector : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingLookupResultCallback>> {
 public:
  HRESULT LookupResult(IDispatch* item) override {
    std::lock_guard hold(lock_);
    if (!item) {
      ended_ = true;
    } else if (auto failure = zr::QueryAs<IDictionaryLookupFailure>(item)) {
      Bstr name, text;
      LONG code = 0;
      failure->get_dictionaryName(name.ReleaseAndGetAddressOf());
      failure->get_ErrorCode(&code);
      failure->get_Description(text.ReleaseAndGetAddressOf());
      ADD_FAILURE() << "the look-up failed on \"" << zr::Utf16ToUtf8(name.Text()) << "\": " << std::hex << code << " "
                    << zr::Utf16ToUtf8(text.Text());
    } else if (auto entry = zr::QueryAs<IDictionaryLookupResultEntry>(item)) {
      entries_.push_back(entry);
    }
    return S_OK;
  }
  bool Ended() {
    std::lock_guard hold(lock_);
    return ended_;
  }
  std::vector<ComPtr<IDictionaryLookupResultEntry>> Entries() {
    std::lock_guard hold(lock_);
    return entries_;
  }

 private:
  std::mutex lock_;
  bool ended_ = false;
  std::vector<ComPtr<IDictionaryLookupResultEntry>> entries_;
};

// The record of one look-up result read from the engine's entry, as the workbench caches it.
class EngineRecord : public ExportEntryRecord {
 public:
  EngineRecord(ComPtr<IDictionaryLookupResultEntry> entry, SchemaLists& lists) : entry_(std::move(entry)) {
    pos_ = Text(&IDictionaryLookupResultEntry::get_SourcePartOfSpeech);
    subPos_ = Text(&IDictionaryLookupResultEntry::get_SourceSubPartOfSpeech);
    source_ = FirstForm(&IDictionaryLookupResultEntry::get_SourceInflection, lists.GetSourceInflectionNames(pos_));
    const std::u16string translationPos = Text(&IDictionaryLookupResultEntry::get_TranslationPartOfSpeech);
    translation_ = FirstForm(&IDictionaryLookupResultEntry::get_TranslationInflection,
                             lists.GetTranslationInflectionNames(translationPos));
  }
  std::u16string SourceText() const override { return source_; }
  std::u16string TranslationText() const override { return translation_; }
  std::u16string SourcePartOfSpeech() const override { return pos_; }
  std::u16string SourceSubPartOfSpeech() const override { return subPos_; }
  bool IsPreferredPOS() const override {
    auto ud = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry_.Get());
    LONG preferred = 0;
    return ud && SUCCEEDED(ud->get_PreferredPOS(&preferred)) && preferred != 0;
  }
  float GetLearningCount(const std::u16string& name) const override {
    auto learning = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(entry_.Get());
    Bstr n{name};
    float count = 0;
    if (!learning || FAILED(learning->get_LearningCount(n.Get(), &count))) return -2.0f;
    return count;
  }
  ComPtr<IDictionaryLookupResultEntry> GetEntry() const override { return entry_; }

 private:
  std::u16string Text(HRESULT (IDictionaryLookupResultEntry::*get)(BSTR*)) {
    Bstr text;
    EXPECT_EQ((entry_.Get()->*get)(text.ReleaseAndGetAddressOf()), S_OK);
    return text.Text();
  }
  std::u16string FirstForm(HRESULT (IDictionaryLookupResultEntry::*get)(BSTR, VARIANT*),
                           const std::vector<std::u16string>& names) {
    if (names.empty()) return {};
    Bstr name{names.front()};
    zr::Variant forms;
    if (FAILED((entry_.Get()->*get)(name.Get(), forms.ReleaseAndGetAddressOf()))) return {};
    return FirstString(*forms.Get());
  }

  ComPtr<IDictionaryLookupResultEntry> entry_;
  std::u16string pos_, subPos_, source_, translation_;
};

// Every report of an import is a refused or changed entry: the test fails with its text.
class Reports : public zr::ComObject<zr::DualImpl<ITranslationError>> {
 public:
  HRESULT LogError(LONG severity, LONG code, VARIANT, VARIANT, VARIANT, VARIANT, BSTR text) override {
    ADD_FAILURE() << "import report " << severity << " " << code << " " << zr::Utf16ToUtf8(zr::BstrText(text));
    return S_OK;
  }
};

class EngineRoundTripTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    VerbatrixServerTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDictionaryBrowsingFinder,
                               reinterpret_cast<void**>(finder_.GetAddressOf())),
              S_OK);
  }

  ComPtr<IDispatch> Browsing(std::vector<std::u16string> dictionaries) {
    auto prefs = zr::MakeObject<DictionaryListPreferences>(dictionaries);
    ComPtr<IDispatch> browsing;
    EXPECT_EQ(finder_->GetDictionaryBrowsingInterface(prefs.Get(), browsing.GetAddressOf()), S_OK);
    return browsing;
  }

  // A new, empty user dictionary.
  std::u16string NewDictionary(const std::string& name) {
    const std::u16string path = zr::Utf8ToUtf16(runtime_ + "/" + name);
    auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(Browsing({}).Get());
    Bstr file{path};
    EXPECT_TRUE(editing && editing->CreateNewUserDictionary(file.Get()) == S_OK);
    return path;
  }

  void Import(const std::u16string& dictionary, const std::u16string& document) {
    auto facet = zr::QueryAs<IDictionaryBrowsing_ExportImport>(Browsing({dictionary}).Get());
    ASSERT_TRUE(facet);
    Bstr name{dictionary}, text{document};
    auto reports = zr::MakeObject<Reports>();
    ASSERT_EQ(facet->Import(name.Get(), text.Get(), nullptr, static_cast<ITranslationError*>(reports.Get())), S_OK);
  }

  // Every entry of the dictionary, found through `browsing` (one over the dictionary alone).
  std::vector<ComPtr<IDictionaryLookupResultEntry>> AllEntries(IDispatch* browsing) {
    auto lookup = zr::QueryAs<IDictionaryBrowsing_Lookup>(browsing);
    if (!lookup) return {};
    auto collector = zr::MakeObject<EntryCollector>();
    Bstr text(u""), on(u"SourceText"), mode(u"AllEntries"), pos(u"AnyPOS");
    EXPECT_EQ(lookup->Lookup(text.Get(), on.Get(), mode.Get(), pos.Get(), collector.Get()), S_OK);
    EXPECT_TRUE(Within(120, [&] { return collector->Ended(); }));
    return collector->Entries();
  }

  // The old-format lines of every entry of the dictionary, sorted.
  std::vector<std::u16string> ExportLines(const std::u16string& dictionary) {
    ComPtr<IDispatch> browsing = Browsing({dictionary});
    auto lookup = zr::QueryAs<IDictionaryBrowsing_Lookup>(browsing.Get());
    if (!lookup) return {};
    ComPtr<IDispatch> schema;
    EXPECT_EQ(lookup->get_DictionaryBrowsingSchema(schema.GetAddressOf()), S_OK);
    conversion_testing::EngineSchemaLists lists;
    lists.face = zr::QueryAs<IDictionaryBrowsingSchema>(schema.Get());
    std::vector<std::u16string> lines;
    for (const auto& entry : AllEntries(browsing.Get()))
      lines.push_back(FormatOldExportLine(EngineRecord(entry, lists), lists));
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  // The exchange document of old-format lines, as the import of such a file makes it.
  std::u16string Convert(const std::vector<std::u16string>& lines) {
    std::u16string text = std::u16string(kHeaderFormatA2) + u"\n";
    for (const std::u16string& line : lines) text += line.substr(0, line.size() - 2) + u"\n";
    conversion_testing::EngineSchemaLists lists;
    return OldFormatConversionWriter(lists).ConvertText(text, nullptr);
  }

  ComPtr<IDictionaryBrowsingFinder> finder_;
};

// Old-format lines of every kind of field. A verb translation that can inflect in several ways
// names its pattern: the engine's first one.
std::vector<std::u16string> OldFormatFixture() {
  const JapaneseInflectionChoices choices =
      JapaneseInflectionMenu(u"Verb", u"VT", u"PrepositionType_NotApplicable", u"Adj_NotApplicable", u"書く");
  const std::u16string pattern = choices.choice == eJPOSChoices_OK ? choices.forms.front() : u"";
  return {
      u"sprint\t書く\tVT\tsprinted\tsprinted\tsprints\tsprinting\tを\tP\t" + pattern +
          u"\t0.500000\t\t-0.250000\t\t\t\t"
          u"action human\tabstract\tplace\r\n",
      u"glance at\t書く\tVT_PREP\t\t\t\t\tを\tN\t" + pattern + u"\t\t\t\t\t\tに\t\t\t\r\n",
      u"walrus\t海象\tNOUN\twalruses\t\t\t\t\tN\t\t\t\t\t\t\t\tanimate\t\t\r\n",
      u"crimson\t赤い\tADJ\t\t\t\t\t\tP\t\t\t\t\t\t\t\t\t\t\r\n",
      u"fond of\t赤い\tADJ_PREP\t\t\t\t\tが\tN\t\t\t\t\t\t\t\t\t\t\r\n",
      u"swiftly\t速く\tADV\t\t\t\t\t\tN\t\t\t\t\t\t\t\t\t\t\r\n",
      u"whereas\tそして\tCONJ\t\t\t\t\t\tN\t\t\t\t\t\t\t\t\t\t\r\n",
  };
}

TEST_F(EngineRoundTripTest, OldFormatLinesComeBackUnchanged) {
  // The fixture dictionary, itself imported from old-format lines.
  const std::vector<std::u16string> fixture = OldFormatFixture();
  const std::u16string from = NewDictionary("from.zruej");
  Import(from, Convert(fixture));
  const std::vector<std::u16string> first = ExportLines(from);
  ASSERT_EQ(first.size(), fixture.size());

  const std::u16string to = NewDictionary("to.zruej");
  Import(to, Convert(first));
  const std::vector<std::u16string> second = ExportLines(to);
  EXPECT_EQ(second, first);
}

// The workbench's answers to the tab-separated import: dialog 811 confirmed as it opens.
class ConfirmingHost : public TabImportHost {
 public:
  std::u16string EngineFullName() override { return u"Zorvander Verbatrix"; }
  std::u16string SourceLanguageName() override { return u"English"; }
  std::u16string TranslationLanguageName() override { return u"Japanese"; }
  SchemaLists& Schema() override { return lists; }
  void ShowWarning(const std::string& text) override { ADD_FAILURE() << text; }
  bool RunConversionFieldsDialog(ConversionFieldsRequest&) override { return true; }
  conversion_testing::EngineSchemaLists lists;
};

class CountingWindow : public ProgressWindow {
 public:
  void SetProgressCount(int count) override { counts.push_back(count); }
  std::vector<int> counts;
};

// The bytes the worker takes: the document in UTF-16 LE with its zero character.
std::string WorkerBytes(const std::u16string& document) {
  std::string bytes;
  for (char16_t c : document + u'\0') bytes += static_cast<char>(c & 0xFF), bytes += static_cast<char>(c >> 8);
  return bytes;
}

// The exchange document of tab-separated rows, as the import of such a file makes it.
std::u16string TabDocument(std::string file) {
  file.append(2, '\0');
  ConfirmingHost host;
  return ConvertTabSeparatedText(reinterpret_cast<const unsigned char*>(file.data()), file.size(), host);
}

// An import through the worker: the engine refuses no entry (every report fails the test),
// reports its progress back, and a look-up right after the worker ended finds every row. A
// cancelled import still runs to its end in the engine, so Cancel changes only what the worker
// says.
struct WorkerImportCase {
  int rows;
  bool cancelAtFirstProgress;
};

// Serves the apartment until `object` has no reference but the caller's, for at most `limit`;
// whether it came to that.
bool HeldOnlyByCaller(IUnknown* object, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    object->AddRef();
    if (object->Release() == 1) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    zr::ServeApartmentCalls();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class WorkerImportTest : public EngineRoundTripTest, public ::testing::WithParamInterface<WorkerImportCase> {};

TEST_P(WorkerImportTest, EveryRowIsFoundRightAfterTheImport) {
  const WorkerImportCase c = GetParam();
  std::string file;
  for (int i = 0; i < c.rows; ++i) file += "word" + std::to_string(i) + "\t語" + std::to_string(i) + "\tNoun\n";
  const std::u16string document = TabDocument(file);
  ASSERT_FALSE(document.empty());
  const std::string bytes = WorkerBytes(document);

  const std::u16string dictionary = NewDictionary("imported.zruej");
  CountingWindow* window = nullptr;
  auto progress =
      zr::MakeObject<MyProgressNotificationWindow>(0.25f, 1000, reinterpret_cast<wxWindow*>(1), "Importing Entries",
                                                   "Processed %d bytes", [&](ProgressNotificationWndOwner&) {
                                                     auto made = std::make_unique<CountingWindow>();
                                                     window = made.get();
                                                     return made;
                                                   });
  progress->CreateProgressWindow();
  std::vector<std::function<void()>> posted;
  std::mutex postedLock;
  auto worker =
      ImportThread::Create(dictionary, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                           Browsing({dictionary}).Get(), nullptr, progress.Get(), [&](std::function<void()> work) {
                             std::lock_guard hold(postedLock);
                             posted.push_back(std::move(work));
                           });
  worker->Start();
  bool cancelled = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  while (!worker->WaitPumping(50)) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    if (c.cancelAtFirstProgress && !cancelled && progress->Processed() > 0) cancelled = worker->Cancel();
  }
  EXPECT_EQ(worker->Failed(), cancelled) << std::hex << worker->Result();
  EXPECT_EQ(cancelled, c.cancelAtFirstProgress);
  // The engine reported its progress through the marshalled object, on this thread.
  EXPECT_GE(progress->Processed(), c.rows);
  ASSERT_NE(window, nullptr);
  // A cancelled import's window shows no more counts.
  if (!cancelled) {
    EXPECT_FALSE(window->counts.empty());
  }
  // The worker ends here once its thread has let it go, so nothing is posted after this.
  while (worker.use_count() > 1) zr::ServeApartmentCalls();
  worker.reset();
  for (auto& work : posted) work();

  EXPECT_EQ(AllEntries(Browsing({dictionary}).Get()).size(), static_cast<size_t>(c.rows));
  // The engine lets go of the progress object in a message of its own, which a loaded machine may
  // deliver after the import's end: the test ends holding the only reference.
  EXPECT_TRUE(HeldOnlyByCaller(progress.Get(), std::chrono::seconds(60)));
}

INSTANTIATE_TEST_SUITE_P(Rows, WorkerImportTest,
                         ::testing::Values(WorkerImportCase{1000, false}, WorkerImportCase{3000, true}),
                         [](const auto& info) {
                           return "Rows" + std::to_string(info.param.rows) +
                                  (info.param.cancelAtFirstProgress ? "Cancelled" : "");
                         });

// What the workbench's error sink hands on, from whichever thread the sink is called or let go on.
class RecordingReceiver : public workbench::UDTranslationErrorHelperClass::ErrorCallback {
 public:
  void NoteError(const workbench::LoggedError& error) override {
    std::lock_guard lock(mutex);
    errors.push_back(error);
  }
  void LoggingBoundary(bool listMode) override {
    std::lock_guard lock(mutex);
    boundaries.push_back(listMode);
  }
  size_t BoundaryCount() {
    std::lock_guard lock(mutex);
    return boundaries.size();
  }
  std::mutex mutex;  // guards the members below
  std::vector<workbench::LoggedError> errors;
  std::vector<bool> boundaries;
};

// Entries the engine refuses (here: already in the dictionary) reach the workbench's receiver
// through the error sink the worker carries, each naming its entry and the dictionary.
TEST_F(EngineRoundTripTest, RefusedEntriesOfAnImportReachTheErrorReceiver) {
  const std::string bytes = WorkerBytes(TabDocument("heron\t鷺\tNoun\nstork\tこうのとり\tNoun\n"));
  const std::u16string dictionary = NewDictionary("birds.zruej");
  RecordingReceiver receiver;
  auto importOnce = [&] {
    const size_t boundariesBefore = receiver.BoundaryCount();
    auto sink = zr::ComPtr<workbench::UDTranslationErrorHelperClass>::Adopt(
        new workbench::UDTranslationErrorHelperClass(true, dictionary, &receiver));
    auto worker = ImportThread::Create(dictionary, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                       Browsing({dictionary}).Get(), sink.Get(), nullptr,
                                       [](std::function<void()> work) { work(); });
    worker->Start();
    ASSERT_TRUE(worker->WaitPumping(60000));
    EXPECT_FALSE(worker->Failed()) << std::hex << worker->Result();
    while (worker.use_count() > 1) zr::ServeApartmentCalls();
    worker.reset();
    // The sink closes its list once the engine lets it go, which may come a moment later: the
    // receiver must outlive it.
    sink.Reset();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (receiver.BoundaryCount() < boundariesBefore + 2 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(receiver.BoundaryCount(), boundariesBefore + 2) << "the engine let go of the sink";
  };
  importOnce();
  EXPECT_TRUE(receiver.errors.empty());
  importOnce();
  ASSERT_EQ(receiver.errors.size(), 2u);
  for (const workbench::LoggedError& error : receiver.errors) {
    EXPECT_TRUE(error.fromListMode);
    EXPECT_EQ(error.context, dictionary);
    EXPECT_TRUE(error.details) << error.message;
    EXPECT_FALSE(error.message.empty());
  }
  // Each sink opens its list and closes it once the engine lets it go, in list mode.
  EXPECT_EQ(receiver.boundaries.size(), 4u);
  EXPECT_EQ(std::count(receiver.boundaries.begin(), receiver.boundaries.end(), false), 0);
}

// The workers' own road: the entries exported as the exchange document by the export worker
// (as Copy and Export Entries do) and that document imported by the import worker into an empty
// dictionary give the same entries.
TEST_F(EngineRoundTripTest, WorkersExchangeDocumentReimportsUnchanged) {
  const std::u16string from = NewDictionary("xml-from.zruej");
  Import(from, Convert(OldFormatFixture()));
  ComPtr<IDispatch> browsing = Browsing({from});
  std::vector<ComPtr<IDispatch>> entries;
  for (const auto& entry : AllEntries(browsing.Get())) entries.push_back(ComPtr<IDispatch>(entry.Get()));
  ASSERT_EQ(entries.size(), OldFormatFixture().size());
  const ExportEntriesFunction exporter = [](IDispatch* target, const std::vector<ComPtr<IDispatch>>& objects,
                                            IDispatch* progress) {
    std::vector<IDispatch*> pointers;
    for (const auto& object : objects) pointers.push_back(object.Get());
    return ExportEntriesToText(zr::QueryAs<IDictionaryBrowsing_ExportImport>(target), pointers, progress);
  };
  const UiThreadPoster runNow = [](std::function<void()> work) { work(); };
  auto exportWorker = ExportThread::Create(entries, u"", browsing.Get(), nullptr, exporter, runNow);
  exportWorker->Start();
  ASSERT_TRUE(exportWorker->WaitPumping(60000));
  ASSERT_FALSE(exportWorker->Failed()) << std::hex << exportWorker->Result();
  const std::u16string document = exportWorker->ExportText();
  ASSERT_NE(document.find(u"DictEntryExportData"), std::u16string::npos);

  const std::u16string to = NewDictionary("xml-to.zruej");
  const std::string bytes = WorkerBytes(document);
  auto importWorker = ImportThread::Create(to, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                           Browsing({to}).Get(), nullptr, nullptr, runNow);
  importWorker->Start();
  ASSERT_TRUE(importWorker->WaitPumping(60000));
  EXPECT_FALSE(importWorker->Failed()) << std::hex << importWorker->Result();
  EXPECT_EQ(ExportLines(to), ExportLines(from));
}

}  // namespace
