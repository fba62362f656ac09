// Tests of the memory a peer's requests may hold: the budgets per connection and per process, and
// large bodies read without growing copies.
#include "platform/rpc/frame_budget.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/com_values.h"
#include "platform/com/error_info.h"
#include "platform/com/guid.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/call_pool.h"
#include "platform/rpc/connection.h"

namespace zr::rpc {
namespace {

std::u16string Utf16Number(size_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

bool ReceiveAll(int fd, void* buffer, size_t size) {
  return size == 0 || ::recv(fd, buffer, size, MSG_WAITALL) == static_cast<ssize_t>(size);
}

bool SendAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The HRESULT of the reply to call `id` read from fd (a reply without a body: status 0, or 2 with
// the reason given, which goes to `reason`), or S_FALSE.
HRESULT ReplyResult(int fd, uint64_t id, std::u16string* reason = nullptr) {
  uint8_t raw[kFrameHeaderSize];
  FrameHeader header;
  if (!ReceiveAll(fd, raw, sizeof raw) || !DecodeHeader(raw, &header) || header.kind != FrameKind::kReply ||
      header.callId != id)
    return S_FALSE;
  std::vector<uint8_t> body(header.bodyLength);
  if (!ReceiveAll(fd, body.data(), body.size())) return S_FALSE;
  WireReader in(body.data(), body.size());
  int32_t hr = 0;
  uint8_t status = 0;
  if (!in.I32(&hr) || !in.U8(&status)) return S_FALSE;
  if (status == 0) return in.AtEnd() ? hr : S_FALSE;
  const uint8_t* text = nullptr;
  uint32_t bytes = 0;
  bool isNull = false;
  if (status != 2 || !in.String(&text, &bytes, &isNull) || isNull || !in.AtEnd()) return S_FALSE;
  if (reason) reason->assign(reinterpret_cast<const char16_t*>(text), bytes / 2);
  return hr;
}

// Calls an object of a peer in this process, over a pair of connections under the budgets given,
// with the one argument; expects the call refused with E_OUTOFMEMORY and the connection serving
// on, and gives the description the caller's thread was left (empty when none).
std::string RefusedCallDescription(uint64_t perConnection, uint64_t perProcess, VARIANT& arg) {
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  SetFrameBudgets(perConnection, perProcess);
  int fds[2];
  EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  std::shared_ptr<Connection> server = Connection::Start(fds[0], *pool, true);
  std::shared_ptr<Connection> client = Connection::Start(fds[1], *pool);
  DISPPARAMS params{&arg, nullptr, 1, 0};
  SetErrorInfo(0, nullptr);
  EXPECT_EQ(client->RemoteInvoke(1, IID_IDispatch, 1, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
            E_OUTOFMEMORY);
  std::string said;
  ComPtr<IErrorInfo> info;
  Bstr description;
  if (GetErrorInfo(0, info.GetAddressOf()) == S_OK &&
      SUCCEEDED(info->GetDescription(description.ReleaseAndGetAddressOf())))
    said = Utf16ToUtf8(description.Text());
  EXPECT_TRUE(client->Alive()) << "the connection serves on";
  client->Close();
  server->Close();
  SetFrameBudgets(kDefaultConnectionFrameBudget, kDefaultProcessFrameBudget);
  return said;
}

// A request past the connection's or the process's budget is refused with E_OUTOFMEMORY without
// keeping its body, and the connection goes on serving the next request.
TEST(FrameBudget, ARequestPastABudgetIsRefusedAndTheConnectionServesTheNext) {
  static CallPool* pool = new CallPool;  // its threads live as long as the process
  struct Case {
    const char* name;
    uint64_t perConnection;
    uint64_t perProcess;
  } cases[] = {
      {"past the connection's budget", 1u << 20, 64u << 20},
      {"past the process's budget", 64u << 20, 1u << 20},
  };
  // A body of 2 MiB the server never decodes.
  WireWriter large;
  large.Raw(std::vector<uint8_t>(2u << 20, 0x41).data(), 2u << 20);
  ASSERT_TRUE(large.Finish(FrameKind::kRequest, Op::kGetClassObject, 7));
  // Asks for the class object of a class nobody registered: served, and answered with a failure.
  WireWriter small;
  small.Guid(MakeGuid("5B0E7C2F-3A4D-4F60-9B12-7D8E9FA0B1C2"));
  ASSERT_TRUE(small.Finish(FrameKind::kRequest, Op::kGetClassObject, 8));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetFrameBudgets(c.perConnection, c.perProcess);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    std::shared_ptr<Connection> server = Connection::Start(fds[0], *pool);
    std::thread sender([&] { SendAll(fds[1], large.Bytes().data(), large.Bytes().size()); });
    std::u16string reason;
    EXPECT_EQ(ReplyResult(fds[1], 7, &reason), E_OUTOFMEMORY);
    EXPECT_NE(reason.find(u"request of " + Utf16Number(large.Bytes().size() - kFrameHeaderSize) + u" bytes"),
              std::u16string::npos);
    sender.join();
    ASSERT_TRUE(SendAll(fds[1], small.Bytes().data(), small.Bytes().size()));
    const HRESULT served = ReplyResult(fds[1], 8);
    EXPECT_TRUE(FAILED(served) && served != E_OUTOFMEMORY) << std::hex << served;
    EXPECT_TRUE(server->Alive());
    server->Close();
    ::close(fds[1]);
  }
  SetFrameBudgets(kDefaultConnectionFrameBudget, kDefaultProcessFrameBudget);
  const auto start = std::chrono::steady_clock::now();
  while (ProcessFrameBytesHeld() != 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ProcessFrameBytesHeld(), 0u) << "every charge is given back";
}

// A caller whose request is refused unread gets E_OUTOFMEMORY and, on its own thread, an error
// description that gives the request's size and the limits it passed.
TEST(FrameBudget, ARefusedCallerIsToldWhyInItsErrorDescription) {
  Bstr text = Bstr::Adopt(SysAllocStringLen(nullptr, 1u << 20));  // 2 MiB on the wire
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_BSTR;
  arg.bstrVal = text.Get();
  const std::string said = RefusedCallDescription(1u << 20, 64u << 20, arg);
  EXPECT_NE(said.find("refused unread"), std::string::npos) << said;
  EXPECT_NE(said.find("1 MiB for one connection, 64 MiB for all"), std::string::npos) << said;
}

// Fault fixed: decoding was charged by the bytes on the wire (6 for an empty string, whose block
// takes 32 or more) and against nothing shared, so a few frames of empty strings took the engine
// past a gigabyte. What decoding allocates now counts with the frames against the budgets: a
// request whose values would pass them is refused, and the connection serves on.
TEST(FrameBudget, WhatDecodingAllocatesCountsAgainstTheBudgets) {
  // 500,000 empty strings: 2 MB on the wire, some 20 MB once decoded.
  constexpr LONG kStrings = 500000;
  SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, kStrings);
  ASSERT_TRUE(strings);
  auto* slots = static_cast<BSTR*>(strings->pvData);
  for (LONG i = 0; i < kStrings; ++i) slots[i] = SysAllocString(u"");
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_ARRAY | VT_BSTR;
  arg.parray = strings;
  const std::string said = RefusedCallDescription(16u << 20, 16u << 20, arg);
  EXPECT_NE(said.find("would take more memory"), std::string::npos) << said;
  EXPECT_NE(said.find("16 MiB for one connection, 16 MiB for all"), std::string::npos) << said;
  VariantClear(&arg);
  const auto start = std::chrono::steady_clock::now();
  while (ProcessFrameBytesHeld() != 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ProcessFrameBytesHeld(), 0u) << "every charge is given back";
}

TEST(FrameBudget, ChargesAreGivenBackAndCountAgainstBothLimits) {
  SetFrameBudgets(100, 150);
  std::atomic<uint64_t> first{0};
  std::atomic<uint64_t> second{0};
  {
    auto a = FrameAllowance::Take(first, 60);
    ASSERT_TRUE(a);
    EXPECT_FALSE(FrameAllowance::Take(first, 41)) << "the connection's 100";
    auto b = FrameAllowance::Take(second, 90);
    ASSERT_TRUE(b);
    EXPECT_FALSE(FrameAllowance::Take(first, 1)) << "the process's 150";
    EXPECT_EQ(first.load(), 60u);
    EXPECT_EQ(ProcessFrameBytesHeld(), 150u);
    // Decoded memory grows a charge under the same limits, and goes back with it.
    EXPECT_FALSE(a->Grow(1));
    b.reset();
    EXPECT_TRUE(a->Grow(40));
    EXPECT_FALSE(a->Grow(1)) << "the connection's 100";
    EXPECT_EQ(ProcessFrameBytesHeld(), 100u);
  }
  EXPECT_EQ(first.load(), 0u);
  EXPECT_EQ(second.load(), 0u);
  EXPECT_EQ(ProcessFrameBytesHeld(), 0u);
  SetFrameBudgets(kDefaultConnectionFrameBudget, kDefaultProcessFrameBudget);
}

// The defaults hold the largest request there can be, a body of kMaxFrameBody that is one string,
// together with what decoding it allocates, and no second one beside it.
TEST(FrameBudget, TheDefaultsHoldOneLargestRequestDecoded) {
  std::atomic<uint64_t> connection{0};
  std::atomic<uint64_t> other{0};
  {
    auto largest = FrameAllowance::Take(connection, kMaxFrameBody);
    ASSERT_TRUE(largest);
    WireReader decoding(nullptr, 0);
    decoding.ChargeTo(largest.get());
    EXPECT_TRUE(decoding.Charge(AllocationCost(kMaxFrameBody)));
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(decoding.Charge(AllocationCost(64))) << "the call's other values";
    EXPECT_FALSE(FrameAllowance::Take(other, kMaxFrameBody)) << "a second largest body at once";
  }
  EXPECT_EQ(ProcessFrameBytesHeld(), 0u);
}

// A body of several megabytes comes whole and in order, in a buffer of its own size.
TEST(FrameBudget, ALargeBodyIsJoinedInOrderWithoutSpareCapacity) {
  const size_t length = (3u << 20) + 12345;
  std::vector<uint8_t> sent(length);
  for (size_t i = 0; i < length; ++i) sent[i] = static_cast<uint8_t>(i * 7 + i / 65536);
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  std::thread peer([&] { SendAll(fds[1], sent.data(), sent.size()); });
  std::vector<uint8_t> body;
  EXPECT_TRUE(ReadFrameBody(fds[0], static_cast<uint32_t>(length), &body));
  peer.join();
  EXPECT_EQ(body, sent);
  EXPECT_EQ(body.capacity(), length);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace zr::rpc
