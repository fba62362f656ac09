// The Control Panel stand-in: where it takes an applet from, and the messages it sends in order
// when it lists the items, opens one, or is refused at the start.
#include "platform/tools/zcontrol.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

using zr::tools::ControlPanelApplet;

TEST(ZcontrolTest, AppletPathIsAbsoluteOrABareNameFromTheHostsFolder) {
  struct Case {
    const char* given;
    const char* expected;
  } cases[] = {
      {"/opt/x/prefdeck.cpl", "/opt/x/prefdeck.cpl"},
      {"prefdeck.cpl", "/host/bin/prefdeck.cpl"},
      {"../prefdeck.cpl", ""},
      {"sub/prefdeck.cpl", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(zr::tools::ResolveAppletPath(c.given, "/host/bin"), c.expected) << c.given;
}

// Keeps the recording applet loaded while a test reads what it received.
class ZcontrolAppletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keep_ = dlopen(ZR_RECORDING_APPLET, RTLD_NOW);
    ASSERT_NE(keep_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (keep_) dlclose(keep_);
  }
  std::string Recorded() {
    auto recorded = reinterpret_cast<const char* (*)()>(dlsym(keep_, "RecordedMessages"));
    return recorded ? recorded() : "";
  }
  void* keep_ = nullptr;
};

TEST_F(ZcontrolAppletTest, ListsNamesThenOpensTheFirstItemAndStops) {
  ControlPanelApplet applet;
  std::string error;
  ASSERT_TRUE(applet.Load(ZR_RECORDING_APPLET, &error)) << error;
  ASSERT_TRUE(applet.Init());
  EXPECT_EQ(applet.ItemNames(), (std::vector<std::string>{"First", "Second"}));
  applet.Open(0);
  EXPECT_EQ(Recorded(), "1:0 2:0 3:0 3:1 5:0 6:0 ");
  applet.Exit();
  EXPECT_EQ(Recorded(), "1:0 2:0 3:0 3:1 5:0 6:0 7:0 ");
  EXPECT_EQ(applet.Send(CPL_INIT, 0, 0), 0);  // unloaded: nothing is sent
}

TEST_F(ZcontrolAppletTest, RefusedStartGetsNoExit) {
  setenv("ZR_APPLET_REFUSE", "1", 1);
  ControlPanelApplet applet;
  std::string error;
  ASSERT_TRUE(applet.Load(ZR_RECORDING_APPLET, &error)) << error;
  EXPECT_FALSE(applet.Init());
  unsetenv("ZR_APPLET_REFUSE");
  applet.Exit();
  EXPECT_EQ(Recorded(), "1:0 ");
  EXPECT_EQ(zr::tools::RunControlPanel({"--list", "/nowhere/missing.cpl"}, "/"), 1);
  EXPECT_EQ(zr::tools::RunControlPanel({"--list"}, "/"), 2);
}

}  // namespace
