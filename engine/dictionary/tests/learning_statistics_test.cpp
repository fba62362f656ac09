// The learning weights: keys, the weights file byte for byte, sharing between dictionaries,
// refusal of a second writer, damaged files and failed writes.
#include "engine/dictionary/learning_statistics.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/dictionary/compiled_format.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/common/file_helpers.h"

namespace {

using StatsFile = Dictionary_EX_70Compiled_LearningInterface_Helper::StatsFile;

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A document as the weights file holds it: byte-order mark, then UTF-16 little-endian.
std::string Utf16File(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::u16string Utf16Number(int n) {
  std::u16string text;
  for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
  return text;
}

const std::u16string kSkeleton =
    u"<?xml version=\"1.0\"?>\r\n<DictionaryUserWeightsData version=\"1.0\">\r\n</DictionaryUserWeightsData>\r\n";

struct Report {
  LearningFileProblem problem;
  int32_t errnoCode;
  std::string fileName;
  std::string detail;
};

class RecordingSink : public LearningFileErrorSink {
 public:
  void ReportLearningFileError(LearningFileProblem problem, const FileException& error,
                               const std::string& detail) override {
    reports.push_back({problem, error.errnoCode, error.fileName, detail});
  }
  std::vector<Report> reports;
};

class LearningStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("zr_learning_" + std::to_string(getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "Dict- Weights.xml").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static std::filesystem::path Fixture() { return std::filesystem::path(ZR_TEST_DATA_DIR) / "learning_weights.xml"; }

  // The weights of the fixture, keyed as it stores them.
  static LearningWeightTable FixtureWeights() {
    return {{{u"depend", u"WFsc0pm", u"12"}, 0.25f},
            {{u"rock & <roll>", u"\"x'", u"-5"}, -1.0f},
            {{u"\u65E5\u672C", u"O", u"0"}, 1234.5f}};
  }

  std::filesystem::path folder_;
  std::string path_;
};

TEST_F(LearningStatisticsTest, WritesTheWeightsFileByteForByte) {
  {
    auto file = StatsFile::Obtain(path_.c_str(), nullptr);
    EXPECT_EQ(ReadBytes(path_), "") << "a missing file is created empty";
    // Set out of order: the file lists entries in key order.
    auto weights = FixtureWeights();
    for (auto it = weights.rbegin(); it != weights.rend(); ++it) file->Set(it->first, it->second);
  }
  EXPECT_EQ(ReadBytes(path_), ReadBytes(Fixture()));
}

TEST_F(LearningStatisticsTest, ReadsTheWeightsFileBack) {
  std::filesystem::copy_file(Fixture(), path_);
  RecordingSink sink;
  auto file = StatsFile::Obtain(path_.c_str(), &sink);
  EXPECT_EQ(file->Weights(), FixtureWeights());
  EXPECT_TRUE(sink.reports.empty());
}

TEST_F(LearningStatisticsTest, ANewFileWithoutWeightsGetsTheSkeletonOnly) {
  { auto file = StatsFile::Obtain(path_.c_str(), nullptr); }
  EXPECT_EQ(ReadBytes(path_), Utf16File(kSkeleton));
  // The user's learning is private to the user.
  EXPECT_EQ(std::filesystem::status(path_).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(LearningStatisticsTest, AShorterDocumentLeavesNoTailOfTheOldOne) {
  std::filesystem::copy_file(Fixture(), path_);
  {
    auto file = StatsFile::Obtain(path_.c_str(), nullptr);
    file->ClearAll();
  }
  EXPECT_EQ(ReadBytes(path_), Utf16File(kSkeleton));
}

TEST_F(LearningStatisticsTest, WeightOperations) {
  auto file = StatsFile::Obtain(path_.c_str(), nullptr);
  LearningKey key{u"a", u"b", u"1"};
  float weight = 7;
  EXPECT_FALSE(file->Get(key, weight));
  EXPECT_EQ(weight, 7) << "a miss leaves the value alone";
  file->Set(key, 0.25f);
  EXPECT_TRUE(file->Get(key, weight));
  EXPECT_EQ(weight, 0.25f);
  file->Reset(key);
  EXPECT_FALSE(file->Get(key, weight));
}

TEST_F(LearningStatisticsTest, KeysWhoseJoinedTextsMatchStayApart) {
  auto file = StatsFile::Obtain(path_.c_str(), nullptr);
  file->Set({u"a/b", u"c", u"1"}, 1);
  file->Set({u"a", u"b/c", u"1"}, 2);
  EXPECT_EQ(file->Weights().size(), 2u);
}

TEST_F(LearningStatisticsTest, KeysAreOrderedByTheirJoinedTexts) {
  auto file = StatsFile::Obtain(path_.c_str(), nullptr);
  const LearningKey keys[] = {{u"ab", u"x", u"1"}, {u"a", u"x", u"10"}, {u"a", u"x", u"1"}, {u"a-", u"x", u"1"}};
  for (const LearningKey& key : keys) file->Set(key, 0);
  std::vector<std::u16string> order;
  for (const auto& [key, weight] : file->Weights()) order.push_back(key.sourceText + u"|" + key.translationKey);
  // "a-/x/1" < "a/x/1" < "a/x/10" < "ab/x/1": '-' < '/' < 'b', and a prefix comes first.
  EXPECT_EQ(order, (std::vector<std::u16string>{u"a-|1", u"a|1", u"a|10", u"ab|1"}));
}

TEST_F(LearningStatisticsTest, EntriesLackingAKeyPartAreDroppedAndBadWeightsReadAsZero) {
  WriteBytes(path_, Utf16File(u"<?xml version=\"1.0\"?>\r\n<DictionaryUserWeightsData version=\"1.0\">\r\n"
                              u"<Entry><SourceText>a</SourceText><SourceFeatures>f</SourceFeatures>"
                              u"<LearningWeight>1</LearningWeight></Entry>\r\n"
                              u"<Entry><SourceText>b</SourceText><SourceFeatures>f</SourceFeatures>"
                              u"<TranslationKey>2</TranslationKey><LearningWeight>abc</LearningWeight></Entry>\r\n"
                              u"<Entry><SourceText>c</SourceText><SourceFeatures>f</SourceFeatures><Other/>"
                              u"<TranslationKey>3</TranslationKey><LearningWeight> 1.5x</LearningWeight>"
                              u"<LearningWeight>-2.5</LearningWeight></Entry>\r\n"
                              u"<Entry><SourceText>c</SourceText><SourceFeatures>f</SourceFeatures>"
                              u"<TranslationKey></TranslationKey></Entry>\r\n"
                              u"<Note>skipped</Note>\r\n"
                              u"</DictionaryUserWeightsData>\r\n"));
  RecordingSink sink;
  auto file = StatsFile::Obtain(path_.c_str(), &sink);
  LearningWeightTable expected{{{u"b", u"f", u"2"}, 0.0f}, {{u"c", u"f", u"3"}, -2.5f}};
  EXPECT_EQ(file->Weights(), expected);
  EXPECT_TRUE(sink.reports.empty());
}

TEST_F(LearningStatisticsTest, DamagedFilesAreReportedAndNotTrusted) {
  const std::string cases[] = {
      "\xFF",
      "\xFF\xFE",
      Utf16File(u"<DictionaryUserWeightsData>"),
      Utf16File(u"<DictionaryUserWeightsData/>") + "x",
      "<DictionaryUserWeightsData/>",
      Utf16File(u"<Other><Entry><SourceText>a</SourceText><SourceFeatures>f</SourceFeatures>"
                u"<TranslationKey>1</TranslationKey></Entry></Other>"),
      Utf16File(u"<!DOCTYPE DictionaryUserWeightsData [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                u"<DictionaryUserWeightsData><Entry><SourceText>&e;</SourceText><SourceFeatures>f</SourceFeatures>"
                u"<TranslationKey>1</TranslationKey></Entry></DictionaryUserWeightsData>"),
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    WriteBytes(path_, bytes);
    RecordingSink sink;
    {
      auto file = StatsFile::Obtain(path_.c_str(), &sink);
      EXPECT_TRUE(file->Weights().empty());
    }
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports[0].problem, LearningFileProblem::kDamaged);
    EXPECT_EQ(sink.reports[0].fileName, path_);
    // The damaged file is kept aside under a time-stamped name the report gives; learning starts
    // afresh in a new file.
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().filename().string().rfind("Dict- Weights.xml.damaged-", 0) == 0) kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), bytes);
    EXPECT_NE(sink.reports[0].detail.find(kept[0].filename().string()), std::string::npos) << sink.reports[0].detail;
    EXPECT_EQ(ReadBytes(path_), Utf16File(kSkeleton));
    std::filesystem::remove(kept[0]);
  }
}

