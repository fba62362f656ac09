// Tests of opening the dictionaries a preference set names, through a preferences object as the
// engine uses it.
#include "engine/server/dictionary_loading.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/common/file_helpers.h"
#include "engine/server/browsing_dictionaries.h"
#include "engine/server/dictionary_naming.h"
#include "engine/server/error_table.h"
#include "engine/server/in_process_preferences.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/tests/preferences_test_support.h"
#include "engine/userdict/tests/entry_fixtures.h"
#include "engine/userdict/ud_file.h"
#include "platform/registry/temporary_registry.h"

namespace {

using zr::MakeObject;
using zr::testing::RecordingErrorLogger;

class DictionaryLoading : public ::testing::Test {
 protected:
  DictionaryLoading() {
    loader_ = std::make_shared<EngineDictionaryLoader>(ZR_SHARE_DIR);
    prefs_ = zr::testing::NewPreferences(loader_);
    FillDefaultPreferences(PreferencesAccessor(Prefs()));
    Set(u"UseLearning", u"0");
    // A folder for each test: the engine remembers for the whole process which weights files it
    // has told of, so two tests must never name the same file.
    static int tests = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("zr-dictload-" + std::to_string(getpid()) + "-" + std::to_string(++tests));
    std::filesystem::create_directories(folder_);
  }
  ~DictionaryLoading() override { std::filesystem::remove_all(folder_); }

  IDispatch* Prefs() { return static_cast<ITranslationPreferences2*>(prefs_.Get()); }
  void Set(std::u16string_view name, std::u16string_view value) { zr::testing::Set(*prefs_, name, value); }
  void SetList(const std::vector<std::u16string>& names) { PreferencesAccessor(Prefs()).SetDictionaryNames(names); }
  std::u16string InFolder(const char* name) { return zr::Utf8ToUtf16((folder_ / name).string()); }

  // Decodes the set; the HRESULT it fails with, or S_OK with the record in `decoded`.
  HRESULT Decode(std::shared_ptr<const DecorePrefs>* decoded = nullptr) {
    std::shared_ptr<const DecorePrefs> record;
    const HRESULT hr = prefs_->GetCachedDecorePrefs(logger_->AsDispatch(), &record, FALSE);
    if (decoded) *decoded = record;
    return hr;
  }

  static bool HaveSystemDictionary() {
    return std::filesystem::exists(std::filesystem::path(ZR_SHARE_DIR) / kSystemDictionaryFileName);
  }

