// The one exception that carries a COM result through code that throws, and the rule by which a
// COM entry point turns whatever it caught into its result.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/com/hresult.h"

namespace zr {

// A failure whose COM result is known: a failed call passed on, or a result the thrower chose.
// what() is the message, or "COM error 0x8XXXXXXX" when none was given.
class ComError : public std::runtime_error {
 public:
  explicit ComError(HRESULT hr, const std::string& message = std::string());
  HRESULT Result() const { return hr_; }

 private:
  HRESULT hr_;
};

// Throws ComError(hr) when hr is a failure; returns success codes (S_FALSE among them) as they are.
HRESULT ThrowIfFailed(HRESULT hr);

// Call only inside a catch block: the result a COM entry point answers for the exception being
// handled. A ComError gives its own result, exhausted memory `outOfMemory` (E_OUTOFMEMORY unless
// the entry point names no such failure), anything else `other` (E_FAIL unless the entry point
// documents another).
HRESULT CaughtComResult(HRESULT other = E_FAIL, HRESULT outOfMemory = E_OUTOFMEMORY);

// Runs the body of a COM entry point: S_OK when it returns, else CaughtComResult's answer for
// what it threw, so that no C++ exception leaves through the entry point.
template <class Work>
HRESULT CallGuarded(Work&& work) {
  try {
    work();
    return S_OK;
  } catch (...) {
    return CaughtComResult();
  }
}

}  // namespace zr