// Fault fixed: a damaged file that could not be renamed aside was learned in and replaced by the
// next save. Here the kept name would be longer than a file name may be, the weights file's own
// name being near the limit: the open is refused with what was found and why the file stays, the
// file is left byte for byte while the capability waits without learning (each try refused
// again, none reported through the sink), and once the user mends it the next try takes it.
TEST_F(LearningStatisticsTest, ADamagedFileThatCannotBeKeptAsideIsNeverWrittenOver) {
  const std::string path = (folder_ / (std::string(236, 'w') + "- Weights.xml")).string();
  const std::string damaged =
      Utf16File(u"<?xml version=\"1.0\"?>\r\n<DictionaryUserWeightsData version=\"1.0\">\r\n\t<Entry>");
  WriteBytes(path, damaged);
  RecordingSink sink;
  try {
    auto file = StatsFile::Obtain(path.c_str(), &sink);
    ADD_FAILURE() << "the damaged file was opened";
  } catch (const DamagedWeightsFileNotKept& refused) {
    EXPECT_EQ(refused.Detail(),
              "the file is not well-formed XML; it could not be kept aside (File name too long), so it is left "
              "unchanged and learning is off until it can be");
  }
  EXPECT_TRUE(sink.reports.empty());
  EXPECT_EQ(ReadBytes(path), damaged);

  Dictionary_EX_50Compiled_LearningInterface learning;
  learning.SetErrorSink(&sink);
  EXPECT_THROW(learning.SetStatisticsFile(path.c_str()), DamagedWeightsFileNotKept);
  learning.SetRetakeInterval(std::chrono::milliseconds(0));
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(learning.IsLearningActive()) << attempt;
  EXPECT_TRUE(learning.IsWaitingForFile());
  EXPECT_TRUE(sink.reports.empty());
  EXPECT_EQ(ReadBytes(path), damaged);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << "nothing was made beside it";

  WriteBytes(path, Utf16File(kSkeleton));
  EXPECT_TRUE(learning.IsLearningActive());
  learning.AttachedFile()->Set({u"w", u"f", u"1"}, 2);
  learning.SetStatisticsFile(nullptr);
  EXPECT_NE(ReadBytes(path).find(std::string("w\0<\0/\0S\0o\0", 10)), std::string::npos) << "learned once mended";
  EXPECT_TRUE(sink.reports.empty());
}

