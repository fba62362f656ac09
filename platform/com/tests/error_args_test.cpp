// Tests of the texts of HRESULTs, VARIANT arguments and filled messages.
#include "platform/com/error_args.h"

#include <gtest/gtest.h>

#include "platform/com/com_values.h"

namespace {

// Checks how error texts are put together: placeholders are replaced by plain text without reading
// the inserted text as a format, and numbers become hex or an HRESULT name.
TEST(ErrorArgsTest, MessagesAreFilledWithoutPrintfsHandlingOfTheTexts) {
  EXPECT_EQ(zr::FillMessage("The end of %s must be '%s'", "Source", "%s%d"), "The end of Source must be '%s%d'");
  EXPECT_EQ(zr::FillMessage("no placeholder", "x"), "no placeholder");
  // The third placeholder has no argument and becomes empty text.
  EXPECT_EQ(zr::FillMessage("%s and %s and %s", "a", "b"), "a and b and ");
}

TEST(ErrorArgsTest, NumbersShowInHexOrByTheirHresultName) {
  zr::Variant number;
  V_VT(number.Get()) = VT_I4;
  // 26 is 0x1a, as hex without leading zeros.
  V_I4(number.Get()) = 26;
  EXPECT_EQ(zr::ErrorArgText(number.Get()), "0x1a");
  V_I4(number.Get()) = static_cast<LONG>(E_OUTOFMEMORY);
  EXPECT_EQ(zr::ErrorArgHResultText(number.Get()), "E_OUTOFMEMORY");
  EXPECT_EQ(zr::HResultName(static_cast<HRESULT>(0x80001234)), "0x80001234");
  zr::Variant text;
  V_VT(text.Get()) = VT_BSTR;
  V_BSTR(text.Get()) = SysAllocString(u"name");
  EXPECT_EQ(zr::ErrorArgHResultText(text.Get()), "name");
  // A null argument gives empty text.
  EXPECT_EQ(zr::ErrorArgText(nullptr), "");
}

}  // namespace
