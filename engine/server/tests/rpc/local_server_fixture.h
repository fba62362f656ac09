// A private registry and runtime folder with the test server's class registered, for the tests
// between processes.
#pragma once

#include <string>
#include <vector>

#include "engine/server/tests/local_server_test_support.h"
#include "engine/server/tests/rpc/rpc_test_objects.h"
#include "platform/kernel/code_pages.h"

namespace zr::testing {

class LocalServerTest : public LocalServerFixture {
 protected:
  void RegisterServers() override {
    OLECHAR clsid[39];
    StringFromGUID2(CLSID_RpcTestServer, clsid, 39);
    std::u16string command = u"\"";  // the program's path, quoted
    command += Utf8ToUtf16(ZR_RPC_TEST_SERVER);
    command += u'"';
    SetClassesRootValue(u"CLSID\\" + std::u16string(clsid) + u"\\LocalServer32", command);
    SetClassesRootValue(std::u16string(kRpcTestProgId) + u"\\CLSID", clsid);
  }

  static ComPtr<IRpcTestServer> CreateServer(DWORD context = CLSCTX_LOCAL_SERVER) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(kRpcTestProgId, &clsid), S_OK);
    ComPtr<IRpcTestServer> server;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, context, IRpcTestServer::iid, server.ReleaseAndGetVoidAddress()), S_OK);
    return server;
  }

  static LONG PidOf(IRpcTestServer* server) {
    LONG pid = 0;
    EXPECT_EQ(server->get_ProcessId(&pid), S_OK);
    return pid;
  }

  // Starts the test client program with the arguments; its pid.
  static pid_t StartClient(std::vector<std::string> args) {
    args.insert(args.begin(), ZR_RPC_TEST_CLIENT);
    pid_t pid = StartProgram(std::move(args));
    EXPECT_GT(pid, 0);
    return pid;
  }
};

}  // namespace zr::testing