TEST_F(LearningStatisticsTest, ASecondWriterIsRefusedWhileTheFileIsHeld) {
  auto file = StatsFile::Obtain(path_.c_str(), nullptr);
  EXPECT_THROW(OpenOrCreateFile(path_.c_str(), "rb+", _SH_DENYRW), FileAccessDenied);

  // The child inherits this process's registry, so it names the file another way to reach the
  // open that another process would make.
  std::string samePath = (folder_ / "." / "Dict- Weights.xml").string();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Dictionary_EX_50Compiled_LearningInterface learning;
    int code = 3;
    try {
      learning.SetStatisticsFile(samePath.c_str());
      code = 0;
    } catch (const FileAccessDenied&) {
      code = learning.IsLearningActive() ? 2 : 1;
    } catch (...) {
      code = 4;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "another process must be refused and stay without learning";
}

// While another process holds the file, a capability goes without learning and waits; once the
// holder has gone, its next operation takes the file back and learns again, with the weights the
// holder saved.
TEST_F(LearningStatisticsTest, LearningIsTakenBackWhenTheOtherHolderGoes) {
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char go = 0;
    {
      Dictionary_EX_50Compiled_LearningInterface holder;
      holder.SetStatisticsFile(path_.c_str());
      holder.AttachedFile()->Set({u"w", u"f", u"1"}, 7);
      if (write(toParent[1], "h", 1) != 1 || read(toChild[0], &go, 1) != 1) _exit(2);
    }  // the last holder lets go: the weights are written
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(toParent[0], &held, 1), 1);

  Dictionary_EX_50Compiled_LearningInterface waiting;
  waiting.SetRetakeInterval(std::chrono::milliseconds(0));
  EXPECT_THROW(waiting.SetStatisticsFile(path_.c_str()), FileAccessDenied);
  EXPECT_FALSE(waiting.IsLearningActive()) << "tried again while the holder still holds the file";
  EXPECT_TRUE(waiting.IsWaitingForFile());

  ASSERT_EQ(write(toChild[1], "g", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(waiting.IsLearningActive());
  EXPECT_FALSE(waiting.IsWaitingForFile());
  float weight = 0;
  ASSERT_NE(waiting.AttachedFile(), nullptr);
  EXPECT_TRUE(waiting.AttachedFile()->Get({u"w", u"f", u"1"}, weight));
  EXPECT_EQ(weight, 7);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

// The process that ends the holder's save, for the pause of an open racing with it.
int overtakingGo = -1;
pid_t overtakingHolder = -1;

// An open of the weights file made just before the holder's save renamed the new file over it is
// granted the old file's lock once the holder has gone. It must not learn from the replaced
// weights nor leave the new file to a third process: it takes the file the path names now, with
// the holder's weights, and keeps every other open out.
TEST_F(LearningStatisticsTest, AnOpenOvertakenByTheHoldersSaveTakesTheNewFile) {
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char go = 0;
    {
      auto holder = StatsFile::Obtain(path_.c_str(), nullptr);
      holder->Set({u"w", u"f", u"1"}, 7);
      if (write(toParent[1], "h", 1) != 1 || read(toChild[0], &go, 1) != 1) _exit(2);
    }  // saved: the new file is renamed over the path, then the old one is let go
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(toParent[0], &held, 1), 1);
  overtakingGo = toChild[1];
  overtakingHolder = child;
  // This process opens the file the holder still holds, and lets the holder save and end before
  // it takes the lock.
  SetSharedOpenPauseForTesting([](const char*) {
    if (overtakingHolder < 0) return;
    int status = 0;
    if (write(overtakingGo, "g", 1) == 1) waitpid(overtakingHolder, &status, 0);
    overtakingHolder = -1;
  });
  {
    auto file = StatsFile::Obtain(path_.c_str(), nullptr);
    SetSharedOpenPauseForTesting(nullptr);
    float weight = 0;
    EXPECT_TRUE(file->Get({u"w", u"f", u"1"}, weight)) << "the replaced file was taken";
    EXPECT_EQ(weight, 7);
    EXPECT_THROW(fclose(OpenOrCreateFile(path_.c_str(), "rb+", _SH_DENYRW)), FileAccessDenied)
        << "the file the path names is left to anyone";
    file->Set({u"w", u"f", u"2"}, 8);
  }
  SetSharedOpenPauseForTesting(nullptr);
  EXPECT_EQ(overtakingHolder, -1) << "the open never paused";
  auto again = StatsFile::Obtain(path_.c_str(), nullptr);
  EXPECT_EQ(again->Weights().size(), 2u) << "both processes' weights are in the file";
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

// A try is made at most once per interval; detaching ends the wait.
TEST_F(LearningStatisticsTest, TheWaitTriesAtMostOncePerIntervalAndEndsWhenDetached) {
  const std::string missing = (folder_ / "later" / "w.xml").string();
  Dictionary_EX_50Compiled_LearningInterface learning;
  learning.SetRetakeInterval(std::chrono::hours(1));
  EXPECT_THROW(learning.SetStatisticsFile(missing.c_str()), FileException);
  std::filesystem::create_directories(folder_ / "later");
  EXPECT_FALSE(learning.IsLearningActive()) << "an hour has not passed";
  learning.SetRetakeInterval(std::chrono::milliseconds(0));
  EXPECT_TRUE(learning.IsLearningActive());

  Dictionary_EX_50Compiled_LearningInterface detached;
  detached.SetRetakeInterval(std::chrono::milliseconds(0));
  EXPECT_THROW(detached.SetStatisticsFile((folder_ / "none" / "w.xml").string().c_str()), FileException);
  detached.SetStatisticsFile(nullptr);
  std::filesystem::create_directories(folder_ / "none");
  EXPECT_FALSE(detached.IsLearningActive());
  EXPECT_FALSE(detached.IsWaitingForFile());
}

TEST_F(LearningStatisticsTest, PathsThatDifferOnlyInCaseShareOneFileWrittenByTheLastHolder) {
  Dictionary_EX_50Compiled_LearningInterface first;
  Dictionary_EX_40Compiled_LearningInterface second;
  first.SetStatisticsFile(path_.c_str());
  std::string shouted = path_;
  for (char& c : shouted) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  second.SetStatisticsFile(shouted.c_str());
  ASSERT_NE(first.AttachedFile(), nullptr);
  EXPECT_EQ(first.AttachedFile(), second.AttachedFile());

  first.AttachedFile()->Set({u"w", u"f", u"1"}, 2);
  first.SetStatisticsFile(nullptr);
  EXPECT_FALSE(first.IsLearningActive());
  EXPECT_EQ(ReadBytes(path_), "") << "written only when the last holder lets go";
  second.SetStatisticsFile(nullptr);
  EXPECT_NE(ReadBytes(path_), "");
}

TEST_F(LearningStatisticsTest, ReattachingTheSamePathWritesAndReadsItAgain) {
  Dictionary_EX_50Compiled_LearningInterface learning;
  learning.SetStatisticsFile(path_.c_str());
  learning.AttachedFile()->Set({u"w", u"f", u"1"}, 3);
  learning.SetStatisticsFile(path_.c_str());
  float weight = 0;
  EXPECT_TRUE(learning.AttachedFile()->Get({u"w", u"f", u"1"}, weight));
  EXPECT_EQ(weight, 3);
  EXPECT_NE(ReadBytes(path_), "");
}

TEST_F(LearningStatisticsTest, AttachingWhereNoFileCanBeMadeThrowsAndLeavesLearningOff) {
  Dictionary_EX_50Compiled_LearningInterface learning;
  std::string missing = (folder_ / "no" / "w.xml").string();
  EXPECT_THROW(learning.SetStatisticsFile(missing.c_str()), FileException);
  EXPECT_FALSE(learning.IsLearningActive());
}

// Fault fixed: a failed write used to lose the learned weights without a word. Now it is
// reported with its file error and the weights stay in memory for the next holder. Here the
// temporary the document is written to cannot be made (a folder is in its place).
TEST_F(LearningStatisticsTest, AFailedWriteIsReportedAndTheWeightsAreKept) {
  std::filesystem::create_directory(path_ + ".new");
  RecordingSink sink;
  {
    auto file = StatsFile::Obtain(path_.c_str(), &sink);
    file->Set({u"kept", u"f", u"1"}, 4);
  }
  ASSERT_EQ(sink.reports.size(), 1u);
  EXPECT_EQ(sink.reports[0].problem, LearningFileProblem::kNotSaved);
  EXPECT_EQ(sink.reports[0].errnoCode, EISDIR);
  EXPECT_EQ(sink.reports[0].fileName, path_);

  auto again = StatsFile::Obtain(path_.c_str(), &sink);
  float weight = 0;
  EXPECT_TRUE(again->Get({u"kept", u"f", u"1"}, weight));
  EXPECT_EQ(weight, 4);
  std::filesystem::remove(path_ + ".new");
}

// A weights path that leads to a device is refused, never replaced by a file.
TEST_F(LearningStatisticsTest, ADeviceIsNotReplaced) {
  RecordingSink sink;
  { auto file = StatsFile::Obtain("/dev/null", &sink); }
  ASSERT_EQ(sink.reports.size(), 1u);
  EXPECT_EQ(sink.reports[0].problem, LearningFileProblem::kNotSaved);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_FALSE(std::filesystem::exists("/dev/null.new"));
}

// Fault fixed: the file used to be rewritten in place, and a kill during the save tore it (learning
// then started empty). A save stopped halfway, as by a kill, leaves the old file whole.
TEST_F(LearningStatisticsTest, ASaveKilledHalfwayLeavesTheOldFileWhole) {
  std::filesystem::copy_file(Fixture(), path_);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StatsFile::SetSaveInterruptionForTesting([] { _exit(9); });
    {
      auto file = StatsFile::Obtain(path_.c_str(), nullptr);
      for (int i = 0; i < 2000; ++i) file->Set({u"w" + Utf16Number(i), u"f", u"1"}, static_cast<float>(i));
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 9) << "the save was to be stopped halfway";
  EXPECT_EQ(ReadBytes(path_), ReadBytes(Fixture()));
  // The next holder reads the old weights without a report of damage, and saves over them.
  RecordingSink sink;
  {
    auto file = StatsFile::Obtain(path_.c_str(), &sink);
    EXPECT_EQ(file->Weights(), FixtureWeights());
    file->Set({u"new", u"f", u"1"}, 1);
  }
  EXPECT_TRUE(sink.reports.empty());
  EXPECT_FALSE(std::filesystem::exists(path_ + ".new"));
  auto file = StatsFile::Obtain(path_.c_str(), &sink);
  EXPECT_EQ(file->Weights().size(), FixtureWeights().size() + 1);
}

TEST_F(LearningStatisticsTest, CapabilitiesOnSeveralThreadsShareTheFileSafely) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      Dictionary_EX_50Compiled_LearningInterface learning;
      for (int round = 0; round < kRounds; ++round) {
        learning.SetStatisticsFile(path_.c_str());
        std::string number = std::to_string(t * kRounds + round);
        learning.AttachedFile()->Set({u"w", u"f", std::u16string(number.begin(), number.end())}, 1);
        learning.SetStatisticsFile(nullptr);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  auto file = StatsFile::Obtain(path_.c_str(), nullptr);
  EXPECT_EQ(file->Weights().size(), static_cast<size_t>(kThreads * kRounds)) << "no weight may be lost between holders";
}

class LearningCapabilityTest : public LearningStatisticsTest {
 protected:
  void SetUp() override {
    LearningStatisticsTest::SetUp();
    zr::InstallGrammarCodeNames();
    dictionary_.CreateTemporary();
  }

  // A fine POS of `headword` with grammar code N (22) and the given strings, and one paraphrase.
  std::pair<FinePOS_EX, Paraphrase_EX> Pair(const std::string& headword, const GrammarStrings& strings, uint32_t key) {
    FinePOS_EX finePOS = dictionary_.AddEntry(headword).AddFinePOS();
    finePOS.SetGrammarCode(22);
    finePOS.SetGrammarStrings(strings);
    Paraphrase_EX paraphrase = finePOS.AddParaphrase();
    paraphrase.SetTranslationKey(key);
    return {finePOS, paraphrase};
  }

  Dictionary_EX dictionary_;
};

TEST_F(LearningCapabilityTest, KeysJoinTheWordStringsToTheHeadword) {
  auto [on, p1] = Pair("depend", {"on", "", ""}, 12);
  LearningKey key = MakeLearningKey(on, p1);
  EXPECT_EQ(key.sourceText, u"dependon");
  EXPECT_EQ(key.sourceFeatures, u"O0po") << "\"N/on\" shifted by one";
  EXPECT_EQ(key.translationKey, u"12");

  auto [offOn, p2] = Pair("depend", {"off", "on", "X"}, 0xFFFFFFFF);
  key = MakeLearningKey(offOn, p2);
  EXPECT_EQ(key.sourceText, u"dependoff/on");
  EXPECT_EQ(key.translationKey, u"-1");
}

TEST_F(LearningCapabilityTest, WeightsThroughTheCapability) {
  auto [finePOS, paraphrase] = Pair("word", {"", "", ""}, 1);
  Dictionary_EX_50Compiled_LearningInterface learning;
  EXPECT_FALSE(learning.IsLearningActive());
  float weight = 99;
  EXPECT_FALSE(learning.GetWeight(finePOS, paraphrase, weight)) << "no file attached";

  learning.SetStatisticsFile(path_.c_str());
  EXPECT_TRUE(learning.IsLearningActive());
  EXPECT_FALSE(learning.GetWeight(finePOS, paraphrase, weight));
  EXPECT_EQ(weight, 99);
  learning.SetWeight(finePOS, paraphrase, -1);
  EXPECT_TRUE(learning.GetWeight(finePOS, paraphrase, weight));
  EXPECT_EQ(weight, -1);
  EXPECT_TRUE(learning.HasNoLearnedWeight(finePOS, paraphrase));
  learning.ResetWeight(finePOS, paraphrase);
  EXPECT_FALSE(learning.GetWeight(finePOS, paraphrase, weight));
  learning.SetWeight(finePOS, paraphrase, 5);
  learning.ClearAllWeights();
  EXPECT_FALSE(learning.GetWeight(finePOS, paraphrase, weight));

  learning.SetWeight(finePOS, paraphrase, 6.25f);
  learning.SetStatisticsFile(nullptr);
  Dictionary_EX_40Compiled_LearningInterface later;
  later.SetStatisticsFile(path_.c_str());
  EXPECT_TRUE(later.GetWeight(finePOS, paraphrase, weight)) << "weights reach the file and come back";
  EXPECT_EQ(weight, 6.25f) << "fractions are kept whole";
}

// A look-up first asks whether any stored key has the paraphrase's translation key; that count
// must follow every change, or a learned weight would go unseen.
TEST_F(LearningCapabilityTest, WeightsSharingATranslationKeyStayFoundWhileStored) {
  auto [walk, walkParaphrase] = Pair("walk", {"", "", ""}, 7);
  auto [run, runParaphrase] = Pair("run", {"", "", ""}, 7);
  Dictionary_EX_50Compiled_LearningInterface learning;
  learning.SetStatisticsFile(path_.c_str());
  float weight = 0;
  learning.SetWeight(walk, walkParaphrase, 2);
  learning.SetWeight(run, runParaphrase, 3);
  learning.SetWeight(run, runParaphrase, 4);  // stored again: still one key
  learning.ResetWeight(walk, walkParaphrase);
  EXPECT_FALSE(learning.GetWeight(walk, walkParaphrase, weight));
  ASSERT_TRUE(learning.GetWeight(run, runParaphrase, weight)) << "the other key of translation key 7 is kept";
  EXPECT_EQ(weight, 4);
  learning.ResetWeight(walk, walkParaphrase);  // gone already: counts stay as they were
  EXPECT_TRUE(learning.GetWeight(run, runParaphrase, weight));
  learning.ResetWeight(run, runParaphrase);
  EXPECT_FALSE(learning.GetWeight(run, runParaphrase, weight));
  learning.SetWeight(walk, walkParaphrase, 5);
  EXPECT_TRUE(learning.GetWeight(walk, walkParaphrase, weight)) << "a key stored anew after its last went";
}

// With the learning library linked, a compiled dictionary makes the capability of its own
// version on the first request, keeps it, and weights learned through it reach the file.
TEST_F(LearningStatisticsTest, CompiledDictionariesMakeTheirLearningCapabilityOnce) {
  zr::CompiledDictModel model;
  model.entries.push_back({"go", {0}});
  model.indexRows.push_back({"go", 0});
  zr::CompiledFinePOS go;
  go.grammarCode = 51;
  go.paraphrases.resize(1);
  go.paraphrases[0].text = "{x}";
  go.paraphrases[0].translationKey = 9;
  model.finePOSes.push_back(go);
  auto open = [&](zr::CompiledDictVersion version) {
    const std::filesystem::path file = folder_ / (version == zr::CompiledDictVersion::k50 ? "d50" : "d40");
    const std::vector<uint8_t> bytes = zr::WriteCompiledDict(model, version);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const int fd = ::open(file.c_str(), O_RDONLY);
    return version == zr::CompiledDictVersion::k50 ? Dictionary_EX(new DictionaryRep_EX_50Compiled(fd))
                                                   : Dictionary_EX(new DictionaryRep_EX_40Compiled(fd));
  };
  {
    Dictionary_EX d50 = open(zr::CompiledDictVersion::k50);
    auto* learning = d50.GetLearningInterface(false);
    ASSERT_NE(learning, nullptr);
    EXPECT_NE(dynamic_cast<Dictionary_EX_50Compiled_LearningInterface*>(learning), nullptr);
    EXPECT_EQ(d50.GetLearningInterface(false), learning);
    EXPECT_EQ(d50.GetLearningInterface(true), nullptr) << "no statistics file yet";

    learning->SetStatisticsFile(path_.c_str());
    FinePOS_EX finePOS = d50.Lookup("go").Current().GetFinePOSes().Current();
    Paraphrase_EX paraphrase = finePOS.GetParaphrases().Current();
    learning->SetWeight(finePOS, paraphrase, 7);
    float weight = 0;
    EXPECT_TRUE(learning->GetWeight(finePOS, paraphrase, weight));
    EXPECT_EQ(weight, 7);

    Dictionary_EX d40 = open(zr::CompiledDictVersion::k40);
    EXPECT_NE(dynamic_cast<Dictionary_EX_40Compiled_LearningInterface*>(d40.GetLearningInterface(false)), nullptr);
  }
  EXPECT_NE(ReadBytes(path_).find('7'), std::string::npos) << "written when the dictionary closed";
}

}  // namespace
