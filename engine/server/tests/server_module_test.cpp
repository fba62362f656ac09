// Tests of the server module: the lock count, and the quit of the server run when it falls to 0.
#include "engine/server/server_module.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/com_object.h"
#include "platform/kernel/message_queue.h"

namespace {

struct IProbe : IUnknown {
  static constexpr IID iid = zr::MakeGuid("{3C1F0D2A-6B7E-4A59-9E21-7D0C5B8A4F13}");
  using Parent = IUnknown;
};
constexpr CLSID kProbeClass = zr::MakeGuid("{3C1F0D2B-6B7E-4A59-9E21-7D0C5B8A4F13}");

class Probe : public zr::ComObject<IProbe> {
 public:
  Probe() { ServerModule::Instance().Lock(); }

 protected:
  ~Probe() override { ServerModule::Instance().Unlock(); }
};

// This thread as the module's main thread, in the multi-threaded apartment.
class ServerModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    ServerModule::Instance().SetMainThread();
    ServerModule::Instance().BeginRun();
    ASSERT_EQ(ServerModule::Instance().LockCount(), 0);
  }
  // The module is the process's: it is left as a fresh process has it, no run ended and its
  // class objects shown, for the tests that create engine objects after these.
  void TearDown() override {
    QuitPosted();
    ServerModule::Instance().BeginRun();
    CoResumeClassObjects();
    CoUninitialize();
  }

  // Whether a WM_QUIT waits in this thread's queue (taken out if so).
  static bool QuitPosted() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message == WM_QUIT) return true;
    return false;
  }
};

TEST_F(ServerModuleTest, PostsQuitOnlyWhenTheLastLockGoes) {
  ServerModule& module = ServerModule::Instance();
  EXPECT_EQ(module.Lock(), 1);
  EXPECT_EQ(module.Lock(), 2);
  EXPECT_EQ(module.Unlock(), 1);
  EXPECT_FALSE(QuitPosted());
  EXPECT_EQ(module.Unlock(), 0);
  EXPECT_TRUE(QuitPosted());
  EXPECT_FALSE(QuitPosted());
}

TEST_F(ServerModuleTest, LastUnlockHidesTheClassObjectsFromOtherProcesses) {
  auto factory = zr::MakeObject<ServerClassFactory<Probe>>();
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kProbeClass, factory->Identity(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  IUnknown* outside = nullptr;
  ASSERT_EQ(zr::TakeClassObjectForOutsideCaller(kProbeClass, &outside), S_OK);
  outside->Release();

  ServerModule::Instance().Lock();
  ServerModule::Instance().Unlock();
  EXPECT_EQ(zr::TakeClassObjectForOutsideCaller(kProbeClass, &outside), REGDB_E_CLASSNOTREG);
  EXPECT_TRUE(QuitPosted());
  CoRevokeClassObject(cookie);
}

TEST_F(ServerModuleTest, ObjectsAndServerLocksOfTheClassFactoryKeepTheServerUp) {
  auto factory = zr::MakeObject<ServerClassFactory<Probe>>();
  IUnknown* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  EXPECT_EQ(ServerModule::Instance().LockCount(), 1);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  object->Release();
  EXPECT_EQ(ServerModule::Instance().LockCount(), 1);
  EXPECT_FALSE(QuitPosted());
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(ServerModule::Instance().LockCount(), 0);
  EXPECT_TRUE(QuitPosted());
}

TEST_F(ServerModuleTest, LocksFromManyThreadsEndInExactlyOneQuit) {
  // Each thread holds one lock throughout, so the count reaches 0 only once, at the very end.
  ServerModule& module = ServerModule::Instance();
  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) module.Lock();
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&module] {
      for (int i = 0; i < 10000; ++i) {
        module.Lock();
        module.Unlock();
      }
      module.Unlock();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(module.LockCount(), 0);
  EXPECT_TRUE(QuitPosted());
  EXPECT_FALSE(QuitPosted());
}

TEST_F(ServerModuleTest, ObjectsMadeAfterTheQuitWasPostedKeepTheRunGoing) {
  ServerModule& module = ServerModule::Instance();
  auto factory = zr::MakeObject<ServerClassFactory<Probe>>();
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kProbeClass, factory->Identity(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  IUnknown* outside = nullptr;
  module.Lock();
  module.Unlock();
  ASSERT_TRUE(QuitPosted());
  EXPECT_EQ(zr::TakeClassObjectForOutsideCaller(kProbeClass, &outside), REGDB_E_CLASSNOTREG);

  // A client that still holds the class object makes an object before the loop reads the quit.
  IUnknown* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  ASSERT_EQ(zr::TakeClassObjectForOutsideCaller(kProbeClass, &outside), S_OK);
  outside->Release();
  EXPECT_FALSE(module.EndRun());

  object->Release();
  EXPECT_TRUE(QuitPosted());
  EXPECT_TRUE(module.EndRun());
  // Once ended, nothing more is made or locked.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), CO_E_SERVER_STOPPING);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->LockServer(TRUE), CO_E_SERVER_STOPPING);
  EXPECT_EQ(module.LockCount(), 0);
  CoRevokeClassObject(cookie);
}

// A run that no client reaches ends by itself once the first-client limit is up; a run whose lock
// was taken in time ends only when the lock is given back, and a run left with no lock after a
// client went ends at once.
TEST_F(ServerModuleTest, ARunEndsWhenNoClientCameOrTheLastWentWithoutALock) {
  ServerModule& module = ServerModule::Instance();
  module.RunMessageLoop(50);

  std::atomic<bool> unlocked{false};
  module.Lock();
  std::thread client([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    unlocked = true;
    module.Unlock();
  });
  module.RunMessageLoop(50);
  EXPECT_TRUE(unlocked);
  client.join();

  std::thread gone([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    module.EndIfUnused();
  });
  module.RunMessageLoop(INFINITE);
  gone.join();
  EXPECT_EQ(module.LockCount(), 0);
}

}  // namespace
