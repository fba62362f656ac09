// Tests of the single-instance slot and the hand-over of arguments.
#include "platform/ui/instance_channel.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace {

using zr::ui::InstanceChannel;

// A private runtime folder for one test.
class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(mkdtemp(folder_), nullptr);
    if (const char* old = getenv("XDG_RUNTIME_DIR")) previous_ = old;
    setenv("XDG_RUNTIME_DIR", folder_, 1);
  }
  void TearDown() override {
    if (previous_.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }
  char folder_[32] = "/tmp/zr-instance-XXXXXX";
  std::string previous_;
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
  EXPECT_TRUE(std::filesystem::exists(std::string(folder_) + "/zorvander/instances/______evil_name.lock"));
}

}  // namespace
