// Tests of bounded paths, shared stdio opens (sharing refused across opens and processes) and
// the descriptor opens.
#include "engine/common/file_helpers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/file_errors.h"

namespace {

// Exercises path building with a fixed length limit, stdio opens that refuse one another by
// sharing mode, descriptor opens and whole-file replacement, using real files. The fixture gives
// each test its own folder; a test writes the file, opens it through the helpers and reads it back
// through a plain stream. That stream does not go through the helpers, so contents can be checked
// even while a denying open is held. A refusal lasts until the holder is closed, so the order of
// opens and closes matters in these tests.
TEST(FixedPathTest, CutsAt512Characters) {
  EXPECT_STREQ(FixedPath().c_str(), "");
  EXPECT_EQ(FixedPath(std::string(600, 'p')).length(), 512u);
  EXPECT_EQ(FixedPath("abc").length(), 3u);
}

// A backslash or slash already at the end of the directory serves as the separator, and an empty
// directory adds none, so the name stays relative.
TEST(JoinPathTest, PutsExactlyOneSeparatorBetween) {
  struct Case {
    const char* directory;
    const char* name;
    const char* expected;
  } cases[] = {
      {"C:\\L", "w.xml", "C:\\L\\w.xml"},
      {"C:\\L\\", "w.xml", "C:\\L\\w.xml"},
      {"/home/u/", "w.xml", "/home/u/w.xml"},
      {"", "w.xml", "w.xml"},
  };
  for (const Case& c : cases) EXPECT_STREQ(JoinPath(c.directory, c.name).c_str(), c.expected);

  // 510 characters plus the separator make 511, which leaves room for one 'n' of the name before
  // the limit of 512.
  std::string directory(510, 'd');
  FixedPath joined = JoinPath(directory, "nnnnnnnnnn");
  EXPECT_EQ(std::string(joined.c_str()), directory + "\\n");
}

// Owns a temporary folder for the length of one test; path_ names a file in it that does not exist
// until the test creates it.
class SharedOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests apart that run at the same time in different
    // processes.
    folder_ =
        std::filesystem::temp_directory_path() / ("zr_file_helpers_" + std::to_string(getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "file.bin").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The temporary stream is destroyed at the end of the statement, so the data is flushed and the
  // file closed before the next open.
  void Write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path folder_;
  std::string path_;
};

TEST_F(SharedOpenTest, OpenOrCreateMakesAMissingFileEmpty) {
  // Mode "rb+" alone fails on a missing file in standard fopen, so success here shows the creating
  // step.
  FILE* file = OpenOrCreateFile(path_.c_str(), "rb+", _SH_DENYRW);
  ASSERT_TRUE(file);
  EXPECT_EQ(GetFileLength(file), 0);
  fputs("data", file);
  fclose(file);
  EXPECT_EQ(Read(), "data");
}

TEST_F(SharedOpenTest, AnOpenDenyingSharingRefusesEveryOtherOpenUntilClosed) {
  Write("precious");
  FILE* holder = OpenOrCreateFile(path_.c_str(), "rb+", _SH_DENYRW);
  ASSERT_TRUE(holder);

  EXPECT_THROW(OpenOrCreateFile(path_.c_str(), "rb+", _SH_DENYRW), FileAccessDenied);
  // Asking for no denial does not help: the mode of the existing holder decides.
  EXPECT_THROW(OpenOrCreateFile(path_.c_str(), "rb+", _SH_DENYNO), FileAccessDenied);
  // This opener reports the refusal by null and errno where OpenOrCreateFile throws. errno is
  // checked straight afterwards, before another call can change it.
  EXPECT_EQ(OpenStdioFile(path_.c_str(), "rb"), nullptr);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(Read(), "precious") << "a refused open in mode w must not truncate the file";

  fclose(holder);
  FILE* again = OpenOrCreateFile(path_.c_str(), "rb+", _SH_DENYRW);
  ASSERT_TRUE(again);
  fclose(again);
}

TEST_F(SharedOpenTest, OpensThatShareDoNotRefuseEachOtherButRefuseADenyingOne) {
  Write("x");
  FILE* first = OpenStdioFile(path_.c_str(), "rb");
  FILE* second = OpenOrCreateFile(path_.c_str(), "rb+", _SH_DENYNO);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  // Refusal works in both directions: a denying open also fails when sharing opens came first.
  EXPECT_THROW(OpenOrCreateFile(path_.c_str(), "rb+", _SH_DENYRW), FileAccessDenied);
  fclose(first);
  fclose(second);
}

TEST_F(SharedOpenTest, AnotherProcessIsRefusedToo) {
  FILE* holder = OpenOrCreateFile(path_.c_str(), "rb+", _SH_DENYRW);
  ASSERT_TRUE(holder);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child reports by exit code: 0 when the open succeeded, 1 when it was denied, 2 for
    // another exception.
    int code = 3;
    try {
      FILE* file = OpenOrCreateFile(path_.c_str(), "rb+", _SH_DENYRW);
      fclose(file);
      code = 0;
    } catch (const FileAccessDenied&) {
      code = 1;
    } catch (...) {
      code = 2;
    }
    // _exit skips exit handlers and the stdio buffers copied from the parent, and keeps the child
    // from running the remaining tests.
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The exit status has a meaning only after a normal exit, so a child killed by a signal must
  // fail here first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  fclose(holder);
}

TEST_F(SharedOpenTest, AMissingFolderGivesThePlainErrnoException) {
  std::string missing = (folder_ / "no" / "such.bin").string();
  // Handlers are tried in order, so the denial class comes before the general one; a missing
  // folder must not be reported as a denial.
  try {
    OpenOrCreateFile(missing.c_str(), "rb+", _SH_DENYRW);
    FAIL() << "opened a file in a missing folder";
  } catch (const FileAccessDenied&) {
    FAIL() << "wrong class";
  } catch (const FileException& error) {
    EXPECT_EQ(error.errnoCode, ENOENT);
    EXPECT_EQ(std::string(error.fileName), missing);
  }
}

TEST_F(SharedOpenTest, BackslashesSeparateFolders) {
  // To a POSIX system a backslash is an ordinary name character, so finding the file at path_
  // afterwards proves that it was converted.
  std::string windowsStyle = folder_.string() + "\\file.bin";
  FILE* file = OpenOrCreateFile(windowsStyle.c_str(), "wb", _SH_DENYNO);
  ASSERT_TRUE(file);
  fclose(file);
  EXPECT_TRUE(std::filesystem::exists(path_));
}

TEST_F(SharedOpenTest, CreateNewFileLeavesAnExistingFileAlone) {
  FILE* created = CreateNewFile(path_.c_str(), "wb+");
  ASSERT_TRUE(created);
  fputs("first", created);
  fclose(created);
  // Mode "wb+" would normally truncate; the null result and the unchanged text show that the
  // existing file is not opened at all.
  EXPECT_EQ(CreateNewFile(path_.c_str(), "wb+"), nullptr);
  EXPECT_EQ(Read(), "first");
}

TEST_F(SharedOpenTest, GetFileLengthKeepsThePosition) {
  Write("0123456789");
  FILE* file = OpenStdioFile(path_.c_str(), "rb");
  ASSERT_TRUE(file);
  // A position other than 0 or the end reveals a length query that seeks and does not return.
  fseek(file, 3, SEEK_SET);
  EXPECT_EQ(GetFileLength(file), 10);
  EXPECT_EQ(ftell(file), 3);
  EXPECT_EQ(FlushFileToDisk(file), 0);
  fclose(file);
}

TEST_F(SharedOpenTest, DescriptorOpensReportTheirFailures) {
  std::string missing = (folder_ / "missing.bin").string();
  try {
    OpenFileForReading(missing.c_str());
    FAIL();
  } catch (const FileException& error) {
    // The read-only opener gives error code 0 for a missing file, unlike the read-write one below,
    // so its callers cannot learn the cause from the code.
    EXPECT_EQ(error.errnoCode, 0);
  }
  try {
    OpenFileForReadWrite(missing.c_str());
    FAIL();
  } catch (const FileException& error) {
    EXPECT_EQ(error.errnoCode, ENOENT);
  }
  Write("old content");
  int descriptor = CreateOrTruncateFile(path_.c_str());
  ASSERT_GE(descriptor, 0);
  close(descriptor);
  EXPECT_EQ(Read(), "");
  descriptor = OpenFileForReading(path_.c_str());
  EXPECT_GE(descriptor, 0);
  close(descriptor);
}

}  // namespace

// Failure is reported by a false result, and neither outcome may leave the ".tmp" file beside the
// target.
TEST_F(SharedOpenTest, ReplaceFileContentsSwapsInTheWholeFileOrNothing) {
  Write("old contents");
  ASSERT_TRUE(ReplaceFileContents(path_, "new"));
  EXPECT_EQ(Read(), "new");
  EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));

  // A write that cannot finish (the target is a folder, so the rename fails) keeps what was there.
  const std::string folder = (folder_ / "sub").string();
  std::filesystem::create_directories(folder_ / "sub" / "inner");
  EXPECT_FALSE(ReplaceFileContents(folder, "data"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));
  EXPECT_FALSE(ReplaceFileContents((folder_ / "missing" / "file.bin").string(), "data"));
  EXPECT_EQ(Read(), "new");
}
