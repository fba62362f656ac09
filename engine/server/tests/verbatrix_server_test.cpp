// Tests of the verbatrix program as the engine's local server: activation from another process,
// calls through the engine's interfaces, and the server's exit once nothing holds it.
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "platform/com/com_values.h"

namespace {

TEST_F(VerbatrixServerTest, ServesTheEngineAndExitsAfterTheLastRelease) {
  zr::ComPtr<ITranslationEngine2> engine = CreateEngine();
  ASSERT_TRUE(engine);
  std::vector<pid_t> servers = ServerPids();
  ASSERT_EQ(servers.size(), 1u);

  zr::Bstr version;
  ASSERT_EQ(engine->get_LongVersionString(version.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(version.Text(), u"Verbatrix [8.0.6.1208]");
  zr::ComPtr<ITranslationEngine3> engine3;
  ASSERT_EQ(engine.As(&engine3), S_OK);
  IDispatch* clone = nullptr;
  EXPECT_EQ(engine3->ShallowClone(&clone), E_NOTIMPL);

  engine3 = nullptr;
  engine = nullptr;
  EXPECT_TRUE(Within(5, [&] { return !zr::rpc::ProcessExists(servers[0]); }));
}

TEST_F(VerbatrixServerTest, OneServerServesEveryEngineAndStaysWhileAnyIsHeld) {
  zr::ComPtr<ITranslationEngine2> first = CreateEngine();
  zr::ComPtr<ITranslationEngine2> second = CreateEngine();
  ASSERT_TRUE(first && second);
  std::vector<pid_t> servers = ServerPids();
  ASSERT_EQ(servers.size(), 1u);

  first = nullptr;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(zr::rpc::ProcessExists(servers[0]));
  zr::Bstr name;
  ASSERT_EQ(second->get_TargetLanguageName(name.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(name.Text(), u"Japanese");

  second = nullptr;
  EXPECT_TRUE(Within(5, [&] { return !zr::rpc::ProcessExists(servers[0]); }));
}

TEST_F(VerbatrixServerTest, AServerLockKeepsTheServerUpWithoutAnyEngine) {
  zr::ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_TranslationEngine, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(factory.GetAddressOf())),
            S_OK);
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  std::vector<pid_t> servers = ServerPids();
  ASSERT_EQ(servers.size(), 1u);
  {
    zr::ComPtr<ITranslationEngine2> engine;
    ASSERT_EQ(
        factory->CreateInstance(nullptr, IID_ITranslationEngine2, reinterpret_cast<void**>(engine.GetAddressOf())),
        S_OK);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(zr::rpc::ProcessExists(servers[0]));

  // The server quits as this call ends; its answer may be lost when the server closes its
  // connections before the reply is written.
  HRESULT unlocked = factory->LockServer(FALSE);
  EXPECT_TRUE(unlocked == S_OK || unlocked == RPC_E_SERVER_DIED) << std::hex << unlocked;
  factory = nullptr;
  EXPECT_TRUE(Within(5, [&] { return !zr::rpc::ProcessExists(servers[0]); }));
}

TEST_F(VerbatrixServerTest, AProgramPathWithABlankIsStartedAsOneWord) {
  std::filesystem::path folder = std::filesystem::path(runtime_) / "my engine" / "bin";
  std::filesystem::create_directories(folder);
  std::filesystem::path program = folder / "verbatrix";
  std::filesystem::copy_file(ZR_VERBATRIX, program);
  ASSERT_EQ(RunProgram({program.string(), "-RegServer"}), 0);

  zr::ComPtr<ITranslationEngine2> engine = CreateEngine();
  ASSERT_TRUE(engine);
  std::vector<pid_t> servers = ServerPids();
  ASSERT_EQ(servers.size(), 1u);
  char started[4096] = {};
  std::string link = "/proc/" + std::to_string(servers[0]) + "/exe";
  ASSERT_GT(readlink(link.c_str(), started, sizeof started - 1), 0);
  EXPECT_EQ(std::string(started), program.string());
}

#ifdef ZR_ZCOM
TEST_F(VerbatrixServerTest, ZcomCallsTheEngineFromAnotherProcess) {
  // zcom reaches the object through its IDispatch, which is that of ITranslationEngine3; the call
  // crosses to the server and its E_NOTIMPL comes back.
  std::string output;
  EXPECT_EQ(RunProgram({ZR_ZCOM, "call", "Verbatrix.TranslationEngine.8", "ShallowClone"}, &output), 1);
  EXPECT_EQ(output, "zcom: error: ShallowClone failed: 0x80004001\n");
  // zcom has released its engine and exited; the server follows.
  EXPECT_TRUE(Within(5, [&] { return ServerPids().empty(); }));
}
#endif

#ifdef ZR_ZCOM
// (zrtranslate, a client of the client library, is tried the same way in client/tests.)
TEST_F(VerbatrixServerTest, ZcomPrintsTheEnginesErrorsAndExitsNonZero) {
  RegisterEngineWithoutData();
  std::string output;
  EXPECT_EQ(
      RunProgram({ZR_ZCOM, "call", "Verbatrix.TranslationEngine.8", "Translate1", "The cat sat on the mat."}, &output),
      1)
      << output;
  EXPECT_NE(output.find(" error 2: Cannot open the dictionary '"), std::string::npos) << output;
}
#endif

}  // namespace
