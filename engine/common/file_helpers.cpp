// Bounded paths, shared stdio opens over kernel file handles, descriptor opens, length and flush.
#include "engine/common/file_helpers.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/kernel/file_errors.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/unique_handle.h"

// ---- FixedPath ----------------------------------------------------------------------------------

FixedPath::FixedPath(std::string_view text) {
  text_[0] = '\0';
  Append(text);
}

size_t FixedPath::length() const { return strlen(text_); }

void FixedPath::Append(std::string_view text) {
  size_t used = length();
  size_t count = std::min(text.size(), kMaxLength - used);
  memcpy(text_ + used, text.data(), count);
  text_[used + count] = '\0';
}

FixedPath JoinPath(std::string_view directory, std::string_view name) {
  FixedPath path(directory);
  if (!directory.empty() && directory.back() != '\\' && directory.back() != '/') path.Append("\\");
  path.Append(name);
  return path;
}

// ---- Length and flush ---------------------------------------------------------------------------

int64_t GetFileLength(FILE* file) {
  off_t position = ftello(file);
  if (position < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
  off_t length = ftello(file);
  if (fseeko(file, position, SEEK_SET) != 0) return -1;
  return length;
}

int FlushFileToDisk(FILE* file) {
  int flushed = fflush(file);
  if (flushed != 0) return flushed;
  return fsync(fileno(file)) == 0 ? 0 : -1;
}

// ---- Shared stdio opens -------------------------------------------------------------------------

namespace {

// The byte whose lock carries an open's sharing; far past any real file's end, so it never
// meets the byte-range locks that file formats take on their own contents.
constexpr uint64_t kSharingLockOffset = 0x7FFFFFFFFFFFFF00ull;

int ErrnoFromError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_NOT_ENOUGH_MEMORY: return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    default: return EINVAL;
  }
}

// The parts of a stdio mode that matter here.
struct StdioMode {
  char kind = 0;  // 'r', 'w' or 'a'
  bool update = false;
};

bool ParseMode(const char* mode, StdioMode& parsed) {
  if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
  parsed.kind = mode[0];
  for (const char* c = mode + 1; *c; ++c) {
    if (*c == '+')
      parsed.update = true;
    else if (*c != 'b' && *c != 't')
      return false;
  }
  return true;
}

// What a test runs between an open and its sharing lock; null: nothing.
std::atomic<void (*)(const char*)> sharedOpenPause{nullptr};

// Closes the handle first, so that errno is the one given.
FILE* FailWith(zr::UniqueHandle& handle, int error) {
  handle.Reset();
  errno = error;
  return nullptr;
}

// Opens `name` through a kernel file handle (which converts the path), takes the sharing lock,
// applies the mode's truncation only once the lock is held, and hands the open file description
// to a stdio stream, which then owns the lock. Null with errno set on failure.
FILE* OpenShared(const char* name, const char* mode, int sharing, DWORD disposition) {
  StdioMode parsed;
  if (!name || !ParseMode(mode, parsed) || (sharing != _SH_DENYRW && sharing != _SH_DENYNO)) {
    errno = EINVAL;
    return nullptr;
  }
  DWORD access = parsed.kind == 'r' ? GENERIC_READ : GENERIC_WRITE;
  if (parsed.update) access = GENERIC_READ | GENERIC_WRITE;
  if (disposition == 0) disposition = parsed.kind == 'r' ? OPEN_EXISTING : OPEN_ALWAYS;
  // The handle goes when this returns; the stream's own descriptor keeps the open file
  // description and its lock.
  zr::UniqueHandle handle(CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return FailWith(handle, ErrnoFromError(GetLastError()));
  if (auto pause = sharedOpenPause.load()) pause(name);

  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(kSharingLockOffset);
  position.OffsetHigh = static_cast<DWORD>(kSharingLockOffset >> 32);
  DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (sharing == _SH_DENYRW ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  if (!LockFileEx(handle.Get(), flags, 0, 1, 0, &position)) return FailWith(handle, ErrnoFromError(GetLastError()));
  if (parsed.kind == 'w' && !SetEndOfFile(handle.Get())) return FailWith(handle, ErrnoFromError(GetLastError()));

  int descriptor = fcntl(zr::FileDescriptorFromHandle(handle.Get()), F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) return FailWith(handle, errno);
  FILE* stream = fdopen(descriptor, mode);
  if (!stream) {
    int error = errno;
    close(descriptor);
    return FailWith(handle, error);
  }
  return stream;
}

}  // namespace

void SetSharedOpenPauseForTesting(void (*pause)(const char* name)) { sharedOpenPause.store(pause); }

FILE* OpenStdioFile(const char* name, const char* mode) { return OpenShared(name, mode, _SH_DENYNO, 0); }

FILE* OpenOrCreateFile(const char* name, const char* mode, int sharing) {
  if (FILE* stream = OpenShared(name, mode, sharing, 0)) return stream;
  if (FILE* created = OpenShared(name, "w", sharing, 0)) fclose(created);
  errno = -1;
  if (FILE* stream = OpenShared(name, mode, sharing, 0)) return stream;
  if (errno == -1) throw TooManyFilesOpened(name);
  ThrowFileErrorFromErrno(name);
}

FILE* CreateNewFile(const char* name, const char* mode) {
  if (FILE* stream = OpenShared(name, mode, _SH_DENYNO, CREATE_NEW)) return stream;
  if (errno == EEXIST) return nullptr;
  ThrowFileErrorFromErrno(name);
}

// ---- Descriptor opens ---------------------------------------------------------------------------

namespace {

int OpenDescriptor(const char* name, int flags) {
  return open(zr::NativePathFromAnsi(name ? name : "").c_str(), flags | O_CLOEXEC, 0666);
}

}  // namespace

int OpenFileForReading(const char* name) {
  int descriptor = OpenDescriptor(name, O_RDONLY);
  if (descriptor < 0) throw FileException(name, 0, 0);
  return descriptor;
}

int OpenFileForReadWrite(const char* name) {
  int descriptor = OpenDescriptor(name, O_RDWR);
  if (descriptor < 0) throw FileException(name, errno, 0);
  return descriptor;
}

int CreateOrTruncateFile(const char* name) {
  int descriptor = OpenDescriptor(name, O_RDWR | O_CREAT | O_TRUNC);
  if (descriptor < 0) throw FileException(name, errno, 0);
  return descriptor;
}

// ---- Whole-file replacement ---------------------------------------------------------------------

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}
