// SAFEARRAY creation, bounds, element access with ownership, copies, and VariantClear of nested arrays.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/oleauto.h"
#include "platform/com/tests/counted_object.h"

namespace {

using zr::testing::CountedDispatch;

// The size checked is that of one slot in the array: a string or interface element takes one
// pointer, whatever it points to, while a VARIANT element is stored whole.
TEST(SafeArray, CreatesEachSupportedElementTypeWithItsSize) {
  struct Case {
    VARTYPE vt;
    UINT size;
  };
  const Case cases[] = {{VT_UI1, 1},
                        {VT_I2, 2},
                        {VT_I4, 4},
                        {VT_UI4, 4},
                        {VT_BSTR, sizeof(BSTR)},
                        {VT_VARIANT, sizeof(VARIANT)},
                        {VT_UNKNOWN, sizeof(void*)},
                        {VT_DISPATCH, sizeof(void*)}};
  for (const Case& c : cases) {
    SAFEARRAY* psa = SafeArrayCreateVector(c.vt, 0, 3);
    ASSERT_NE(psa, nullptr) << c.vt;
    EXPECT_EQ(SafeArrayGetElemsize(psa), c.size) << c.vt;
    // No case in the table has type 0, so a call that returned S_OK without writing vt would fail
    // the comparison below.
    VARTYPE vt = 0;
    EXPECT_EQ(SafeArrayGetVartype(psa, &vt), S_OK);
    EXPECT_EQ(vt, c.vt);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
  }
}

TEST(SafeArray, RefusesUnsupportedElementTypes) {
  for (VARTYPE vt : std::initializer_list<VARTYPE>{VT_EMPTY, VT_NULL, VT_DATE, VT_CY, VT_DECIMAL, VT_RECORD, 0x7F}) {
    // The vector call can only signal failure with a null result, so the descriptor call below is
    // what shows the error code.
    EXPECT_EQ(SafeArrayCreateVector(vt, 0, 1), nullptr) << vt;
    // The bogus non-null start value is never dereferenced. It makes the null check below pass
    // only if the failing call clears its out parameter.
    SAFEARRAY* psa = reinterpret_cast<SAFEARRAY*>(0x1);
    EXPECT_EQ(SafeArrayAllocDescriptorEx(vt, 1, &psa), DISP_E_BADVARTYPE) << vt;
    EXPECT_EQ(psa, nullptr);
  }
}

TEST(SafeArray, BoundsAndIndexesFollowDimensionOrder) {
  // Each bound is an element count followed by a lower bound, so {3, -1} covers -1, 0 and 1.
  SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, -1}};  // left-most first: [1..2][-1..1]
  SAFEARRAY* psa = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(psa, nullptr);
  EXPECT_EQ(SafeArrayGetDim(psa), 2u);
  LONG lo, hi;
  ASSERT_EQ(SafeArrayGetLBound(psa, 1, &lo), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(psa, 1, &hi), S_OK);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 2);
  ASSERT_EQ(SafeArrayGetLBound(psa, 2, &lo), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(psa, 2, &hi), S_OK);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 1);
  // Dimensions are numbered from 1 at the left-most, so for two dimensions both 0 and 3 fall
  // outside.
  EXPECT_EQ(SafeArrayGetLBound(psa, 0, &lo), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetLBound(psa, 3, &lo), DISP_E_BADINDEX);

  LONG value = 42;
  // The order is the reverse of the bounds array: index[0] = 1 is checked against [-1..1] and
  // index[1] = 2 against [1..2].
  LONG index[2] = {1, 2};  // right-most dimension first
  ASSERT_EQ(SafeArrayPutElement(psa, index, &value), S_OK);
  LONG out = 0;
  ASSERT_EQ(SafeArrayGetElement(psa, index, &out), S_OK);
  EXPECT_EQ(out, 42);
  // Each pair breaks a range: 2 is above 1 in the first, -2 is below -1 in the second, 3 is above
  // 2 in the third, and in the last the second index 0 is below 1.
  const LONG outside[][2] = {{2, 2}, {-2, 1}, {1, 3}, {0, 0}};
  for (const auto& bad : outside) {
    LONG idx[2] = {bad[0], bad[1]};
    EXPECT_EQ(SafeArrayPutElement(psa, idx, &value), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetElement(psa, idx, &out), DISP_E_BADINDEX);
  }
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, ElementsOfBstrsAreCopiedInAndOut) {
  SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 0, 2);
  BSTR mine = SysAllocString(u"text");
  LONG i = 0;
  // For a string element the argument is the BSTR itself, not its address; SafeArrayGetElement
  // below does take the address of a BSTR.
  ASSERT_EQ(SafeArrayPutElement(psa, &i, mine), S_OK);
  ASSERT_EQ(SafeArrayPutElement(psa, &i, mine), S_OK);  // replacing frees the earlier copy
  SysFreeString(mine);                                  // the array holds its own copy
  BSTR out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(psa, &i, &out), S_OK);
  EXPECT_EQ(std::u16string(out), u"text");
  SysFreeString(out);
  // The variable out still holds the pointer freed above, so the null check proves that reading an
  // unset element overwrites it.
  i = 1;
  ASSERT_EQ(SafeArrayGetElement(psa, &i, &out), S_OK);
  EXPECT_EQ(out, nullptr) << "an unset element is an empty (null) string";
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, InterfaceElementsAreAddRefedAndReleased) {
  auto* object = new CountedDispatch;
  SAFEARRAY* psa = SafeArrayCreateVector(VT_DISPATCH, 0, 2);
  // The interface pointer itself is passed, not its address. The parameter is an untyped pointer,
  // so the cast to IDispatch* has to happen here, before the type is lost.
  for (LONG i = 0; i < 2; ++i) ASSERT_EQ(SafeArrayPutElement(psa, &i, static_cast<IDispatch*>(object)), S_OK);
  // One reference from new and one for each of the two elements.
  EXPECT_EQ(object->Count(), 3u);
  IDispatch* out = nullptr;
  LONG i = 1;
  ASSERT_EQ(SafeArrayGetElement(psa, &i, &out), S_OK);
  EXPECT_EQ(object->Count(), 4u);
  out->Release();
  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(psa, &copy), S_OK);
  // The Release above brought the count back to 3, and the copy adds a reference for each of its
  // two elements.
  EXPECT_EQ(object->Count(), 5u);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
  // Each destroyed array gives back two references, 5 - 2 - 2, which leaves the one from new.
  EXPECT_EQ(object->Count(), 1u);
  object->Release();
  EXPECT_EQ(CountedDispatch::live, 0);
}

