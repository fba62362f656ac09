// Tests of the single-instance slot and the hand-over of arguments.
#include "platform/ui/instance_channel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "platform/rpc/runtime_folder.h"
#include "platform/ui/tests/scoped_runtime_folder.h"

namespace {

using zr::ui::InstanceChannel;

class InstanceChannelTest : public ::testing::Test {
 protected:
  // Hands the arguments over from a thread of its own, as a later copy would, while the first
  // copy serves (accepting or not) until the later copy has its answer.
  bool HandOverServed(InstanceChannel& first, bool accepting, const std::vector<std::string>& arguments) {
    auto answer = std::async(std::launch::async, [&] { return InstanceChannel::HandOver("Demo", arguments); });
    while (answer.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
      first.ServeHandOvers(accepting, [&](const std::vector<std::string>& a) { taken.push_back(a); });
    return answer.get();
  }

  ScopedRuntimeFolder runtime;
  std::vector<std::vector<std::string>> taken;
};

TEST_F(InstanceChannelTest, TheFirstCopyClaimsAndLaterCopiesHandOver) {
  InstanceChannel first;
  ASSERT_TRUE(first.Claim("Demo"));
  InstanceChannel second;
  EXPECT_FALSE(second.Claim("Demo")) << "one copy per program";
  InstanceChannel other;
  EXPECT_TRUE(other.Claim("Other Program")) << "programs have slots of their own";

  ASSERT_TRUE(HandOverServed(first, true, {"/tmp/a file.txt", "", "-x"}));
  ASSERT_TRUE(HandOverServed(first, true, {}));
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0], (std::vector<std::string>{"/tmp/a file.txt", "", "-x"}));
  EXPECT_TRUE(taken[1].empty());
}

TEST_F(InstanceChannelTest, ConnectionsWithoutAHandOverAreIgnored) {
  InstanceChannel first;
  ASSERT_TRUE(first.Claim("Demo"));
  HRESULT error = S_OK;
  int fd = zr::rpc::ConnectEndpoint(runtime.path() + "/zorvander/instances/Demo.socket", &error);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "x\0", 2), 2);
  close(fd);
  ASSERT_TRUE(HandOverServed(first, true, {"real"}));
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0], std::vector<std::string>{"real"});
}

// A copy that is ending refuses what is handed over, and the later copy hears it and does the
// work itself: before, the hand-over was taken for done and the files were never translated.
TEST_F(InstanceChannelTest, AnEndingCopyRefusesHandOversAndLaterCopiesAreToldSo) {
  InstanceChannel first;
  ASSERT_TRUE(first.Claim("Demo"));
  EXPECT_FALSE(HandOverServed(first, false, {"a.txt"}));
  EXPECT_TRUE(taken.empty());

  // Once it stops listening, later copies find nobody to hand over to while the slot is held.
  first.StopListening();
  EXPECT_FALSE(InstanceChannel::HandOver("Demo", {"c.txt"}));
  InstanceChannel later;
  EXPECT_FALSE(later.Claim("Demo")) << "the ending copy holds the slot until it goes";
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
