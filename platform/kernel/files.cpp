// File handles over file descriptors, per-handle byte-range locks over open-file-description
// locks, and the attribute, copy, move, delete and directory calls.
#include "platform/kernel/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>
#include <vector>

#include "platform/kernel/native_files.h"
#include "platform/kernel/paths.h"

namespace {

// Largest value a signed 64-bit file offset can take. Lock ranges are clamped to it, because
// Windows callers may pass any unsigned 64-bit offset and length.
constexpr int64_t kMaxOffset = INT64_MAX;

// One open file. Locks are open-file-description locks on fd_, so they belong to this handle
// alone (another CreateFile of the same file, even in this process, conflicts with them) and
// go when the descriptor is closed. ranges_ mirrors them so that the Windows rules (no
// overlapping exclusive lock through one handle, exact unlock) can be applied.
class File : public zr::KernelObject {
 public:
  // Takes ownership of fd. canRead and canWrite are the rights the caller asked for, which can be
  // narrower than the mode the descriptor was opened with.
  File(int fd, bool canRead, bool canWrite, std::string deleteOnClose)
      : fd_(fd), canRead_(canRead), canWrite_(canWrite), deleteOnClose_(std::move(deleteOnClose)) {}
  // Runs when the last shared_ptr to the object goes, so a call still working on the file keeps
  // the descriptor open. Closing it also drops the locks.
  ~File() override {
    close(fd_);
    if (!deleteOnClose_.empty()) unlink(deleteOnClose_.c_str());
  }

  int Fd() const { return fd_; }
  bool CanRead() const { return canRead_; }
  bool CanWrite() const { return canWrite_; }

  // Works in two stages: the range is checked against this handle's own locks and reserved in
  // ranges_, then the kernel is asked to settle conflicts with other handles. If the kernel
  // refuses, the reservation is taken back.
  BOOL Lock(uint64_t offset, uint64_t length, bool exclusive, bool wait) {
    Range range{offset, length, exclusive};
    // An offset above kMaxOffset does not fit off_t, and it would make the subtraction in
    // Range::End wrap around. Checking it here lets the Range methods rely on offset <=
    // kMaxOffset.
    if (length == 0 || offset > static_cast<uint64_t>(kMaxOffset)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    {
      std::lock_guard<std::mutex> guard(mutex_);
      // The kernel would not report these conflicts: a new lock on the same open file description
      // converts the old one instead of clashing with it. Only two shared locks may overlap.
      for (const Range& held : ranges_) {
        if (held.Overlaps(range) && (held.exclusive || exclusive)) {
          SetLastError(ERROR_LOCK_VIOLATION);
          return FALSE;
        }
      }
      ranges_.push_back(range);  // reserved now, so that this handle's other threads see it
    }
    // The mutex is free again by now, because a waiting fcntl can block for long and other threads
    // must still be able to lock and unlock other ranges through this handle.
    struct flock request = range.Flock(exclusive ? F_WRLCK : F_RDLCK);
    int result;
    do {
      result = fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &request);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return TRUE;
    // Saved at once, since the clean-up below may change errno.
    int error = errno;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      // Takes back the reservation. If several equal shared ranges are held, it does not matter
      // which one is erased, as they are interchangeable.
      ranges_.erase(std::find(ranges_.begin(), ranges_.end(), range));
    }
    // EAGAIN and EACCES both mean that another holder is in the way. EBADF means that the
    // descriptor's open mode does not permit this kind of lock: a write lock needs write access, a
    // read lock needs read access.
    SetLastError(error == EAGAIN || error == EACCES ? ERROR_LOCK_VIOLATION
                 : error == EBADF                   ? ERROR_ACCESS_DENIED
                                                    : zr::ErrorFromErrno(error));
    return FALSE;
  }

