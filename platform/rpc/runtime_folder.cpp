// Creating and checking the runtime folder, naming endpoints, and connecting Unix sockets.
#include "platform/rpc/runtime_folder.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include "platform/rpc/connection.h"

#include <cstdlib>
#include <cstdint>
#include <thread>
#include <cstring>

namespace zr::rpc {

namespace {

HRESULT EnsurePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return E_ACCESSDENIED;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return E_ACCESSDENIED;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return E_ACCESSDENIED;
  return S_OK;
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

HRESULT OpenRuntimeFolder(std::string* path) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/')
    *path = std::string(runtime) + "/zorvander";
  else
    *path = "/tmp/zorvander-" + std::to_string(::geteuid());
  return EnsurePrivateFolder(*path);
}

HRESULT OpenRuntimeSubfolder(const std::string& name, std::string* path) {
  std::string folder;
  HRESULT hr = OpenRuntimeFolder(&folder);
  if (FAILED(hr)) return hr;
  *path = folder + "/" + name;
  return EnsurePrivateFolder(*path);
}

std::string EndpointPath(const std::string& folder, pid_t pid) { return folder + "/p" + std::to_string(pid) + ".sock"; }

std::vector<pid_t> ListEndpoints(const std::string& folder) {
  std::vector<pid_t> pids;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return pids;
  while (dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    size_t length = std::strlen(name);
    if (length < 7 || name[0] != 'p' || std::strcmp(name + length - 5, ".sock") != 0) continue;
    pid_t pid = 0;
    bool digits = true;
    for (size_t i = 1; i < length - 5 && digits; ++i) {
      digits = name[i] >= '0' && name[i] <= '9' && pid < 100000000;
      pid = pid * 10 + (name[i] - '0');
    }
    if (digits && pid > 0) pids.push_back(pid);
  }
  ::closedir(dir);
  return pids;
}

bool ProcessExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

int ConnectEndpoint(const std::string& path, HRESULT* error) {
  sockaddr_un address;
  if (!FillAddress(path, &address)) {
    *error = E_INVALIDARG;
    return -1;
  }
  // Connected without blocking: a process that has stopped accepting (a full backlog) is not
  // waited for.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = RPC_E_OUT_OF_RESOURCES;
    return -1;
  }
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Refused: nothing listens on the file, whichever process now has its number; it is stale.
    if (errno == ECONNREFUSED) ::unlink(path.c_str());
    ::close(fd);
    *error = RPC_E_SERVER_DIED_DNE;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!PeerIsSameUser(fd)) {
    ::close(fd);
    *error = E_ACCESSDENIED;
    return -1;
  }
  return fd;
}

int ListenEndpoint(const std::string& path) {
  // Bound and listening under a name of its own first, then renamed into place: a connection
  // refused at the endpoint's name means nobody listens there (see ConnectEndpoint).
  const std::string bound = path + ".new";
  sockaddr_un address;
  if (!FillAddress(bound, &address)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  ::unlink(bound.c_str());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::chmod(bound.c_str(), 0600) != 0 ||
      ::listen(fd, 128) != 0 || ::rename(bound.c_str(), path.c_str()) != 0) {
    ::unlink(bound.c_str());
    ::close(fd);
    return -1;
  }
  return fd;
}

namespace {

// Nanoseconds on the clock every process of the machine shares, in which a lock file's stamp is.
int64_t SharedClockNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Writes the time until which the holder may hold the lock. One that cannot be written leaves the
// lock sound: a waiter then waits its own limit.
void WriteStamp(int fd, int64_t stamp) {
  if (::pwrite(fd, &stamp, sizeof stamp, 0) != sizeof stamp) return;
}

// How often a waiter tries the lock again.
constexpr auto kLockRetry = std::chrono::milliseconds(10);

}  // namespace

FileLock::FileLock(const std::string& path, std::chrono::milliseconds limit, const std::function<bool()>& stopWaiting)
    : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
  if (fd_ < 0) return;
  auto ns = [](std::chrono::milliseconds span) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
  };
  const int64_t limitNs = ns(limit);
  const int64_t start = SharedClockNs(), giveUp = start + limitNs;
  int64_t nextCheck = start + ns(kLockWaitCheck);
  int64_t unstampedSince = -1;  // when the waiter first saw the lock held without a stamp
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      WriteStamp(fd_, SharedClockNs() + limitNs);
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    // The holder's stamp says until when it may hold the lock; 0 (or none) is a lock just taken
    // or given back, whose holder stamps or closes it at once.
    int64_t heldUntil = 0;
    const int64_t now = SharedClockNs();
    if (::pread(fd_, &heldUntil, sizeof heldUntil, 0) != sizeof heldUntil) heldUntil = 0;
    if (heldUntil > 0 && now > heldUntil) return;  // held for longer than the holder needs it
    if (heldUntil > 0) {
      unstampedSince = -1;
    } else if (unstampedSince < 0) {
      unstampedSince = now;
    } else if (now - unstampedSince > ns(kUnstampedLockGrace)) {
      return;  // the holder stopped before it stamped the file
    }
    if (now >= giveUp) return;
    if (stopWaiting && now >= nextCheck) {
      if (stopWaiting()) return;
      nextCheck = SharedClockNs() + ns(kLockWaitCheck);
    }
    std::this_thread::sleep_for(kLockRetry);
  }
}

FileLock::~FileLock() {
  if (fd_ < 0) return;
  // Cleared before it is given back, so that the next holder is not taken for a stale one
  // before it has stamped the file itself.
  if (held_) WriteStamp(fd_, 0);
  ::close(fd_);
}

}  // namespace zr::rpc
