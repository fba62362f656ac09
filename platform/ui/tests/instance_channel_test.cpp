// Tests of the single-instance slot and the hand-over of arguments.
#include "platform/ui/instance_channel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/rpc/runtime_folder.h"
#include "platform/ui/tests/scoped_runtime_folder.h"

namespace {

using zr::ui::InstanceChannel;

class InstanceChannelTest : public ::testing::Test {
 protected:
  ScopedRuntimeFolder runtime;
};

TEST_F(InstanceChannelTest, TheFirstCopyClaimsAndLaterCopiesHandOver) {
  InstanceChannel first;
  ASSERT_TRUE(first.Claim("Demo"));
  InstanceChannel second;
  EXPECT_FALSE(second.Claim("Demo")) << "one copy per program";
  InstanceChannel other;
  EXPECT_TRUE(other.Claim("Other Program")) << "programs have slots of their own";

  EXPECT_TRUE(first.TakeHandOvers().empty());
  ASSERT_TRUE(InstanceChannel::HandOver("Demo", {"/tmp/a file.txt", "", "-x"}));
  ASSERT_TRUE(InstanceChannel::HandOver("Demo", {}));
  auto handOvers = first.TakeHandOvers();
  ASSERT_EQ(handOvers.size(), 2u);
  EXPECT_EQ(handOvers[0], (std::vector<std::string>{"/tmp/a file.txt", "", "-x"}));
  EXPECT_TRUE(handOvers[1].empty());
}

TEST_F(InstanceChannelTest, ConnectionsWithoutAHandOverAreIgnored) {
  InstanceChannel first;
  ASSERT_TRUE(first.Claim("Demo"));
  HRESULT error = S_OK;
  int fd = zr::rpc::ConnectEndpoint(runtime.path() + "/zorvander/instances/Demo.socket", &error);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "x\0", 2), 2);
  close(fd);
  ASSERT_TRUE(InstanceChannel::HandOver("Demo", {"real"}));
  auto handOvers = first.TakeHandOvers();
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(handOvers[0], std::vector<std::string>{"real"});
}

TEST_F(InstanceChannelTest, TheSlotIsFreedWithItsHolder) {
  {
    InstanceChannel first;
    ASSERT_TRUE(first.Claim("Demo"));
  }
  EXPECT_FALSE(InstanceChannel::HandOver("Demo", {"x"})) << "nobody listens any more";
  InstanceChannel next;
  EXPECT_TRUE(next.Claim("Demo"));
}

TEST_F(InstanceChannelTest, NamesCannotLeaveTheRuntimeFolder) {
  InstanceChannel first;
  ASSERT_TRUE(first.Claim("../../evil/name"));
  EXPECT_TRUE(std::filesystem::exists(runtime.path() + "/zorvander/instances/______evil_name.lock"));
}

}  // namespace