  // Removes one matching entry per call, so a range locked twice as shared needs two unlocks. The
  // mutex is held throughout, which keeps ranges_ and the kernel's locks in step while the pieces
  // are worked out and released.
  BOOL Unlock(uint64_t offset, uint64_t length) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = std::find_if(ranges_.begin(), ranges_.end(),
                           [&](const Range& held) { return held.offset == offset && held.length == length; });
    if (it == ranges_.end()) {
      SetLastError(ERROR_NOT_LOCKED);
      return FALSE;
    }
    // Copied first, because erase invalidates the iterator.
    Range removed = *it;
    ranges_.erase(it);
    // Release only the parts that no other lock of this handle still covers (shared locks may
    // overlap), so those stay locked without a moment's gap.
    std::vector<std::pair<uint64_t, uint64_t>> pieces{{removed.offset, removed.End()}};
    // Each remaining lock cuts its own span out of the pieces. Example: unlocking [0, 100) while a
    // shared lock on [40, 60) remains turns the one piece into [0, 40) and [60, 100), and only
    // those two are released.
    for (const Range& held : ranges_) {
      std::vector<std::pair<uint64_t, uint64_t>> rest;
      for (auto [begin, end] : pieces) {
        // Ends are exclusive, so a held range that merely touches the piece leaves it whole.
        if (held.End() <= begin || held.offset >= end) {
          rest.emplace_back(begin, end);
          continue;
        }
        // What sticks out on either side of the held range survives. A piece that is fully covered
        // adds nothing, and if no piece is left the kernel is not called at all.
        if (begin < held.offset) rest.emplace_back(begin, held.offset);
        if (held.End() < end) rest.emplace_back(held.End(), end);
      }
      pieces = std::move(rest);
    }
    for (auto [begin, end] : pieces) {
      // The exclusive flag plays no part here, since Flock takes the lock type from its argument.
      struct flock request = Range{begin, end - begin, false}.Flock(F_UNLCK);
      fcntl(fd_, F_OFD_SETLK, &request);
    }
    return TRUE;
  }

 private:
  // A byte range as the caller gave it. The original length is kept unclamped, so that Unlock can
  // compare it exactly; clamping happens only in End.
  struct Range {
    uint64_t offset;
    uint64_t length;
    bool exclusive;

    // End of the range as the file system sees it: offsets past the largest file offset clamp.
    uint64_t End() const {
      // Compares by subtraction, because offset + length could overflow. Example: offset 10 with
      // length 0xFFFFFFFFFFFFFFFF ends at kMaxOffset, while offset 10 with length 5 ends at 15.
      return length > static_cast<uint64_t>(kMaxOffset) - offset ? static_cast<uint64_t>(kMaxOffset) : offset + length;
    }
    // Half-open comparison: offset 0 length 10 and offset 10 length 5 do not overlap.
    bool Overlaps(const Range& other) const { return offset < other.End() && other.offset < End(); }
    bool operator==(const Range& other) const {
      return offset == other.offset && length == other.length && exclusive == other.exclusive;
    }
    struct flock Flock(short type) const {
      // The braces zero the whole structure, which matters for l_pid: open-file-description locks
      // require it to be 0.
      struct flock request {};
      request.l_type = type;
      request.l_whence = SEEK_SET;
      request.l_start = static_cast<off_t>(offset);
      // Uses the clamped end, so that start plus length stays within what off_t can hold.
      request.l_len = static_cast<off_t>(End() - offset);
      return request;
    }
  };

  const int fd_;
  // Rights asked for at creation, checked by ReadFile and WriteFile. They say nothing about the
  // descriptor, which may allow more.
  const bool canRead_;
  const bool canWrite_;
  const std::string deleteOnClose_;
  std::mutex mutex_;  // guards ranges_
  // Holds granted locks and also those still waiting in fcntl, in the order they were requested.
  std::vector<Range> ranges_;
};

// Gives a null pointer when the handle does not lead to a File. The returned pointer shares
// ownership, so the file outlives a handle closed by another thread during the call.
std::shared_ptr<File> FileFromHandle(HANDLE handle) { return zr::ObjectFromHandleAs<File>(handle); }

// Must directly follow the failing system call, as it reads errno.
BOOL FailOnPath(const std::string& path) {
  SetLastError(zr::ErrorFromPathErrno(errno, path));
  return FALSE;
}

