// The running object table shared by processes: registration seen from another process,
// revocation, active objects, and entries of processes that have gone.
#include "platform/rpc/running_object_table.h"

#include <fstream>

#include "platform/com/marshal.h"

#include "engine/server/tests/rpc/local_server_fixture.h"

namespace zr::testing {
namespace {

using RunningObjectTableTest = LocalServerTest;

// Builds a new composite on each call, class first and then file, in the same order as the
// client's "rot" mode. Lookups therefore have to match by the name's content, not by the moniker's
// address.
ComPtr<IMoniker> DocumentName(const char16_t* path) {
  ComPtr<IMoniker> cls, file, name;
  EXPECT_EQ(CreateClassMoniker(CLSID_RpcTestServer, cls.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(CreateFileMoniker(path, file.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(cls->ComposeWith(file.Get(), FALSE, name.ReleaseAndGetAddressOf()), S_OK);
  return name;
}

// Asks for one moniker at a time; each turn releases the previous one before the next is stored,
// and the first answer other than S_OK ends the count.
size_t CountRunning(IRunningObjectTable* table) {
  ComPtr<IEnumMoniker> e;
  EXPECT_EQ(table->EnumRunning(e.ReleaseAndGetAddressOf()), S_OK);
  size_t n = 0;
  ComPtr<IMoniker> m;
  while (e->Next(1, m.ReleaseAndGetAddressOf(), nullptr) == S_OK) ++n;
  return n;
}

TEST_F(RunningObjectTableTest, AnotherProcessFindsTheRegisteredObjectUntilItIsRevoked) {
  ComPtr<IRunningObjectTable> table;
  ASSERT_EQ(GetRunningObjectTable(0, table.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<TestServerObject> object = MakeObject<TestServerObject>();
  DWORD cookie = 0;
  ASSERT_EQ(
      table->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, object->Identity(), DocumentName(u"/d/one.zru").Get(), &cookie),
      S_OK);
  EXPECT_EQ(table->IsRunning(DocumentName(u"/d/one.zru").Get()), S_OK);
  EXPECT_EQ(table->IsRunning(DocumentName(u"/d/two.zru").Get()), S_FALSE);
  ComPtr<IUnknown> found;
  ASSERT_EQ(table->GetObject(DocumentName(u"/d/one.zru").Get(), found.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(found.Get(), object->Identity());  // this process gets the object itself
  EXPECT_EQ(CountRunning(table.Get()), 1u);

  // The client exits with 0 only if it found the object and its echo, served by this process, came
  // back unchanged. For the unregistered name its IsRunning check fails and it exits with 1.
  EXPECT_EQ(ExitStatus(StartClient({"rot", "/d/one.zru"})), 0);
  EXPECT_EQ(ExitStatus(StartClient({"rot", "/d/two.zru"})), 1);

  EXPECT_EQ(table->Revoke(cookie), S_OK);
  // The first Revoke used up the cookie, so a second one has nothing to remove.
  EXPECT_EQ(table->Revoke(cookie), E_INVALIDARG);
  EXPECT_EQ(ExitStatus(StartClient({"rot", "/d/one.zru"})), 1);
  EXPECT_EQ(table->GetObject(DocumentName(u"/d/one.zru").Get(), found.ReleaseAndGetAddressOf()), MK_E_UNAVAILABLE);
}

TEST_F(RunningObjectTableTest, ObjectOfASingleThreadedApartmentIsCalledOnItsOwnThread) {
  // The flags order the two threads: the client starts after registered, the test polls it until
  // pumping, and the owner keeps serving calls until quit.
  std::atomic<bool> pumping{false}, registered{false}, quit{false};
  std::thread owner([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
      // This scope releases the table and the object before CoUninitialize ends the apartment they
      // were used in.
      ComPtr<IRunningObjectTable> table;
      GetRunningObjectTable(0, table.ReleaseAndGetAddressOf());
      ComPtr<TestServerObject> object = MakeObject<TestServerObject>();
      DWORD cookie = 0;
      table->Register(0, object->Identity(), DocumentName(u"/d/sta.zru").Get(), &cookie);
      registered = true;
      // Opens a window in which the object can be found but calls to it cannot be answered, long
      // enough for the polls below to see the client still waiting.
      std::this_thread::sleep_for(std::chrono::seconds(1));  // not reading its queue yet
      pumping = true;
      MSG msg;
      // Keeps dispatching until the client is done, because its calls reach the object only
      // through this thread's queue. The short sleep avoids a busy loop.
      while (!quit) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchApartmentMessage(msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      table->Revoke(cookie);
    }
    CoUninitialize();
  });
  while (!registered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  pid_t client = StartClient({"rot", "/d/sta.zru"});
  // The call waits for the owner thread: the client cannot be done before that thread pumps.
  int status = 0;
  while (!pumping) {
    // With WNOHANG, waitpid returns 0 while the child is still running. A client that had already
    // exited would return its pid here, showing that a call was answered before the owner pumped.
    EXPECT_EQ(waitpid(client, &status, WNOHANG), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(ExitStatus(client), 0);
  // Set only after the client has exited; stopping the pump earlier would leave its call
  // unanswered.
  quit = true;
  owner.join();
}

TEST_F(RunningObjectTableTest, ActiveObjectOfAClassIsFoundFromAnotherProcess) {
  ComPtr<TestServerObject> object = MakeObject<TestServerObject>();
  DWORD cookie = 0;
  // The strong flag makes the registration hold a reference to the object until it is revoked.
  ASSERT_EQ(RegisterActiveObject(object->Identity(), CLSID_RpcTestServer, ACTIVEOBJECT_STRONG, &cookie), S_OK);
  EXPECT_EQ(ExitStatus(StartClient({"active"})), 0);
  ASSERT_EQ(RevokeActiveObject(cookie, nullptr), S_OK);
  ComPtr<IUnknown> found;
  EXPECT_EQ(GetActiveObject(CLSID_RpcTestServer, nullptr, found.ReleaseAndGetAddressOf()), MK_E_UNAVAILABLE);
  EXPECT_EQ(ExitStatus(StartClient({"active"})), 1);
}

TEST_F(RunningObjectTableTest, EntriesOfProcessesThatHaveGoneAreDroppedWhenFound) {
  ComPtr<IRunningObjectTable> table;
  ASSERT_EQ(GetRunningObjectTable(0, table.ReleaseAndGetAddressOf()), S_OK);
  // A child that has exited stands for a process that has gone.
  pid_t gone = StartClient({});
  // Started without a mode, the client exits at once with 2. Waiting for it here means its pid no
  // longer names a process when the table is searched.
  ExitStatus(gone);
  std::u16string key;
  ASSERT_TRUE(rpc::MonikerKey(DocumentName(u"/d/old.zru").Get(), &key));
  // The file name carries the same pid and number as the entry's lines: for pid 4321 it is
  // "e4321-1", with 4321 and 1 written below the header. The key is the one a lookup of this
  // document computes, so only the missing process makes the entry stale.
  std::string entry = runtime_ + "/zorvander/rot/e" + std::to_string(gone) + "-1";
  {
    // The inner scope closes the stream, so the entry is fully written before the table reads it.
    std::ofstream out(entry);
    out << "ZRROT1\n" << gone << "\n1\n" << Utf16ToUtf8(key);
  }
  // Garbage in the folder is not an entry.
  { std::ofstream(runtime_ + "/zorvander/rot/e-garbage") << "ZRROT1\nnot a pid\n"; }
  // The lookup itself is what removes the stale file, so this line must come before the check that
  // the file is gone.
  EXPECT_EQ(table->IsRunning(DocumentName(u"/d/old.zru").Get()), S_FALSE);
  EXPECT_FALSE(std::filesystem::exists(entry));
  // The malformed file is still in the folder unless the table removed it; either way it must not
  // be counted.
  EXPECT_EQ(CountRunning(table.Get()), 0u);
}

}  // namespace
}  // namespace zr::testing
