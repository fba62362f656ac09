// The pagewright program: its registration, and the proxy switched through COM from another
// process and at start-up, in a private registry and runtime folder.
#include <gtest/gtest.h>

#include "engine/server/tests/local_server_test_support.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/registry/registry.h"
#include "platform/rpc/running_object_table.h"
#include "webproxy/pagewright.idl.h"

namespace {

bool KeyExists(const char16_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

class PagewrightProgramTest : public zr::testing::LocalServerFixture {
 protected:
  void RegisterServers() override { ASSERT_EQ(zr::testing::RunProgram({ZR_PAGEWRIGHT, "-RegServer"}), 0); }

  // Whether the proxy answers for one of its own images at the port.
  static bool ServesImage(int port) {
    std::string output;
    zr::testing::RunProgram({"/usr/bin/curl", "-s", "-i", "--max-time", "20", "-x",
                             "http://127.0.0.1:" + std::to_string(port), "http://prxy|kOptions.gif/"},
                            &output);
    return output.find("Content-Type: image/gif") != std::string::npos;
  }
};

TEST_F(PagewrightProgramTest, RegistrationIsWrittenAndRemoved) {
  EXPECT_TRUE(KeyExists(u"CLSID\\{55BCD650-5D13-11d1-8ADE-00A024D1ED2D}\\LocalServer32"));
  EXPECT_TRUE(KeyExists(u"ZRPagewright.Application\\CLSID"));
  EXPECT_TRUE(KeyExists(u"AppID\\Pagewright.exe"));
  ASSERT_EQ(zr::testing::RunProgram({ZR_PAGEWRIGHT, "/unregserver"}), 0);
  EXPECT_FALSE(KeyExists(u"CLSID\\{55BCD650-5D13-11d1-8ADE-00A024D1ED2D}"));
  EXPECT_FALSE(KeyExists(u"ZRPagewright.Application"));
  EXPECT_TRUE(KeyExists(u"AppID")) << "the shared key stays";
}

TEST_F(PagewrightProgramTest, RunningIsACountedSwitchAcrossClients) {
  zr::ComPtr<IHTTPProxyTranslationApp2> first, second;
  ASSERT_EQ(CoCreateInstance(CLSID_PagewrightApp, nullptr, CLSCTX_LOCAL_SERVER, IID_IHTTPProxyTranslationApp2,
                             first.ReleaseAndGetVoidAddress()),
            S_OK);
  LONG running = -1;
  INT port = 0;
  ASSERT_EQ(first->get_Running(&running), S_OK);
  EXPECT_EQ(running, 0);
  ASSERT_EQ(first->get_ServerPort(&port), S_OK);
  EXPECT_EQ(port, -1);

  // A false before any true changes nothing.
  ASSERT_EQ(first->put_Running(0), S_OK);
  ASSERT_EQ(first->put_Running(1), S_OK);
  ASSERT_EQ(first->get_ServerPort(&port), S_OK);
  EXPECT_GE(port, 8080) << "the bind is done when the switch answers";
  EXPECT_TRUE(ServesImage(port));

  ASSERT_EQ(CoCreateInstance(CLSID_PagewrightApp, nullptr, CLSCTX_LOCAL_SERVER, IID_IHTTPProxyTranslationApp2,
                             second.ReleaseAndGetVoidAddress()),
            S_OK);
  ASSERT_EQ(second->put_Running(1), S_OK);
  ASSERT_EQ(first->put_Running(0), S_OK);
  ASSERT_EQ(second->get_Running(&running), S_OK);
  EXPECT_EQ(running, 1) << "one client still wants the proxy";
  ASSERT_EQ(second->put_Running(0), S_OK);
  ASSERT_EQ(second->get_Running(&running), S_OK);
  EXPECT_EQ(running, 0);
  ASSERT_EQ(second->get_ServerPort(&port), S_OK);
  EXPECT_EQ(port, -1);
  ASSERT_EQ(second->put_ServerPort(1234), S_OK);
  ASSERT_EQ(first->get_ServerPort(&port), S_OK);
  EXPECT_EQ(port, 1234) << "both clients hold the one object of the program";

  first = nullptr;
  second = nullptr;
  EXPECT_TRUE(zr::testing::Within(20, [&] { return ServerPids().empty(); })) << "the program ends with its clients";
}

TEST_F(PagewrightProgramTest, StartupSwitchesTheProxyOnAndItsEntryKeepsTheProgram) {
  pid_t pid = zr::testing::StartProgram({ZR_PAGEWRIGHT, "-Startup"});
  ASSERT_GT(pid, 0);
  zr::ComPtr<IUnknown> active;
  ASSERT_TRUE(zr::testing::Within(
      20, [&] { return SUCCEEDED(GetActiveObject(CLSID_PagewrightApp, nullptr, active.ReleaseAndGetAddressOf())); }));
  zr::ComPtr<IHTTPProxyTranslationApp> app;
  ASSERT_EQ(active->QueryInterface(IID_IHTTPProxyTranslationApp, app.ReleaseAndGetVoidAddress()), S_OK);
  active = nullptr;
  LONG running = 0;
  ASSERT_EQ(app->get_Running(&running), S_OK);
  EXPECT_EQ(running, 1);
  ASSERT_EQ(app->put_Running(0), S_OK);
  app = nullptr;
  EXPECT_EQ(zr::testing::ExitStatus(pid), 0) << "off and unheld, the program ends";
}

}  // namespace
