// Tests of file handles, byte-range locks, attributes, copying, moving and directories.
#include "platform/kernel/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/tests/temp_folder.h"

namespace {

using zr::testing::TempFolder;

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before the caller opens it.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both sharing flags are passed so that a test can hold several handles of one file at once.
// Without them a second open could fail for sharing reasons before any lock is tried.
HANDLE Open(const std::u16string& path, DWORD access = GENERIC_READ | GENERIC_WRITE,
            DWORD disposition = OPEN_EXISTING) {
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// LockFileEx takes the start of the range from the OVERLAPPED structure, not from the file
// position. The high halves of offset and length stay 0, so this helper reaches only ranges that
// start below 4 GiB.
BOOL Lock(HANDLE file, DWORD offset, DWORD length, DWORD flags) {
  OVERLAPPED at{};
  at.Offset = offset;
  return LockFileEx(file, flags, 0, length, 0, &at);
}

BOOL Unlock(HANDLE file, DWORD offset, DWORD length) {
  OVERLAPPED at{};
  at.Offset = offset;
  return UnlockFileEx(file, 0, length, 0, &at);
}

// Failing at once matters in tests that run on one thread: a conflicting lock that waited would
// hang there, since nobody else could release the other one.
constexpr DWORD kExclusiveNow = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;
// Shared is the default kind of LockFileEx, so leaving out the exclusive flag is what selects it.
constexpr DWORD kSharedNow = LOCKFILE_FAIL_IMMEDIATELY;

TEST(CreateFile, DispositionsAndTheirErrors) {
  TempFolder folder;
  std::u16string path = folder.WidePath("a.txt");
  // The last error is cleared first so that a code left by earlier work cannot satisfy the check
  // below.
  SetLastError(0);
  EXPECT_EQ(Open(path), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // A missing parent directory gives a different code from a missing file in an existing
  // directory.
  EXPECT_EQ(Open(folder.WidePath("missing/a.txt")), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  HANDLE created = Open(path, GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  // The failed open above left ERROR_PATH_NOT_FOUND, so this shows that a successful creation
  // resets the last error instead of leaving it alone.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  CloseHandle(created);
  EXPECT_EQ(Open(path, GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

  HANDLE again = Open(path, GENERIC_WRITE, OPEN_ALWAYS);
  ASSERT_NE(again, INVALID_HANDLE_VALUE);
  // OPEN_ALWAYS succeeds here and still sets an error code: it is how the caller learns that the
  // file was there before and was not created.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  CloseHandle(again);

  EXPECT_EQ(Open(folder.WidePath(""), GENERIC_READ), INVALID_HANDLE_VALUE);  // a directory
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // TRUNCATE_EXISTING needs write access, so with GENERIC_READ alone the call is refused as a bad
  // parameter although the file exists.
  EXPECT_EQ(Open(path, GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CreateFile, ReadWriteSeekSizeAndTruncate) {
  TempFolder folder;
  HANDLE file = Open(folder.WidePath("data.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD count = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &count, nullptr));
  EXPECT_EQ(count, 11u);
  EXPECT_EQ(GetFileSize(file, nullptr), 11u);
  LARGE_INTEGER to{};
  // Writing left the position at 11. Offset 6 is the w of "world", so the read asks for 16 bytes
  // and gets the 5 that remain.
  to.QuadPart = 6;
  ASSERT_TRUE(SetFilePointerEx(file, to, nullptr, FILE_BEGIN));
  char buffer[16] = {};
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
  EXPECT_EQ(std::string(buffer, count), "world");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
  EXPECT_EQ(count, 0u);  // end of file: success with nothing read
  // SetEndOfFile cuts at the current position, which the reads have moved to 11. The seek to 5
  // must come first, and it leaves "hello".
  to.QuadPart = 5;
  SetFilePointerEx(file, to, nullptr, FILE_BEGIN);
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 5u);
  // A target before the start of the file is refused with its own error code.
  to.QuadPart = -1;
  SetLastError(0);
  EXPECT_FALSE(SetFilePointerEx(file, to, nullptr, FILE_BEGIN));
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  CloseHandle(file);
  EXPECT_EQ(ReadText(folder.Path("data.bin")), "hello");
}

TEST(CreateFile, HandleRightsAreEnforced) {
  TempFolder folder;
  WriteText(folder.Path("f"), "abc");
  HANDLE reader = Open(folder.WidePath("f"), GENERIC_READ);
  DWORD count;
  SetLastError(0);
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(reader);
  HANDLE writer = Open(folder.WidePath("f"), GENERIC_WRITE);
  char c;
  EXPECT_FALSE(ReadFile(writer, &c, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(writer);
}

TEST(CreateFile, DeleteOnCloseRemovesTheFile) {
  TempFolder folder;
  HANDLE file = CreateFileW(folder.WidePath("t").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The file must still be visible while the handle is open; only the CloseHandle below removes
  // it.
  EXPECT_NE(GetFileAttributesW(folder.WidePath("t").c_str()), INVALID_FILE_ATTRIBUTES);
  CloseHandle(file);
  EXPECT_EQ(GetFileAttributesW(folder.WidePath("t").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Two handles of one file in one process: their locks conflict as they would on Windows
// (process-owned POSIX record locks would not).
TEST(LockFileEx, TwoHandlesInOneProcessConflict) {
  TempFolder folder;
  WriteText(folder.Path("locked"), std::string(100, 'x'));
  HANDLE first = Open(folder.WidePath("locked"));
  HANDLE second = Open(folder.WidePath("locked"), GENERIC_READ);
  // The lock covers bytes 10 to 19. The attempts below probe byte 15 inside it, bytes 0 to 10 that
  // touch its first byte, and bytes 20 to 24 just past its end.
  ASSERT_TRUE(Lock(first, 10, 10, kExclusiveNow));
  SetLastError(0);
  EXPECT_FALSE(Lock(second, 15, 1, kSharedNow));
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  EXPECT_FALSE(Lock(second, 0, 11, kExclusiveNow));
  EXPECT_TRUE(Lock(second, 20, 5, kExclusiveNow));  // adjacent, not overlapping
  ASSERT_TRUE(Unlock(first, 10, 10));
  EXPECT_TRUE(Lock(second, 15, 1, kSharedNow));
  CloseHandle(first);
  CloseHandle(second);
}

TEST(LockFileEx, SharedLocksCoexistAndBlockExclusive) {
  TempFolder folder;
  // The file has a single byte, yet ranges of 10 bytes are locked below: a lock may cover bytes
  // beyond the end of the file.
  WriteText(folder.Path("s"), "x");
  HANDLE a = Open(folder.WidePath("s"));
  HANDLE b = Open(folder.WidePath("s"));
  EXPECT_TRUE(Lock(a, 0, 10, kSharedNow));
  EXPECT_TRUE(Lock(b, 5, 10, kSharedNow));
  // Handle b's own shared lock covers bytes 5 to 14, so what stops it at byte 0 is the lock of
  // handle a on bytes 0 to 9. That is why the same call succeeds once a is closed.
  EXPECT_FALSE(Lock(b, 0, 1, kExclusiveNow));
  CloseHandle(a);  // closing a handle releases its locks
  EXPECT_TRUE(Lock(b, 0, 1, kExclusiveNow));
  CloseHandle(b);
}

TEST(LockFileEx, OneHandleFollowsWindowsRules) {
  TempFolder folder;
  WriteText(folder.Path("r"), "x");
  HANDLE file = Open(folder.WidePath("r"));
  HANDLE other = Open(folder.WidePath("r"));
  ASSERT_TRUE(Lock(file, 0, 10, kExclusiveNow));
  EXPECT_FALSE(Lock(file, 5, 10, kExclusiveNow));  // its own exclusive lock conflicts too
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  EXPECT_FALSE(Unlock(file, 0, 5));  // an unlock must name a locked range exactly
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  ASSERT_TRUE(Unlock(file, 0, 10));
  // Overlapping shared locks of one handle: releasing one keeps the other's bytes locked.
  ASSERT_TRUE(Lock(file, 0, 10, kSharedNow));
  // The two shared ranges are bytes 0 to 9 and 5 to 14. After the second is released, byte 9 is
  // still held by the first, while bytes 10 to 14 are free for the other handle.
  ASSERT_TRUE(Lock(file, 5, 10, kSharedNow));
  ASSERT_TRUE(Unlock(file, 5, 10));
  EXPECT_FALSE(Lock(other, 9, 1, kExclusiveNow));
  EXPECT_TRUE(Lock(other, 10, 5, kExclusiveNow));
  // A range of length 0 is rejected as a bad parameter rather than granted as an empty lock.
  EXPECT_FALSE(Lock(file, 0, 0, kSharedNow));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  CloseHandle(file);
  CloseHandle(other);
}

TEST(LockFileEx, WaitingLockProceedsWhenTheOtherHandleUnlocks) {
  TempFolder folder;
  WriteText(folder.Path("w"), "x");
  HANDLE holder = Open(folder.WidePath("w"));
  HANDLE waiter = Open(folder.WidePath("w"));
  ASSERT_TRUE(Lock(holder, 0, 1, kExclusiveNow));
  // The holder's lock is released from a second thread, because the main thread is blocked inside
  // the waiting Lock call by then.
  std::thread release([&] {
    Sleep(50);
    Unlock(holder, 0, 1);
  });
  DWORD start = GetTickCount();
  // Without LOCKFILE_FAIL_IMMEDIATELY the call blocks until the range is free and then returns
  // success.
  EXPECT_TRUE(Lock(waiter, 0, 1, LOCKFILE_EXCLUSIVE_LOCK));
  // The bound is 40 and not 50 because the other thread may begin its sleep before `start` is
  // read, and ticks are coarse. The unsigned difference stays right even if the tick counter
  // wraps.
  EXPECT_GE(GetTickCount() - start, 40u);
  release.join();
  CloseHandle(holder);
  CloseHandle(waiter);
}

TEST(LockFile, LocksBeyondFourGigabytesAndToTheEnd) {
  TempFolder folder;
  WriteText(folder.Path("big"), "x");
  HANDLE a = Open(folder.WidePath("big"));
  HANDLE b = Open(folder.WidePath("big"));
  // LockFile takes low and high halves, offset first. The offset is 1 * 2^32 and the length 2^64 -
  // 1, so their sum does not fit in 64 bits and the end of the range cannot be computed by plain
  // addition.
  EXPECT_TRUE(LockFile(a, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF));  // from 4 GiB to the largest offset
  // One byte at 5 * 2^32 + 0xFFFFFFFF lies inside the range of handle a. It would be missed if the
  // high half of the offset were dropped or the long range wrapped round.
  EXPECT_FALSE(LockFile(b, 0xFFFFFFFF, 5, 1, 0));
  // The first 100 bytes lie below 4 GiB, so they do not meet the huge range.
  EXPECT_TRUE(LockFile(b, 0, 0, 100, 0));
  // The unlock repeats the same four numbers, as a range must be named exactly as it was locked.
  EXPECT_TRUE(UnlockFile(a, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF));
  EXPECT_TRUE(LockFile(b, 0xFFFFFFFF, 5, 1, 0));
  CloseHandle(a);
  CloseHandle(b);
}

TEST(FileAttributes, ReportKindSizeAndWriteTime) {
  TempFolder folder;
  WriteText(folder.Path("f.txt"), "12345");
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW(folder.WidePath("f.txt").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  int64_t seconds = zr::UnixSecondsFromFileTime(data.ftLastWriteTime);
  // Five seconds of slack allow for a slow run and for the coarse time stamps of file systems.
  EXPECT_LE(std::abs(seconds - static_cast<int64_t>(time(nullptr))), 5);
  EXPECT_EQ(GetFileAttributesA(folder.path().c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // Taking away write permission turns the file read-only. FILE_ATTRIBUTE_NORMAL stands only
  // alone, so the result is READONLY by itself and not a combination of the two.
  std::filesystem::permissions(folder.Path("f.txt"), std::filesystem::perms::owner_read);
  EXPECT_EQ(GetFileAttributesW(folder.WidePath("f.txt").c_str()), FILE_ATTRIBUTE_READONLY);
  SetLastError(0);
  EXPECT_EQ(GetFileAttributesW(folder.WidePath("none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileTime, CountsHundredNanosecondsSince1601) {
  FILETIME epoch = zr::FileTimeFromUnix(0, 0);
  uint64_t ticks = (static_cast<uint64_t>(epoch.dwHighDateTime) << 32) | epoch.dwLowDateTime;
  // From 1601 to 1970 there are 11644473600 seconds; times 10000000 ticks per second this gives
  // the number below, the FILETIME of Unix time 0.
  EXPECT_EQ(ticks, 116444736000000000ULL);
  // The 999 is a part smaller than a second, and the way back to whole seconds drops it.
  EXPECT_EQ(zr::UnixSecondsFromFileTime(zr::FileTimeFromUnix(1700000000, 999)), 1700000000);
}

TEST(CopyFile, FailIfExistsLeavesTheTargetAlone) {
  TempFolder folder;
  WriteText(folder.Path("src"), "new");
  WriteText(folder.Path("dst"), "old");
  SetLastError(0);
  // The last argument is the fail-if-exists flag: TRUE keeps the old target, and FALSE below
  // replaces it.
  EXPECT_FALSE(CopyFileW(folder.WidePath("src").c_str(), folder.WidePath("dst").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadText(folder.Path("dst")), "old");
  EXPECT_TRUE(CopyFileW(folder.WidePath("src").c_str(), folder.WidePath("dst").c_str(), FALSE));
  EXPECT_EQ(ReadText(folder.Path("dst")), "new");
  EXPECT_TRUE(CopyFileA(folder.Path("src").c_str(), folder.Path("third").c_str(), TRUE));
  EXPECT_EQ(ReadText(folder.Path("third")), "new");
  EXPECT_FALSE(CopyFileW(folder.WidePath("none").c_str(), folder.WidePath("x").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // The three entries are src, dst and third. The two failed copies must leave nothing behind,
  // neither x nor a partly written file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);  // no temporaries left
}

TEST(MoveAndDelete, FollowWindowsErrors) {
  TempFolder folder;
  WriteText(folder.Path("a"), "a");
  WriteText(folder.Path("b"), "b");
  // Without MOVEFILE_REPLACE_EXISTING an existing target stops the move, unlike a POSIX rename,
  // which replaces it silently. Both files stay, so the next call can repeat the move with the
  // flag.
  EXPECT_FALSE(MoveFileExW(folder.WidePath("a").c_str(), folder.WidePath("b").c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(MoveFileExW(folder.WidePath("a").c_str(), folder.WidePath("b").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadText(folder.Path("b")), "a");
  EXPECT_TRUE(DeleteFileW(folder.WidePath("b").c_str()));
  EXPECT_FALSE(DeleteFileW(folder.WidePath("b").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Directories, CreateAndRemove) {
  TempFolder folder;
  std::u16string sub = folder.WidePath("sub");
  EXPECT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryW(sub.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Only the last component is created. Since x does not exist, the call fails and does not make
  // the whole chain.
  EXPECT_FALSE(CreateDirectoryW(folder.WidePath("x/y").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  WriteText(folder.Path("sub/f"), "f");
  EXPECT_FALSE(RemoveDirectoryW(sub.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  // The path names a file here, which gives a different code from a directory that still has
  // entries.
  EXPECT_FALSE(RemoveDirectoryW(folder.WidePath("sub/f").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  // The directory can be removed only after its one file is gone.
  DeleteFileW(folder.WidePath("sub/f").c_str());
  EXPECT_TRUE(RemoveDirectoryW(sub.c_str()));
}

// Returns the names in the order the search gives them, so a caller can test which comes first. A
// search that cannot start gives an empty list.
std::vector<std::u16string> FindAll(const std::u16string& pattern) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already filled in the first entry, so it is stored before FindNextFileW is
  // asked for another.
  do {
    names.push_back(data.cFileName);
  } while (FindNextFileW(search, &data));
  // FindNextFileW returns false for real failures too; this code shows that the loop ended because
  // the names ran out. It is read before FindClose, which might change it.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(search));
  return names;
}

TEST(FindFirstFile, MatchesWildcardsWithoutCase) {
  TempFolder folder;
  // Alpha.TXT and alpha.txt must be two separate files, so the test relies on a file system that
  // distinguishes case. One that does not would hold three files instead of four.
  for (const char* name : {"Alpha.TXT", "beta.txt", "gamma.dat", "alpha.txt"}) WriteText(folder.Path(name), "x");
  CreateDirectoryW(folder.WidePath("sub").c_str(), nullptr);
  // By the Windows rule "*.*" matches every name, even one without a dot such as sub, and it also
  // reports the two dot entries. The expected lists are in sorted order, with capitals before
  // small letters.
  struct Case {
    const char* pattern;
    std::vector<std::u16string> names;
  } cases[] = {
      {"*.txt", {u"Alpha.TXT", u"alpha.txt", u"beta.txt"}},
      {"?eta.*", {u"beta.txt"}},
      {"*.*", {u".", u"..", u"Alpha.TXT", u"alpha.txt", u"beta.txt", u"gamma.dat", u"sub"}},
      {"GAMMA.DAT", {u"gamma.dat"}},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> names = FindAll(folder.WidePath(c.pattern));
    // The order within a directory is not fixed, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names) << c.pattern;
  }
  // An exact name comes first, before names that match only without case.
  EXPECT_EQ(FindAll(folder.WidePath("alpha.txt")).front(), u"alpha.txt");
  EXPECT_EQ(FindAll(folder.WidePath("Alpha.TXT")).front(), u"Alpha.TXT");
}

TEST(FindFirstFile, ReportsAttributesAndErrors) {
  TempFolder folder;
  WriteText(folder.Path("f.bin"), "12345");
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(folder.Path("f.bin").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "f.bin");
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  FindClose(search);
  SetLastError(0);
  // A pattern that matches nothing in an existing directory counts as file not found; a missing
  // directory below gives path not found.
  EXPECT_EQ(FindFirstFileA(folder.Path("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA(folder.Path("missing/*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// Backslashes separate components; a Shift-JIS name whose trail byte is 0x5C stays whole.
TEST(Paths, BackslashesAndShiftJisNames) {
  // The bytes below form that name only in code page 932, so under another ANSI code page the test
  // is skipped.
  if (GetACP() != 932) GTEST_SKIP() << "the ANSI code page is not 932";
  TempFolder folder;
  CreateDirectoryW(folder.WidePath("d").c_str(), nullptr);
  // The first backslash is a separator, while the 0x5C after 0x95 is the second half of one
  // character. Splitting at each 0x5C byte would cut the name in two.
  std::string ansi = folder.Path("d") + "\\\x95\x5C.txt";  // 表.txt in 932
  HANDLE file = CreateFileA(ansi.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // The same character is E8 A1 A8 in UTF-8. Finding the file under that name shows that the path
  // was converted before it reached the file system.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(folder.Path("d/\xE8\xA1\xA8.txt"))));
}

}  // namespace