  zr::TemporaryRegistry registry_;
  std::shared_ptr<EngineDictionaryLoader> loader_;
  zr::ComPtr<TranslationPreferences> prefs_;
  zr::ComPtr<RecordingErrorLogger> logger_ = MakeObject<RecordingErrorLogger>();
  std::filesystem::path folder_;
};

TEST_F(DictionaryLoading, DefaultPreferencesOpenTheSystemDictionaryFromTheDataFolder) {
  if (!HaveSystemDictionary()) GTEST_SKIP() << "the build has no system dictionary";
  std::shared_ptr<const DecorePrefs> record;
  ASSERT_EQ(Decode(&record), S_OK);
  ASSERT_EQ(record->dictionaries.size(), 1u);
  EXPECT_EQ(record->loadedLocators, (std::vector<std::string>{kSystemDictionaryLocator}));
  EXPECT_TRUE(IsSystemDictionaryID(record->loadedIDs.at(0)));
  EXPECT_EQ(record->core.dictionaries.size(), 1u);
  EXPECT_TRUE(logger_->errors.empty());

  // The caller's numbers: the system dictionary is first in the list.
  InProcessPreferences preferences(Prefs(), nullptr, false, loader_);
  EXPECT_EQ(preferences.GetDictionaryIndex().MapID(record->loadedIDs[0]), 0u);
}

TEST_F(DictionaryLoading, ASystemDictionaryNamedInAnotherFolderIsStillTheEnginesOwn) {
  if (!HaveSystemDictionary()) GTEST_SKIP() << "the build has no system dictionary";
  SetList({u"file:///C:/Other/Zorvander E to J Dictionary.sdej"});
  std::shared_ptr<const DecorePrefs> record;
  ASSERT_EQ(Decode(&record), S_OK);
  EXPECT_EQ(record->loadedLocators.at(0), kSystemDictionaryLocator);
}

TEST_F(DictionaryLoading, AnOldSdEntryIsTakenForTheSystemDictionaryWithAWarning) {
  if (!HaveSystemDictionary()) GTEST_SKIP() << "the build has no system dictionary";
  SetList({u"Old Dictionary.SD"});
  ASSERT_EQ(Decode(), S_OK);
  ASSERT_EQ(logger_->errors.size(), 1u);
  EXPECT_EQ(logger_->errors[0].severity, 2);
  EXPECT_EQ(logger_->errors[0].code, 32);
}

// Every dictionary that cannot be opened reaches the caller's logger as error 2 with its name.
TEST_F(DictionaryLoading, DictionariesThatCannotBeOpenedAreReportedWithTheirNames) {
  if (!HaveSystemDictionary()) GTEST_SKIP() << "the build has no system dictionary";
  const struct {
    const char* what;
    std::u16string entry;
    std::string reported;
  } cases[] = {
      {"a user dictionary", u"file:///" + InFolder("mine.zruej"), (folder_ / "mine.zruej").string()},
      {"a translation-memory archive", InFolder("memory.tmaej"), (folder_ / "memory.tmaej").string()},
      {"a technical dictionary that is not there", InFolder("missing.tdej"), (folder_ / "missing.tdej").string()},
      {"a file locator of an absolute path", u"file://" + InFolder("gone.tdej"), (folder_ / "gone.tdej").string()},
      {"a name of no dictionary kind", InFolder("words.dic"), (folder_ / "words.dic").string()},
  };
  for (const auto& c : cases) {
    logger_->errors.clear();
    SetList({u"builtin://Zorvander E to J Dictionary.sdej", c.entry});
    EXPECT_EQ(Decode(), E_ALREADY_REPORTED) << c.what;
    ASSERT_EQ(logger_->errors.size(), 1u) << c.what;
    EXPECT_EQ(logger_->errors[0].severity, 3) << c.what;
    EXPECT_EQ(logger_->errors[0].code, 2) << c.what;
    EXPECT_EQ(logger_->errors[0].arg1, c.reported) << c.what;
    EXPECT_EQ(logger_->errors[0].summary, "Cannot open the dictionary '" + c.reported + "'") << c.what;
  }
}

TEST_F(DictionaryLoading, ValidatingOneUnopenableDictionaryReportsIt) {
  for (const std::u16string& name : {InFolder("mine.zruej"), u"file://" + InFolder("mine.zruej")}) {
    logger_->errors.clear();
    EXPECT_EQ(prefs_->ValidateDictionary(zr::Bstr(name).Get(), logger_->AsDispatch()), E_FAIL);
    ASSERT_EQ(logger_->errors.size(), 1u);
    EXPECT_EQ(logger_->errors[0].code, 2);
    EXPECT_EQ(logger_->errors[0].arg1, (folder_ / "mine.zruej").string());
  }
}

TEST_F(DictionaryLoading, FaultsOfTheSetAreReportedWithTheirCodes) {
  const struct {
    const char* what;
    std::vector<std::u16string> list;
    std::u16string learningDirectory;
    LONG code;
  } cases[] = {
      {"no system dictionary", {}, u"", 11},
      {"two system dictionaries", {u"a.sdej", u"b.sdej"}, u"", 12},
      {"learning without a directory", {u"a.sdej"}, u"file:///", 17},
      {"a relative learning directory", {u"a.sdej"}, u"learn/here", 26},
      {"a learning directory with a trailing separator", {u"a.sdej"}, u"/tmp/learn/", 26},
      {"a learning directory with a dot step", {u"a.sdej"}, u"/tmp/./learn", 26},
  };
  for (const auto& c : cases) {
    if (c.code == 12 && !HaveSystemDictionary()) continue;
    logger_->errors.clear();
    SetList(c.list);
    Set(u"UseLearning", c.learningDirectory.empty() ? u"0" : u"1");
    Set(u"LearningDirectory", c.learningDirectory);
    EXPECT_EQ(Decode(), E_ALREADY_REPORTED) << c.what;
    ASSERT_EQ(logger_->errors.size(), 1u) << c.what;
    EXPECT_EQ(logger_->errors[0].code, c.code) << c.what;
  }
}

TEST_F(DictionaryLoading, AFullLearningDirectoryIsAccepted) {
  if (!HaveSystemDictionary()) GTEST_SKIP() << "the build has no system dictionary";
  Set(u"UseLearning", u"1");
  // The standard locator of the folder, and the one older default sets wrote with a slash more.
  for (const char16_t* prefix : {u"file://", u"file:///"}) {
    Set(u"LearningDirectory", prefix + zr::Utf8ToUtf16(folder_.string()));
    ASSERT_EQ(Decode(), S_OK) << zr::Utf16ToUtf8(prefix);
    EXPECT_TRUE(logger_->errors.empty());
  }
}

// A compiled file the engine cannot read is reported with the dictionary's name, so that a user
// with several dictionaries can tell which one is bad, both when the set is opened and when one
// dictionary is validated.
TEST_F(DictionaryLoading, UnreadableCompiledFilesAreReportedWithTheirNames) {
  if (!HaveSystemDictionary()) GTEST_SKIP() << "the build has no system dictionary";
  std::string olderFormat(64 + 62, '\0');
  olderFormat.replace(0, 36, "Zorvander E2J 3.0 CompiledDictFormat");
  const struct {
    const char* what;
    const char* file;
    std::string content;
    LONG code;
    std::string message;  // around the name
  } cases[] = {
      {"a file that is no dictionary", "bad.tdej", "not a dictionary at all, not even close", 6,
       "' is in an unrecognized format (wrong type?)."},
      {"a dictionary of an older format", "old.tdej", olderFormat, 4, "' is too old a format (not supported)."},
  };
  for (const auto& c : cases) {
    const std::filesystem::path path = folder_ / c.file;
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(c.content.data(), 1, c.content.size(), file);
    fclose(file);

    logger_->errors.clear();
    SetList({u"builtin://Zorvander E to J Dictionary.sdej", zr::Utf8ToUtf16(path.string())});
    EXPECT_EQ(Decode(), E_ALREADY_REPORTED) << c.what;
    zr::Bstr name(zr::Utf8ToUtf16(path.string()));
    EXPECT_EQ(prefs_->ValidateDictionary(name.Get(), logger_->AsDispatch()), E_FAIL) << c.what;
    ASSERT_EQ(logger_->errors.size(), 2u) << c.what;
    for (const auto& error : logger_->errors) {
      EXPECT_EQ(error.severity, 3) << c.what;
      EXPECT_EQ(error.code, c.code) << c.what;
      EXPECT_EQ(error.arg1, path.string()) << c.what;
      EXPECT_EQ(error.summary, "The dictionary '" + path.string() + c.message) << c.what;
    }
  }
}

}  // namespace

