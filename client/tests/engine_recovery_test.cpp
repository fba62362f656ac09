// Going on after the engine's process has ended: the failures that mean it, the watch of a
// background translation, and the owner that drops a lost engine, tells the person once and
// starts a new engine at the next use. The engine is an object reached over a socket, as a
// program reaches the engine's process, whose end is made by closing the socket's other side.
#include "client/engine_recovery.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>
#include <vector>

#include "client/engine_suite_owner.h"
#include "client/pref_files.h"
#include "client/ui_language.h"
#include "idl/engine.idl.h"
#include "idl/preferences.idl.h"
#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/com/guid.h"
#include "platform/kernel/synchronization.h"
#include "platform/registry/temporary_registry.h"
#include "platform/rpc/call_pool.h"
#include "platform/rpc/connection.h"
#include "platform/rpc/wire_format.h"

namespace {

class Preferences : public zr::ComObject<zr::DualImpl<ITranslationPreferences2>> {};

class Engine : public zr::ComObject<zr::DualImpl<ITranslationEngine3>> {
 public:
  HRESULT get_Preferences(IDispatch** preferences) override { return preferences_.CopyTo(preferences); }
  HRESULT put_Preferences(IDispatch* preferences) override {
    preferences_ = zr::ComPtr<IDispatch>(preferences);
    return S_OK;
  }
  HRESULT GetDefaultPreferences(IDispatch** preferences) override {
    *preferences = zr::MakeObject<Preferences>().Detach();
    return S_OK;
  }

 private:
  zr::ComPtr<IDispatch> preferences_;
};

// A description in this process whose engines live in another process (over a socket).
class Specification : public zr::ComObject<zr::DualImpl<ITranslationEngineSpecification>> {
 public:
  explicit Specification(std::function<zr::ComPtr<IDispatch>()> start) : start_(std::move(start)) {}
  HRESULT get_FullName(BSTR* value) override { return Text(u"Test Engine 1.0", value); }
  HRESULT get_LanguagePair(BSTR* value) override { return Text(u"English-Japanese", value); }
  HRESULT GetRemoteTranslationEngine(IDispatch** engine) override {
    ++started;
    *engine = start_().Detach();
    return *engine ? S_OK : E_FAIL;
  }
  int started = 0;

 private:
  static HRESULT Text(const char16_t* text, BSTR* value) {
    *value = SysAllocString(text);
    return S_OK;
  }
  std::function<zr::ComPtr<IDispatch>()> start_;
};

constexpr CLSID kEngineClass = {0x3c1f7a52, 0x5d2e, 0x4b8a, {0x9e, 0x61, 0x0a, 0x7b, 0x44, 0x2c, 0x91, 0xd3}};

// The engine's "process": a socket whose far side serves engines of kEngineClass; Stop closes it.
class EngineProcess {
 public:
  explicit EngineProcess(zr::rpc::CallPool& pool) {
    int fds[2] = {-1, -1};
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    server_ = zr::rpc::Connection::Start(fds[0], pool, true);
    client_ = zr::rpc::Connection::Start(fds[1], pool);
  }
  ~EngineProcess() {
    server_->Close();
    client_->Close();
  }
  // A new engine there, as this process reaches it.
  zr::ComPtr<IDispatch> StartEngine() {
    zr::rpc::WireWriter ask;
    ask.Guid(kEngineClass);
    uint64_t classObject = 0;
    HRESULT hr = client_->Call(zr::rpc::Op::kGetClassObject, ask, [&](HRESULT answer, zr::rpc::WireReader& in) {
      uint8_t tag = 0;
      GUID hint{};
      return in.U8(&tag) && in.U64(&classObject) && in.Guid(&hint) ? answer : RPC_E_INVALID_DATA;
    });
    zr::ComPtr<IDispatch> engine;
    if (FAILED(hr)) return engine;
    zr::rpc::WireWriter request;
    request.U64(classObject);
    request.Guid(IID_IDispatch);
    client_->Call(zr::rpc::Op::kCreateInstance, request, [&](HRESULT answer, zr::rpc::WireReader& in) {
      const HRESULT made = client_->ReadReplyObject(in, IID_IDispatch, engine.ReleaseAndGetVoidAddress());
      return FAILED(made) ? made : answer;
    });
    return engine;
  }
  void Stop() { server_->Close(); }

