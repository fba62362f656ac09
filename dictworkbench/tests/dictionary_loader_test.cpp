// The dictionary loader over fake preferences, engine, window and importers: missing files and
// their creation, the importer search with its one name dialog, the conversion on a worker, the
// ".jud" copy and the final check of system and other dictionaries.
#include "dictworkbench/dictionary_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "appframework/alerts.h"
#include "comdata/dictionary_locators.h"
#include "client/ui_language.h"
#include "idl/wordferry.idl.h"
#include "platform/com/activation.h"
#include "platform/com/apartment_wake.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

namespace {

namespace fs = std::filesystem;

// Kinds by suffix as an engine whose user dictionaries end in ".zruej" answers; the older
// ".zru" and ".jud" files count as user dictionaries too.
class SuffixNames : public DictionaryPreferences {
 public:
  bool IsSystemDictionaryName(const std::u16string& name) override { return EndsWith(name, {u".sd"}); }
  bool IsTechnicalDictionaryName(const std::u16string& name) override { return EndsWith(name, {u".td"}); }
  bool IsUserDictionaryName(const std::u16string& name) override {
    return EndsWith(name, {u".zruej", u".zru", u".jud"});
  }
  bool IsTMADictionaryName(const std::u16string& name) override { return EndsWith(name, {u".tma"}); }
  std::vector<std::u16string> GetDictionaryNames() override { return names; }
  std::vector<std::u16string> names;