// Uses lstat, so a symbolic link counts as existing even when its target is missing. It overwrites
// errno on failure, so callers that still need the old value save it first.
bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// Shared by both CreateFile forms. It maps the disposition to open flags, opens the file as widely
// as its permissions allow, refuses directories, and wraps the descriptor in a File that remembers
// the rights asked for.
HANDLE CreateFileNative(const std::string& path, DWORD access, DWORD disposition, DWORD flagsAndAttributes) {
  bool wantRead = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
  bool wantWrite = (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
  // The disposition values run from 1 to 5 without a gap, so a range check covers them. Truncating
  // needs write access, as on Windows.
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING || (disposition == TRUNCATE_EXISTING && !wantWrite)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  int flags = O_CLOEXEC;
  switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: break;
  }
  // Looked up before open, because O_CREAT does not tell whether the file was already there.
  // CREATE_NEW needs no lookup, since O_EXCL makes open itself fail.
  bool existed = (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) && Exists(path);
  // Takes effect only when the file is created, and is then reduced by the umask. A new file with
  // mode 0444 can still be written through this first descriptor.
  mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  // Opened for reading and writing whenever allowed, whatever was asked: a byte-range lock of
  // either kind needs both on Linux, while Windows allows either through any handle. The
  // handle's own rights are enforced by ReadFile and WriteFile.
  int fd = open(path.c_str(), flags | O_RDWR, mode);
  // The file may not permit writing, so a second try asks only for what the caller wanted. A read
  // request on a file with mode 0444 succeeds here. Asking for neither right, as for a mere
  // existence check, opens read-only.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ETXTBSY || errno == EISDIR)) {
    int fallback = wantRead && wantWrite ? O_RDWR : wantWrite ? O_WRONLY : O_RDONLY;
    fd = open(path.c_str(), flags | fallback, mode);
  }
  if (fd < 0) {
    DWORD error = errno == EEXIST ? ERROR_FILE_EXISTS : zr::ErrorFromPathErrno(errno, path);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  struct stat status;
  // A directory can be opened read-only on Linux, so it gets past the fallback and has to be
  // turned away here.
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  std::string deleteOnClose = (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) ? path : std::string();
  HANDLE handle = zr::NewHandle(std::make_shared<File>(fd, wantRead, wantWrite, std::move(deleteOnClose)));
  // Set on success too: callers of CREATE_ALWAYS and OPEN_ALWAYS learn from it whether the file
  // was there before. It comes last, so that no earlier step can overwrite it.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL GetAttributesExNative(const std::string& path, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
  if (level != GetFileExInfoStandard || information == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return zr::NativeAttributes(path, static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information));
}

