// Apartments, registered class objects, in-process server libraries and ProgIDs.
#include "platform/com/activation.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"
#include "platform/com/marshal.h"
#include "platform/com/memory.h"
#include "platform/com/tests/test_server.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/threads.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

namespace {

// Exercises apartment entry and exit, the process's table of registered class objects, and
// activation through registry entries, from several threads. Calls that must cross into a
// single-threaded apartment are answered by a probe that reports thread ids, so a test can compare
// where a call ran with the thread that owns the object. The fixture keeps the test thread in the
// multithreaded apartment and undoes process-wide registrations, suspension and the activator hook
// afterwards. Tests of the uninitialized state use no fixture, because a living multithreaded
// apartment would change their answers.
constexpr CLSID kLocalClass = zr::MakeGuid("{5E7A0010-9C1B-4D2E-8F30-112233445566}");

// Its 7 differs from the 42 of the library's greeter and from the -1 that Greet gives on failure,
// so the number alone tells which object answered.
class LocalGreeter : public zr::ComObject<ITestGreeter> {
 public:
  int Greet() override { return 7; }
};

// An automation object that tells where it runs: GetIDsOfNames answers the calling thread's id,
// Invoke the id of the thread that made the object.
class ThreadProbe : public zr::ComObject<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  // Fills the first id only and ignores the names, so callers ask for one name. The thread id
  // travels as a signed DISPID and is cast back in CallingThreadOf.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* ids) override {
    ids[0] = static_cast<DISPID>(GetCurrentThreadId());
    return S_OK;
  }
  // Writes through result unconditionally, so the caller must pass a VARIANT. Setting vt to VT_I4
  // is what makes lVal the valid member to read.
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    result->vt = VT_I4;
    result->lVal = static_cast<LONG>(madeOn_);
    return S_OK;
  }

 private:
  // Initialized during construction, so it records the thread on which the factory ran, not the
  // one that asked for the object.
  const DWORD madeOn_ = GetCurrentThreadId();
};

// The thread a probe's calls run on.
DWORD CallingThreadOf(IDispatch* probe) {
  // The parameter type wants a non-const string pointer; the cast is harmless since the probe
  // never looks at the name.
  LPOLESTR name = const_cast<LPOLESTR>(u"Where");
  DISPID id = 0;
  EXPECT_EQ(probe->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  return static_cast<DWORD>(id);
}

// Runs the calling thread's message loop, serving calls into its apartment, until WM_QUIT.
void RunMessageLoop() {
  // GetMessageW gives 0 for WM_QUIT and -1 on an error, so the comparison with 0 ends the loop in
  // both cases. Without this loop, calls posted to the apartment would stay unanswered and their
  // callers would go on waiting.
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) zr::DispatchApartmentMessage(msg);
}

// Runs f on a new thread and waits for it (a fresh thread starts outside any apartment).
template <class F>
void OnNewThread(F f) {
  // Joining before returning lets f capture the caller's locals by reference. A failed ASSERT
  // inside f leaves only f, not the test that called this.
  std::thread thread(f);
  thread.join();
}

// Every test runs on an MTA thread and leaves no registration or suspension behind.
class ActivationTest : public ::testing::Test {
 protected:
  // Asks for S_OK rather than S_FALSE, which also shows that no earlier test left an
  // initialization open on this thread.
  void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
  void TearDown() override {
    // Revoking comes before CoUninitialize, while the thread still belongs to the apartment it
    // registered from. A cookie that a test has already revoked just gives an error here, which is
    // ignored.
    for (DWORD cookie : cookies_) CoRevokeClassObject(cookie);
    // Suspension belongs to the process, not to a registration: tests that end suspended would
    // otherwise hide the class objects of later tests from outside callers.
    CoResumeClassObjects();
    // An activator may capture a test's locals by reference, so it must not stay installed for the
    // next test.
    zr::SetRemoteActivator(nullptr);
    CoUninitialize();
  }

  // Registers a LocalGreeter factory and notes the cookie for TearDown. The local reference to the
  // factory ends on return; from then on the registration keeps the factory alive.
  DWORD Register(REFCLSID clsid, DWORD clsctx, DWORD flags) {
    auto factory = zr::MakeObject<zr::ClassFactory<LocalGreeter>>();
    DWORD cookie = 0;
    EXPECT_EQ(CoRegisterClassObject(clsid, factory->Identity(), clsctx, flags, &cookie), S_OK);
    cookies_.push_back(cookie);
    return cookie;
  }

  std::vector<DWORD> cookies_;
};

