// The pagewright program: its registration, and the proxy switched through COM from another
// process and at start-up, in a private registry and runtime folder.
#include <gtest/gtest.h>

#include "engine/server/tests/local_server_test_support.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/registry/registry.h"
#include "platform/rpc/running_object_table.h"
#include "webproxy/error_pages.h"
#include "webproxy/pagewright.idl.h"

namespace {

// Any failure to open the key counts as absent, not just a missing key. An opened key is closed
// again, as only its existence matters.
bool KeyExists(const char16_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

class PagewrightProgramTest : public zr::testing::LocalServerFixture {
 protected:
  void RegisterServers() override {
    // The program serves without a desktop here, as on a server; its tray icon is tried on a
    // desktop of its own.
    unsetenv("DISPLAY");
    // The tests reach the program by its class ID, so its own registration has to be in the
    // registry before they activate it.
    ASSERT_EQ(zr::testing::RunProgram({ZR_PAGEWRIGHT, "-RegServer"}), 0);
  }

  // Whether the proxy answers for one of its own images at the port.
  static bool ServesImage(int port) {
    // Curl's exit status is not looked at: a refused or timed-out fetch leaves output without the
    // image header and so gives false. The -i puts the headers into the output, where the search
    // needs them.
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
  // The switch is given with a slash and in lower case here, against the dash and mixed case at
  // registration, so both spellings have to work.
  ASSERT_EQ(zr::testing::RunProgram({ZR_PAGEWRIGHT, "/unregserver"}), 0);
  // The class key itself is looked up, not its LocalServer32 subkey as above, so an emptied key
  // left behind would fail.
  EXPECT_FALSE(KeyExists(u"CLSID\\{55BCD650-5D13-11d1-8ADE-00A024D1ED2D}"));
  EXPECT_FALSE(KeyExists(u"ZRPagewright.Application"));
  EXPECT_TRUE(KeyExists(u"AppID")) << "the shared key stays";
}

// The count runs 1 after the first client's true, 2 after the second's, 1 after the first's false
// and 0 after the second's. The proxy runs while it is above 0, and the port reads -1 once it is
// back at 0.
TEST_F(PagewrightProgramTest, RunningIsACountedSwitchAcrossClients) {
  zr::ComPtr<IHTTPProxyTranslationApp2> first, second;
  ASSERT_EQ(CoCreateInstance(CLSID_PagewrightApp, nullptr, CLSCTX_LOCAL_SERVER, IID_IHTTPProxyTranslationApp2,
                             first.ReleaseAndGetVoidAddress()),
            S_OK);
  // Both start at values other than the expected ones, so a call that answers S_OK without writing
  // its result fails the test.
  LONG running = -1;
  INT port = 0;
  ASSERT_EQ(first->get_Running(&running), S_OK);
  EXPECT_EQ(running, 0);
  ASSERT_EQ(first->get_ServerPort(&port), S_OK);
  EXPECT_EQ(port, -1);

  // A false before any true changes nothing.
  ASSERT_EQ(first->put_Running(0), S_OK);
  // Had the false above taken the count to -1, this true would only bring it back to 0 and no port
  // would be bound.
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
  // The proxy is off, so nothing listens at 1234; the number is only written through one client's
  // pointer and read through the other's.
  ASSERT_EQ(second->put_ServerPort(1234), S_OK);
  ASSERT_EQ(first->get_ServerPort(&port), S_OK);
  EXPECT_EQ(port, 1234) << "both clients hold the one object of the program";

  // Both references have to go before the wait, since a client that still holds the object keeps
  // the program alive.
  first = nullptr;
  second = nullptr;
  EXPECT_TRUE(zr::testing::Within(20, [&] { return ServerPids().empty(); })) << "the program ends with its clients";
}

TEST_F(PagewrightProgramTest, StartupSwitchesTheProxyOnAndItsEntryKeepsTheProgram) {
  // Unlike the registration runs, this one is not waited for; its pid is needed at the end to
  // collect the exit status.
  pid_t pid = zr::testing::StartProgram({ZR_PAGEWRIGHT, "-Startup"});
  ASSERT_GT(pid, 0);
  zr::ComPtr<IUnknown> active;
  // GetActiveObject finds only an object that is already registered as running and starts nothing,
  // so success shows that -Startup itself put it there. It is retried because the program needs
  // time to get that far.
  ASSERT_TRUE(zr::testing::Within(
      20, [&] { return SUCCEEDED(GetActiveObject(CLSID_PagewrightApp, nullptr, active.ReleaseAndGetAddressOf())); }));
  zr::ComPtr<IHTTPProxyTranslationApp> app;
  ASSERT_EQ(active->QueryInterface(IID_IHTTPProxyTranslationApp, app.ReleaseAndGetVoidAddress()), S_OK);
  // From here app is the only reference this test holds, so clearing it below is enough to let go
  // of the program.
  active = nullptr;
  LONG running = 0;
  ASSERT_EQ(app->get_Running(&running), S_OK);
  EXPECT_EQ(running, 1);
  // The start-up switch counts as a single true, so one false turns the proxy off.
  ASSERT_EQ(app->put_Running(0), S_OK);
  app = nullptr;
  EXPECT_EQ(zr::testing::ExitStatus(pid), 0) << "off and unheld, the program ends";
}

}  // namespace

namespace {

// The caller owns the string and frees it with SysFreeString.
BSTR Bstr(const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

TEST_F(PagewrightProgramTest, APageStoredThroughCOMIsServedThroughTheProxy) {
  zr::ComPtr<IHTTPProxyTranslationApp2> app;
  ASSERT_EQ(CoCreateInstance(CLSID_PagewrightApp, nullptr, CLSCTX_LOCAL_SERVER, IID_IHTTPProxyTranslationApp2,
                             app.ReleaseAndGetVoidAddress()),
            S_OK);
  zr::ComPtr<IZRProxyPageCache> cache;
  // The page cache is another interface of the same object, so pages can be stored while the proxy
  // is still off.
  ASSERT_EQ(app->QueryInterface(IID_IZRProxyPageCache, cache.ReleaseAndGetVoidAddress()), S_OK);
  BSTR text = Bstr(u"<html><body><p>Stored page</p></body></html>"), charset = Bstr(u"utf-8"),
       url = Bstr(u"http://stored.test/a.html"), name = nullptr;
  ASSERT_EQ(cache->SetPage(text, charset, url, &name), S_OK);
  std::u16string stored(name, SysStringLen(name));
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(stored.rfind(u"ZRPagewright|", 0), 0u);

  BSTR back = nullptr, backCharset = nullptr, backUrl = nullptr;
  ASSERT_EQ(cache->GetPage(name, &back, &backCharset, &backUrl), S_OK);
  EXPECT_EQ(std::u16string(backUrl, SysStringLen(backUrl)), u"http://stored.test/a.html");
  BSTR unknown = Bstr(u"ZRPagewright|00000000-0000-0000-0000-000000000000|x/");
  // The refused call gets result variables of its own, so the strings from the good call are not
  // overwritten before they are freed.
  BSTR none = nullptr, noneCharset = nullptr, noneUrl = nullptr;
  EXPECT_EQ(cache->GetPage(unknown, &none, &noneCharset, &noneUrl), E_INVALIDARG);
  // A page larger than the whole cache is refused, not stored after emptying it.
  BSTR huge = Bstr(std::u16string(0x80000, u'x')), hugeName = nullptr;
  // 0x80000 characters are 524288 UTF-16 units, or 1 MiB. The fetch below also shows that the
  // small page outlived this refusal.
  EXPECT_EQ(cache->SetPage(huge, charset, url, &hugeName), STG_E_MEDIUMFULL);

  ASSERT_EQ(app->put_Running(1), S_OK);
  INT port = -1;
  ASSERT_EQ(app->get_ServerPort(&port), S_OK);
  std::string address(stored.begin(), stored.end());  // ASCII: the marker, the GUID, the address
  std::string output;
  // Names under .test do not resolve on the public network, so the text can only come from the
  // cache.
  zr::testing::RunProgram({"/usr/bin/curl", "-s", "-i", "--max-time", "20", "-A", "Mozilla/5.0", "-x",
                           "http://127.0.0.1:" + std::to_string(port), "http://UnTranslated%7C" + address},
                          &output);
  EXPECT_NE(output.find("<p>Stored page</p>"), std::string::npos) << output;
  ASSERT_EQ(app->put_Running(0), S_OK);
  // Strings returned through out parameters belong to the caller too, so they are freed along with
  // the ones made here.
  for (BSTR b : {text, charset, url, name, back, backCharset, backUrl, unknown, huge}) SysFreeString(b);
}

// The proxy's pages follow the interface language of every program: with nothing stored, the
// user's locale (Spanish here), not the ANSI code page (932 unless set).
TEST_F(PagewrightProgramTest, ErrorPagesFollowTheUsersLocale) {
  // The environment has to be in place before the activation below starts the program. LC_ALL and
  // LC_MESSAGES take precedence over LANG, so a value left in either would hide the Spanish
  // locale.
  unsetenv("ZR_ANSI_CODEPAGE");
  setenv("LANG", "es_ES.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  zr::ComPtr<IHTTPProxyTranslationApp2> app;
  ASSERT_EQ(CoCreateInstance(CLSID_PagewrightApp, nullptr, CLSCTX_LOCAL_SERVER, IID_IHTTPProxyTranslationApp2,
                             app.ReleaseAndGetVoidAddress()),
            S_OK);
  ASSERT_EQ(app->put_Running(1), S_OK);
  INT port = -1;
  ASSERT_EQ(app->get_ServerPort(&port), S_OK);
  std::string output;
  // The address names a page that the cache does not hold, which is a way to get an error page
  // without any origin server.
  zr::testing::RunProgram({"/usr/bin/curl", "-s", "-i", "--max-time", "20", "-A", "Mozilla/5.0", "-x",
                           "http://127.0.0.1:" + std::to_string(port),
                           "http://UnTranslated%7CZRPagewright|00000000-0000-0000-0000-000000000000|x/"},
                          &output);
  // The expected page is built in this process with its language passed in, so it does not depend
  // on the locale here.
  const std::string spanish = BuildErrorPage(ErrorPage::kNotInPageCache, 2);
  const size_t title = spanish.find("<title>");
  ASSERT_NE(title, std::string::npos);
  // The piece runs from the opening title tag up to the closing one. The check before it matters
  // because substr throws when its start is npos.
  const std::string heading = spanish.substr(title, spanish.find("</title>") - title);
  EXPECT_NE(output.find(heading), std::string::npos) << output;
  ASSERT_EQ(app->put_Running(0), S_OK);
}

}  // namespace
