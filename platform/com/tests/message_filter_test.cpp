// The message filter's say in calls between apartments: admitting or refusing incoming calls,
// retrying refused ones, and hearing of input while the thread waits for an answer.
#include "platform/com/message_filter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/apartment_wake.h"
#include "platform/com/com_object.h"
#include "platform/com/marshal.h"
#include "platform/com/tests/invoke_stub.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/unique_handle.h"

namespace {

constexpr UINT kUserMessage = WM_APP + 7;

// A filter whose answers the test sets and which records what it was asked.
class RecordingFilter : public zr::ComObject<IMessageFilter> {
 public:
  struct Incoming {
    DWORD callType;
    HTASK caller;
    IID iid;
    WORD method;
  };

  DWORD HandleInComingCall(DWORD callType, HTASK caller, DWORD, LPINTERFACEINFO info) override {
    std::lock_guard lock(mutex_);
    incoming.push_back({callType, caller, info->iid, info->wMethod});
    if (decide) return decide();
    if (incomingAnswers.empty()) return SERVERCALL_ISHANDLED;
    DWORD answer = incomingAnswers.front();
    incomingAnswers.erase(incomingAnswers.begin());
    return answer;
  }
  DWORD RetryRejectedCall(HTASK, DWORD tickCount, DWORD rejectType) override {
    std::lock_guard lock(mutex_);
    rejections.push_back(rejectType);
    retryTicks.push_back(tickCount);
    return retryAnswer;
  }
  DWORD MessagePending(HTASK, DWORD, DWORD pendingType) override {
    std::lock_guard lock(mutex_);
    pendingTypes.push_back(pendingType);
    if (onPending) onPending();
    return pendingAnswer;
  }

  std::mutex mutex_;
  std::vector<DWORD> incomingAnswers;
  std::function<DWORD()> decide;  // when set, answers in place of incomingAnswers
  std::vector<Incoming> incoming;
  DWORD retryAnswer = 0xFFFFFFFF;
  std::vector<DWORD> rejections;
  std::vector<DWORD> retryTicks;
  std::vector<DWORD> pendingTypes;
  std::function<void()> onPending;
  DWORD pendingAnswer = PENDINGMSG_WAITDEFPROCESS;
};

using Callee = zr::testing::InvokeStub;

// A thread of its own single-threaded apartment that owns a Callee, optionally under a filter,
// and serves calls until it is told to quit.
class ServingApartment {
 public:
  explicit ServingApartment(zr::ComPtr<IMessageFilter> filter = nullptr) {
    thread_ = std::thread([this, filter] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      if (filter) CoRegisterMessageFilter(filter.Get(), nullptr);
      IStream* stream = nullptr;
      EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, callee->Identity(), &stream), S_OK);
      stream_ = stream;
      owner_ = GetCurrentThreadId();
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) zr::DispatchApartmentMessage(msg);
      CoUninitialize();
    });
    while (!owner_) Sleep(1);
  }
  ~ServingApartment() {
    PostThreadMessageW(owner_, WM_QUIT, 0, 0);
    thread_.join();
  }

  // A proxy for the calling thread (once).
  zr::ComPtr<IDispatch> Proxy() {
    zr::ComPtr<IDispatch> proxy;
    EXPECT_EQ(
        CoGetInterfaceAndReleaseStream(stream_.exchange(nullptr), IID_IDispatch, proxy.ReleaseAndGetVoidAddress()),
        S_OK);
    return proxy;
  }
  DWORD owner() const { return owner_; }

  zr::ComPtr<Callee> callee = zr::MakeObject<Callee>();

 private:
  std::atomic<IStream*> stream_{nullptr};
  std::atomic<DWORD> owner_{0};
  std::thread thread_;
};

HRESULT CallMethod(IDispatch* proxy, DISPID id) {
  DISPPARAMS none{};
  return proxy->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
}

