// What a COM entry point answers for each kind of exception it catches.
#include "platform/com/com_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

namespace {

// Turns exceptions into the HRESULT a COM entry point would return: Answer runs a body, catches
// whatever it throws and lets CaughtComResult choose the result, which the tests compare with the
// expected one.
HRESULT Answer(const std::function<void()>& body, HRESULT other = E_FAIL) {
  try {
    body();
    return S_OK;
  } catch (...) {
    // Must be called inside the handler, since the exception is not passed along: it is the one
    // currently being handled.
    return zr::CaughtComResult(other);
  }
}

TEST(CaughtComResult, EachExceptionGivesItsResult) {
  const struct {
    const char* thrown;
    std::function<void()> body;
    HRESULT expected;
  } cases[] = {
      {"a COM error", [] { throw zr::ComError(STG_E_ACCESSDENIED); }, STG_E_ACCESSDENIED},
      {"a failed call", [] { zr::ThrowIfFailed(E_NOINTERFACE); }, E_NOINTERFACE},
      {"exhausted memory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY},
      {"another exception", [] { throw std::runtime_error("ours"); }, E_FAIL},
      {"something that is no exception class", [] { throw 7; }, E_FAIL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.thrown);
    EXPECT_EQ(Answer(c.body), c.expected);
  }
  // The fallback applies to exceptions with no result of their own, so E_UNEXPECTED replaces
  // E_FAIL here.
  EXPECT_EQ(Answer([] { throw std::logic_error("bug"); }, E_UNEXPECTED), E_UNEXPECTED);
  // An entry point that names no failure of its own answers exhausted memory as any other.
  try {
    throw std::bad_alloc();
  } catch (...) {
    // The second argument replaces E_OUTOFMEMORY as the answer to std::bad_alloc.
    EXPECT_EQ(zr::CaughtComResult(E_FAIL, E_FAIL), E_FAIL);
  }
}

TEST(ComError, SuccessPassesAndTheMessageSaysTheResultWhenNoneIsGiven) {
  // S_FALSE is a success code, so it is returned unchanged instead of thrown.
  EXPECT_EQ(zr::ThrowIfFailed(S_FALSE), S_FALSE);
  EXPECT_STREQ(zr::ComError(E_NOTIMPL).what(), "COM error 0x80004001");
  zr::ComError named(E_INVALIDARG, "the text is not a number");
  EXPECT_STREQ(named.what(), "the text is not a number");
  EXPECT_EQ(named.Result(), E_INVALIDARG);
}

}  // namespace