 private:
  // The match is case-sensitive and looks at the end of the name, so "old.zruej" counts through
  // ".zruej" and not through ".zru". The length test comes first because the subtraction in the
  // next condition would wrap around for a name shorter than the suffix.
  static bool EndsWith(const std::u16string& name, std::initializer_list<std::u16string_view> suffixes) {
    for (std::u16string_view suffix : suffixes)
      if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return true;
    return false;
  }
};

// Validates a dictionary when its file exists (built-in names always), or as told.
class FakeLoaderPreferences : public LoaderPreferences {
 public:
  DictionaryPreferences& Names() override { return names; }
  std::vector<std::u16string> DictionarySuffixes() override { return {u".sd", u".td", u".zruej", u".tma"}; }
  // Answers in a fixed order: a result set in answers wins, then a built-in locator passes, then
  // the file on disk decides. The call is recorded before that, so refused names show up in
  // validated as well, and sinks[i] belongs to validated[i].
  HRESULT ValidateDictionary(const std::u16string& name, IDispatch* errorSink) override {
    validated.push_back(name);
    sinks.push_back(errorSink);
    if (auto told = answers.find(name); told != answers.end()) return told->second;
    if (IsBuiltinLocator(name)) return S_OK;
    // A file locator is turned into its plain path first, because the existence check works on a
    // path.
    const std::u16string path = IsFileLocator(name) ? DictionaryDisplayName(names, name) : name;
    return DictionaryFileExists(path) ? S_OK : E_FAIL;
  }
  SuffixNames names;
  std::map<std::u16string, HRESULT> answers;
  std::vector<std::u16string> validated;
  std::vector<IDispatch*> sinks;
};

class FakeLoaderEngine : public LoaderEngine {
 public:
  IDispatch* Object() override { return nullptr; }
  std::vector<std::u16string> DefaultDictionaryNames() override {
    // Stands for an engine that cannot list its defaults. The loader is expected to take this as
    // no objection and still open the system dictionary.
    if (failDefaults) throw zr::ComError(E_FAIL);
    return defaults;
  }
  // The path is noted before the result is checked, so a refused creation counts as an attempt. On
  // success an empty file is left on disk, which the later validation needs to find.
  void CreateNewUserDictionary(const std::u16string& path) override {
    created.push_back(path);
    zr::ThrowIfFailed(createResult);
    std::ofstream(zr::Utf16ToUtf8(path)) << "";
  }
  std::vector<std::u16string> defaults;
  bool failDefaults = false;
  HRESULT createResult = S_OK;
  std::vector<std::u16string> created;
};

// An importer that says whether it can convert and converts by writing the new file.
class FakeImporter : public zr::ComObject<zr::DualImpl<IUserDictImporter2>> {
 public:
  // S_FALSE is a success code in COM but means "no" here, so a caller that tests with SUCCEEDED
  // would wrongly go on to Convert.
  HRESULT CanConvert(BSTR path) override {
    asked.push_back(zr::BstrText(path));
    return canConvert;
  }
  // Notes the call before deciding its outcome, so failed attempts can be counted too. The new
  // file is written for exactly S_OK, which leaves no output behind for E_FAIL or S_FALSE.
  HRESULT Convert(BSTR oldPath, BSTR newPath, IDispatch*, IDispatch* errors, IDispatch* progressDispatch) override {
    converted.push_back(zr::BstrText(oldPath) + u" -> " + zr::BstrText(newPath));
    hadErrorSink = errors != nullptr;
    // Calls back into the progress object during the conversion, as a real importer would. The
    // answer is kept but not obeyed: a cancelled owner says E_ABORT, yet the file is still written
    // and convertResult returned, so noticing the cancellation is left to the loader.
    if (auto progress = zr::QueryAs<ISimpleTranslationProgress>(progressDispatch))
      progressAnswer = progress->NoteBytesProcessed(10);
    if (convertResult == S_OK) std::ofstream(zr::Utf16ToUtf8(zr::BstrText(newPath))) << "converted";
    return convertResult;
  }
  HRESULT canConvert = S_OK;
  HRESULT convertResult = S_OK;
  std::vector<std::u16string> asked, converted;
  bool hadErrorSink = false;
  HRESULT progressAnswer = S_OK;
};

// A progress owner that counts what the loader asks of it.
class FakeProgressOwner : public zr::ComObject<zr::DualImpl<ISimpleTranslationProgress>>,
                          public ProgressNotificationWndOwner {
 public:
  HRESULT get_NotificationFrequency(float* seconds) override {
    *seconds = 0.25f;
    return S_OK;
  }
  HRESULT NoteBytesProcessed(LONG) override { return cancelled ? E_ABORT : S_OK; }
  HRESULT Done(LONG) override { return S_OK; }
  wxWindow* GetParentWindow() override { return nullptr; }
  int GetShowThreshold() override { return 1; }
  std::string GetTitle() override { return "Converting Entries"; }
  std::string GetMessage() override { return "Processed %d"; }
  bool IsCancelled() override { return cancelled; }
  void SetCancelled(bool flag) override { cancelled = flag; }
  ISimpleTranslationProgress* GetProgressObject() override { return this; }
  void DestroyProgressWindow() override { ++destroyed; }
  bool IsWindowRequested() override { return false; }
  // Atomic because a conversion involves a worker thread besides the thread of the test, and the
  // flag may be read while the other side sets it.
  std::atomic<bool> cancelled{false};
  int destroyed = 0;
};

class FakeLoaderHost : public DictionaryLoaderHost {
 public:
  // The path comes in holding the loader's proposal and goes out holding the user's choice. The
  // proposal is recorded first, since a chosen name overwrites it. Returning false stands for the
  // cancelled dialog and leaves the path as it was.
  bool AskForUpgradedDictionaryName(const std::u16string& newSuffix, std::u16string& path) override {
    proposed.push_back(path);
    suffixes.push_back(newSuffix);
    if (!chosenName) return false;
    if (!chosenName->empty()) path = *chosenName;
    return true;
  }
  // The importers live in the apartment of the test's thread, so the worker's calls to them get
  // through when this thread serves them. A wait that did not pump would leave both threads
  // waiting for each other; the limit keeps a stuck worker from hanging the test for good.
  void WaitForWorker(SimpleOLECallThread& worker) override {
    ++waits;
    // A quit request ends the waiting whatever the worker is doing.
    if (quitAtOnce) return;
    worker.WaitPumping(20000);
  }
  zr::ComPtr<IDispatch> CreateImporter(const std::string& progId) override {
    created.push_back(progId);
    auto found = importers.find(progId);
    // A program ID that is registered but has no fake behind it yields an empty pointer, like a
    // class that cannot be created.
    if (found == importers.end()) return {};
    return zr::ComPtr<IDispatch>(static_cast<IDispatch*>(found->second.Get()));
  }
  // The loader gives the progress object back itself: nothing may arrive here.
  UiThreadPoster Poster() override {
    // The function handed over is dropped, not run, and just counted. The lambda holds its own
    // share of the counter, so a worker that outlasts the host can still call it.
    return [posted = posted](std::function<void()>) { ++*posted; };
  }