DWORD GetAttributesOnly(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return zr::NativeAttributes(path, &data) ? data.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

// Repeats write until everything is out, as one call may take only part of the data. With size 0
// it returns true without touching data, which may then be null. On failure errno is that of the
// failing write.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Renames `from` to `to`; without `replace`, atomically refuses an existing target (EEXIST).
int RenameNative(const std::string& from, const std::string& to, bool replace) {
  // A plain rename replaces an existing target in one step.
  if (replace) return rename(from.c_str(), to.c_str());
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL and ENOSYS mean that the flag or the call is not supported here. Other errors, EEXIST
  // among them, are real answers and go to the caller.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // File systems without RENAME_NOREPLACE: a hard link also refuses an existing target.
  if (link(from.c_str(), to.c_str()) != 0) return -1;
  // Both names refer to the same file until this removes the old one.
  unlink(from.c_str());
  return 0;
}

// Fills a temporary file, gives it the source's mode and times, and renames it into place as the
// last step. Until then the target keeps its old contents.
BOOL CopyNative(const std::string& from, const std::string& to, bool failIfExists) {
  int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return FailOnPath(from);
  struct stat status;
  if (fstat(source, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(source);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Saves copying the data in vain. The final rename checks again, in case the target appears in
  // the meantime.
  if (failIfExists && Exists(to)) {
    close(source);
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  // Placed beside the target so that both are on one file system, where a rename works. mkstemp
  // replaces the six X characters in the string itself, so temporary then holds the real name.
  std::string temporary = to + ".XXXXXX";
  int target = mkstemp(temporary.data());
  if (target < 0) {
    int error = errno;
    close(source);
    SetLastError(zr::ErrorFromPathErrno(error, to));
    return FALSE;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(source, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // 0 is the end of the file and a success; a negative count is a read error.
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (!WriteAll(target, buffer, static_cast<size_t>(got))) {
      ok = false;
      break;
    }
  }
  // Keeps the error of a failed read or write before the close calls below can change it.
  int error = errno;
  if (ok) {
    struct timespec times[2] = {status.st_atim, status.st_mtim};
    // mkstemp creates the file for its owner alone (mode 0600), so the source's permission bits
    // must be set explicitly.
    fchmod(target, status.st_mode & 07777);
    // Comes after the last write, which would otherwise set a new modification time.
    futimens(target, times);
    // Some file systems report a failed write only at close, so its result decides whether the
    // copy counts.
    ok = close(target) == 0;
    error = errno;
  } else {
    close(target);
  }
  close(source);
  if (ok && RenameNative(temporary, to, !failIfExists) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    // By now the temporary file exists but was not moved into place, whichever step failed.
    unlink(temporary.c_str());
    SetLastError(error == EEXIST ? ERROR_FILE_EXISTS : zr::ErrorFromPathErrno(error, to));
    return FALSE;
  }
  return TRUE;
}

// Tries a rename first and copies only when the two paths lie on different file systems and the
// flags allow it.
BOOL MoveNative(const std::string& from, const std::string& to, DWORD flags) {
  bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
  if (RenameNative(from, to, replace) == 0) return TRUE;
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED)) {
    if (!CopyNative(from, to, !replace)) return FALSE;
    // The source goes only after the copy is complete. If it cannot be removed, the call fails and
    // both files remain.
    if (unlink(from.c_str()) != 0) return FailOnPath(from);
    return TRUE;
  }
  int error = errno;
  if (error == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // rename does not say which path its error concerns. If the source is there, a missing name must
  // be on the target's side, so ENOENT is then judged by the target's folder.
  const std::string& blamed = Exists(from) ? to : from;
  SetLastError(zr::ErrorFromPathErrno(error, blamed));
  return FALSE;
}

BOOL DeleteNative(const std::string& path) {
  if (unlink(path.c_str()) == 0) return TRUE;
  return FailOnPath(path);
}

BOOL CreateDirectoryNative(const std::string& path) {
  if (mkdir(path.c_str(), 0777) == 0) return TRUE;
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // mkdir creates just the last component, so ENOENT points to a missing parent.
  if (errno == ENOENT) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return zr::FailWithErrno();
}

BOOL RemoveDirectoryNative(const std::string& path) {
  if (rmdir(path.c_str()) == 0) return TRUE;
  // POSIX lets rmdir report a non-empty directory as either value. Left alone, EEXIST would come
  // out as ERROR_ALREADY_EXISTS.
  int error = errno == EEXIST ? ENOTEMPTY : errno;
  // ENOTDIR has two causes. If the path itself exists it names something other than a directory;
  // otherwise one of its parents is not a directory, and the code below gives
  // ERROR_PATH_NOT_FOUND.
  if (error == ENOTDIR && Exists(path)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  SetLastError(zr::ErrorFromPathErrno(error, path));
  return FALSE;
}

// Overloaded on the character type, so that OnPath and OnPaths serve the W and A calls with the
// same code.
std::string Native(LPCWSTR path) { return zr::NativePath(path); }
std::string Native(LPCSTR path) { return zr::NativePathFromAnsi(path); }

// Runs a call on the file-system form of a path; a null path fails with ERROR_INVALID_PARAMETER.
template <class Char, class Result, class Call>
Result OnPath(const Char* path, Result failure, Call call) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return failure;
  }
  return call(Native(path));
}

template <class Char, class Call>
BOOL OnPaths(const Char* from, const Char* to, Call call) {
  if (from == nullptr || to == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return call(Native(from), Native(to));
}

// Widened before the shift, as shifting a 32-bit value by 32 is undefined. Low 0x10 and high 1
// give 0x100000010.
uint64_t Join(DWORD low, DWORD high) { return (static_cast<uint64_t>(high) << 32) | low; }

}  // namespace

namespace zr {

// ENOENT alone cannot tell a missing file from a missing folder, while Windows has a code for
// each, so the parent is looked up. The error comes as a parameter because stat may change errno.
DWORD ErrorFromPathErrno(int errnoValue, const std::string& path) {
  if (errnoValue != ENOENT) return errnoValue == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errnoValue);
  std::string_view trimmed(path);
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
  size_t slash = trimmed.rfind('/');
  // Examples: "a/b/c" gives "a/b", "/x" gives "/", and a bare "x" gives the current directory.
  std::string parent = slash == std::string_view::npos ? "." : slash == 0 ? "/" : std::string(trimmed.substr(0, slash));
  struct stat status;
  return stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// Uses stat, so a symbolic link is described by its target, though the hidden flag comes from the
// name in the path. On failure data is left untouched.
BOOL NativeAttributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA* data) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return FailOnPath(path);
  DWORD attributes = 0;
  if (S_ISDIR(status.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Looks at the owner's write bit alone, not at whether this process may write.
  if ((status.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  std::string_view trimmed(path);
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
  // Without a slash rfind returns npos, and npos + 1 wraps to 0, which selects the whole string.
  std::string_view name = trimmed.substr(trimmed.rfind('/') + 1);
  // "." and ".." are folder references, not hidden names; the length test excludes the first and
  // the comparison the second.
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  // NORMAL is valid only on its own, so it stands in when no other attribute applies.
  data->dwFileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  data->ftCreationTime = zr::FileTimeFromUnix(status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
  data->ftLastAccessTime = zr::FileTimeFromUnix(status.st_atim.tv_sec, status.st_atim.tv_nsec);
  data->ftLastWriteTime = zr::FileTimeFromUnix(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
  uint64_t size = S_ISDIR(status.st_mode) ? 0 : static_cast<uint64_t>(status.st_size);
  // A size of 5 GiB (0x140000000) is split into high 1 and low 0x40000000.
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size);
  return TRUE;
}

// 11644473600 seconds lie between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600LL;

// Unix time 0 becomes 116444736000000000 ticks. Nanoseconds below a full tick of 100 are dropped,
// and times before 1601 become 0, as FILETIME is unsigned.
FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  int64_t ticks = (seconds + kEpochDifference) * 10000000LL + nanoseconds / 100;
  uint64_t value = ticks < 0 ? 0 : static_cast<uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

int64_t UnixSecondsFromFileTime(const FILETIME& time) {
  uint64_t ticks = Join(time.dwLowDateTime, time.dwHighDateTime);
  // Dividing before subtracting the epoch rounds towards the past on both sides of 1970: half a
  // second before it gives -1, half a second after it gives 0.
  return static_cast<int64_t>(ticks / 10000000ULL) - kEpochDifference;
}

// The number is valid only while the handle stays open, since the reference taken here ends on
// return. Callers must not close it.
int FileDescriptorFromHandle(HANDLE file) {
  std::shared_ptr<File> object = FileFromHandle(file);
  return object ? object->Fd() : -1;
}

}  // namespace zr

// Share mode, security attributes and template file are accepted and ignored.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE) {
  return OnPath(fileName, INVALID_HANDLE_VALUE, [&](const std::string& path) {
    return CreateFileNative(path, desiredAccess, creationDisposition, flagsAndAttributes);
  });
}

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE) {
  return OnPath(fileName, INVALID_HANDLE_VALUE, [&](const std::string& path) {
    return CreateFileNative(path, desiredAccess, creationDisposition, flagsAndAttributes);
  });
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  std::shared_ptr<File> file = FileFromHandle(handle);
  if (!file) return FALSE;
  // bytesRead is required because the loop below uses it as its running count.
  if (bytesRead == nullptr || overlapped != nullptr || (buffer == nullptr && toRead > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *bytesRead = 0;
  if (!file->CanRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  char* out = static_cast<char*>(buffer);
  // read may return less than asked before the end of the file, so it is repeated. With 30 bytes
  // left and toRead 100, the first pass gets 30, the next gets 0, and the call returns TRUE with a
  // count of 30.
  while (*bytesRead < toRead) {
    ssize_t got = read(file->Fd(), out + *bytesRead, toRead - *bytesRead);
    if (got < 0) {
      if (errno == EINTR) continue;
      return zr::FailWithErrno();
    }
    if (got == 0) break;
    *bytesRead += static_cast<DWORD>(got);
  }
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  std::shared_ptr<File> file = FileFromHandle(handle);
  if (!file) return FALSE;
  if (overlapped != nullptr || (buffer == nullptr && toWrite > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Zeroed up front; the full count is stored only once the whole buffer has been written.
  if (bytesWritten != nullptr) *bytesWritten = 0;
  if (!file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!WriteAll(file->Fd(), static_cast<const char*>(buffer), toWrite)) return zr::FailWithErrno();
  if (bytesWritten != nullptr) *bytesWritten = toWrite;
  return TRUE;
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod) {
  std::shared_ptr<File> file = FileFromHandle(handle);
  if (!file) return FALSE;
  // Indexed by FILE_BEGIN, FILE_CURRENT and FILE_END (0, 1, 2), so the order matters and the check
  // below must come before the lookup.
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (moveMethod > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  off_t position = lseek(file->Fd(), static_cast<off_t>(distance.QuadPart), kWhence[moveMethod]);
  if (position < 0) {
    // With a valid whence value, EINVAL means that the resulting position would be negative.
    SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : zr::ErrorFromErrno(errno));
    return FALSE;
  }
  if (newPosition != nullptr) newPosition->QuadPart = position;
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size) {
  std::shared_ptr<File> file = FileFromHandle(handle);
  if (!file) return FALSE;
  struct stat status;
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (fstat(file->Fd(), &status) != 0) return zr::FailWithErrno();
  size->QuadPart = status.st_size;
  return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) >> 32);
  SetLastError(ERROR_SUCCESS);  // a size whose low half is INVALID_FILE_SIZE is told apart by this
  return static_cast<DWORD>(size.QuadPart);
}

BOOL SetEndOfFile(HANDLE handle) {
  std::shared_ptr<File> file = FileFromHandle(handle);
  if (!file) return FALSE;
  // Moving by 0 from the current position just reports it. ftruncate then sets the size and leaves
  // the position where it is.
  off_t position = lseek(file->Fd(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(file->Fd(), position) != 0) return zr::FailWithErrno();
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
  std::shared_ptr<File> file = FileFromHandle(handle);
  if (!file) return FALSE;
  return fsync(file->Fd()) == 0 ? TRUE : zr::FailWithErrno();
}

// overlapped carries only the start of the range here; the call returns once the lock is decided,
// and nothing completes later.
BOOL LockFileEx(HANDLE handle, DWORD flags, DWORD reserved, DWORD bytesLow, DWORD bytesHigh, LPOVERLAPPED overlapped) {
  std::shared_ptr<File> file = FileFromHandle(handle);
  if (!file) return FALSE;
  if (reserved != 0 || overlapped == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return file->Lock(Join(overlapped->Offset, overlapped->OffsetHigh), Join(bytesLow, bytesHigh),
                    (flags & LOCKFILE_EXCLUSIVE_LOCK) != 0, (flags & LOCKFILE_FAIL_IMMEDIATELY) == 0);
}

BOOL UnlockFileEx(HANDLE handle, DWORD reserved, DWORD bytesLow, DWORD bytesHigh, LPOVERLAPPED overlapped) {
  std::shared_ptr<File> file = FileFromHandle(handle);
  if (!file) return FALSE;
  if (reserved != 0 || overlapped == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return file->Unlock(Join(overlapped->Offset, overlapped->OffsetHigh), Join(bytesLow, bytesHigh));
}

BOOL LockFile(HANDLE handle, DWORD offsetLow, DWORD offsetHigh, DWORD bytesLow, DWORD bytesHigh) {
  // The braces follow the field order of OVERLAPPED: both Internal fields, the two offset halves,
  // then the event.
  OVERLAPPED position{0, 0, offsetLow, offsetHigh, nullptr};
  return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, bytesLow, bytesHigh, &position);
}

BOOL UnlockFile(HANDLE handle, DWORD offsetLow, DWORD offsetHigh, DWORD bytesLow, DWORD bytesHigh) {
  OVERLAPPED position{0, 0, offsetLow, offsetHigh, nullptr};
  return UnlockFileEx(handle, 0, bytesLow, bytesHigh, &position);
}

// GetAttributesOnly reports failure with INVALID_FILE_ATTRIBUTES, the same value OnPath returns
// for a null path.
DWORD GetFileAttributesW(LPCWSTR fileName) { return OnPath(fileName, INVALID_FILE_ATTRIBUTES, GetAttributesOnly); }
DWORD GetFileAttributesA(LPCSTR fileName) { return OnPath(fileName, INVALID_FILE_ATTRIBUTES, GetAttributesOnly); }

BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
  return OnPath(fileName, FALSE,
                [&](const std::string& path) { return GetAttributesExNative(path, level, information); });
}

BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
  return OnPath(fileName, FALSE,
                [&](const std::string& path) { return GetAttributesExNative(path, level, information); });
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  return OnPaths(from, to, [&](const std::string& a, const std::string& b) { return CopyNative(a, b, failIfExists); });
}

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  return OnPaths(from, to, [&](const std::string& a, const std::string& b) { return CopyNative(a, b, failIfExists); });
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  return OnPaths(from, to, [&](const std::string& a, const std::string& b) { return MoveNative(a, b, flags); });
}

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  return OnPaths(from, to, [&](const std::string& a, const std::string& b) { return MoveNative(a, b, flags); });
}

BOOL DeleteFileW(LPCWSTR path) { return OnPath(path, FALSE, DeleteNative); }
BOOL DeleteFileA(LPCSTR path) { return OnPath(path, FALSE, DeleteNative); }

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) { return OnPath(path, FALSE, CreateDirectoryNative); }
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) { return OnPath(path, FALSE, CreateDirectoryNative); }

BOOL RemoveDirectoryW(LPCWSTR path) { return OnPath(path, FALSE, RemoveDirectoryNative); }
BOOL RemoveDirectoryA(LPCSTR path) { return OnPath(path, FALSE, RemoveDirectoryNative); }