// Creates the class and calls it in one step. The activation result goes to *hr, and the return
// value is -1 when no object came back, so tests of failures look at hr alone.
int Greet(REFCLSID clsid, DWORD clsctx, HRESULT* hr) {
  zr::ComPtr<ITestGreeter> greeter;
  *hr = CoCreateInstance(clsid, nullptr, clsctx, ITestGreeter::iid, greeter.ReleaseAndGetVoidAddress());
  return greeter ? greeter->Greet() : -1;
}

// Successful initializations are counted, S_FALSE included, while the refused one is not. The
// count here runs 1, 2, stays 2 at RPC_E_CHANGED_MODE, then drops to 1 and 0, so two
// CoUninitialize calls close three attempts.
TEST(Apartment, RepeatsCountAndTheOtherModelIsRefused) {
  OnNewThread([] {
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    EXPECT_EQ(CoGetApartmentType(&type, &qualifier), CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    EXPECT_EQ(zr::CurrentApartmentKind(), zr::ApartmentKind::kSingleThreaded);
    CoUninitialize();
    EXPECT_EQ(zr::CurrentApartmentKind(), zr::ApartmentKind::kSingleThreaded) << "one init is still open";
    CoUninitialize();
    EXPECT_EQ(zr::CurrentApartmentKind(), zr::ApartmentKind::kNone);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK) << "after the last uninit the model may change";
    ASSERT_EQ(CoGetApartmentType(&type, &qualifier), S_OK);
    EXPECT_EQ(type, APTTYPE_MTA);
    CoUninitialize();
  });
}

// This thread's initialization is what keeps the multithreaded apartment alive. The first new
// thread belongs to it without any call of its own; once CoUninitialize has ended the apartment,
// the second new thread belongs to none.
TEST(Apartment, UninitializedThreadsJoinAnExistingMtaImplicitly) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  OnNewThread([] {
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    ASSERT_EQ(CoGetApartmentType(&type, &qualifier), S_OK);
    EXPECT_EQ(type, APTTYPE_MTA);
    EXPECT_EQ(qualifier, APTTYPEQUALIFIER_IMPLICIT_MTA);
    EXPECT_EQ(zr::CurrentApartmentKind(), zr::ApartmentKind::kMultiThreaded);
  });
  CoUninitialize();
  OnNewThread([] { EXPECT_EQ(zr::CurrentApartmentKind(), zr::ApartmentKind::kNone); });
}

// A plain TEST on purpose of its result: under ActivationTest the new thread would join the
// fixture's multithreaded apartment implicitly, and neither call would answer CO_E_NOTINITIALIZED.
TEST(Apartment, ActivationNeedsAnApartment) {
  OnNewThread([] {
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_ALL, ITestGreeter::iid, &object), CO_E_NOTINITIALIZED);
    DWORD cookie;
    auto factory = zr::MakeObject<zr::ClassFactory<LocalGreeter>>();
    EXPECT_EQ(
        CoRegisterClassObject(kLocalClass, factory->Identity(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
        CO_E_NOTINITIALIZED);
  });
}

// Two flags order the threads: stream tells that the object is marshalled, calling tells that the
// other side is about to unmarshal it. The apartment then delays its first message call, so a call
// can arrive before its queue has been read, and must still be served once the loop starts.
TEST(Apartment, CallsPostedBeforeTheApartmentFirstReadsItsQueueWaitForItsLoop) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  std::atomic<IStream*> stream{nullptr};
  std::atomic<DWORD> owner{0};
  std::atomic<bool> calling{false};
  std::thread sta([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    owner = GetCurrentThreadId();
    IStream* marshalled = nullptr;
    EXPECT_EQ(
        CoMarshalInterThreadInterfaceInStream(IID_IDispatch, zr::MakeObject<ThreadProbe>()->Identity(), &marshalled),
        S_OK);
    stream = marshalled;
    while (!calling) Sleep(1);
    // The delay gives the other thread time to post. Should that thread be slower, the call is
    // served by the running loop and the test still passes, though without covering the early
    // post.
    Sleep(50);  // the call is posted meanwhile, before this thread's first message call
    RunMessageLoop();
    CoUninitialize();
  });
  while (!stream) Sleep(1);
  calling = true;
  // Making the proxy already asks the object (on its thread) whether it answers IDispatch.
  zr::ComPtr<IDispatch> probe;
  EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, probe.ReleaseAndGetVoidAddress()), S_OK);
  if (probe) {
    EXPECT_EQ(CallingThreadOf(probe.Get()), owner.load());
  }
  // The proxy is released while the apartment still runs its loop; after WM_QUIT nothing there
  // would serve a call any more.
  probe = nullptr;
  while (!PostThreadMessageW(owner, WM_QUIT, 0, 0)) Sleep(1);  // until its queue exists
  sta.join();
  CoUninitialize();
}