// Runs body on a new thread in a single-threaded apartment, with `filter` registered when given.
void OnApartmentThread(zr::ComPtr<IMessageFilter> filter, const std::function<void()>& body) {
  std::thread([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (filter) CoRegisterMessageFilter(filter.Get(), nullptr);
    body();
    CoUninitialize();
  }).join();
}

TEST(MessageFilter, RegistrationNeedsASingleThreadedApartmentAndEndsWithIt) {
  auto first = zr::MakeObject<RecordingFilter>();
  auto second = zr::MakeObject<RecordingFilter>();
  std::thread([&] {
    EXPECT_EQ(CoRegisterMessageFilter(first.Get(), nullptr), CO_E_NOT_SUPPORTED);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(CoRegisterMessageFilter(first.Get(), nullptr), CO_E_NOT_SUPPORTED);
    CoUninitialize();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IMessageFilter* previous = reinterpret_cast<IMessageFilter*>(1);
    EXPECT_EQ(CoRegisterMessageFilter(first.Get(), &previous), S_OK);
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(CoRegisterMessageFilter(second.Get(), &previous), S_OK);
    EXPECT_EQ(previous, first.Get()) << "the replaced filter comes back as a reference";
    if (previous) previous->Release();
    EXPECT_EQ(zr::CurrentMessageFilter().Get(), second.Get());
    CoUninitialize();
    EXPECT_FALSE(zr::CurrentMessageFilter()) << "leaving the apartment lets go of the filter";
  }).join();
}

TEST(MessageFilter, TheCalleesAnswerDecidesWhetherAnIncomingCallRuns) {
  struct Case {
    DWORD answer;
    HRESULT expected;
    int runs;
  };
  for (const Case& c : {Case{SERVERCALL_ISHANDLED, S_OK, 1}, Case{SERVERCALL_REJECTED, RPC_E_CALL_REJECTED, 0},
                        Case{SERVERCALL_RETRYLATER, RPC_E_CALL_REJECTED, 0}}) {
    SCOPED_TRACE(c.answer);
    auto filter = zr::MakeObject<RecordingFilter>();
    ServingApartment apartment(filter);
    // A caller without a filter of its own never retries.
    OnApartmentThread(nullptr, [&] {
      zr::ComPtr<IDispatch> proxy = apartment.Proxy();
      filter->incoming.clear();  // making the proxy asked the object for IDispatch
      filter->incomingAnswers = {c.answer};
      EXPECT_EQ(CallMethod(proxy.Get(), 42), c.expected);
      ASSERT_EQ(filter->incoming.size(), 1u);
      EXPECT_EQ(filter->incoming[0].callType, CALLTYPE_TOPLEVEL);
      EXPECT_EQ(filter->incoming[0].caller, GetCurrentThreadId());
      EXPECT_EQ(filter->incoming[0].iid, IID_IDispatch);
      EXPECT_EQ(filter->incoming[0].method, 42);
    });
    EXPECT_EQ(apartment.callee->calls.load(), c.runs);
  }
}

