// The interface and class of the in-process server library that the activation tests build.
#pragma once

#include "platform/com/unknown.h"

struct ITestGreeter : IUnknown {
  static constexpr IID iid = zr::MakeGuid("{5E7A0001-9C1B-4D2E-8F30-112233445566}");
  using Parent = IUnknown;
  // 42 from the library's class, another value from classes registered by the tests.
  virtual int Greet() = 0;
};

inline constexpr CLSID CLSID_TestGreeterLibrary = zr::MakeGuid("{5E7A0002-9C1B-4D2E-8F30-112233445566}");