// The test thread sits in the multithreaded apartment, so what it takes from the table must lead
// back to the registering thread. Both creation and later calls are checked against owner, and a
// second reference is kept to see what happens once that thread has ended.
TEST_F(ActivationTest, SingleThreadedClassObjectServesOutsideCallersOnItsOwnThread) {
  std::atomic<DWORD> owner{0};
  std::thread sta([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    DWORD cookie = 0;
    EXPECT_EQ(CoRegisterClassObject(kLocalClass, zr::MakeObject<zr::ClassFactory<ThreadProbe>>()->Identity(),
                                    CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    // Set after the registration, so the test thread's wait for owner also waits until the class
    // object can be found.
    owner = GetCurrentThreadId();
    RunMessageLoop();
    CoRevokeClassObject(cookie);
    CoUninitialize();
  });
  while (!owner) Sleep(1);
  zr::ComPtr<IUnknown> classObject, late;
  EXPECT_EQ(zr::TakeClassObjectForOutsideCaller(kLocalClass, classObject.ReleaseAndGetAddressOf()), S_OK);
  // Taken while the apartment lives but not used until its thread has been joined.
  EXPECT_EQ(zr::TakeClassObjectForOutsideCaller(kLocalClass, late.ReleaseAndGetAddressOf()), S_OK);
  zr::ComPtr<IClassFactory> factory = zr::QueryAs<IClassFactory>(classObject.Get());
  ASSERT_TRUE(factory);
  zr::ComPtr<IDispatch> made;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, made.ReleaseAndGetVoidAddress()), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  if (made) {
    EXPECT_EQ(CallingThreadOf(made.Get()), owner.load());
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{};
    EXPECT_EQ(made->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
    // GetIDsOfNames has shown where calls run; Invoke returns madeOn_, which shows where
    // CreateInstance constructed the probe.
    EXPECT_EQ(static_cast<DWORD>(result.lVal), owner.load());  // made there too
  }
  made = nullptr;
  // No retry is needed as in the earlier test: the loop has already served calls, so the thread's
  // message queue exists.
  PostThreadMessageW(owner, WM_QUIT, 0, 0);
  sta.join();
  // With its thread gone the class object answers that it cannot be reached.
  factory = zr::QueryAs<IClassFactory>(late.Get());
  ASSERT_TRUE(factory);
  // The query for IClassFactory still succeeds with the thread gone; it is the call into the
  // object that reports the lost apartment.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, made.ReleaseAndGetVoidAddress()), RPC_E_DISCONNECTED);
  EXPECT_FALSE(made);
}

TEST_F(ActivationTest, RegisteredClassIsCreatedUntilRevoked) {
  DWORD cookie = Register(kLocalClass, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE);
  HRESULT hr;
  EXPECT_EQ(Greet(kLocalClass, CLSCTX_INPROC_SERVER, &hr), 7);
  EXPECT_EQ(hr, S_OK);
  zr::ComPtr<IUnknown> outer;
  OnNewThread([] {  // another thread of the MTA, without its own CoInitializeEx
    HRESULT hr;
    EXPECT_EQ(Greet(kLocalClass, CLSCTX_ALL, &hr), 7);
  });
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kLocalClass, reinterpret_cast<IUnknown*>(&outer), CLSCTX_ALL, ITestGreeter::iid, &object),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  // A cookie is good for one revocation; the second finds nothing registered under it.
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  Greet(kLocalClass, CLSCTX_INPROC_SERVER, &hr);
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
}

// Both classes are registered for CLSCTX_LOCAL_SERVER alone, so the difference in the in-process
// answers comes from the REGCLS flag.
TEST_F(ActivationTest, ContextsDecideWhichRegistrationServes) {
  constexpr CLSID kMulti = zr::MakeGuid("{5E7A0011-9C1B-4D2E-8F30-112233445566}");
  constexpr CLSID kSeparate = zr::MakeGuid("{5E7A0012-9C1B-4D2E-8F30-112233445566}");
  Register(kMulti, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE);
  Register(kSeparate, CLSCTX_LOCAL_SERVER, REGCLS_MULTI_SEPARATE);
  HRESULT hr;
  EXPECT_EQ(Greet(kMulti, CLSCTX_INPROC_SERVER, &hr), 7) << "multiple use also serves in-process requests";
  Greet(kSeparate, CLSCTX_INPROC_SERVER, &hr);
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG) << "multi-separate does not";
  EXPECT_EQ(Greet(kSeparate, CLSCTX_LOCAL_SERVER, &hr), 7);
}

