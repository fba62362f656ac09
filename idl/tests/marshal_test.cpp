// Tests of marshalling between threads: pointers of the multi-threaded apartment pass as they are,
// calls into a single-threaded object run on its owner thread while that thread pumps messages,
// and a single-threaded caller serves callbacks into its own apartment while it waits.
#include "platform/com/marshal.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

#include "idl/tests/test_objects.h"
#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/com/memory_stream.h"

namespace zr::testing {
namespace {

// A thread in a single-threaded apartment that owns a TestTarget, hands it out marshalled, and
// runs a message loop until it is told to quit.
class StaOwner {
 public:
  StaOwner() {
    std::promise<IStream*> marshalled;
    std::future<IStream*> ready = marshalled.get_future();
    thread_ = std::thread([this, &marshalled] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      threadId_ = GetCurrentThreadId();
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
      ComPtr<TestTarget> target = MakeObject<TestTarget>();
      ComPtr<TestTarget> child = MakeObject<TestTarget>();
      target->putref_Child(child.Get());
      IStream* stream = nullptr;
      marshalled.set_value(
          SUCCEEDED(CoMarshalInterThreadInterfaceInStream(IID_ITestTarget2, target->Identity(), &stream)) ? stream
                                                                                                          : nullptr);
      target = nullptr;
      child = nullptr;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchApartmentMessage(msg);
      // Calls that arrived after the quit request are still served before the apartment goes.
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchApartmentMessage(msg);
      CoUninitialize();
    });
    stream_ = ready.get();
  }
  ~StaOwner() { Stop(); }

  void Stop() {
    if (!thread_.joinable()) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  IStream* TakeStream() { return std::exchange(stream_, nullptr); }
  DWORD ThreadId() const { return threadId_; }

 private:
  std::thread thread_;
  DWORD threadId_ = 0;
  IStream* stream_ = nullptr;
};

// Runs body on a new thread entered into the given apartment.
void OnThread(DWORD coinit, const std::function<void()>& body) {
  std::thread t([&] {
    CoInitializeEx(nullptr, coinit);
    body();
    CoUninitialize();
  });
  t.join();
}

TEST(Marshal, CallsIntoASingleThreadedObjectRunOnItsOwnerThread) {
  StaOwner owner;
  OnThread(COINIT_MULTITHREADED, [&] {
    ComPtr<ITestTarget2> target;
    ASSERT_EQ(CoGetInterfaceAndReleaseStream(owner.TakeStream(), IID_ITestTarget2, target.ReleaseAndGetVoidAddress()),
              S_OK);
    LONG thread = 0;
    ASSERT_EQ(target->get_ThreadId(&thread), S_OK);
    EXPECT_EQ(static_cast<DWORD>(thread), owner.ThreadId());
    EXPECT_NE(static_cast<DWORD>(thread), GetCurrentThreadId());
    LONG sum = 0;
    EXPECT_EQ(target->Add(20, 22, &sum), S_OK);
    EXPECT_EQ(sum, 42);
    EXPECT_EQ(target->NotImplementedHere(), E_NOTIMPL);
    // A missing out pointer never crosses: the proxy refuses it as the object would.
    EXPECT_EQ(target->Add(20, 22, nullptr), E_POINTER);
    EXPECT_EQ(target->get_ThreadId(nullptr), E_POINTER);
    EXPECT_EQ(target->get_Child(nullptr), E_POINTER);

    // Another interface with type information gives another proxy of the same object; one
    // without gives E_NOINTERFACE.
    ComPtr<ITestCounter> counter;
    ASSERT_EQ(target->QueryInterface(IID_ITestCounter, counter.ReleaseAndGetVoidAddress()), S_OK);
    LONG total = 0;
    EXPECT_EQ(counter->Increment(3, &total), S_OK);
    EXPECT_EQ(total, 3);
    ComPtr<IUnknown> none;
    EXPECT_EQ(target->QueryInterface(IID_IClassFactory, none.ReleaseAndGetVoidAddress()), E_NOINTERFACE);
    ComPtr<IUnknown> identity1, identity2;
    target->QueryInterface(IID_IUnknown, identity1.ReleaseAndGetVoidAddress());
    counter->QueryInterface(IID_IUnknown, identity2.ReleaseAndGetVoidAddress());
    EXPECT_EQ(identity1.Get(), identity2.Get());

    // An object of the owner's apartment handed out by a call is reached through a proxy too.
    ComPtr<ITestTarget> child;
    ASSERT_EQ(target->get_Child(child.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(child);
    LONG childThread = 0;
    ASSERT_EQ(child->get_ThreadId(&childThread), S_OK);
    EXPECT_EQ(static_cast<DWORD>(childThread), owner.ThreadId());

    // Late-bound calls through the proxy's IDispatch reach the same object.
    ComPtr<IDispatch> disp;
    ASSERT_EQ(target->QueryInterface(IID_IDispatch, disp.ReleaseAndGetVoidAddress()), S_OK);
    VARIANT args[2] = {};
    args[0].vt = args[1].vt = VT_I4;
    args[0].lVal = 1;
    args[1].lVal = 2;
    DISPPARAMS params{args, nullptr, 2, 0};
    VARIANT result{};
    EXPECT_EQ(disp->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.lVal, 3);
  });
}

TEST(Marshal, ASingleThreadedCallerServesCallbacksWhileItWaits) {
  StaOwner owner;
  OnThread(COINIT_APARTMENTTHREADED, [&] {
    ComPtr<ITestTarget2> target;
    ASSERT_EQ(CoGetInterfaceAndReleaseStream(owner.TakeStream(), IID_ITestTarget2, target.ReleaseAndGetVoidAddress()),
              S_OK);
    ComPtr<TestSink> sink = MakeObject<TestSink>();
    zr::Bstr text(u"called back");
    // The owner calls the sink, an object of this thread's apartment: the call comes back here
    // and runs while this thread waits for CallSink to finish.
    EXPECT_EQ(target->CallSink(sink.Get(), text.Get()), S_OK);
    EXPECT_EQ(sink->written, u"called back");
    EXPECT_EQ(static_cast<DWORD>(sink->writerThread), GetCurrentThreadId());
  });
}

TEST(Marshal, MultiThreadedPointersPassAsTheyAre) {
  IStream* stream = nullptr;
  ComPtr<TestTarget> target;
  OnThread(COINIT_MULTITHREADED, [&] {
    target = MakeObject<TestTarget>();
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_ITestTarget, target->Identity(), &stream), S_OK);
  });
  OnThread(COINIT_MULTITHREADED, [&] {
    ComPtr<ITestTarget> received;
    ASSERT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_ITestTarget, received.ReleaseAndGetVoidAddress()), S_OK);
    EXPECT_EQ(received.Get(), static_cast<ITestTarget*>(target.Get()));
  });
}