TEST(SafeArray, LockedArrayIsNotDestroyed) {
  SAFEARRAY* psa = SafeArrayCreateVector(VT_I4, 0, 4);
  void* data = nullptr;
  // Accessing the data also locks the array, and it stays locked until SafeArrayUnaccessData.
  ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
  static_cast<LONG*>(data)[3] = 9;
  EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_I4;
  v.parray = psa;
  // The failed clear must leave v pointing at the array, because the last line of the test clears
  // the same v again and expects success.
  EXPECT_EQ(VariantClear(&v), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnaccessData(psa), S_OK);
  // SafeArrayUnaccessData already dropped the only lock, so one more unlock has nothing to match.
  EXPECT_EQ(SafeArrayUnlock(psa), E_UNEXPECTED);
  // Here v owns the array, so this clear frees it and no SafeArrayDestroy follows.
  EXPECT_EQ(VariantClear(&v), S_OK);
}

TEST(SafeArray, TwoStepCreationMatchesCreate) {
  SAFEARRAY* psa = nullptr;
  ASSERT_EQ(SafeArrayAllocDescriptorEx(VT_DISPATCH, 1, &psa), S_OK);
  // The bounds must be filled in before SafeArrayAllocData, which works out the size of the data
  // from them.
  psa->rgsabound[0] = {3, 0};
  ASSERT_EQ(SafeArrayAllocData(psa), S_OK);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
  // Elements must start out null, since destroying the array releases each interface pointer it
  // finds there.
  EXPECT_EQ(static_cast<IDispatch**>(data)[2], nullptr);
  SafeArrayUnaccessData(psa);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, ArraysConvertOnlyToTheirOwnType) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_I4;
  v.parray = SafeArrayCreateVector(VT_I4, 0, 2);
  VARIANT out;
  VariantInit(&out);
  EXPECT_EQ(VariantChangeType(&out, &v, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeType(&out, &v, 0, VT_ARRAY | VT_BSTR), DISP_E_TYPEMISMATCH);
  // The error differs from the line above because VT_DATE is not a supported element type at all,
  // whereas VT_BSTR is one that merely does not match.
  EXPECT_EQ(VariantChangeType(&out, &v, 0, VT_ARRAY | VT_DATE), DISP_E_BADVARTYPE);
  ASSERT_EQ(VariantChangeType(&out, &v, 0, VT_ARRAY | VT_I4), S_OK);
  EXPECT_NE(out.parray, v.parray) << "the same type is a deep copy";
  VariantClear(&out);
  VariantClear(&v);
}

