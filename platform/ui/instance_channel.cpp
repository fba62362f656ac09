// The single-instance slot and hand-over socket.
#include "platform/ui/instance_channel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/rpc/runtime_folder.h"

namespace zr::ui {
namespace {

constexpr size_t kMaxHandOver = 64 * 1024;
constexpr int kConnectAttempts = 40;
constexpr useconds_t kConnectPauseMicroseconds = 50'000;
// How long a later copy waits for the first copy's answer (its user-interface thread serves
// hand-overs a few times a second, also while it translates or shows a dialog).
constexpr time_t kAnswerSeconds = 30;
// The answers of the first copy.
constexpr char kTaken = 'T';
constexpr char kRefused = 'R';
// Every hand-over starts with this; a connection without it (a prober, a stray client) is no
// hand-over.
constexpr std::string_view kHandOverHeader("zorvander-handover-1\0", 21);

// The program's name as a file name: letters, digits, '-' and '_' kept, anything else '_'.
std::string SlotName(const std::string& program) {
  std::string name;
  for (char c : program) name += (isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return name.empty() ? "_" : name;
}

bool SlotPaths(const std::string& program, std::string& lock, std::string& socket) {
  std::string folder;
  if (FAILED(rpc::OpenRuntimeSubfolder("instances", &folder))) return false;
  lock = folder + "/" + SlotName(program) + ".lock";
  socket = folder + "/" + SlotName(program) + ".socket";
  return true;
}

bool WriteAll(int fd, const std::string& data) {
  for (size_t done = 0; done < data.size();) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

InstanceChannel::~InstanceChannel() {
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(socketPath_.c_str());
  }
  if (lockFd_ >= 0) close(lockFd_);
}

bool InstanceChannel::Claim(const std::string& program) {
  std::string lockPath, socketPath;
  if (!SlotPaths(program, lockPath, socketPath)) return false;
  lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) return false;
  if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    close(lockFd_);
    lockFd_ = -1;
    return false;
  }
  listenFd_ = rpc::ListenEndpoint(socketPath);
  if (listenFd_ >= 0) {
    fcntl(listenFd_, F_SETFL, fcntl(listenFd_, F_GETFL) | O_NONBLOCK);
    socketPath_ = socketPath;
  }
  return true;
}

void InstanceChannel::ServeHandOvers(bool accepting, const std::function<void(const std::vector<std::string>&)>& take) {
  if (listenFd_ < 0) return;
  for (;;) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) break;
    // A copy that connects and stalls costs at most a second.
    timeval timeout{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::string data;
    char buffer[4096];
    ssize_t n;
    while (data.size() < kMaxHandOver && (n = read(fd, buffer, sizeof buffer)) > 0) data.append(buffer, n);
    if (data.compare(0, kHandOverHeader.size(), kHandOverHeader) != 0) {
      close(fd);
      continue;
    }
    std::vector<std::string> arguments;
    for (size_t start = kHandOverHeader.size(); start < data.size();) {
      size_t end = data.find('\0', start);
      if (end == std::string::npos) break;  // a cut-off last argument is dropped
      arguments.push_back(data.substr(start, end - start));
      start = end + 1;
    }
    // The answer goes first: a copy that gave up waiting does its work itself, so its arguments
    // are taken only when it heard that they were.
    const char answer = accepting ? kTaken : kRefused;
    const bool heard = send(fd, &answer, 1, MSG_NOSIGNAL) == 1;
    close(fd);
    if (accepting && heard) take(arguments);
  }
}

void InstanceChannel::StopListening() {
  if (listenFd_ < 0) return;
  ServeHandOvers(false, {});
  close(listenFd_);
  listenFd_ = -1;
  unlink(socketPath_.c_str());
}

bool InstanceChannel::HandOver(const std::string& program, const std::vector<std::string>& arguments) {
  std::string lockPath, socketPath;
  if (!SlotPaths(program, lockPath, socketPath)) return false;
  // The slot's lock tells whether a first copy exists; it may still be starting to listen.
  int lock = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
  if (lock < 0) return false;
  bool held = flock(lock, LOCK_EX | LOCK_NB) != 0;
  close(lock);
  if (!held) return false;
  int fd = -1;
  for (int attempt = 0; attempt < kConnectAttempts && fd < 0; ++attempt) {
    HRESULT error = S_OK;
    fd = rpc::ConnectEndpoint(socketPath, &error);
    if (fd < 0) usleep(kConnectPauseMicroseconds);
  }
  if (fd < 0) return false;
  std::string data(kHandOverHeader);
  for (const std::string& a : arguments) data += a + '\0';
  char answer = 0;
  if (WriteAll(fd, data) && shutdown(fd, SHUT_WR) == 0) {
    timeval timeout{kAnswerSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    while (read(fd, &answer, 1) < 0 && errno == EINTR) {
    }
  }
  close(fd);
  return answer == kTaken;
}

}  // namespace zr::ui