// Walks through suspended at registration, resumed, and suspended again. Outside callers are
// refused, served and refused in turn, while activation from this process succeeds even during
// suspension.
TEST_F(ActivationTest, SuspensionHidesClassObjectsFromOutsideOnly) {
  Register(kLocalClass, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED);
  IUnknown* object = nullptr;
  EXPECT_EQ(zr::TakeClassObjectForOutsideCaller(kLocalClass, &object), REGDB_E_CLASSNOTREG);
  HRESULT hr;
  EXPECT_EQ(Greet(kLocalClass, CLSCTX_LOCAL_SERVER, &hr), 7) << "this process still finds it";
  ASSERT_EQ(CoResumeClassObjects(), S_OK);
  ASSERT_EQ(zr::TakeClassObjectForOutsideCaller(kLocalClass, &object), S_OK);
  // A taken class object carries a reference that the caller must release.
  object->Release();
  ASSERT_EQ(CoSuspendClassObjects(), S_OK);
  EXPECT_EQ(zr::TakeClassObjectForOutsideCaller(kLocalClass, &object), REGDB_E_CLASSNOTREG);
}

// The first outside request uses up the registration. Releasing the object it received does not
// make the class available again.
TEST_F(ActivationTest, SingleUseServesOneOutsideCaller) {
  Register(kLocalClass, CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE);
  IUnknown* object = nullptr;
  ASSERT_EQ(zr::TakeClassObjectForOutsideCaller(kLocalClass, &object), S_OK);
  object->Release();
  EXPECT_EQ(zr::TakeClassObjectForOutsideCaller(kLocalClass, &object), REGDB_E_CLASSNOTREG);
}

// The server count goes 1, 2, 1, 0. At 1 the class object is still handed out; reaching 0 suspends
// the process's class objects without revoking them, which is why TearDown resumes them. Adds and
// releases must balance, or a later test would not start from 1.
TEST_F(ActivationTest, LastServerProcessReleaseSuspendsClassObjects) {
  Register(kLocalClass, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE);
  EXPECT_EQ(CoAddRefServerProcess(), 1u);
  EXPECT_EQ(CoAddRefServerProcess(), 2u);
  EXPECT_EQ(CoReleaseServerProcess(), 1u);
  IUnknown* object = nullptr;
  ASSERT_EQ(zr::TakeClassObjectForOutsideCaller(kLocalClass, &object), S_OK);
  object->Release();
  EXPECT_EQ(CoReleaseServerProcess(), 0u);
  EXPECT_EQ(zr::TakeClassObjectForOutsideCaller(kLocalClass, &object), REGDB_E_CLASSNOTREG);
}

// Three stages with three answers: no registration at all, a LocalServer32 key with no activator
// to act on it, and the same key with an activator installed.
TEST_F(ActivationTest, LocalServerGoesThroughTheRemoteActivator) {
  zr::TemporaryRegistry registry;
  HRESULT hr;
  Greet(kLocalClass, CLSCTX_LOCAL_SERVER, &hr);
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);

  HKEY key;
  // The key gets no value. Its presence alone moves the answer from REGDB_E_CLASSNOTREG to
  // CO_E_SERVER_EXEC_FAILURE.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{5E7A0010-9C1B-4D2E-8F30-112233445566}\\LocalServer32", 0,
                            nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  Greet(kLocalClass, CLSCTX_LOCAL_SERVER, &hr);
  EXPECT_EQ(hr, CO_E_SERVER_EXEC_FAILURE) << "registered, but nothing can start it";

  CLSID asked{};
  // Stands in for starting a server process. It hands back the class object, not the greeter, and
  // CoCreateInstance then makes the instance from it. The reference gained by QueryInterface keeps
  // the factory alive after the temporary one is gone.
  zr::SetRemoteActivator([&](REFCLSID clsid, DWORD, REFIID riid, void** ppv) {
    asked = clsid;
    return zr::MakeObject<zr::ClassFactory<LocalGreeter>>()->QueryInterface(riid, ppv);
  });
  EXPECT_EQ(Greet(kLocalClass, CLSCTX_LOCAL_SERVER, &hr), 7);
  EXPECT_EQ(asked, kLocalClass);
}