TEST(Marshal, StreamsAreCheckedAndUsedOnce) {
  OnThread(COINIT_MULTITHREADED, [&] {
    ComPtr<TestTarget> target = MakeObject<TestTarget>();
    IStream* stream = nullptr;
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_ITestSink, target->Identity(), &stream), E_NOINTERFACE);
    EXPECT_EQ(stream, nullptr);

    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_ITestTarget, target->Identity(), &stream), S_OK);
    IStream* copy = nullptr;
    ASSERT_EQ(stream->Clone(&copy), S_OK);
    void* out = nullptr;
    ASSERT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_ITestTarget, &out), S_OK);
    static_cast<IUnknown*>(out)->Release();
    // The clone names the same marshalled pointer, which is gone now.
    EXPECT_EQ(CoGetInterfaceAndReleaseStream(copy, IID_ITestTarget, &out), E_INVALIDARG);
    EXPECT_EQ(out, nullptr);

    IStream* garbage = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &garbage), S_OK);
    const char bytes[] = "not a marshalled interface";
    garbage->Write(bytes, sizeof bytes, nullptr);
    LARGE_INTEGER start{};
    garbage->Seek(start, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(CoGetInterfaceAndReleaseStream(garbage, IID_ITestTarget, &out), E_INVALIDARG);
  });
}

TEST(Marshal, CallsToAnOwnerThreadThatHasEndedFail) {
  StaOwner owner;
  OnThread(COINIT_MULTITHREADED, [&] {
    ComPtr<ITestTarget2> target;
    ASSERT_EQ(CoGetInterfaceAndReleaseStream(owner.TakeStream(), IID_ITestTarget2, target.ReleaseAndGetVoidAddress()),
              S_OK);
    owner.Stop();
    LONG sum = 0;
    EXPECT_EQ(target->Add(1, 2, &sum), RPC_E_DISCONNECTED);
  });
}

}  // namespace
}  // namespace zr::testing