 private:
  std::shared_ptr<zr::rpc::Connection> server_, client_;
};

class TestOwner : public TranslationEngineSuiteOwner {
 public:
  std::unique_ptr<PrefFile> CreateAppPrefFile() override {
    auto file = std::make_unique<PrefFile>();
    file->SetKeyNames("Zorvander", "Test", "Test Preferences");
    return file;
  }
  void NoteEngineLost(EngineLoss loss) override { told.push_back(loss); }
  std::vector<EngineLoss> told;
};

class EngineRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    factory_ = zr::MakeObject<zr::ClassFactory<Engine>>();
    ASSERT_EQ(
        CoRegisterClassObject(kEngineClass, factory_->Identity(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
        S_OK);
  }
  void TearDown() override {
    CoRevokeClassObject(cookie_);
    factory_ = nullptr;
    EXPECT_TRUE(zr::rpc::Connection::WaitForReaders(10000));
    CoUninitialize();
  }
  static zr::rpc::CallPool& Pool() {
    static zr::rpc::CallPool* pool = new zr::rpc::CallPool;  // its threads live as long as the process
    return *pool;
  }

  zr::TemporaryRegistry registry_;
  zr::ComPtr<zr::ClassFactory<Engine>> factory_;
  DWORD cookie_ = 0;
};

TEST(EngineLossOfTest, TellsTheEnginesEndAndItsSilenceFromOtherFailures) {
  const struct {
    HRESULT hr;
    EngineLoss loss;
  } cases[] = {
      {RPC_E_SERVER_DIED, EngineLoss::kStopped},
      {RPC_E_SERVER_DIED_DNE, EngineLoss::kStopped},
      {RPC_E_DISCONNECTED, EngineLoss::kStopped},
      {RPC_E_CONNECTION_TERMINATED, EngineLoss::kStopped},
      {RPC_E_TIMEOUT, EngineLoss::kNotAnswering},
      {E_FAIL, EngineLoss::kNone},
      {E_INVALIDARG, EngineLoss::kNone},
      {RPC_E_CALL_REJECTED, EngineLoss::kNone},
      {S_OK, EngineLoss::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(EngineLossOf(c.hr), c.loss) << std::hex << c.hr;
  EXPECT_EQ(EngineLossText(EngineLoss::kNone, 0), "");
  EXPECT_NE(EngineLossText(EngineLoss::kStopped, 1), EngineLossText(EngineLoss::kStopped, 0));
}

// An engine of this process never ends by itself; only its silence ends the watch, and each call
// back starts the silence again.
TEST_F(EngineRecoveryTest, AWatchOverAnEngineOfThisProcessEndsOnlyByItsSilence) {
  auto engine = zr::MakeObject<Engine>();
  uint32_t now = 0xFFFFFF00u;  // the clock wraps during the wait
  TranslationWatch watch(static_cast<ITranslationEngine3*>(engine.Get()), 1000, [&] { return now; });
  EXPECT_EQ(watch.LostEvent(), nullptr);
  now += 900;
  EXPECT_EQ(watch.Check(), EngineLoss::kNone);
  EXPECT_EQ(watch.MillisecondsLeft(), 100u);
  watch.NoteProgress();
  now += 900;
  EXPECT_EQ(watch.Check(), EngineLoss::kNone);
  now += 100;
  EXPECT_EQ(watch.Check(), EngineLoss::kNotAnswering);
  EXPECT_EQ(watch.MillisecondsLeft(), 0u);
  watch.NoteProgress();
  EXPECT_EQ(watch.Check(), EngineLoss::kNotAnswering) << "a loss stays a loss";
}

// The end of the engine's process is seen at once; a silent engine is given up by closing its
// connection, so that its objects fail at once instead of keeping a caller waiting.
TEST_F(EngineRecoveryTest, AWatchSeesTheEnginesEndAndClosesTheConnectionOfASilentOne) {
  {
    EngineProcess process(Pool());
    zr::ComPtr<IDispatch> engine = process.StartEngine();
    ASSERT_TRUE(engine);
    TranslationWatch watch(engine.Get(), 60000);
    ASSERT_NE(watch.LostEvent(), nullptr);
    EXPECT_EQ(watch.Check(), EngineLoss::kNone);
    process.Stop();
    ASSERT_EQ(WaitForSingleObject(watch.LostEvent(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(watch.Check(), EngineLoss::kStopped);
    EXPECT_TRUE(EngineProcessGone(engine.Get()));
  }
  {
    EngineProcess process(Pool());
    zr::ComPtr<IDispatch> engine = process.StartEngine();
    ASSERT_TRUE(engine);
    zr::ComPtr<ITranslationEngine3> typed = zr::QueryAs<ITranslationEngine3>(engine.Get());
    ASSERT_TRUE(typed);
    uint32_t now = 0;
    TranslationWatch watch(engine.Get(), 5000, [&] { return now; });
    now = 5000;
    EXPECT_EQ(watch.Check(), EngineLoss::kNotAnswering);
    ASSERT_EQ(WaitForSingleObject(watch.LostEvent(), 10000), WAIT_OBJECT_0);
    zr::ComPtr<IDispatch> preferences;
    EXPECT_EQ(EngineLossOf(typed->get_Preferences(preferences.GetAddressOf())), EngineLoss::kStopped);
  }
}

// The owner finds an engine whose process ended at its next use, drops it with its objects,
// tells the person once and starts a new engine from the description; a loss reported by a
// failed call is handled the same way, and told once only.
TEST_F(EngineRecoveryTest, TheOwnerDropsALostEngineTellsOnceAndStartsANewOne) {
  std::vector<std::unique_ptr<EngineProcess>> processes;
  auto spec = zr::MakeObject<Specification>([&] {
    processes.push_back(std::make_unique<EngineProcess>(Pool()));
    return processes.back()->StartEngine();
  });
  TestOwner owner;
  zr::ComPtr<IDispatch> description(static_cast<ITranslationEngineSpecification*>(spec.Get()));
  zr::ComPtr<IDispatch> first = EngineSpecificationRef(description.Get()).GetRemoteTranslationEngine();
  owner.SetEngineObjects(first.Get(), nullptr, description.Get());
  EXPECT_EQ(owner.GetCurrentEngine().Get(), first.Get());
  EXPECT_TRUE(owner.told.empty());

  processes.front()->Stop();
  ASSERT_TRUE(EngineProcessGone(first.Get()) ||
              WaitForSingleObject(zr::PeerLostEvent(first.Get()), 10000) == WAIT_OBJECT_0);
  zr::ComPtr<IDispatch> second = owner.GetCurrentEngine();
  ASSERT_TRUE(second);
  EXPECT_NE(second.Get(), first.Get());
  EXPECT_FALSE(EngineProcessGone(second.Get()));
  EXPECT_EQ(spec->started, 2);
  EXPECT_EQ(owner.told, std::vector<EngineLoss>{EngineLoss::kStopped});
  EXPECT_EQ(owner.GetCurrentEngine().Get(), second.Get()) << "a live engine is kept";
  EXPECT_EQ(owner.told.size(), 1u);

  // A call of the second engine fails as its process ends: the failure drops it, told once.
  processes.back()->Stop();
  EXPECT_FALSE(owner.RecoverFromEngineLoss(EngineLoss::kNone));
  EXPECT_TRUE(owner.RecoverFromEngineLoss(EngineLossOf(RPC_E_SERVER_DIED)));
  EXPECT_TRUE(owner.RecoverFromEngineLoss(EngineLossOf(RPC_E_DISCONNECTED)));
  EXPECT_EQ(owner.told, (std::vector<EngineLoss>{EngineLoss::kStopped, EngineLoss::kStopped}));
  EXPECT_FALSE(owner.GetSuite().HeldEngine());
  zr::ComPtr<IDispatch> third = owner.GetCurrentEngine();
  EXPECT_TRUE(third && !EngineProcessGone(third.Get()));
  EXPECT_EQ(spec->started, 3);
  owner.ReleaseCurrentEngineObjects();
}

}  // namespace
