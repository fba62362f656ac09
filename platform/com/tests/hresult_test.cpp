// Result codes: the helpers agree with the constants, so a mistyped constant shows up here.
#include "platform/com/hresult.h"

#include <gtest/gtest.h>

namespace {

// Compares result code constants with values assembled from their severity, facility and code. The
// Win32 conversions are checked while compiling, so a wrong constant there stops the build; the
// table is checked when the test runs.
static_assert(HRESULT_FROM_WIN32(0) == S_OK);
static_assert(HRESULT_FROM_WIN32(5) == E_ACCESSDENIED);
static_assert(HRESULT_FROM_WIN32(6) == E_HANDLE);
// 14 is 0x0E, which gives 0x8007000E.
static_assert(HRESULT_FROM_WIN32(14) == E_OUTOFMEMORY);
static_assert(HRESULT_FROM_WIN32(87) == E_INVALIDARG);
// A value that already has the failure bit set is not wrapped a second time.
static_assert(HRESULT_FROM_WIN32(static_cast<uint32_t>(E_FAIL)) == E_FAIL, "an HRESULT passes unchanged");

TEST(HResult, FamiliesSitInTheirFacilities) {
  struct Case {
    HRESULT hr;
    uint32_t facility;
    uint32_t code;
  };
  const Case cases[] = {
      {DISP_E_TYPEMISMATCH, FACILITY_DISPATCH, 5},   {DISP_E_BADINDEX, FACILITY_DISPATCH, 0x0B},
      {STG_E_FILENOTFOUND, FACILITY_STORAGE, 2},     {STG_E_READFAULT, FACILITY_STORAGE, 0x1E},
      {STG_E_INVALIDHEADER, FACILITY_STORAGE, 0xFB}, {STG_E_MEDIUMFULL, FACILITY_STORAGE, 0x70},
      {RPC_E_CHANGED_MODE, FACILITY_RPC, 0x106},     {RPC_E_DISCONNECTED, FACILITY_RPC, 0x108},
      {REGDB_E_CLASSNOTREG, FACILITY_ITF, 0x154},    {CO_E_NOTINITIALIZED, FACILITY_ITF, 0x1F0},
      {CLASS_E_NOAGGREGATION, FACILITY_ITF, 0x110},  {CONVERT10_E_STG_FMT, FACILITY_ITF, 0x1C4},
      {E_NOINTERFACE, FACILITY_NULL, 0x4002},        {E_UNEXPECTED, FACILITY_NULL, 0xFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(FAILED(c.hr));
    // For DISP_E_TYPEMISMATCH, the error bit, facility 2 and code 5 make 0x80020005.
    EXPECT_EQ(c.hr, MAKE_HRESULT(SEVERITY_ERROR, c.facility, c.code)) << std::hex << c.hr;
    EXPECT_EQ(HRESULT_FACILITY(c.hr), c.facility);
    EXPECT_EQ(HRESULT_CODE(c.hr), c.code);
  }
  // S_FALSE is not zero but still counts as success.
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
}

}  // namespace