TEST(MessageFilter, ACallServedForAnotherProcessCarriesTheBusyAnswerBack) {
  auto filter = zr::MakeObject<RecordingFilter>();
  ServingApartment apartment(filter);
  std::thread([&] {  // a thread of the local-server layer's pool
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    zr::ComPtr<IDispatch> proxy = apartment.Proxy();
    zr::UniqueHandle gone(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    filter->incomingAnswers = {SERVERCALL_RETRYLATER, SERVERCALL_RETRYLATER};
    {
      zr::ServingCallScope serving(gone.Get());
      EXPECT_EQ(CallMethod(proxy.Get(), 1), RPC_E_SERVERCALL_RETRYLATER) << "the caller elsewhere decides";
      EXPECT_EQ(filter->incoming.back().caller, 0u) << "a caller in another process";
    }
    EXPECT_EQ(CallMethod(proxy.Get(), 1), RPC_E_CALL_REJECTED) << "a caller here without a filter gives up";
    proxy = nullptr;
    CoUninitialize();
  })
      .join();
  EXPECT_EQ(apartment.callee->calls.load(), 0);
}

TEST(MessageFilter, TheCallersFilterRetriesABusyCalleeOrGivesUp) {
  struct Case {
    DWORD retryAnswer;
    HRESULT expected;
    int runs;
    size_t asked;
  };
  // Busy twice, then free: retrying at once gets through; giving up does not.
  for (const Case& c : {Case{0, S_OK, 1, 2}, Case{0xFFFFFFFF, RPC_E_CALL_REJECTED, 0, 1}}) {
    SCOPED_TRACE(c.retryAnswer);
    auto calleeFilter = zr::MakeObject<RecordingFilter>();
    auto callerFilter = zr::MakeObject<RecordingFilter>();
    callerFilter->retryAnswer = c.retryAnswer;
    ServingApartment apartment(calleeFilter);
    OnApartmentThread(callerFilter, [&] {
      zr::ComPtr<IDispatch> proxy = apartment.Proxy();
      calleeFilter->incomingAnswers = {SERVERCALL_RETRYLATER, SERVERCALL_RETRYLATER};
      EXPECT_EQ(CallMethod(proxy.Get(), 1), c.expected);
    });
    EXPECT_EQ(apartment.callee->calls.load(), c.runs);
    ASSERT_EQ(callerFilter->rejections.size(), c.asked);
    for (DWORD kind : callerFilter->rejections) EXPECT_EQ(kind, SERVERCALL_RETRYLATER);
    for (size_t i = 1; i < callerFilter->retryTicks.size(); ++i)
      EXPECT_GE(callerFilter->retryTicks[i], callerFilter->retryTicks[i - 1]) << "ticks count from the first send";
  }
}

TEST(MessageFilter, ACallerRetryingAfterPausesKeepsServingItsOwnApartment) {
  auto calleeFilter = zr::MakeObject<RecordingFilter>();
  auto callerFilter = zr::MakeObject<RecordingFilter>();
  callerFilter->retryAnswer = 150;  // pause, then send again
  ServingApartment apartment(calleeFilter);
  std::atomic<int> served{0};
  OnApartmentThread(callerFilter, [&] {
    zr::ComPtr<IDispatch> proxy = apartment.Proxy();
    DWORD self = GetCurrentThreadId();
    // The callee refuses the first time and stays busy until another thread's call into the
    // caller's apartment has run (that call may be served before the callee first decides).
    std::atomic<int> decisions{0};
    calleeFilter->decide = [&] {
      return decisions++ > 0 && served.load() ? SERVERCALL_ISHANDLED : SERVERCALL_RETRYLATER;
    };
    std::thread other([&] {
      EXPECT_EQ(zr::RunInApartment(self,
                                   [&] {
                                     ++served;
                                     return S_OK;
                                   }),
                S_OK);
    });
    EXPECT_EQ(CallMethod(proxy.Get(), 1), S_OK);
    other.join();
  });
  EXPECT_EQ(served.load(), 1);
  EXPECT_EQ(apartment.callee->calls.load(), 1);
  EXPECT_FALSE(callerFilter->rejections.empty());
}

TEST(MessageFilter, AWaitingCallerHearsOfItsInputAndKeepsItsMessages) {
  auto callerFilter = zr::MakeObject<RecordingFilter>();
  ServingApartment apartment;
  zr::UniqueHandle heard(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  callerFilter->onPending = [&] { SetEvent(heard.Get()); };
  OnApartmentThread(callerFilter, [&] {
    zr::ComPtr<IDispatch> proxy = apartment.Proxy();
    DWORD self = GetCurrentThreadId();
    // The call ends once the waiting caller's filter heard of the message posted to it (or,
    // when it never does, after a while).
    bool heardInTime = false;
    apartment.callee->body = [&](VARIANT*) {
      PostThreadMessageW(self, kUserMessage, 5, 0);
      heardInTime = WaitForSingleObject(heard.Get(), 10000) == WAIT_OBJECT_0;
    };
    EXPECT_EQ(CallMethod(proxy.Get(), 1), S_OK);
    EXPECT_TRUE(heardInTime);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "the filter's answer leaves the message queued";
    EXPECT_EQ(msg.message, kUserMessage);
    EXPECT_EQ(msg.wParam, 5u);
  });
  ASSERT_FALSE(callerFilter->pendingTypes.empty());
  EXPECT_EQ(callerFilter->pendingTypes[0], PENDINGTYPE_TOPLEVEL);
}

TEST(MessageFilter, ACallArrivingWhileTheThreadWaitsIsMarkedSoAndNestedWaitsAreTold) {
  auto callerFilter = zr::MakeObject<RecordingFilter>();
  ServingApartment first;
  ServingApartment second;
  zr::UniqueHandle heardNested(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  OnApartmentThread(callerFilter, [&] {
    zr::ComPtr<IDispatch> toFirst = first.Proxy();
    zr::ComPtr<IDispatch> toSecond = second.Proxy();
    // This thread's own object, called back from the first apartment while this thread waits.
    auto mine = zr::MakeObject<Callee>();
    IStream* stream = nullptr;
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, mine->Identity(), &stream), S_OK);
    // While serving the callback this thread calls the second apartment: a nested wait, which
    // lasts until its filter was told so.
    mine->body = [&](VARIANT*) {
      callerFilter->onPending = [&] {
        if (callerFilter->pendingTypes.back() == PENDINGTYPE_NESTED) SetEvent(heardNested.Get());
      };
      EXPECT_EQ(CallMethod(toSecond.Get(), 3), S_OK);
    };
    bool heardInTime = false;
    second.callee->body = [&](VARIANT*) {
      heardInTime = WaitForSingleObject(heardNested.Get(), 10000) == WAIT_OBJECT_0;
    };
    first.callee->body = [&](VARIANT*) {
      zr::ComPtr<IDispatch> back;
      ASSERT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, back.ReleaseAndGetVoidAddress()), S_OK);
      callerFilter->incoming.clear();
      EXPECT_EQ(CallMethod(back.Get(), 9), S_OK);
    };
    EXPECT_EQ(CallMethod(toFirst.Get(), 1), S_OK);
    EXPECT_TRUE(heardInTime) << "the nested wait was told as such";
    EXPECT_EQ(mine->calls.load(), 1);
    ASSERT_FALSE(callerFilter->incoming.empty());
    EXPECT_EQ(callerFilter->incoming.back().callType, CALLTYPE_TOPLEVEL_CALLPENDING);
    EXPECT_EQ(callerFilter->incoming.back().caller, first.owner());
  });
  EXPECT_EQ(second.callee->calls.load(), 1);
}

