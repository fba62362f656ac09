// VARIANT lifetime and VariantChangeType conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/com/oleauto.h"
#include "platform/com/tests/counted_object.h"

namespace {

using zr::testing::CountedDispatch;

// The type is not checked, which lets tests build VARIANTs with invalid types such as 0x7F. The
// value itself is left for the caller to set.
VARIANT Make(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}
VARIANT I4(LONG x) {
  VARIANT v = Make(VT_I4);
  v.lVal = x;
  return v;
}
VARIANT I2(SHORT x) {
  VARIANT v = Make(VT_I2);
  v.iVal = x;
  return v;
}
VARIANT UI4(ULONG x) {
  VARIANT v = Make(VT_UI4);
  v.ulVal = x;
  return v;
}
VARIANT R4(float x) {
  VARIANT v = Make(VT_R4);
  v.fltVal = x;
  return v;
}
VARIANT R8(double x) {
  VARIANT v = Make(VT_R8);
  v.dblVal = x;
  return v;
}
VARIANT Bool(bool x) {
  VARIANT v = Make(VT_BOOL);
  // VARIANT_TRUE is -1, not 1, which is why the tables below expect "bool:-1" and "i4:-1".
  v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}
VARIANT Error(SCODE x) {
  VARIANT v = Make(VT_ERROR);
  v.scode = x;
  return v;
}
VARIANT Str(const char16_t* s) {
  VARIANT v = Make(VT_BSTR);
  // The returned VARIANT owns the new string, so the caller must clear it.
  v.bstrVal = SysAllocString(s);
  return v;
}

// The value of a by-value scalar or string VARIANT as text, to compare results in one table.
std::string Show(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY: return "empty";
    case VT_I2: return "i2:" + std::to_string(v.iVal);
    case VT_I4: return "i4:" + std::to_string(v.lVal);
    case VT_UI4: return "ui4:" + std::to_string(v.ulVal);
    // std::to_string prints six decimals, so 1.5 appears as "r4:1.500000".
    case VT_R4: return "r4:" + std::to_string(v.fltVal);
    case VT_R8: return "r8:" + std::to_string(v.dblVal);
    case VT_BOOL: return "bool:" + std::to_string(v.boolVal);
    case VT_ERROR: return "error:" + std::to_string(v.scode);
    case VT_BSTR: {
      std::string out = "bstr:";
      // Narrowing each character is enough here because the expected strings are plain ASCII.
      for (UINT i = 0; i < SysStringLen(v.bstrVal); ++i) out += static_cast<char>(v.bstrVal[i]);
      return out;
    }
    // Types without a case show only their number, so 0x7F prints as "vt127" and its value is not
    // read.
    default: return "vt" + std::to_string(v.vt);
  }
}

struct ChangeCase {
  // A plain function pointer, so the cases use lambdas without captures, and a fresh source is
  // built only when its case runs.
  VARIANT (*make)();
  VARTYPE to;
  uint16_t flags;
  HRESULT hr;
  const char* expected;  // result when hr succeeds
};

