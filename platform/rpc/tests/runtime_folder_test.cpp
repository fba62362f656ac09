// The per-user runtime folder: made private, and refused when anyone else could get in; the
// process endpoint in it, which caps the connections of one peer.
#include "platform/rpc/runtime_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "platform/com/activation.h"
#include "platform/rpc/connection.h"
#include "platform/rpc/local_server.h"
#include "platform/rpc/wire_format.h"

namespace zr::rpc {
namespace {

class RuntimeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zr-rpc-folder-XXXXXX";
    base_ = mkdtemp(pattern);
    const char* old = getenv("XDG_RUNTIME_DIR");
    if (old) previous_ = old;
    setenv("XDG_RUNTIME_DIR", base_.c_str(), 1);
  }
  void TearDown() override {
    if (previous_.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
    std::filesystem::remove_all(base_);
  }
  std::string base_, previous_;
};

TEST_F(RuntimeFolderTest, CreatesAPrivateFolderUnderTheRuntimeDirectory) {
  std::string path;
  ASSERT_EQ(OpenRuntimeFolder(&path), S_OK);
  EXPECT_EQ(path, base_ + "/zorvander");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(OpenRuntimeFolder(&path), S_OK);  // opening again finds it
}

TEST_F(RuntimeFolderTest, RefusesAFolderOthersCanEnterOrASymbolicLink) {
  std::string path = base_ + "/zorvander";
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  std::string opened;
  EXPECT_EQ(OpenRuntimeFolder(&opened), E_ACCESSDENIED);
  rmdir(path.c_str());
  std::string target = base_ + "/elsewhere";
  ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  EXPECT_EQ(OpenRuntimeFolder(&opened), E_ACCESSDENIED);
}

TEST_F(RuntimeFolderTest, ListsEndpointsByProcessId) {
  std::string folder;
  ASSERT_EQ(OpenRuntimeFolder(&folder), S_OK);
  int fd = ListenEndpoint(EndpointPath(folder, 4242));
  ASSERT_GE(fd, 0);
  for (const char* other : {"/p12x.sock", "/q1.sock", "/p.sock"}) close(creat((folder + other).c_str(), 0600));
  EXPECT_EQ(ListEndpoints(folder), std::vector<pid_t>{4242});
  close(fd);
}

TEST_F(RuntimeFolderTest, AnEndpointNothingListensOnIsRemovedWhenFound) {
  std::string folder;
  ASSERT_EQ(OpenRuntimeFolder(&folder), S_OK);
  // The endpoint file of a process that ended without removing it, named for a process that
  // exists (its number now belongs to another process), and one that is still listened on.
  std::string stale = EndpointPath(folder, getppid());
  int gone = ListenEndpoint(stale);
  ASSERT_GE(gone, 0);
  close(gone);
  std::string live = EndpointPath(folder, getpid());
  int listening = ListenEndpoint(live);
  ASSERT_GE(listening, 0);

  HRESULT error = S_OK;
  EXPECT_EQ(ConnectEndpoint(stale, &error), -1);
  EXPECT_EQ(error, RPC_E_SERVER_DIED_DNE);
  EXPECT_FALSE(std::filesystem::exists(stale));
  int connected = ConnectEndpoint(live, &error);
  EXPECT_GE(connected, 0);
  EXPECT_TRUE(std::filesystem::exists(live));
  close(connected);
  close(listening);
}

// A process that takes the lock and then stops (as under SIGSTOP) until it is killed.
pid_t StoppedHolder(const std::string& path, std::chrono::milliseconds limit) {
  pid_t child = fork();
  if (child == 0) {
    FileLock held(path, limit);
    raise(SIGSTOP);
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WUNTRACED), child);
  EXPECT_TRUE(WIFSTOPPED(status));
  return child;
}

std::chrono::milliseconds Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST_F(RuntimeFolderTest, ALockHolderThatStoppedLosesTheLockOnceItOutstaysTheLimit) {
  const std::string path = base_ + "/start.lock";
  const std::chrono::milliseconds limit(400);
  const pid_t holder = StoppedHolder(path, limit);
  // Arriving at once, a waiter waits until the holder's time is out (the holder took the lock a
  // little earlier, so a little less than the limit) and goes on without the lock.
  auto start = std::chrono::steady_clock::now();
  {
    FileLock waiter(path, limit);
    EXPECT_FALSE(waiter.Held());
  }
  EXPECT_GE(Since(start), limit / 2);
  EXPECT_LT(Since(start), 4 * limit);
  // Arriving later, it sees the holder has held the lock past the limit and does not wait.
  start = std::chrono::steady_clock::now();
  {
    FileLock late(path, std::chrono::milliseconds(60000));
    EXPECT_FALSE(late.Held());
  }
  EXPECT_LT(Since(start), limit);
  // Once the holder is gone the lock is free again.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  FileLock free(path, limit);
  EXPECT_TRUE(free.Held());
}

