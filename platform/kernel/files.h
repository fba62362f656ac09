// Files behind HANDLEs (create, read, write, byte-range locks), file attributes, copying,
// directories and folder searches, with Windows' names, flags and error codes.
//
// Paths: W functions take UTF-16, A functions text in the ANSI code page (GetACP); both are
// converted to UTF-8 for the file system. '\' and '/' both separate path components; a '\' is
// turned into '/' before the file system sees the path.
#pragma once

#include "platform/kernel/errors.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/types.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD GENERIC_EXECUTE = 0x20000000;
constexpr DWORD GENERIC_ALL = 0x10000000;

// Share modes are accepted and not enforced: other openers are never refused.
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

constexpr DWORD CREATE_NEW = 1;         // fails with ERROR_FILE_EXISTS when the file exists
constexpr DWORD CREATE_ALWAYS = 2;      // truncates an existing file (last error ERROR_ALREADY_EXISTS)
constexpr DWORD OPEN_EXISTING = 3;      // fails with ERROR_FILE_NOT_FOUND when it does not exist
constexpr DWORD OPEN_ALWAYS = 4;        // creates when missing (else last error ERROR_ALREADY_EXISTS)
constexpr DWORD TRUNCATE_EXISTING = 5;  // requires GENERIC_WRITE

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000;
constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000;
constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;
constexpr DWORD FILE_FLAG_DELETE_ON_CLOSE = 0x04000000;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;

constexpr DWORD LOCKFILE_FAIL_IMMEDIATELY = 0x00000001;
constexpr DWORD LOCKFILE_EXCLUSIVE_LOCK = 0x00000002;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

// A signed 64-bit value with its two 32-bit halves.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};
using PLARGE_INTEGER = LARGE_INTEGER*;

// The position of a byte-range lock (Offset, OffsetHigh); hEvent and the Internal fields are
// ignored (all calls here complete before they return).
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel };

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;  // the status-change time: Linux keeps no creation time
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};

// Opens or creates a file (creationDisposition: CREATE_NEW … TRUNCATE_EXISTING). Returns
// INVALID_HANDLE_VALUE with the last error set on failure: ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_FILE_EXISTS, ERROR_ACCESS_DENIED (also for a directory),
// ERROR_INVALID_PARAMETER. With FILE_FLAG_DELETE_ON_CLOSE the file is removed when the handle is
// closed. The handle is not inherited by child programs.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Reads up to toRead bytes at the file position; bytesRead (required) receives the count, 0 at
// the end of the file (still TRUE). overlapped must be null.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
// Writes all toWrite bytes at the file position (or fails with ERROR_DISK_FULL …).
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod);
// Low 32 bits of the size, the high ones in *sizeHigh (may be null); INVALID_FILE_SIZE on failure.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
// Cuts or extends the file at the current position.
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);

// Byte-range locks that belong to the handle, as on Windows: two handles of one file conflict
// even inside one process, and closing a handle releases its locks. A range may not be locked
// twice through one handle unless both locks are shared; an unlock must name exactly a range
// that was locked (ERROR_NOT_LOCKED otherwise). Without LOCKFILE_FAIL_IMMEDIATELY LockFileEx
// waits for a conflicting lock of another handle to go; with it, or when the conflict is the
// same handle's own lock, it fails with ERROR_LOCK_VIOLATION. Locks are advisory: reads and
// writes are not checked against them. A zero-length range is refused (ERROR_INVALID_PARAMETER).
// CreateFile opens every file for reading and writing when its permissions allow, whatever
// the handle's rights, because Linux ties lock kinds to them: on a file this process may only
// read, exclusive locks fail with ERROR_ACCESS_DENIED (shared ones on a write-only file).
BOOL LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD bytesLow, DWORD bytesHigh, LPOVERLAPPED overlapped);
BOOL UnlockFileEx(HANDLE file, DWORD reserved, DWORD bytesLow, DWORD bytesHigh, LPOVERLAPPED overlapped);
// Exclusive lock that fails at once on conflict.
BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD bytesLow, DWORD bytesHigh);
BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD bytesLow, DWORD bytesHigh);

// Attributes of a file or directory; INVALID_FILE_ATTRIBUTES with the last error set. A file
// that its owner may not write is FILE_ATTRIBUTE_READONLY; a name starting with '.' is HIDDEN.
DWORD GetFileAttributesW(LPCWSTR fileName);
DWORD GetFileAttributesA(LPCSTR fileName);
BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID information);
BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID information);

// Copies contents and permission bits; the modification time is kept as Windows does. With
// failIfExists an existing target fails with ERROR_FILE_EXISTS and is left untouched. The copy
// is written to a temporary name beside the target and renamed over it, so a failed copy
// leaves no partial target.
BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
// Renames (replacing the target only with MOVEFILE_REPLACE_EXISTING; across file systems only
// with MOVEFILE_COPY_ALLOWED).
BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags);
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
BOOL DeleteFileW(LPCWSTR fileName);
BOOL DeleteFileA(LPCSTR fileName);

// Creates one directory (mode 0777 less the umask); ERROR_ALREADY_EXISTS when the name exists,
// ERROR_PATH_NOT_FOUND when its parent does not.
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES attributes);
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES attributes);
// Removes an empty directory (ERROR_DIR_NOT_EMPTY otherwise).
BOOL RemoveDirectoryW(LPCWSTR pathName);
BOOL RemoveDirectoryA(LPCSTR pathName);

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];  // always empty: there are no short names
};

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];  // always empty: there are no short names
};

// Lists the entries of a folder whose names match the last component of fileName, where '*'
// stands for any run of characters, '?' for one, and "*.*" for every name. Names match without
// regard to case, as on Windows; an entry whose name equals the pattern exactly comes first.
// The entries are read when the search starts. Returns a search handle and the first entry, or
// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (nothing matches) or ERROR_PATH_NOT_FOUND (no
// such folder). Names that do not fit cFileName, or (A form) the ANSI code page, are skipped.
HANDLE FindFirstFileW(LPCWSTR fileName, WIN32_FIND_DATAW* findData);
HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findData);
// The next entry; FALSE with ERROR_NO_MORE_FILES after the last.
BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* findData);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* findData);
BOOL FindClose(HANDLE search);

namespace zr {

// FILETIME (100 ns since 1601-01-01 UTC) from Unix seconds and nanoseconds, and back.
FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
int64_t UnixSecondsFromFileTime(const FILETIME& time);

// The file descriptor behind a file handle, or -1 with ERROR_INVALID_HANDLE; the handle keeps
// ownership.
int FileDescriptorFromHandle(HANDLE file);

}  // namespace zr