TEST(VariantChangeType, ConvertsAmongScalarsAndStrings) {
  // VT_ERROR converts to and from VT_I4 with the same bits (E_FAIL is 0x80004005, or -2147467259)
  // but not to a string or from a double. VT_EMPTY acts as zero or an empty string, whereas
  // VT_NULL does not convert to a number. The failing cases separate a type that is known but not
  // convertible (DISP_E_TYPEMISMATCH) from one that is unknown (DISP_E_BADVARTYPE).
  const ChangeCase cases[] = {
      {[] { return I4(70000); }, VT_R8, 0, S_OK, "r8:70000.000000"},
      {[] { return I4(70000); }, VT_I2, 0, DISP_E_OVERFLOW, nullptr},
      {[] { return I4(-1); }, VT_UI4, 0, DISP_E_OVERFLOW, nullptr},
      {[] { return UI4(4294967295u); }, VT_I4, 0, DISP_E_OVERFLOW, nullptr},
      {[] { return UI4(4294967295u); }, VT_R8, 0, S_OK, "r8:4294967295.000000"},
      {[] { return R8(2.5); }, VT_I4, 0, S_OK, "i4:2"},  // half to even
      {[] { return R8(3.5); }, VT_I4, 0, S_OK, "i4:4"},
      {[] { return R8(-2.5); }, VT_I2, 0, S_OK, "i2:-2"},
      {[] { return R8(32767.4); }, VT_I2, 0, S_OK, "i2:32767"},
      {[] { return R8(32767.5); }, VT_I2, 0, DISP_E_OVERFLOW, nullptr},
      {[] { return R8(1e300); }, VT_R4, 0, DISP_E_OVERFLOW, nullptr},
      {[] { return R8(1.5); }, VT_R4, 0, S_OK, "r4:1.500000"},
      {[] { return R8(1.5); }, VT_BSTR, 0, S_OK, "bstr:1.5"},
      {[] { return R8(0.1); }, VT_BSTR, 0, S_OK, "bstr:0.1"},
      {[] { return R4(0.1f); }, VT_BSTR, 0, S_OK, "bstr:0.1"},
      {[] { return I2(-7); }, VT_BSTR, 0, S_OK, "bstr:-7"},
      {[] { return Str(u" 42 "); }, VT_I4, 0, S_OK, "i4:42"},
      {[] { return Str(u"-1.5e2"); }, VT_R8, 0, S_OK, "r8:-150.000000"},
      {[] { return Str(u"99999"); }, VT_I2, 0, DISP_E_OVERFLOW, nullptr},
      {[] { return Str(u"12abc"); }, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
      {[] { return Str(u"18446744073709551615"); }, VT_UI4, 0, DISP_E_OVERFLOW, nullptr},
      {[] { return Str(u"-99999999999999999999"); }, VT_R8, 0, S_OK, "r8:-100000000000000000000.000000"},
      {[] { return Str(u"1e999"); }, VT_R8, 0, DISP_E_OVERFLOW, nullptr},
      {[] { return R8(1e20); }, VT_BSTR, 0, S_OK, "bstr:1E+20"},
      {[] { return Str(u""); }, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
      {[] { return Str(u"True"); }, VT_BOOL, 0, S_OK, "bool:-1"},
      {[] { return Str(u"0"); }, VT_BOOL, 0, S_OK, "bool:0"},
      {[] { return Bool(true); }, VT_I4, 0, S_OK, "i4:-1"},
      {[] { return Bool(true); }, VT_BSTR, 0, S_OK, "bstr:-1"},
      {[] { return Bool(true); }, VT_BSTR, VARIANT_ALPHABOOL, S_OK, "bstr:True"},
      {[] { return Bool(false); }, VT_BSTR, VARIANT_ALPHABOOL, S_OK, "bstr:False"},
      {[] { return R8(0.25); }, VT_BOOL, 0, S_OK, "bool:-1"},
      {[] { return Make(VT_EMPTY); }, VT_I4, 0, S_OK, "i4:0"},
      {[] { return Make(VT_EMPTY); }, VT_BSTR, 0, S_OK, "bstr:"},
      {[] { return I4(5); }, VT_EMPTY, 0, S_OK, "empty"},
      {[] { return Error(E_FAIL); }, VT_I4, 0, S_OK, "i4:-2147467259"},
      {[] { return I4(-2147467259); }, VT_ERROR, 0, S_OK, "error:-2147467259"},
      {[] { return Error(E_FAIL); }, VT_BSTR, 0, DISP_E_TYPEMISMATCH, nullptr},
      {[] { return R8(1); }, VT_ERROR, 0, DISP_E_TYPEMISMATCH, nullptr},
      {[] { return Make(VT_NULL); }, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
      {[] { return I4(1); }, VT_DATE, 0, DISP_E_TYPEMISMATCH, nullptr},
      {[] { return I4(1); }, 0x7F, 0, DISP_E_BADVARTYPE, nullptr},
      {[] { return Make(0x7F); }, VT_I4, 0, DISP_E_BADVARTYPE, nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ChangeCase& c = cases[i];
    VARIANT src = c.make();
    // The destination starts with a string of its own. A failed conversion must leave it intact,
    // and a successful one has to free it before storing the result.
    VARIANT dest = Str(u"untouched on failure");
    HRESULT hr = VariantChangeType(&dest, &src, c.flags, c.to);
    EXPECT_EQ(hr, c.hr) << "case " << i << " from " << Show(src);
    if (SUCCEEDED(hr))
      EXPECT_EQ(Show(dest), c.expected) << "case " << i;
    else
      EXPECT_EQ(Show(dest), "bstr:untouched on failure") << "case " << i;
    VariantClear(&dest);
    // VariantClear refuses type 0x7F, and such a source owns nothing that would need freeing.
    if (src.vt != 0x7F) VariantClear(&src);
  }
}

TEST(VariantChangeType, ConvertsInPlaceAndThroughReferences) {
  VARIANT v = Str(u"123");
  // Source and destination are the same VARIANT, so the string has to be read before it is freed.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);  // the string is freed, not leaked
  EXPECT_EQ(Show(v), "i4:123");

  LONG target = 77;
  VARIANT ref = Make(VT_BYREF | VT_I4);
  // The VARIANT only borrows the address of target, so it is not cleared afterwards.
  ref.plVal = &target;
  VARIANT out = Make(VT_EMPTY);
  ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Show(out), "bstr:77");
  VariantClear(&out);
}

TEST(Variant, CopyDuplicatesStringsAndAddRefsInterfaces) {
  auto* object = new CountedDispatch;
  VARIANT a = Make(VT_DISPATCH);
  // No AddRef here: the reference from new now belongs to a, so there is no separate Release of
  // object at the end.
  a.pdispVal = object;  // takes the first reference
  VARIANT b = Make(VT_EMPTY);
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  EXPECT_EQ(object->Count(), 2u);
  VARIANT s = Make(VT_BSTR);
  // The length is given because SysAllocString would stop at the embedded zero and keep only "x".
  s.bstrVal = SysAllocStringLen(u"x\0y", 3);
  ASSERT_EQ(VariantCopy(&b, &s), S_OK);  // b's interface is released first
  EXPECT_EQ(object->Count(), 1u);
  // Distinct pointers matter because both b and s are cleared below, which would free a shared
  // string twice.
  EXPECT_NE(b.bstrVal, s.bstrVal);
  EXPECT_EQ(SysStringLen(b.bstrVal), 3u) << "the copy keeps the embedded zero";
  VariantClear(&a);
  // With b's reference already gone, a held the last one, so clearing it destroyed the object.
  EXPECT_EQ(CountedDispatch::live, 0);
  VariantClear(&b);
  VariantClear(&s);
}

TEST(Variant, CopyIndReadsThroughTheReference) {
  BSTR text = SysAllocString(u"shared");
  VARIANT ref = Make(VT_BYREF | VT_BSTR);
  ref.pbstrVal = &text;
  VARIANT plain = Make(VT_EMPTY);
  ASSERT_EQ(VariantCopy(&plain, &ref), S_OK);
  EXPECT_EQ(plain.vt, VT_BYREF | VT_BSTR) << "VariantCopy keeps the reference";
  // Overwriting plain's earlier by-reference value must not free text, which still belongs to the
  // test and is the source of this copy.
  ASSERT_EQ(VariantCopyInd(&plain, &ref), S_OK);
  ASSERT_EQ(plain.vt, VT_BSTR);
  EXPECT_NE(plain.bstrVal, text);
  VariantClear(&plain);
  SysFreeString(text);
}

TEST(Variant, ClearRefusesUnknownTypesAndLeavesThemAlone) {
  VARIANT v = Make(0x7F);
  EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
  // The type stays as it was instead of becoming VT_EMPTY, so the caller can still see what was
  // refused.
  EXPECT_EQ(v.vt, 0x7F);
  VARIANT bad = Make(VT_VARIANT);  // a VARIANT cannot hold a VARIANT by value
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  // The test never sets the array pointer; the refusal has to come from the element type, before
  // the pointer is used.
  VARIANT badArray = Make(VT_ARRAY | VT_DATE);
  EXPECT_EQ(VariantClear(&badArray), DISP_E_BADVARTYPE);
}

}  // namespace
