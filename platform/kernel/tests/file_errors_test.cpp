// Tests of the file exception family: name shortening and the errno rule.
#include "platform/kernel/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// A shortened name also comes out at 260 characters: 261 letters become the first 257 plus three
// dots. The table therefore tests the last length kept whole and the first one cut.
TEST(FileExceptionTest, KeepsNamesUpTo260CharactersAndShortensLongerOnes) {
  struct Case {
    size_t length;
    std::string expected;
  } cases[] = {
      {0, ""},
      {260, std::string(260, 'a')},
      {261, std::string(257, 'a') + "..."},
      {1000, std::string(257, 'a') + "..."},
  };
  for (const Case& c : cases) {
    std::string name(c.length, 'a');
    FileException error(name.c_str(), EIO, 99);
    EXPECT_EQ(std::string(error.fileName), c.expected) << c.length;
    EXPECT_EQ(error.errnoCode, EIO);
  }
  // A null name is stored as an empty string, and an omitted errno argument leaves the code at 0.
  EXPECT_EQ(std::string(FileException(nullptr).fileName), "");
  EXPECT_EQ(FileException("x").errnoCode, 0);
}

TEST(FileExceptionTest, AHandlerMayRenameAndRethrowTheSameRecord) {
  try {
    try {
      throw FileAccessDenied("short");
    } catch (FileException& error) {
      error.SetFileName("/full/path/short");
      // A bare throw passes on the caught object itself, so the new name and the derived class
      // both survive. Throwing `error` by name would copy only the FileException part, and the
      // outer FileAccessDenied handler would not match.
      throw;
    }
  } catch (const FileAccessDenied& error) {
    EXPECT_STREQ(error.fileName, "/full/path/short");
    EXPECT_EQ(error.errnoCode, EACCES);
  }
}

// Runs ThrowFileErrorFromErrno with `value` and reports which handler caught it.
std::string CaughtAs(int value, int32_t* errnoCode) {
  // The value goes into errno right before the call, because ThrowFileErrorFromErrno takes only a
  // name and reads the code from errno.
  errno = value;
  try {
    ThrowFileErrorFromErrno("f");
  } catch (const FileAccessDenied& e) {
    *errnoCode = e.errnoCode;
    return "FileAccessDenied";
  } catch (const TooManyFilesOpened& e) {
    *errnoCode = e.errnoCode;
    return "TooManyFilesOpened";
  } catch (const FileNoSpaceError& e) {
    *errnoCode = e.errnoCode;
    return "FileNoSpaceError";
  } catch (const FileException& e) {
    *errnoCode = e.errnoCode;
    // The base class handler has to stand last: placed earlier it would catch the derived
    // exceptions too and hide which class was thrown.
    return "FileException";
  }
  return "nothing";
}

TEST(ThrowFileErrorFromErrnoTest, PicksTheClassOfTheErrno) {
  struct Case {
    int errnoValue;
    const char* kind;
  } cases[] = {{EACCES, "FileAccessDenied"}, {EMFILE, "TooManyFilesOpened"}, {ENOSPC, "FileNoSpaceError"},
               {ENOENT, "FileException"},    {EEXIST, "FileException"},      {0, "FileException"}};
  for (const Case& c : cases) {
    // No row uses -1, so a code that was not filled in shows up as a mismatch.
    int32_t code = -1;
    EXPECT_EQ(CaughtAs(c.errnoValue, &code), c.kind) << c.errnoValue;
    EXPECT_EQ(code, c.errnoValue);
  }
}

}  // namespace