// Fault fixed: a holder stopped after it took the lock but before it stamped the file kept every
// waiter for the waiter's whole limit (30 s for a server start). Unstamped for longer than a
// moment, the lock is taken for lost.
TEST_F(RuntimeFolderTest, AHolderThatStoppedBeforeItsStampLosesTheLockAtOnce) {
  const std::string path = base_ + "/start.lock";
  pid_t child = fork();
  if (child == 0) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
    raise(SIGSTOP);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  const auto start = std::chrono::steady_clock::now();
  {
    FileLock waiter(path, std::chrono::milliseconds(30000));
    EXPECT_FALSE(waiter.Held());
  }
  EXPECT_LT(Since(start), 10 * FileLock::kUnstampedLockGrace);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// Fault fixed: a waiter never looked whether what the lock guards had been done meanwhile (a
// server another client started). It asks while it waits, and stops waiting when told to.
TEST_F(RuntimeFolderTest, AWaiterStopsWaitingWhenItsCheckSaysSo) {
  const std::string path = base_ + "/start.lock";
  const pid_t holder = StoppedHolder(path, std::chrono::milliseconds(60000));
  int checks = 0;
  const auto start = std::chrono::steady_clock::now();
  {
    FileLock waiter(path, std::chrono::milliseconds(30000), [&] { return ++checks == 3; });
    EXPECT_FALSE(waiter.Held());
  }
  EXPECT_EQ(checks, 3);
  EXPECT_LT(Since(start), 20 * FileLock::kLockWaitCheck);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
}

TEST_F(RuntimeFolderTest, ALockGivenBackIsTakenByItsWaiter) {
  const std::string path = base_ + "/start.lock";
  const std::chrono::milliseconds limit(5000), held(200);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    {
      FileLock holder(path, limit);
      if (write(ready[1], "x", 1) != 1 || !holder.Held()) _exit(1);
      std::this_thread::sleep_for(held);
    }
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  const auto start = std::chrono::steady_clock::now();
  FileLock waiter(path, limit);
  EXPECT_TRUE(waiter.Held());
  EXPECT_LT(Since(start), limit);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(ready[0]);
  close(ready[1]);
}

// Fault fixed: connections were capped per peer process only, so many processes of the user took
// a thread and a descriptor each without end (64 processes of 16 gave 1,038 threads). The user's
// processes together are capped too.
TEST_F(RuntimeFolderTest, TheUsersProcessesTogetherAreHeldToACap) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  ASSERT_EQ(zr::InitializeLocalServers(), S_OK);
  zr::SetIncomingConnectionCap(12);
  std::string folder;
  ASSERT_EQ(OpenRuntimeFolder(&folder), S_OK);
  const std::string endpoint = EndpointPath(folder, getpid());
  // Three processes of four connections each, under the cap of one process; then a fourth.
  auto connectFromChild = [&](int connections) {
    int report[2];
    EXPECT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
      std::vector<int> fds;
      char refused = 0;
      for (int i = 0; i < connections; ++i) {
        HRESULT error = S_OK;
        const int fd = ConnectEndpoint(endpoint, &error);
        if (fd < 0) _exit(1);
        fds.push_back(fd);
        // A refused connection hears its refusal at once; an accepted one hears nothing.
        pollfd heard{fd, POLLIN, 0};
        if (::poll(&heard, 1, 300) > 0) ++refused;
      }
      if (write(report[1], &refused, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    char refused = -1;
    EXPECT_EQ(read(report[0], &refused, 1), 1);
    close(report[0]);
    close(report[1]);
    return std::make_pair(child, static_cast<int>(refused));
  };
  std::vector<pid_t> children;
  for (int k = 0; k < 3; ++k) {
    const auto [child, refused] = connectFromChild(4);
    children.push_back(child);
    EXPECT_EQ(refused, 0) << "process " << k;
  }
  const auto [last, refused] = connectFromChild(2);
  children.push_back(last);
  EXPECT_EQ(refused, 2) << "past the cap of the user's processes";
  for (pid_t child : children) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  zr::SetIncomingConnectionCap(kMaxIncomingConnections);
  zr::ShutdownLocalServers();
  CoUninitialize();
}

// A process accepts a fixed number of connections from one peer process; the next one is told
// why it is refused, in a refusal frame, and closed. The accepted ones stay open.
TEST_F(RuntimeFolderTest, APeerPastItsConnectionCapIsToldWhyItIsRefused) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  ASSERT_EQ(zr::InitializeLocalServers(), S_OK);
  std::string folder;
  ASSERT_EQ(OpenRuntimeFolder(&folder), S_OK);
  const std::string endpoint = EndpointPath(folder, getpid());
  auto receive = [](int fd, void* buffer, size_t size) {
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return ::recv(fd, buffer, size, MSG_WAITALL);
  };
  std::vector<int> accepted;
  for (long i = 0; i < kMaxConnectionsPerPeer; ++i) {
    HRESULT error = S_OK;
    accepted.push_back(ConnectEndpoint(endpoint, &error));
    ASSERT_GE(accepted.back(), 0);
  }
  HRESULT error = S_OK;
  const int refused = ConnectEndpoint(endpoint, &error);
  ASSERT_GE(refused, 0);
  uint8_t frame[kFrameHeaderSize + 4];
  ASSERT_EQ(receive(refused, frame, sizeof frame), static_cast<ssize_t>(sizeof frame));
  FrameHeader header;
  ASSERT_TRUE(DecodeHeader(frame, &header));
  EXPECT_EQ(header.kind, FrameKind::kRefusal);
  int32_t why = 0;
  std::memcpy(&why, frame + kFrameHeaderSize, 4);
  EXPECT_EQ(why, kTooManyConnectionsRefusal);
  char byte;
  EXPECT_EQ(receive(refused, &byte, 1), 0) << "and closed";
  ::close(refused);
  // The accepted connections are still open (nothing to read, no end).
  pollfd first{accepted.front(), POLLIN, 0};
  EXPECT_EQ(::poll(&first, 1, 200), 0);
  for (int fd : accepted) ::close(fd);
  zr::ShutdownLocalServers();
  CoUninitialize();
}

}  // namespace
}  // namespace zr::rpc