TEST(MessageFilter, ACallGivenUpBeforeItRunsNeverRunsAndOneAlreadyRunningIsAnswered) {
  auto callerFilter = zr::MakeObject<RecordingFilter>();
  callerFilter->pendingAnswer = PENDINGMSG_CANCELCALL;
  ServingApartment apartment;
  zr::UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  zr::UniqueHandle running(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  zr::UniqueHandle givenUp(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  // Method 1 keeps the apartment busy until released; method 2 runs at once.
  apartment.callee->body = [&](VARIANT*) {
    if (apartment.callee->calls.load() == 1) {
      SetEvent(running.Get());
      WaitForSingleObject(release.Get(), 10000);
    }
  };
  OnApartmentThread(callerFilter, [&] {
    zr::ComPtr<IDispatch> proxy = apartment.Proxy();
    // A free-threaded caller occupies the apartment; this thread's call waits behind it and its
    // filter gives it up.
    std::thread busy([&] {
      CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      EXPECT_EQ(CallMethod(proxy.Get(), 1), S_OK);
      CoUninitialize();
    });
    ASSERT_EQ(WaitForSingleObject(running.Get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(CallMethod(proxy.Get(), 2), RPC_E_CALL_CANCELED);
    SetEvent(release.Get());
    busy.join();
    // The withdrawn call never runs; a call the filter gives up while it runs is answered.
    callerFilter->onPending = [&] { SetEvent(givenUp.Get()); };
    apartment.callee->body = [&](VARIANT*) { WaitForSingleObject(givenUp.Get(), 10000); };
    EXPECT_EQ(CallMethod(proxy.Get(), 3), S_OK);
    EXPECT_EQ(WaitForSingleObject(givenUp.Get(), 0), WAIT_OBJECT_0);
  });
  EXPECT_EQ(apartment.callee->calls.load(), 2) << "methods 1 and 3 ran, the given-up 2 did not";
}

// What a call from another process posted into an apartment was answered with, and where.
struct Served {
  HRESULT hr;
  DWORD thread;
  int order;  // its place in the posting order
};

// Calls of another process, posted while the apartment is busy, run afterwards in the order they
// came, on the apartment's thread, each as its filter decides; the filter hears each as a call
// from another process into the interface and method it names.
TEST(CallsFromOtherProcesses, RunInTheirOrderOnTheApartmentThreadAsItsFilterDecides) {
  struct Case {
    DWORD answer;
    HRESULT served;
  } cases[] = {
      {SERVERCALL_ISHANDLED, S_OK},
      {SERVERCALL_RETRYLATER, RPC_E_SERVERCALL_RETRYLATER},
      {SERVERCALL_REJECTED, RPC_E_CALL_REJECTED},
      {SERVERCALL_ISHANDLED, S_OK},
      {SERVERCALL_ISHANDLED, S_OK},
  };
  auto filter = zr::MakeObject<RecordingFilter>();
  filter->incomingAnswers.push_back(SERVERCALL_ISHANDLED);  // the call that keeps the apartment busy
  for (const Case& c : cases) filter->incomingAnswers.push_back(c.answer);
  ServingApartment apartment(filter);
  zr::UniqueHandle posted(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::mutex mutex;
  std::vector<Served> served;
  zr::PostCallFromOtherProcess(apartment.owner(), apartment.callee->Identity(), IID_IDispatch, 1,
                               [&](HRESULT) { WaitForSingleObject(posted.Get(), 10000); });
  for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
    zr::PostCallFromOtherProcess(apartment.owner(), apartment.callee->Identity(), IID_IDispatch,
                                 static_cast<WORD>(10 + k), [&, k](HRESULT hr) {
                                   std::lock_guard lock(mutex);
                                   served.push_back({hr, GetCurrentThreadId(), k});
                                 });
  }
  SetEvent(posted.Get());
  for (int i = 0; i < 2000; ++i) {
    {
      std::lock_guard lock(mutex);
      if (served.size() == std::size(cases)) break;
    }
    Sleep(5);
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(served.size(), std::size(cases));
  for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(served[k].order, k);
    EXPECT_EQ(served[k].hr, cases[k].served);
    EXPECT_EQ(served[k].thread, apartment.owner());
    const RecordingFilter::Incoming& asked = filter->incoming[k + 1];
    EXPECT_EQ(asked.caller, 0u) << "a caller of another process";
    EXPECT_EQ(asked.method, 10 + k);
    EXPECT_TRUE(IsEqualIID(asked.iid, IID_IDispatch));
    EXPECT_EQ(asked.callType, CALLTYPE_TOPLEVEL);
  }
  // The apartment's own stream is taken and given back.
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  apartment.Proxy();
  CoUninitialize();
}

// A call of another process that arrives while the apartment's thread waits for a call of its own
// runs inside that wait, marked so to the filter.
TEST(CallsFromOtherProcesses, ACallArrivingWhileTheThreadWaitsRunsInTheWait) {
  auto filter = zr::MakeObject<RecordingFilter>();
  OnApartmentThread(filter, [&] {
    zr::UniqueHandle answered(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    auto object = zr::MakeObject<Callee>();
    const DWORD self = GetCurrentThreadId();
    DWORD ranOn = 0;
    HRESULT admitted = E_UNEXPECTED;
    std::thread reader([&] {
      zr::PostCallFromOtherProcess(self, object->Identity(), IID_IDispatch, 4, [&](HRESULT hr) {
        admitted = hr;
        ranOn = GetCurrentThreadId();
        SetEvent(answered.Get());
      });
    });
    zr::WaitServingApartment(answered.Get());
    reader.join();
    EXPECT_EQ(admitted, S_OK);
    EXPECT_EQ(ranOn, self);
    ASSERT_EQ(filter->incoming.size(), 1u);
    EXPECT_EQ(filter->incoming[0].callType, CALLTYPE_TOPLEVEL_CALLPENDING);
  });
}

// An apartment that ends, by CoUninitialize or with its thread, answers every call still queued
// for it (a caller of another process with RPC_E_DISCONNECTED, a caller of this process too)
// instead of leaving it waiting; a call posted after the end is answered at once.
TEST(CallsFromOtherProcesses, CallsQueuedWhenTheApartmentEndsAreAnsweredAsDisconnected) {
  for (bool uninitialize : {true, false}) {
    SCOPED_TRACE(uninitialize ? "CoUninitialize" : "the thread ends");
    std::atomic<DWORD> owner{0};
    zr::UniqueHandle proxyMade(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    zr::UniqueHandle stopped(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    zr::UniqueHandle posted(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    zr::UniqueHandle queued(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    auto object = zr::MakeObject<Callee>();
    IStream* stream = nullptr;
    std::thread apartment([&] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, object->Identity(), &stream), S_OK);
      owner = GetCurrentThreadId();
      // It serves until the caller has its proxy, then reads its queue no more and ends once the
      // calls are queued.
      while (WaitForSingleObject(proxyMade.Get(), 1) != WAIT_OBJECT_0) zr::ServeApartmentCalls();
      SetEvent(stopped.Get());
      WaitForSingleObject(queued.Get(), 10000);
      Sleep(100);  // the caller's call is posted meanwhile
      if (uninitialize) CoUninitialize();
    });
    while (!owner) Sleep(1);
    HRESULT local = E_UNEXPECTED;
    std::thread caller([&] {
      CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      zr::ComPtr<IDispatch> proxy;
      EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, proxy.ReleaseAndGetVoidAddress()), S_OK);
      SetEvent(proxyMade.Get());
      WaitForSingleObject(posted.Get(), 10000);
      SetEvent(queued.Get());
      local = CallMethod(proxy.Get(), 2);
      proxy = nullptr;
      CoUninitialize();
    });
    WaitForSingleObject(stopped.Get(), 10000);
    std::vector<HRESULT> answers;
    std::mutex mutex;
    for (int k = 0; k < 3; ++k) {
      zr::PostCallFromOtherProcess(owner, object->Identity(), IID_IDispatch, 1, [&](HRESULT hr) {
        std::lock_guard lock(mutex);
        answers.push_back(hr);
      });
    }
    SetEvent(posted.Get());
    caller.join();  // a lost call would hang here
    apartment.join();
    EXPECT_EQ(local, RPC_E_DISCONNECTED);
    EXPECT_EQ(answers, std::vector<HRESULT>(3, RPC_E_DISCONNECTED));
    EXPECT_EQ(object->calls.load(), 0);
    HRESULT late = E_UNEXPECTED;
    zr::PostCallFromOtherProcess(owner, object->Identity(), IID_IDispatch, 1, [&](HRESULT hr) { late = hr; });
    EXPECT_EQ(late, RPC_E_DISCONNECTED);
    EXPECT_EQ(object->AddRef(), 2u) << "the queued calls gave the object back";
    object->Release();
  }
}

}  // namespace
