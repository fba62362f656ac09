// The file layer of the front ends.
#include "client/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kMaxLinkHops = 8;

// Follows at most kMaxLinkHops symbolic links; the path of the last link's target, or the path
// itself when it is no link. Empty when the chain is longer.
std::string ResolveLinks(std::string path) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[PATH_MAX];
    ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return path;
    std::string next(target, static_cast<size_t>(length));
    if (next.empty() || next[0] != '/') next = std::filesystem::path(path).parent_path() / next;
    path = next;
  }
  errno = ELOOP;
  return {};
}

// The stdio mode's open flags and whether it writes.
bool ModeWrites(const char* mode) { return std::strpbrk(mode, "+wa") != nullptr; }

// Opens the file with the stdio mode; null with errno set when it cannot. A file opened for
// reading must be a regular file: it is opened without waiting and anything else (a named pipe
// that would wait for a writer, a device, a folder) fails with ENXIO.
FILE* OpenRegularFile(const std::string& path, const char* mode) {
  if (ModeWrites(mode)) return std::fopen(path.c_str(), mode);
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    errno = ENXIO;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, mode);
  if (!file) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return file;
}

}  // namespace

FileSpec::FileSpec(const std::string& path) : path_(path.c_str()) {}

FILE* OpenFileResolvingShortcut(const std::string& path, const char* mode) {
  std::string name = path;
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (!name.empty() && name[0] != '/') name = std::filesystem::absolute(name).string();
  if (name.size() > FileSpec::kMaxPath) {
    errno = ENAMETOOLONG;
    ThrowFileErrorFromErrno(name.c_str());
  }
  for (const std::string& candidate : {name, name + ".lnk"}) {
    std::string target = ResolveLinks(candidate);
    if (target.empty()) continue;
    if (FILE* file = OpenRegularFile(target, mode)) {
      // Others may not write while this reads, nor read while this writes (advisory locks).
      struct flock lock = {};
      lock.l_type = ModeWrites(mode) ? F_WRLCK : F_RDLCK;
      lock.l_whence = SEEK_SET;
      if (fcntl(fileno(file), F_OFD_SETLK, &lock) != 0) {
        std::fclose(file);
        errno = EACCES;
        ThrowFileErrorFromErrno(name.c_str());
      }
      return file;
    }
    if (errno != ENOENT) break;
  }
  if (errno == 0) throw TooManyFilesOpened(name.c_str());
  ThrowFileErrorFromErrno(name.c_str());
}

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  std::string joined = folder;
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

void CreateUniqueFile(FileSpec& spec, FILE*& stream, const std::string& folder, const std::string& base,
                      const std::string& suffix, size_t maxNameLength, const char* mode) {
  std::string path;
  for (long number = -1; number < INT_MAX; ++number) {
    std::string digits = number < 0 ? std::string() : std::to_string(number);
    std::string stem = base;
    if (stem.size() + digits.size() + suffix.size() > maxNameLength)
      stem.resize(maxNameLength > digits.size() + suffix.size() ? maxNameLength - digits.size() - suffix.size() : 0);
    path = JoinPath(folder, stem + digits + suffix);
    // Outputs hold the user's text: readable by the user alone.
    int fd = open(path.c_str(), O_CREAT | O_EXCL | O_CLOEXEC | (ModeWrites(mode) ? O_RDWR : O_RDONLY), 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      ThrowFileErrorFromErrno(path.c_str());
    }
    stream = fdopen(fd, mode[0] == 'w' ? (std::strchr(mode, 'b') ? "r+b" : "r+") : mode);
    if (!stream) {
      int error = errno;
      close(fd);
      errno = error;
      ThrowFileErrorFromErrno(path.c_str());
    }
    spec = FileSpec(path);
    return;
  }
  throw FileNoSpaceError(path.c_str());
}

bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }
