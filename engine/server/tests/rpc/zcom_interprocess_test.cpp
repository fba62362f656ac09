// zcom against the test local server: members of the object's default IDispatch and of its other
// interfaces, called across the process boundary.
#include <sstream>

#include "engine/server/tests/rpc/local_server_fixture.h"
#include "platform/tools/zcom.h"

namespace zr::testing {
namespace {

struct ZcomRun {
  int status;
  std::string out;
  std::string err;
};

ZcomRun Zcom(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = RunComTool(args, out, err);
  return {status, out.str(), err.str()};
}

using ZcomLocalServer = LocalServerTest;

TEST_F(ZcomLocalServer, NamesTheDefaultIDispatchLacksAreFoundOnTheObjectsOtherInterfaces) {
  // One server serves every run: it would otherwise exit between them.
  ComPtr<IRpcTestServer> keeper = CreateServer();
  ASSERT_TRUE(keeper);
  const std::string progId = Utf16ToUtf8(kRpcTestProgId);
  ZcomRun echo = Zcom({"call", progId, "Echo", "hello"});
  EXPECT_EQ(echo.status, 0) << echo.err;
  EXPECT_EQ(echo.out, "hello\n");
  // OnServerThread belongs to IRpcTestApartment only; the server is multi-threaded.
  ZcomRun other = Zcom({"get", progId, "onserverthread"});
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(other.out, "False\n");
  // A name no interface of the object has keeps the IDispatch's answer.
  ZcomRun missing = Zcom({"get", progId, "ShortVersionString"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("0x80020006"), std::string::npos) << missing.err;  // DISP_E_UNKNOWNNAME
}

#ifdef ZR_VERBATRIX
// The engine program registered in the test's registry: its default IDispatch is its newest
// interface, and ShortVersionString belongs to an older one.
TEST_F(ZcomLocalServer, EngineMembersOfItsOlderInterfacesAreReached) {
  std::vector<char*> argv{const_cast<char*>(ZR_VERBATRIX), const_cast<char*>("/RegServer"), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  ASSERT_EQ(ExitStatus(pid), 0);
  ZcomRun version = Zcom({"get", "Verbatrix.TranslationEngine.8", "ShortVersionString"});
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_NE(version.out.find('.'), std::string::npos) << version.out;
}
#endif

}  // namespace
}  // namespace zr::testing
