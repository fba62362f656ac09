// The user-interface thread's message filter: repaints while a call waits, the busy reply, the
// retrying of busy callees and the once-a-minute busy notice.
#include "appframework/ole_message_filter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/com/activation.h"
#include "platform/com/marshal.h"
#include "platform/com/tests/invoke_stub.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/threads.h"

namespace {

// Tests the filter's decisions with counted paints and a clock set by hand, so limits of 51
// repaints or one minute are met exactly and nothing has to wait. These tests call the filter's
// methods directly, as COM would during a call. The last two register it on real threads: one lets
// a second apartment call into a busy one with and without a filter of its own, the other tries
// registration in different apartment states.
class CountedPaints : public PaintQueue {
 public:
  explicit CountedPaints(int waiting) : waiting_(waiting) {}
  bool DispatchOnePaint() override {
    if (waiting_ == 0) return false;
    --waiting_;
    ++dispatched_;
    return true;
  }
  int waiting() const { return waiting_; }
  int dispatched() const { return dispatched_; }

 private:
  int waiting_;
  int dispatched_ = 0;
};

struct Clock {
  DWORD now = 0;
  // The reader captures this, so the clock must stay in place for as long as the filter may read
  // it; the tests declare it before the filter.
  std::function<DWORD()> Reader() {
    return [this] { return now; };
  }
};

TEST(MyOleMessageFilterTest, RepaintsWhatWaitsButAtMostFiftyOneAtOnce) {
  struct Case {
    int waiting;
    bool answer;
    int dispatched;
  };
  // The answer is true after 1 to 50 repaints. With 51 waiting the queue is emptied, yet the
  // answer is false because the limit was reached; with 60 waiting, 9 are left.
  for (const Case& c :
       {Case{0, false, 0}, Case{1, true, 1}, Case{50, true, 50}, Case{51, false, 51}, Case{60, false, 51}}) {
    SCOPED_TRACE(c.waiting);
    CountedPaints paints(c.waiting);
    Clock clock;
    auto filter = zr::MakeObject<MyOleMessageFilter>(paints, clock.Reader());
    EXPECT_EQ(filter->OnMessagePending(), c.answer);
    EXPECT_EQ(paints.dispatched(), c.dispatched);
    EXPECT_EQ(paints.waiting(), c.waiting - c.dispatched) << "the rest waits for the next look";
  }
}

TEST(MyOleMessageFilterTest, BusyStatesNestAndAnswerWithTheBusyReply) {
  CountedPaints paints(0);
  Clock clock;
  auto filter = zr::MakeObject<MyOleMessageFilter>(paints, clock.Reader());
  auto answer = [&] { return filter->HandleInComingCall(CALLTYPE_TOPLEVEL, 0, 0, nullptr); };
  EXPECT_EQ(answer(), SERVERCALL_ISHANDLED);
  {
    BusyState outer(*filter);
    {
      BusyState inner(*filter);
      EXPECT_EQ(answer(), SERVERCALL_RETRYLATER);
    }
    EXPECT_EQ(answer(), SERVERCALL_RETRYLATER) << "the outer state is still open";
    filter->SetBusyReply(SERVERCALL_REJECTED);
    EXPECT_EQ(answer(), SERVERCALL_REJECTED);
  }
  EXPECT_EQ(answer(), SERVERCALL_ISHANDLED);
  filter->EndBusyState();  // one end too many changes nothing
  EXPECT_FALSE(filter->IsBusy());
  // Checks that the extra end left no debt: a count of -1 would come back to 0 here and the filter
  // would not be busy.
  filter->BeginBusyState();
  EXPECT_TRUE(filter->IsBusy());
}

TEST(MyOleMessageFilterTest, ABusyCalleeIsTriedAgainForAMinuteAndARejectingOneNever) {
  CountedPaints paints(0);
  Clock clock;
  auto filter = zr::MakeObject<MyOleMessageFilter>(paints, clock.Reader());
  struct Case {
    DWORD reject;
    DWORD elapsed;
    DWORD answer;
  };
  // COM waits that many milliseconds before the next try when the answer is 100 or more, and
  // 0xFFFFFFFF, which is -1, gives the call up. 59999 ms is the last elapsed time here that still
  // gets a retry.
  for (const Case& c : {Case{SERVERCALL_RETRYLATER, 0, 100}, Case{SERVERCALL_RETRYLATER, 59999, 100},
                        Case{SERVERCALL_RETRYLATER, 60000, 0xFFFFFFFF}, Case{SERVERCALL_REJECTED, 0, 0xFFFFFFFF}}) {
    EXPECT_EQ(filter->RetryRejectedCall(0, c.elapsed, c.reject), c.answer) << c.reject << " after " << c.elapsed;
  }
}

TEST(MyOleMessageFilterTest, InputIsSignificantAtMostOnceAMinute) {
  CountedPaints paints(0);
  Clock clock;
  auto filter = zr::MakeObject<MyOleMessageFilter>(paints, clock.Reader());
  struct Step {
    DWORD now;
    bool significant;
  };
  // The last let through starts at 0; the clock may wrap.
  for (const Step& s : {Step{1000, false}, Step{60000, true}, Step{60001, false}, Step{119999, false},
                        Step{120000, true}, Step{0xFFFFFFF0, true}, Step{0x10, false}, Step{60000, true}}) {
    // Differences wrap as unsigned 32-bit numbers: from 0xFFFFFFF0 to 0x10 is 32 ms, too soon, and
    // to 60000 it is 60016 ms, enough. A refused step does not restart the minute, so 120000
    // passes although 119999 was just refused.
    clock.now = s.now;
    EXPECT_EQ(filter->IsSignificantMessage(), s.significant) << s.now;
  }
}

TEST(MyOleMessageFilterTest, AWaitRepaintsAlwaysAndNoticesWaitingInputOnlyAfterTheDelay) {
  CountedPaints paints(3);
  Clock clock;
  auto filter = zr::MakeObject<MyOleMessageFilter>(paints, clock.Reader());
  int notices = 0;
  bool input = true;
  filter->busyNotice = [&] { ++notices; };
  filter->inputWaiting = [&] { return input; };
  // More than a minute past the start at 0, so only the short wait of 100 ms can hold back the
  // first notice.
  clock.now = 500000;
  EXPECT_EQ(filter->MessagePending(0, 100, PENDINGTYPE_TOPLEVEL), PENDINGMSG_WAITNOPROCESS);
  EXPECT_EQ(paints.dispatched(), 3) << "repaints do not wait for the delay";
  EXPECT_EQ(notices, 0);
  filter->MessagePending(0, 60000, PENDINGTYPE_TOPLEVEL);
  EXPECT_EQ(notices, 1);
  clock.now += 1000;
  filter->MessagePending(0, 61000, PENDINGTYPE_TOPLEVEL);
  EXPECT_EQ(notices, 1) << "once a minute";
  clock.now += 60000;
  input = false;
  filter->MessagePending(0, 121000, PENDINGTYPE_TOPLEVEL);
  EXPECT_EQ(notices, 1) << "no waiting input, no notice";
  // The last notice was at 500000 and the clock is at 561000. The call without input did not use
  // up the new minute, so the notice comes now.
  input = true;
  filter->MessagePending(0, 121000, PENDINGTYPE_TOPLEVEL);
  EXPECT_EQ(notices, 2);
}

// Two programs' user-interface threads: this test's thread turns busy once the other holds its
// proxy. A caller without the filter is refused at once; one with it is served once the busy
// state ends a little later.
TEST(MyOleMessageFilterTest, ABusyProgramRefusesCallsAndACallerWithTheFilterWaitsItOut) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  CountedPaints paints(0);
  auto filter = zr::MakeObject<MyOleMessageFilter>(paints, [] { return GetTickCount(); });
  ASSERT_TRUE(filter->Register());
  auto object = zr::MakeObject<zr::testing::InvokeStub>();
  const DWORD self = GetCurrentThreadId();
  auto onThisThread = [self](const std::function<void()>& work) {
    zr::RunInApartment(self, [&] {
      work();
      return S_OK;
    });
  };
  auto callFromOtherProgram = [&](bool withFilter) {
    HRESULT result = E_UNEXPECTED;
    std::thread caller([&] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      CountedPaints noPaints(0);
      auto own = zr::MakeObject<MyOleMessageFilter>(noPaints, [] { return GetTickCount(); });
      if (withFilter) own->Register();
      IStream* stream = nullptr;
      onThisThread([&] { CoMarshalInterThreadInterfaceInStream(IID_IDispatch, object->Identity(), &stream); });
      zr::ComPtr<IDispatch> proxy;
      EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, proxy.ReleaseAndGetVoidAddress()), S_OK);
      onThisThread([&] { filter->BeginBusyState(); });
      auto endBusy = [&] { onThisThread([&] { filter->EndBusyState(); }); };
      std::thread ender;
      // The caller is held inside Invoke while its filter retries, so a further thread has to end
      // the busy state. Without the filter the call returns at once and the caller ends the state
      // itself afterwards.
      if (withFilter)
        ender = std::thread([&] {
          Sleep(300);
          endBusy();
        });
      DISPPARAMS none{};
      if (proxy) result = proxy->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
      if (ender.joinable())
        ender.join();
      else
        endBusy();
      // The proxy has to be released while its apartment still exists.
      proxy = nullptr;
      CoUninitialize();
      PostThreadMessageW(self, WM_QUIT, 0, 0);
    });
    // The other thread's work and its calls are delivered through this loop, so it must run until
    // WM_QUIT arrives; joining first would leave both threads waiting for each other.
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) zr::DispatchApartmentMessage(msg);
    caller.join();
    return result;
  };

  EXPECT_EQ(callFromOtherProgram(false), RPC_E_CALL_REJECTED);
  EXPECT_EQ(object->calls.load(), 0);
  EXPECT_FALSE(filter->IsBusy());
  EXPECT_EQ(callFromOtherProgram(true), S_OK);
  EXPECT_EQ(object->calls.load(), 1);

  filter->Revoke();
  EXPECT_FALSE(zr::CurrentMessageFilter());
  CoUninitialize();
}

TEST(MyOleMessageFilterTest, OnlyASingleThreadedApartmentTakesTheFilter) {
  // A new thread starts with no apartment, so three states can be tried in turn: none,
  // multithreaded and single-threaded.
  std::thread([] {
    CountedPaints paints(0);
    auto filter = zr::MakeObject<MyOleMessageFilter>(paints, [] { return DWORD{0}; });
    EXPECT_FALSE(filter->Register());
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_FALSE(filter->Register());
    CoUninitialize();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_TRUE(filter->Register());
    EXPECT_EQ(zr::CurrentMessageFilter().Get(), filter.Get());
    CoUninitialize();
  }).join();
}

}  // namespace
