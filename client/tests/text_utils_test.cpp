// Tests of the text helpers and the file layer.
#include "client/text_utils.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <filesystem>
#include <fstream>

#include "client/file_utils.h"

namespace {

struct Recorder : TextOffsetAdjuster {
  std::vector<std::pair<uint32_t, int32_t>> calls;
  void AdjustOffsets(uint32_t position, int32_t delta, bool) override { calls.emplace_back(position, delta); }
};

TEST(TextUtilsTest, LineBreaksConvertBothWays) {
  EXPECT_EQ(ToLF("a\r\r\nb"), "a\n\nb");
  EXPECT_EQ(ToCRLF("a\r\nb\nc\rd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(ToCRLF("a\r\nb\r\n"), "a\r\nb\r\n");
  EXPECT_EQ(ToCRLFW(u"\n\r"), u"\r\n\r\n");

  Recorder inserted;
  EXPECT_EQ(InsertCRBeforeLF(u"a\nb\r\n", &inserted), u"a\r\nb\r\r\n");
  EXPECT_EQ(inserted.calls, (std::vector<std::pair<uint32_t, int32_t>>{{1, 1}, {5, 1}}));
}

TEST(TextUtilsTest, SmallHelpersAnswerAsDocumented) {
  EXPECT_EQ(FindSubstring("abcabc", "bc"), 1u);
  EXPECT_EQ(FindLastSubstring("abcabc", "bc"), 4u);
  EXPECT_EQ(FindSubstring("abc", ""), 0u);
  EXPECT_EQ(FindSubstring("abc", "x"), std::string::npos);
  EXPECT_EQ(RightString("abcdef", 2), "ef");
  EXPECT_EQ(RightString("ab", 5), "ab");
  char text[] = {'a', 0, 'b', 0};
  ReplaceZeroBytes(text, text + 3);
  EXPECT_EQ(std::string(text), "a#b");
  EXPECT_EQ(StringToInt("42x"), 42);
  EXPECT_EQ(StringToInt("x"), 0);
  SettingsMap map = {{"on", "yes"}, {"off", "no"}, {"odd", "Yes"}};
  EXPECT_TRUE(GetMapBool(map, "on", false));
  EXPECT_FALSE(GetMapBool(map, "off", true));
  EXPECT_TRUE(GetMapBool(map, "odd", true));
  EXPECT_FALSE(GetMapBool(map, "missing", false));
  EXPECT_EQ(GetMapString(map, "missing", "d"), "d");
  EXPECT_EQ(WideFromMultiByte("\x88\x9f", 932), u"\u4E9C");
  EXPECT_EQ(EscapeHtml("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zr-client-files-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ + "/" + name) << text; }
  std::string folder_;
};

TEST_F(FileUtilsTest, FileSpecsKeepLongPathsWhole) {
  FileSpec spec(std::string(600, 'x'));
  EXPECT_EQ(std::string(spec.Path()).size(), 600u) << "a path is never cut to another file's name";
  EXPECT_TRUE(FileSpec().Empty());
  std::string folder, name;
  SplitPath("/a/b/c.txt", folder, name);
  EXPECT_EQ(folder, "/a/b/");
  EXPECT_EQ(name, "c.txt");
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
  EXPECT_EQ(JoinPath("", "b"), "b");
}

TEST_F(FileUtilsTest, UniqueFilesTakeTheFirstFreeNumber) {
  Write("out.txt", "taken");
  Write("out0.txt", "taken");
  FileSpec spec;
  FILE* stream = nullptr;
  CreateUniqueFile(spec, stream, folder_, "out", ".txt", 255, "w");
  ASSERT_TRUE(stream);
  std::fputs("new", stream);
  std::fclose(stream);
  EXPECT_EQ(std::string(spec.Path()), folder_ + "/out1.txt");
  std::ifstream kept(folder_ + "/out.txt");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "taken");

  // A folder that cannot hold files stops at once with its error.
  EXPECT_THROW(CreateUniqueFile(spec, stream, folder_ + "/missing", "out", ".txt", 255, "w"), FileException);
}

// Outputs hold the user's text: the made file is the user's alone, whatever the umask lets through.
TEST_F(FileUtilsTest, UniqueFilesAreTheOwnersAlone) {
  const mode_t old = umask(0);
  FileSpec spec;
  FILE* stream = nullptr;
  CreateUniqueFile(spec, stream, folder_, "private", ".txt", 255, "wb");
  umask(old);
  ASSERT_TRUE(stream);
  std::fclose(stream);
  struct stat info;
  ASSERT_EQ(stat(spec.Path(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Japanese names take three bytes a character: folders a few levels deep pass 260 bytes at once.
// What the system takes opens; past its limit the failure says the path is too long (before, any
// path over 260 bytes failed as a missing file).
TEST_F(FileUtilsTest, PathsOpenUpToTheSystemsLimitAndFailAsTooLongPastIt) {
  std::string deep = folder_;
  for (int level = 0; level < 6; ++level) deep += "/翻訳する文書のフォルダー第" + std::to_string(level) + "階層";
  std::filesystem::create_directories(deep);
  const std::string path = deep + "/日本語の名前のファイル.txt";
  ASSERT_GT(path.size(), 300u);
  std::ofstream(path) << "content";
  FILE* file = OpenFileResolvingShortcut(path, "r");
  ASSERT_TRUE(file);
  std::fclose(file);

  std::string tooLong = folder_;
  while (tooLong.size() <= FileSpec::kMaxPath) tooLong += "/ながい名前";
  try {
    OpenFileResolvingShortcut(tooLong, "r");
    ADD_FAILURE() << "a path past the system's limit opened";
  } catch (const FileException& e) {
    EXPECT_EQ(e.errnoCode, ENAMETOOLONG);
  }
}

TEST_F(FileUtilsTest, OpeningFollowsQuotesAndShortcuts) {
  Write("real.txt", "content");
  std::filesystem::create_symlink(folder_ + "/real.txt", folder_ + "/alias.lnk");
  for (const std::string& name : {"\"" + folder_ + "/real.txt\"", folder_ + "/alias"}) {
    FILE* file = OpenFileResolvingShortcut(name, "r");
    ASSERT_TRUE(file) << name;
    char buffer[16] = {};
    std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    EXPECT_STREQ(buffer, "content");
  }
  // A named pipe or a folder is no file to read: refused at once (a pipe waited for a writer).
  ASSERT_EQ(mkfifo((folder_ + "/pipe").c_str(), 0600), 0);
  for (const std::string& name : {folder_ + "/pipe", folder_}) {
    auto opened = std::async(std::launch::async, [&] {
      try {
        std::fclose(OpenFileResolvingShortcut(name, "rb"));
        return 0;
      } catch (const FileException& e) {
        return e.errnoCode;
      }
    });
    if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << name << " is waited for";
      close(open((folder_ + "/pipe").c_str(), O_WRONLY | O_NONBLOCK));  // a writer lets it go on
    }
    EXPECT_EQ(opened.get(), ENXIO) << name;
  }
  // A loop of links ends with an error instead of running on.
  std::filesystem::create_symlink(folder_ + "/loop2", folder_ + "/loop1");
  std::filesystem::create_symlink(folder_ + "/loop1", folder_ + "/loop2");
  EXPECT_THROW(OpenFileResolvingShortcut(folder_ + "/loop1", "r"), FileException);
  EXPECT_THROW(OpenFileResolvingShortcut(folder_ + "/none", "r"), FileException);
}

}  // namespace