// A user dictionary that lost entries is refused by name, not used with what is left: one cut
// short between two entries (seen by its length record) and one whose entry's block chain is
// broken (skipped when the file is read). A file cut the same way but written before the record
// existed has nothing to tell it by and opens with its first entries.
TEST_F(DictionaryLoading, AUserDictionaryThatLostEntriesIsReportedWithItsName) {
  if (!HaveSystemDictionary()) GTEST_SKIP() << "the build has no system dictionary";
  const std::filesystem::path whole = folder_ / "whole.zruej";
  uint64_t firstEntry = 0, twoEntries = 0;
  {
    UDFile_EX_50 file(whole.string(), true);
    firstEntry = file.FileSize() / 64;
    file.AddEntry(Noun(u"cat"));
    twoEntries = file.FileSize();
    file.AddEntry(Noun(u"dog"));
  }
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(whole, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), twoEntries);
  struct Case {
    const char* name;
    size_t keep;
    bool withRecord;
    bool breakFirstEntry;  // its first block claims a next block 0
    bool refused;
    bool replaceRecord = false;  // a replace of the second entry by the first, cut short by a crash
  };
  const Case cases[] = {
      {"whole", bytes.size(), true, false, false},
      {"cut between the entries", twoEntries, true, false, true},
      {"cut between the entries, no length record", twoEntries, false, false, false},
      {"an entry's chain broken", bytes.size(), true, true, true},
      {"an entry's chain broken beside a replace cut short", bytes.size(), true, true, true, true},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.keep));
    if (!c.withRecord) std::fill(damaged.begin() + 20, damaged.begin() + 28, 0);
    if (c.breakFirstEntry) std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(firstEntry * 64), 3, 0);
    if (c.replaceRecord) {
      const uint32_t record[3] = {0x434C5052, static_cast<uint32_t>(twoEntries / 64),
                                  static_cast<uint32_t>(firstEntry)};
      std::memcpy(damaged.data() + 8, record, sizeof record);  // "RPLC", old stream, new stream
    }
    const std::filesystem::path path = folder_ / ("case" + std::to_string(++made) + ".zruej");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    logger_->errors.clear();
    SetList({u"builtin://Zorvander E to J Dictionary.sdej", u"file://" + zr::Utf8ToUtf16(path.string())});
    if (!c.refused) {
      EXPECT_EQ(Decode(), S_OK);
      EXPECT_TRUE(logger_->errors.empty());
      continue;
    }
    EXPECT_EQ(Decode(), E_ALREADY_REPORTED);
    ASSERT_EQ(logger_->errors.size(), 1u);
    EXPECT_EQ(logger_->errors[0].code, 6);
    EXPECT_EQ(logger_->errors[0].arg1, path.string());
    // Refused before anything of it changed: what is left of the broken entries stays for
    // whoever repairs the file.
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> after{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(after == damaged) << "the refused file changed";
  }
}

