// The per-user runtime folder that holds the sockets of COM processes and the running object
// table, and the Unix sockets in it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/hresult.h"

namespace zr::rpc {

// $XDG_RUNTIME_DIR/zorvander when XDG_RUNTIME_DIR names an absolute folder, else
// /tmp/zorvander-<uid>; created with mode 0700 when missing. E_ACCESSDENIED when the path is not
// a directory of its own (a symbolic link included), belongs to another user or lets anyone else
// in (any group or other permission bit).
HRESULT OpenRuntimeFolder(std::string* path);
// A folder inside the runtime folder, created and checked the same way.
HRESULT OpenRuntimeSubfolder(const std::string& name, std::string* path);

// The socket on which process `pid` serves other processes.
std::string EndpointPath(const std::string& folder, pid_t pid);
// The processes that have an endpoint in the folder.
std::vector<pid_t> ListEndpoints(const std::string& folder);
// Whether process pid exists (a zombie counts as gone only once reaped).
bool ProcessExists(pid_t pid);

// A connected socket to path whose peer runs as this user: the fd, or -1 with *error set
// (RPC_E_SERVER_DIED_DNE when nothing listens or the listener accepts no more connections,
// E_ACCESSDENIED for a peer of another user). An endpoint file nothing listens on is removed.
int ConnectEndpoint(const std::string& path, HRESULT* error);
// A listening socket at path (mode 0600), replacing a stale file; -1 on failure.
int ListenEndpoint(const std::string& path);

// An exclusive lock (flock) on a file, created when missing, for as long as the object lives,
// waited for no longer than `limit`. The holder stamps the file with the time it took the lock plus
// its own limit, so that a waiter can tell a holder that stopped answering (stopped by a signal,
// hung): one that holds the lock past that time has lost it, and the waiter goes on without it. A
// holder that has not stamped the file within kUnstampedLockGrace of the waiter's first look
// stopped before it could, and has lost the lock too. While it waits, the waiter calls
// `stopWaiting` (when given) about every kLockWaitCheck; true ends the wait without the lock (what
// the lock guards may have been done by its holder meanwhile). A waiter that gives up holds nothing
// (Held() is false); so does one whose file cannot be opened.
class FileLock {
 public:
  static constexpr std::chrono::milliseconds kUnstampedLockGrace{500};
  static constexpr std::chrono::milliseconds kLockWaitCheck{200};

  FileLock(const std::string& path, std::chrono::milliseconds limit, const std::function<bool()>& stopWaiting = {});
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

}  // namespace zr::rpc
