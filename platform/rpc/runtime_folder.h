// The per-user runtime folder that holds the sockets of COM processes and the running object
// table, and the Unix sockets in it.
#pragma once

#include <sys/types.h>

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

// An exclusive lock (flock) on a file, created when missing, for as long as the object lives.
// When the file cannot be opened nothing is locked.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace zr::rpc