// A file that is there but is no user dictionary this engine can read is a damaged dictionary,
// named (it was "Unknown error message (HRESULT = E_FAIL)").
TEST_F(DictionaryLoading, AnUnreadableUserDictionaryIsReportedWithItsName) {
  if (!HaveSystemDictionary()) GTEST_SKIP() << "the build has no system dictionary";
  const std::filesystem::path path = folder_ / "bad.zruej";
  std::string garbage(640, '\x5A');
  FILE* file = fopen(path.c_str(), "wb");
  fwrite(garbage.data(), 1, garbage.size(), file);
  fclose(file);
  SetList({u"builtin://Zorvander E to J Dictionary.sdej", u"file://" + zr::Utf8ToUtf16(path.string())});
  EXPECT_EQ(Decode(), E_ALREADY_REPORTED);
  ASSERT_EQ(logger_->errors.size(), 1u);
  EXPECT_EQ(logger_->errors[0].code, 6);
  EXPECT_EQ(logger_->errors[0].arg1, path.string());
}

// While another process (another engine) holds the weights file, learning is off for the
// dictionary and the user is told once, with the file's name, not at every set of preferences.
// A damaged weights file that cannot be kept aside (the kept name would be longer than a file name
// may be: a technical dictionary of a long name) is told once, with what was found, however often
// the set is opened again; nothing is learned into it and its bytes stay as they were.
TEST_F(DictionaryLoading, ADamagedWeightsFileThatCannotBeKeptAsideIsToldOnceAndLeftAlone) {
  if (!HaveSystemDictionary()) GTEST_SKIP() << "the build has no system dictionary";
  const std::string stem(225, 'm');
  const std::filesystem::path technical = folder_ / (stem + ".tdej");
  std::filesystem::create_symlink(std::filesystem::path(ZR_SHARE_DIR) / "Zorvander E to J Music.tdej", technical);
  const std::filesystem::path learning = folder_ / "learning";
  std::filesystem::create_directories(learning);
  const std::string weights = WeightsFilePath(technical.string(), learning.string(), {});
  const std::filesystem::path weightsFile = learning / (stem + "- Weights.xml");
  const std::string damaged = "\xFF\xFEnot a weights document";
  std::ofstream(weightsFile, std::ios::binary) << damaged;
  for (int round = 0; round < 3; ++round) {
    prefs_ = zr::testing::NewPreferences(loader_);
    FillDefaultPreferences(PreferencesAccessor(Prefs()));
    SetList({u"builtin://Zorvander E to J Dictionary.sdej", zr::Utf8ToUtf16(technical.string())});
    Set(u"UseLearning", u"1");
    Set(u"LearningDirectory", u"file://" + zr::Utf8ToUtf16(learning.string()));
    ASSERT_EQ(Decode(), S_OK) << round;
  }
  prefs_ = nullptr;
  ASSERT_EQ(logger_->errors.size(), 1u);
  EXPECT_EQ(logger_->errors[0].severity, 2);
  EXPECT_EQ(logger_->errors[0].code, 16);
  EXPECT_EQ(logger_->errors[0].arg1, weights +
                                         ": the file is not well-formed XML; it could not be kept aside (File "
                                         "name too long), so it is left unchanged and learning is off until it can be");
  std::ifstream in(weightsFile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

TEST_F(DictionaryLoading, AWeightsFileHeldElsewhereIsToldOnce) {
  if (!HaveSystemDictionary()) GTEST_SKIP() << "the build has no system dictionary";
  const std::string weights =
      WeightsFilePath(std::string(ZR_SHARE_DIR) + "/" + kSystemDictionaryFileName, folder_.string(), {});
  auto decodeWithLearning = [&] {
    prefs_ = zr::testing::NewPreferences(loader_);
    FillDefaultPreferences(PreferencesAccessor(Prefs()));
    Set(u"UseLearning", u"1");
    Set(u"LearningDirectory", u"file://" + zr::Utf8ToUtf16(folder_.string()));
    return Decode();
  };
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // Only the parent's ends stay open elsewhere, so a parent that stops early ends this wait.
    close(toChild[1]);
    close(toParent[0]);
    char go = 0;
    FILE* held = OpenOrCreateFile(weights.c_str(), "rb+", _SH_DENYRW);
    if (!held || write(toParent[1], "h", 1) != 1 || read(toChild[0], &go, 1) != 1) _exit(2);
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(toParent[0], &held, 1), 1);
  for (int round = 0; round < 3; ++round) ASSERT_EQ(decodeWithLearning(), S_OK) << round;
  ASSERT_EQ(logger_->errors.size(), 1u);
  EXPECT_EQ(logger_->errors[0].severity, 2);
  EXPECT_EQ(logger_->errors[0].code, 16);
  EXPECT_EQ(logger_->errors[0].arg1, weights + ": the learning-weights file cannot be attached");
  ASSERT_EQ(write(toChild[1], "g", 1), 1);
  int status = 0;
  waitpid(holder, &status, 0);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);

  // Attached again by a new set, the file being free now.
  logger_->errors.clear();
  ASSERT_EQ(decodeWithLearning(), S_OK);
  EXPECT_TRUE(logger_->errors.empty());
}