  // The name the user picks: unset cancels, empty keeps the proposal.
  std::optional<std::u16string> chosenName = std::u16string();
  bool quitAtOnce = false;
  std::map<std::string, zr::ComPtr<FakeImporter>> importers;
  std::vector<std::string> created;
  std::vector<std::u16string> proposed, suffixes;
  int waits = 0;
  std::shared_ptr<std::atomic<int>> posted = std::make_shared<std::atomic<int>>(0);
};

// The references held on a COM object now.
ULONG References(IUnknown* object) {
  // Release returns the count that is left, so the pair changes nothing and reports the present
  // number. An object held by one pointer of the fixture gives 1; a proxy still alive in a worker
  // makes it 2 or more.
  object->AddRef();
  return object->Release();
}

// Fixture in which a test fills request, prepares files, registry entries and fakes, calls Load
// and then compares the returned path, the alerts and what the fakes recorded. The request holds
// plain pointers to the other members, so it must not be used beyond the life of the fixture.
class DictionaryLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // A single-threaded apartment ties the fakes to this thread. Calls from a worker arrive when
    // this thread serves them, which is why the waiting loops below call ServeApartmentCalls.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    previousSink_ = CurrentAlertSink();
    SetAlertSink(&alerts);
    // The process ID keeps test processes that run side by side out of each other's folder.
    // Anything an earlier process with the same ID left there is removed next.
    folder = fs::temp_directory_path() / ("loader-test-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    request.preferences = &preferences;
    request.engine = &engine;
    request.errorSink = errorSink.Get();
  }
  void TearDown() override {
    // The workers give their proxies of this thread's objects back through this apartment.
    auto held = [&] {
      // One reference is the fixture's own pointer, so a count above 1 means somebody else still
      // holds the object. The test body has returned by now, and its local pointers are gone. An
      // importer that was replaced under the same program ID is no longer in the map and is not
      // watched here.
      bool any = References(errorSink.Get()) > 1;
      for (auto& [name, importer] : host.importers) any = any || References(importer.Get()) > 1;
      for (auto& owner : owners) any = any || References(owner.Get()) > 1;
      return any;
    };
    // Ends as soon as the last foreign reference is gone, and otherwise gives up after 5000 rounds
    // of at least a millisecond, about five seconds. The sleep lets the workers run between two
    // rounds of serving.
    for (int i = 0; i < 5000 && held(); ++i) {
      zr::ServeApartmentCalls();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(held());
    EXPECT_EQ(*host.posted, 0);
    // Releases of objects the test no longer holds may still be on their way.
    for (int i = 0; i < 50; ++i) {
      zr::ServeApartmentCalls();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The recorder is a member of the fixture and is about to be destroyed, so the global sink
    // must stop pointing at it first.
    SetAlertSink(previousSink_);
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed clean-up cannot keep
    // CoUninitialize from running.
    fs::remove_all(folder, ignored);
    CoUninitialize();
  }

  std::u16string Path(const std::string& name) { return zr::Utf8ToUtf16((folder / name).string()); }
  // Replaces a file that is already there. Binary mode keeps the size equal to the number of bytes
  // given, which the tests compare.
  void Write(const std::string& name, const std::string& bytes = "old entries") {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  // The entry is the key itself, with no value under it: for "D.Works" it is
  // ".zru\Conversion\.zruej\D.Works". Creating a key that exists just opens it, so registering the
  // same importer twice does no harm.
  static void RegisterImporter(const char* progId, const char* oldSuffix = ".zru") {
    HKEY key = nullptr;
    const std::string path = std::string(oldSuffix) + "\\Conversion\\.zruej\\" + progId;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // An importer needs both halves: the registry entry by which the loader finds the program ID,
  // and the object the host returns for it. A second call with the same ID replaces the object.
  zr::ComPtr<FakeImporter> AddImporter(const char* progId, HRESULT canConvert = S_OK, HRESULT convert = S_OK) {
    RegisterImporter(progId);
    auto importer = zr::MakeObject<FakeImporter>();
    importer->canConvert = canConvert;
    importer->convertResult = convert;
    host.importers[progId] = importer;
    return importer;
  }
  // The vector keeps the reference, so the plain pointer stays valid until the fixture goes, even
  // when the vector grows and moves its elements.
  FakeProgressOwner* MakeOwner() { return owners.emplace_back(zr::MakeObject<FakeProgressOwner>()).Get(); }
  std::u16string Load() { return LoadOrUpgradeDictionary(request, host); }
  std::vector<std::string> AlertTexts() const {
    std::vector<std::string> texts;
    for (const auto& alert : alerts.shown) texts.push_back(std::to_string(alert.alert) + " " + alert.text);
    return texts;
  }
  // Begins with the alert number in the form AlertTexts produces. The prefix "302 " is four
  // characters long, which the language test relies on when it cuts it off.
  std::string LoadFailed(const std::u16string& name) const {
    return "302 Attempt to load dictionary " + zr::Utf16ToUtf8(name) + " failed. It is damaged or missing.";
  }

  zr::TemporaryRegistry registry;
  zr::ui::RecordingAlertSink alerts;
  zr::ui::AlertSink* previousSink_ = nullptr;
  fs::path folder;
  FakeLoaderPreferences preferences;
  FakeLoaderEngine engine;
  zr::ComPtr<FakeProgressOwner> errorSink = zr::MakeObject<FakeProgressOwner>();  // any object will do
  FakeLoaderHost host;
  std::vector<zr::ComPtr<FakeProgressOwner>> owners;
  DictionaryLoadRequest request;
};

// Walks through missing files by kind. A user dictionary is made when creation is asked for and an
// engine is there; a ".tma" file is refused with an alert even then. The case without an engine
// differs from the others that fail in that no alert appears.
TEST_F(DictionaryLoaderTest, MissingFilesAreReportedOrCreatedByKind) {
  struct Case {
    const char* name;
    bool createIfMissing;
    bool engineThere;
    bool created;  // the engine was asked to make the file
    bool opened;
  };
  const Case cases[] = {
      {"mine.zruej", false, true, false, false},
      {"mine.zruej", true, true, true, true},
      {"mine.zruej", true, false, false, false},  // no engine: nothing made, nothing said
      {"memory.tma", true, true, false, false},   // only user dictionaries are made
      {"memory.tma", false, true, false, false},
      {"tech.td", true, true, false, false},  // not checked here: the validation refuses it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.createIfMissing ? " create" : "") + (c.engineThere ? "" : " no engine"));
    // The folder is emptied for every case because the second one leaves "mine.zruej" behind, and
    // the third would then find the file instead of missing it.
    fs::remove_all(folder);
    fs::create_directories(folder);
    alerts.shown.clear();
    engine.created.clear();
    request.path = Path(c.name);
    request.createIfMissing = c.createIfMissing;
    request.engine = c.engineThere ? &engine : nullptr;
    EXPECT_EQ(Load(), c.opened ? request.path : u"");
    EXPECT_EQ(engine.created.size(), c.created ? 1u : 0u);
    const bool silent = c.createIfMissing && !c.engineThere;
    EXPECT_EQ(AlertTexts(),
              c.opened || silent ? std::vector<std::string>{} : std::vector<std::string>{LoadFailed(request.path)});
  }
}

TEST_F(DictionaryLoaderTest, FailingCreationLeavesAsTheEnginesError) {
  engine.createResult = E_ACCESSDENIED;
  request.path = Path("mine.zruej");
  request.createIfMissing = true;
  try {
    // The engine's exception must pass through the loader unchanged. A normal return here is a
    // failure of the test, even if the path came back empty.
    Load();
    ADD_FAILURE() << "no exception";
  } catch (const zr::ComError& error) {
    EXPECT_EQ(error.Result(), E_ACCESSDENIED);
  }
}

// Five importers cover the outcomes in turn: A declines and is not asked to convert, B fails, C
// answers S_FALSE, which counts as not converted, D succeeds, and E must then be left alone. The
// leading letters spell out the order in which the test expects them to be tried.
TEST_F(DictionaryLoaderTest, TheUserNamesTheUpgradeOnceAndTheFirstConvertingImporterWins) {
  Write("old.zru");
  auto cannot = AddImporter("A.Cannot", S_FALSE);
  auto fails = AddImporter("B.Fails", S_OK, E_FAIL);
  auto falseAnswer = AddImporter("C.SaysFalse", S_OK, S_FALSE);
  auto works = AddImporter("D.Works");
  auto later = AddImporter("E.Later");
  FakeProgressOwner* owner = MakeOwner();
  request.progressOwner = owner;
  request.path = Path("old.zru");
  EXPECT_EQ(Load(), Path("old.zruej"));
  // One entry shows that the dialog came up once, although three importers then tried to convert
  // into that name.
  EXPECT_EQ(host.proposed, std::vector<std::u16string>{Path("old.zruej")});
  EXPECT_EQ(host.suffixes, std::vector<std::u16string>{u".zruej"});
  EXPECT_TRUE(cannot->converted.empty());
  const std::u16string conversion = Path("old.zru") + u" -> " + Path("old.zruej");
  for (FakeImporter* tried : {fails.Get(), falseAnswer.Get(), works.Get()})
    EXPECT_EQ(tried->converted, std::vector<std::u16string>{conversion});
  EXPECT_TRUE(later->converted.empty());
  EXPECT_TRUE(works->hadErrorSink);
  EXPECT_EQ(works->progressAnswer, S_OK);
  // The progress window is shared by the whole search and taken down once, not once per attempt.
  EXPECT_EQ(owner->destroyed, 1);
  EXPECT_TRUE(alerts.shown.empty());
  // Nine bytes is the length of "converted", so the file really is the one the importer wrote.
  EXPECT_EQ(fs::file_size(folder / "old.zruej"), 9u);
  // The name the conversion will write was checked without the error sink, the result with it.
  ASSERT_EQ(preferences.validated.size(), 2u);
  EXPECT_EQ(preferences.sinks[0], nullptr);
  EXPECT_EQ(preferences.validated[1], Path("old.zruej"));
  EXPECT_EQ(preferences.sinks[1], errorSink.Get());
}

TEST_F(DictionaryLoaderTest, TheImportersReadTheFilePathHoweverTheDictionaryWasNamed) {
  // The importers run in programs of their own: a locator is no file name to them.
  Write("old.zru");
  auto works = AddImporter("D.Works");
  for (const std::u16string& named : {Path("old.zru"), FileLocatorOf(Path("old.zru"))}) {
    // Clearing the record lets both passes expect exactly one conversion. In the second pass
    // "old.zruej" already exists from the first, and the importer is still asked to convert into
    // it.
    works->converted.clear();
    request.path = named;
    EXPECT_EQ(Load(), Path("old.zruej")) << zr::Utf16ToUtf8(named);
    EXPECT_EQ(works->converted, std::vector<std::u16string>{Path("old.zru") + u" -> " + Path("old.zruej")})
        << zr::Utf16ToUtf8(named);
  }
}

TEST_F(DictionaryLoaderTest, AChosenNameIsConvertedInto) {
  Write("old.zru");
  AddImporter("D.Works");
  // A name different from the proposal "old.zruej" shows that the user's choice is what reaches
  // the importer and comes back from the load.
  host.chosenName = Path("renamed.zruej");
  request.path = Path("old.zru");
  EXPECT_EQ(Load(), Path("renamed.zruej"));
  EXPECT_TRUE(fs::exists(folder / "renamed.zruej"));
}

// Both cases get as far as one conversion and end without an alert. In the second the importer
// reports S_OK and writes its file, so the empty result comes from the owner's cancelled flag and
// not from the importer.
TEST_F(DictionaryLoaderTest, NoConversionOpensNothingAndSaysNothing) {
  struct Case {
    const char* label;
    HRESULT convert;
    bool cancelInWindow;
  };
  const Case cases[] = {{"every importer fails", E_FAIL, false}, {"cancelled in the window", S_OK, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Write("old.zru");
    // The second round registers the same program ID again; the new object takes the place of the
    // failing one.
    auto importer = AddImporter("Only.Importer", S_OK, c.convert);
    FakeProgressOwner* progress = MakeOwner();
    progress->cancelled = c.cancelInWindow;
    request.progressOwner = progress;
    request.path = Path("old.zru");
    EXPECT_EQ(Load(), u"");
    EXPECT_EQ(importer->converted.size(), 1u);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(progress->destroyed, 1);
  }
}

// The dialog comes before any conversion or copy, so cancelling it leaves the disk untouched. The
// ".zru" file goes the way of the importers and the ".jud" file the way of the plain copy, and
// both must end in the same alert.
TEST_F(DictionaryLoaderTest, CancellingTheNameDialogAlertsAndOpensNothing) {
  struct Case {
    const char* file;
    bool importer;
  };
  const Case cases[] = {{"old.zru", true}, {"old.jud", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    alerts.shown.clear();
    Write(c.file);
    zr::ComPtr<FakeImporter> importer;
    if (c.importer) importer = AddImporter("Only.Importer");
    host.chosenName.reset();
    request.path = Path(c.file);
    EXPECT_EQ(Load(), u"");
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"302 Attempt to upgrade the user dictionary failed."});
    if (importer) {
      EXPECT_TRUE(importer->converted.empty());
    }
    EXPECT_FALSE(fs::exists(folder / "old.zruej"));
  }
}

// A ".jud" file needs no importer: its bytes are copied under the chosen name. Unlike the
// conversion, the dialog opens with an empty proposal.
TEST_F(DictionaryLoaderTest, AJudFileIsCopiedUnderTheChosenNameAndAnExistingNameKept) {
  Write("old.jud", std::string(2500, 'j'));
  host.chosenName = Path("copy.zruej");
  request.path = Path("old.jud");
  EXPECT_EQ(Load(), Path("copy.zruej"));
  EXPECT_EQ(host.proposed, std::vector<std::u16string>{u""});
  EXPECT_EQ(fs::file_size(folder / "copy.zruej"), 2500u);

  // Chosen again onto the name that now exists: the file there is used as it is.
  Write("old.jud", "other");
  EXPECT_EQ(Load(), Path("copy.zruej"));
  // The source now holds the five bytes of "other", so a size still at 2500 proves that the
  // existing file was not overwritten.
  EXPECT_EQ(fs::file_size(folder / "copy.zruej"), 2500u);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// The loader raises no alert of its own for the failed copy. It goes on with the chosen name, the
// validation finds no file there, and the alert therefore names the target and not the source.
TEST_F(DictionaryLoaderTest, AFailedCopyLeavesNoFileAndTheValidationReportsIt) {
  Write("old.jud");
  // A folder that does not exist takes no file, whoever runs the test.
  host.chosenName = Path("gone/copy.zruej");
  request.path = Path("old.jud");
  EXPECT_EQ(Load(), u"");
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{LoadFailed(Path("gone/copy.zruej"))});
  // Calls the copy directly with a missing source: it must return false and must not leave an
  // empty target. The count of one that follows is "old.jud" alone.
  EXPECT_FALSE(CopyDictionaryFile((folder / "missing.jud").string(), (folder / "copy.zruej").string()));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The fake validation accepts every built-in locator, so the refusal of "Main.sd" can come from
// nothing but the engine's list. When reading that list throws, the dictionary is opened all the
// same.
TEST_F(DictionaryLoaderTest, SystemDictionariesMustBeAmongTheEnginesDefaults) {
  struct Case {
    const char* label;
    std::vector<std::u16string> defaults;
    bool failDefaults;
    bool opened;
  };
  const Case cases[] = {
      {"listed", {u"builtin://Main.sd"}, false, true},
      {"not listed", {u"builtin://Other.sd"}, false, false},
      {"defaults unreadable", {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    alerts.shown.clear();
    engine.defaults = c.defaults;
    engine.failDefaults = c.failDefaults;
    request.path = u"builtin://Main.sd";
    EXPECT_EQ(Load(), c.opened ? u"builtin://Main.sd" : u"");
    EXPECT_EQ(AlertTexts(), c.opened ? std::vector<std::string>{} : std::vector<std::string>{LoadFailed(u"Main")});
  }
}

TEST_F(DictionaryLoaderTest, TheFinalValidationDecides) {
  Write("tech.td");
  struct Case {
    HRESULT answer;
    bool opened;
  };
  // S_FALSE is a success code and opens the dictionary; a failing HRESULT refuses it. The file
  // exists in all three cases, so the answer set below is what makes the difference.
  for (const Case& c : {Case{S_OK, true}, Case{S_FALSE, true}, Case{E_FAIL, false}}) {
    SCOPED_TRACE(c.answer);
    alerts.shown.clear();
    preferences.answers[Path("tech.td")] = c.answer;
    request.path = Path("tech.td");
    EXPECT_EQ(Load(), c.opened ? Path("tech.td") : u"");
    EXPECT_EQ(AlertTexts().size(), c.opened ? 0u : 1u);
  }
}

TEST_F(DictionaryLoaderTest, TheLoadFailureNamesTheFileInEachLanguage) {
  // The percent sign and "%s" in the name would be garbled or read as a placeholder if the
  // finished text went through a formatting function again.
  const std::u16string path = Path("100% %s.zruej");
  request.path = path;
  const std::string expected[] = {
      LoadFailed(path).substr(4),
      "辞書 " + zr::Utf16ToUtf8(path) + " のロードに失敗しました。この辞書は壊れているか、あるいは存在しません。",
      "Falló el intento de cargar el diccionario " + zr::Utf16ToUtf8(path) + ". Falta o está dañado."};
  for (int language = 0; language < 3; ++language) {
    UILanguageState::Instance().Change(language);
    alerts.shown.clear();
    EXPECT_EQ(Load(), u"");
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].text, expected[language]);
  }
  // The language state is shared by the whole process; left at 2, it would give later tests
  // Spanish texts.
  UILanguageState::Instance().Change(0);
}

// The host returns from the wait at once, so the load ends while the worker's call to the importer
// is still pending. With no conversion reported by then, the result is empty, and the progress
// window is closed all the same.
TEST_F(DictionaryLoaderTest, AQuitEndsTheWaitAndTheFlagsOfThatMomentDecide) {
  Write("old.zru");
  auto importer = AddImporter("Only.Importer");
  FakeProgressOwner* progress = MakeOwner();
  request.progressOwner = progress;
  host.quitAtOnce = true;
  request.path = Path("old.zru");
  // The importer's call needs this thread, which stopped waiting before serving it.
  EXPECT_EQ(Load(), u"");
  EXPECT_EQ(host.waits, 1);
  EXPECT_EQ(progress->destroyed, 1);
  EXPECT_TRUE(importer->converted.empty());
  // The worker goes on to its end on its own.
  for (int i = 0; i < 5000 && importer->converted.empty(); ++i) {
    zr::ServeApartmentCalls();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The worker finishes its one conversion after the load has returned, so what it uses must
  // outlive the call to Load.
  EXPECT_EQ(importer->converted.size(), 1u);
}

}  // namespace

// The list must consist of exactly one code, and that code must be 11. A second 11 is already too
// much, as is another code beside it, and an empty list does not count either.
TEST(RefusedDictionarySetTest, OnlyALoneMissingSystemDictionaryKeepsTheAddedDictionary) {
  const struct {
    std::vector<int32_t> codes;
    bool kept;
  } cases[] = {{{}, false}, {{11}, true}, {{12}, false}, {{11, 11}, false}, {{13, 11}, false}};
  for (const auto& c : cases) EXPECT_EQ(KeepsRefusedDictionarySet(c.codes), c.kept) << c.codes.size();
}
