// Tests of the module path, full paths, path splitting and the temporary folder.
#include "platform/kernel/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/kernel/errors.h"

namespace {

// Checks the path functions against facts of the running process, such as its own executable and
// current directory, and against tables of fixed strings. Two rules for small buffers are covered:
// the module path is cut to fit, while the full and short path calls return the size needed,
// closing null included. On success the full and short path calls return a length without the
// null.
TEST(GetModuleFileName, GivesTheRunningProgram) {
  WCHAR wide[4096];
  DWORD length = GetModuleFileNameW(nullptr, wide, 4096);
  ASSERT_GT(length, 0u);
  std::u16string path(wide, length);
  EXPECT_EQ(path.front(), u'/');
  char narrow[4096];
  // Equal lengths presume an ASCII path, as one UTF-16 unit can take up to three bytes in UTF-8.
  EXPECT_EQ(GetModuleFileNameA(nullptr, narrow, 4096), length);
  EXPECT_EQ(std::string(narrow), std::filesystem::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(zr::ModulePath(), std::string(narrow));
}

TEST(GetModuleFileName, TruncatesToTheBufferAndSaysSo) {
  char small[5];
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, 5), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // Five bytes hold four characters and the null, so the text is one shorter than the returned 5.
  EXPECT_EQ(std::string(small), zr::ModulePath().substr(0, 4));
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1234), small, 5), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(GetFullPathName, NormalisesAgainstTheCurrentDirectory) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  std::string base = cwd;
  struct Case {
    const char* input;
    std::string full;
  } cases[] = {
      {"a\\b\\..\\c.txt", (base == "/" ? "" : base) + "/a/c.txt"},
      {"/x/./y//z", "/x/y/z"},
      {"/x/y/", "/x/y/"},
      {"/../..", "/"},
  };
  for (const Case& c : cases) {
    char buffer[4096];
    char* filePart = nullptr;
    DWORD length = GetFullPathNameA(c.input, sizeof buffer, buffer, &filePart);
    EXPECT_EQ(std::string(buffer, length), c.full) << c.input;
    // A path that ends in a slash names no file, so the file part must be null. Otherwise it reads
    // as the text after the last slash, c.txt in the first row.
    if (c.full.back() == '/') {
      EXPECT_EQ(filePart, nullptr);
    } else {
      ASSERT_NE(filePart, nullptr);
      EXPECT_EQ(std::string(filePart), c.full.substr(c.full.rfind('/') + 1));
    }
  }
}

TEST(GetFullPathName, SmallBufferGetsTheSizeNeeded) {
  WCHAR buffer[4] = {u'k', u'e', u'e', u'p'};
  // The eight characters of /abc/def need nine units with the null, and four are too few, so the
  // old text must survive.
  EXPECT_EQ(GetFullPathNameW(u"/abc/def", 4, buffer, nullptr), 9u);
  EXPECT_EQ(buffer[0], u'k');
  EXPECT_EQ(GetFullPathNameW(u"", 4, buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST(SplitPath, GivesDirNameAndExtension) {
  struct Case {
    const char16_t* path;
    const char16_t* dir;
    const char16_t* name;
    // The extension starts at the last dot of the name, so .profile is all extension, while the
    // dot in dir.d/ belongs to the folder.
    const char16_t* ext;
  } cases[] = {
      {u"/usr/share/dict.tar.gz", u"/usr/share/", u"dict.tar", u".gz"},
      {u"C\\dir\\file", u"C\\dir\\", u"file", u""},
      {u"name.", u"", u"name", u"."},
      {u".profile", u"", u"", u".profile"},
      {u"dir.d/", u"dir.d/", u"", u""},
  };
  // Separators stay as given, and dir keeps its last one, so dir, name and ext joined give back
  // the input.
  for (const Case& c : cases) {
    zr::PathParts<char16_t> parts = zr::SplitPath(std::u16string_view(c.path));
    EXPECT_EQ(parts.drive, u"");
    EXPECT_EQ(parts.dir, c.dir);
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(parts.ext, c.ext);
  }
}

TEST(SplitPath, SafeFormChecksBuffers) {
  // Five bytes take .txt with its null, but .text needs six and makes the second call fail.
  char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[5];
  EXPECT_EQ(_splitpath_s("/a/b.txt", drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext), 0);
  EXPECT_STREQ(dir, "/a/");
  EXPECT_STREQ(name, "b");
  EXPECT_STREQ(ext, ".txt");
  EXPECT_EQ(_splitpath_s("/a/b.text", drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext),
            ERANGE);
  // One part that does not fit also clears dir, which would have fitted, so no half-made split is
  // left.
  EXPECT_STREQ(dir, "");
  // A null buffer of size zero means the part is not wanted; null with a size of 3 is a
  // contradiction and fails.
  EXPECT_EQ(_splitpath_s("/a/b", nullptr, 0, dir, sizeof dir, nullptr, 0, nullptr, 0), 0);
  EXPECT_EQ(_splitpath_s("/a/b", nullptr, 3, dir, sizeof dir, nullptr, 0, nullptr, 0), EINVAL);
  EXPECT_EQ(_splitpath_s(nullptr, nullptr, 0, dir, sizeof dir, nullptr, 0, nullptr, 0), EINVAL);
  char16_t wname[8];
  EXPECT_EQ(_wsplitpath_s(u"x/y.z", nullptr, 0, nullptr, 0, wname, 8, nullptr, 0), 0);
  EXPECT_EQ(std::u16string(wname), u"y");
}

TEST(GetTempPath, EndsWithASeparator) {
  char buffer[4096];
  DWORD length = GetTempPathA(sizeof buffer, buffer);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(buffer[0], '/');
  EXPECT_EQ(buffer[length - 1], '/');
}

TEST(GetShortPathName, GivesAnExistingPathUnchanged) {
  char buffer[4096];
  std::string self = zr::ModulePath();
  EXPECT_EQ(GetShortPathNameA(self.c_str(), buffer, sizeof buffer), self.size());
  EXPECT_EQ(std::string(buffer), self);
  EXPECT_EQ(GetShortPathNameA(self.c_str(), buffer, 2), self.size() + 1);
  SetLastError(0);
  EXPECT_EQ(GetShortPathNameW(u"/no/such/file", nullptr, 0), 0u);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// U+3042 is one UTF-16 unit but three UTF-8 bytes, so this covers the conversion as well as the
// slash.
TEST(NativePath, TurnsBackslashesIntoSlashes) { EXPECT_EQ(zr::NativePath(u"a\\b/\u3042"), "a/b/\xE3\x81\x82"); }

}  // namespace
