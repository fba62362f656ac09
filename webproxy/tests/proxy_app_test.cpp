// Tests of the proxy program's automation object in one process: the interfaces it answers, and its
// tray icon following the preference at every switch.
#include <gtest/gtest.h>

#include "platform/com/com_ptr.h"
#include "platform/registry/temporary_registry.h"
#include "webproxy/proxy_app.h"
#include "webproxy/proxy_prefs.h"

namespace {

TEST(ProxyAppTest, TellsWhichInterfaceLeavesErrorInformation) {
  auto app = zr::MakeObject<HTTPProxyTranslationApp>();
  zr::ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(static_cast<IHTTPProxyTranslationApp2*>(app.Get())->QueryInterface(IID_ISupportErrorInfo,
                                                                               support.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IHTTPProxyTranslationApp), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IHTTPProxyTranslationApp2), S_FALSE);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IZRProxyPageCache), S_FALSE);
}

// The object's tray icon on a fake tray, its tasks run at once as the tray's thread would run them.
class ProxyAppTrayTest : public ::testing::Test {
 protected:
  zr::ComPtr<HTTPProxyTranslationApp> MakeApp() {
    auto icon = std::make_unique<TaskBarIcon>(tray_, "1 1 1 1\n. c #000000\n.", [this](std::function<void()> task) {
      ++tasks_;
      task();
    });
    // A port range of its own, away from the proxy's usual one.
    return zr::MakeObject<HTTPProxyTranslationApp>(18480, std::move(icon));
  }
  void SetPreference(DWORD shown) { HTTPProxyMainPrefFile().SetDWORDValue("ProxyPrefs_TaskBarIcon", shown); }

  zr::TemporaryRegistry registry_;
  zr::ui::FakeTrayIcon tray_;
  int tasks_ = 0;
};

TEST_F(ProxyAppTrayTest, TheIconFollowsThePreferenceAtEverySwitchWhetherTheProxyRunsOrNot) {
  auto app = MakeApp();
  EXPECT_FALSE(tray_.IsShown()) << "nothing before the first switch";
  ASSERT_EQ(app->put_Running(1), S_OK);
  EXPECT_TRUE(tray_.IsShown()) << "no preference: shown";
  EXPECT_EQ(tray_.tip(), "Zorvander Pagewright");
  ASSERT_EQ(app->put_Running(0), S_OK);
  EXPECT_TRUE(tray_.IsShown()) << "still shown with the proxy off";

  SetPreference(0);
  ASSERT_EQ(app->put_Running(1), S_OK);
  EXPECT_FALSE(tray_.IsShown());
  SetPreference(1);
  ASSERT_EQ(app->put_Running(0), S_OK);
  EXPECT_TRUE(tray_.IsShown()) << "a false refreshes it too";
  // A false at count 0 still refreshes.
  SetPreference(0);
  ASSERT_EQ(app->put_Running(0), S_OK);
  EXPECT_FALSE(tray_.IsShown());
}

TEST_F(ProxyAppTrayTest, TheIconGoesWithTheObjectAndClicksDoNothing) {
  auto app = MakeApp();
  ASSERT_EQ(app->put_Running(0), S_OK);
  ASSERT_TRUE(tray_.IsShown());
  EXPECT_TRUE(tray_.Click(zr::ui::kTrayLeftButtonDown));
  EXPECT_TRUE(tray_.Click(zr::ui::kTrayRightButtonDown));
  EXPECT_TRUE(tray_.menusShown().empty()) << "the icon has no menu";
  const int before = tasks_;
  app = nullptr;
  EXPECT_FALSE(tray_.IsShown());
  EXPECT_EQ(tasks_, before + 1) << "the removal goes through the tray's thread";
}

}  // namespace