class InprocServerTest : public ActivationTest {
 protected:
  // Writes the path as the default value of the test library's InprocServer32 key, replacing an
  // earlier one. A failed ASSERT here ends this helper only, and the test goes on.
  void SetServerPath(const std::string& path) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{5E7A0002-9C1B-4D2E-8F30-112233445566}\\InprocServer32", 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::u16string value = zr::Utf8ToUtf16(path);
    // The size is in bytes and includes the terminator: "/etc/hostname" has 13 units, so (13 + 1)
    // * 2 = 28 bytes are stored.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // As a member it exists before SetUp and outlasts TearDown, so it covers the whole test,
  // CoUninitialize included.
  zr::TemporaryRegistry registry_;
};

TEST_F(InprocServerTest, LibraryNamedInTheRegistryIsLoadedAndUnloaded) {
  SetServerPath(ZR_TEST_SERVER_PATH);
  zr::ComPtr<ITestGreeter> greeter;
  ASSERT_EQ(CoCreateInstance(CLSID_TestGreeterLibrary, nullptr, CLSCTX_INPROC_SERVER, ITestGreeter::iid,
                             greeter.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_EQ(greeter->Greet(), 42);
  CoFreeUnusedLibraries();
  EXPECT_EQ(greeter->Greet(), 42) << "a library with live objects stays loaded";
  // Dropping the last object is what allows the next CoFreeUnusedLibraries to unload the library;
  // the pointer must not be used past that point.
  greeter = nullptr;
  CoFreeUnusedLibraries();
  ASSERT_EQ(CoCreateInstance(CLSID_TestGreeterLibrary, nullptr, CLSCTX_ALL, ITestGreeter::iid,
                             greeter.ReleaseAndGetVoidAddress()),
            S_OK)
      << "loaded again after unloading";
  EXPECT_EQ(greeter->Greet(), 42);
}

// A missing file, a bare file name and a file that is no library share one result, so a caller
// cannot tell these cases apart by HRESULT.
TEST_F(InprocServerTest, BadLibraryEntriesAreReported) {
  struct Case {
    std::string path;
    HRESULT hr;
  };
  const Case cases[] = {
      {"/nonexistent/libnothing.so", CO_E_DLLNOTFOUND},
      {"libzr_com_test_server.so", CO_E_DLLNOTFOUND},  // relative names are not searched for
      {"/etc/hostname", CO_E_DLLNOTFOUND},             // not a library
  };
  for (const Case& c : cases) {
    SetServerPath(c.path);
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestGreeterLibrary, nullptr, CLSCTX_INPROC_SERVER, ITestGreeter::iid, &object),
              c.hr)
        << c.path;
  }
}

TEST_F(InprocServerTest, ProgIdsMapBothWays) {
  auto setDefault = [](const char16_t* path, const char16_t* value) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::u16string text = value;
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
  };
  setDefault(u"Test.Greeter.1\\CLSID", u"{5E7A0002-9C1B-4D2E-8F30-112233445566}");
  // Test.Greeter has no CLSID key of its own. Its lookup follows CurVer to Test.Greeter.1 and
  // takes the CLSID from there.
  setDefault(u"Test.Greeter\\CurVer", u"Test.Greeter.1");
  setDefault(u"Test.Broken\\CLSID", u"not a guid");
  setDefault(u"CLSID\\{5E7A0002-9C1B-4D2E-8F30-112233445566}\\ProgID", u"Test.Greeter.1");

  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(u"Test.Greeter.1", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_TestGreeterLibrary);
  ASSERT_EQ(CLSIDFromProgID(u"Test.Greeter", &clsid), S_OK) << "through CurVer";
  EXPECT_EQ(clsid, CLSID_TestGreeterLibrary);
  EXPECT_EQ(CLSIDFromProgID(u"Test.Unknown", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(u"Test.Broken", &clsid), CO_E_CLASSSTRING);
  // This key exists, as the parent of the ProgID key made above, but it has no CLSID key below it
  // and is answered like an unknown name.
  EXPECT_EQ(CLSIDFromProgID(u"CLSID\\{5E7A0002-9C1B-4D2E-8F30-112233445566}", &clsid), CO_E_CLASSSTRING);

  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_TestGreeterLibrary, &progId), S_OK);
  EXPECT_EQ(std::u16string(progId), u"Test.Greeter.1");
  // ProgIDFromCLSID allocates the string for the caller, who frees it with CoTaskMemFree.
  CoTaskMemFree(progId);
  EXPECT_EQ(ProgIDFromCLSID(kLocalClass, &progId), REGDB_E_CLASSNOTREG);
}

}  // namespace
