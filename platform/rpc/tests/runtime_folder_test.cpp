// The per-user runtime folder: made private, and refused when anyone else could get in.
#include "platform/rpc/runtime_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

}  // namespace
}  // namespace zr::rpc