TEST(SafeArray, HugeDimensionsAreRefused) {
  // The counts multiply to 2^28 * 2^28 * 2^8 = 2^64, which wraps to 0 in 64 bits. Without an
  // overflow check the array would look empty instead of huge.
  SAFEARRAYBOUND bounds[3] = {{0x10000000, 0}, {0x10000000, 0}, {0x100, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 3, bounds), nullptr);
}

// A VARIANT holding an array of VARIANTs that hold strings, interfaces and further arrays: one
// VariantClear frees everything (AddressSanitizer reports any leak).
TEST(SafeArray, ClearingNestedArraysFreesEverything) {
  auto* object = new CountedDispatch;
  SAFEARRAY* outer = SafeArrayCreateVector(VT_VARIANT, 0, 3);
  SAFEARRAY* inner = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, 2);
  BSTR text = SysAllocString(u"nested");
  for (LONG i = 0; i < 2; ++i) SafeArrayPutElement(strings, &i, text);
  SysFreeString(text);

  VARIANT element;
  VariantInit(&element);
  element.vt = VT_ARRAY | VT_BSTR;
  element.parray = strings;
  LONG i = 0;
  ASSERT_EQ(SafeArrayPutElement(inner, &i, &element), S_OK);  // copies the string array
  // Frees the original string array; inner keeps the copy made by the put.
  VariantClear(&element);
  element.vt = VT_DISPATCH;
  element.pdispVal = object;
  i = 1;
  ASSERT_EQ(SafeArrayPutElement(inner, &i, &element), S_OK);
  element.vt = VT_EMPTY;  // the array holds its own reference; ours goes with object below

  VARIANT holder;
  VariantInit(&holder);
  holder.vt = VT_ARRAY | VT_VARIANT;
  holder.parray = inner;
  // Each put copies inner with everything in it, so each copy takes its own reference to object.
  for (i = 0; i < 2; ++i) ASSERT_EQ(SafeArrayPutElement(outer, &i, &holder), S_OK);
  // Frees the original inner array and its reference, taking the count from 4 to 3.
  VariantClear(&holder);
  VARIANT str;
  VariantInit(&str);
  str.vt = VT_BSTR;
  str.bstrVal = SysAllocString(u"leaf");
  i = 2;
  ASSERT_EQ(SafeArrayPutElement(outer, &i, &str), S_OK);
  VariantClear(&str);
  EXPECT_EQ(object->Count(), 3u) << "two copies of the inner array each hold a reference";

  VARIANT top;
  VariantInit(&top);
  top.vt = VT_ARRAY | VT_VARIANT;
  // From here top owns outer, so clearing top is what destroys it.
  top.parray = outer;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &top), S_OK);
  // The copy of outer holds two more copies of inner, 3 + 2 = 5. Each clear below then drops two,
  // which leaves the test's own reference.
  EXPECT_EQ(object->Count(), 5u);
  EXPECT_EQ(VariantClear(&top), S_OK);
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(object->Count(), 1u);
  object->Release();
  EXPECT_EQ(CountedDispatch::live, 0);
}

}  // namespace