// The browsing service's own system dictionary: none in the data folder is the ordinary case (the
// service works without), while a damaged one is a failure the caller hears of, never an empty
// dictionary.
TEST_F(DictionaryLoading, BrowsingTellsADamagedSystemDictionaryFromAMissingOne) {
  const EngineBrowsingDictionaries source(std::make_shared<EngineDictionaryLoader>(folder_.string()));
  EXPECT_TRUE(source.DefaultSystemDictionary().IsNull());
  std::ofstream(folder_ / kSystemDictionaryFileName) << "not a dictionary at all, only a few words of text";
  EXPECT_ANY_THROW(source.DefaultSystemDictionary());
}

// Browsing keeps a compiled dictionary open between look-ups; a file another program has put in
// its place or written over is opened again, and one left alone is not.
TEST_F(DictionaryLoading, BrowsingOpensAgainADictionaryFileChangedOnDisk) {
  const std::filesystem::path share(ZR_SHARE_DIR);
  const std::filesystem::path music = share / "Zorvander E to J Music.tdej";
  const std::filesystem::path law = share / "Zorvander E to J Law.tdej";
  if (!std::filesystem::exists(music) || !std::filesystem::exists(law)) GTEST_SKIP() << "no technical dictionaries";
  const EngineBrowsingDictionaries source(loader_);
  auto idOf = [&](const std::filesystem::path& file) {
    SetList({zr::Utf8ToUtf16(file.string())});
    const std::vector<BrowsedDictionary> opened = source.Open(Prefs());
    return opened.size() == 1 ? opened[0].id : WORD{0};
  };
  const WORD musicId = idOf(music);
  const WORD lawId = idOf(law);
  ASSERT_NE(musicId, lawId);

  struct Change {
    const char* what;
    std::function<void(const std::filesystem::path& field)> apply;
  };
  const Change changes[] = {
      {"a file put in its place",
       [&](const std::filesystem::path& field) {
         std::filesystem::copy_file(law, folder_ / "next.tdej");
         std::filesystem::rename(folder_ / "next.tdej", field);
       }},
      {"the file written over",
       [&](const std::filesystem::path& field) {
         std::filesystem::copy_file(law, field, std::filesystem::copy_options::overwrite_existing);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::filesystem::path field = folder_ / (std::string("field-") + std::to_string(&change - changes) + ".tdej");
    std::filesystem::copy_file(music, field);
    EXPECT_EQ(idOf(field), musicId);
    EXPECT_EQ(idOf(field), musicId);
    change.apply(field);
    EXPECT_EQ(idOf(field), lawId);
  }
}
