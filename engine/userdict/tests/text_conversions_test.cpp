// Shift-JIS, ANSI and UTF-16 conversions and string lists across COM.
#include "engine/userdict/text_conversions.h"

#include <gtest/gtest.h>

#include "platform/com/com_error.h"
#include "platform/com/hresult.h"

namespace {

TEST(TextConversions, ShiftJISAndUtf16RoundTrip) {
  EXPECT_EQ(WCharsToSJISString(nullptr), "");
  // Each katakana takes two bytes in Shift-JIS, here 83 41 and 83 43.
  EXPECT_EQ(WCharsToSJISString(u"アイ"), "\x83\x41\x83\x43");
  EXPECT_EQ(SJISToWString("\x83\x41\x83\x43 cat"), u"アイ cat");
  zr::Bstr text;
  EXPECT_EQ(MakeBSTRFromSJIS(text, "\x94\x4C").Text(), u"猫");  // U+732B
  EXPECT_EQ(MakeBSTRFromSJIS(text, "").Text(), u"");
  // Empty input must still yield an allocated BSTR of length zero, so the pointer is checked apart
  // from the text, which could read as empty for null too.
  EXPECT_NE(text.Get(), nullptr);
}

TEST(TextConversions, LongTextsConvertWholeAndStopAtAZeroByte) {
  // Texts far longer than a small thread stack would hold.
  for (size_t length : {10000u, 10001u, 200000u}) {
    std::string text(length, 'a');
    EXPECT_EQ(StringToWString(text), std::u16string(length, u'a')) << length;
    // The odd length 10001 halves to 5000 characters, which must come back as 10000 bytes because
    // this kanji needs two bytes in Shift-JIS.
    std::u16string wide(length / 2, u'猫');
    EXPECT_EQ(WCharsToSJISString(wide.c_str()).size(), wide.size() * 2);
  }
  // The explicit length 5 keeps the zero byte and "cd" inside the std::string; a plain literal
  // would already end at "ab" and prove nothing.
  EXPECT_EQ(StringToWStringInCodePage(std::string("ab\0cd", 5), 932), u"ab");
  // Code page 65001 is UTF-8, where these three bytes form one character.
  EXPECT_EQ(StringToWStringInCodePage("\xE7\x8C\xAB", 65001), u"猫");
}

TEST(TextConversions, StringListsCrossAsBstrArrays) {
  // The empty string in the middle must keep its place as an element.
  const std::u16string strings[] = {u"one", u"", u"三"};
  zr::Variant list;
  WStringVectorToVariant(strings, 3, list.Get());
  EXPECT_EQ(list.Get()->vt, VT_ARRAY | VT_BSTR);
  EXPECT_EQ(VariantToWStringVector(*list.Get()), std::vector<std::u16string>(std::begin(strings), std::end(strings)));

  zr::Variant empty;
  // A null pointer is accepted with a count of zero, and the result is still a string array rather
  // than an empty variant.
  WStringVectorToVariant(nullptr, 0, empty.Get());
  EXPECT_EQ(empty.Get()->vt, VT_ARRAY | VT_BSTR);
  EXPECT_TRUE(VariantToWStringVector(*empty.Get()).empty());
}

// The HRESULT that VariantToWStringVector throws for `list`; S_OK when it throws nothing.
HRESULT Refusal(const VARIANT& list) {
  try {
    VariantToWStringVector(list);
  } catch (const zr::ComError& error) {
    HRESULT hr = error.Result();
    return hr;
  }
  return S_OK;
}

TEST(TextConversions, MalformedListsAreRefusedWithTheirErrors) {
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  // A null BSTR owns no memory, so this plain VARIANT needs no clearing.
  text.bstrVal = nullptr;
  EXPECT_EQ(Refusal(text), E_INVALIDARG);

  // Each bound is an element count followed by a lower bound, giving two by two elements from
  // index 0.
  SAFEARRAYBOUND square[2] = {{2, 0}, {2, 0}};
  zr::Variant twoDimensionsHolder;
  VARIANT& twoDimensions = *twoDimensionsHolder.Get();
  twoDimensions.vt = VT_ARRAY | VT_BSTR;
  twoDimensions.parray = SafeArrayCreate(VT_BSTR, 2, square);
  // The element type is right here, so the number of dimensions alone causes the refusal.
  EXPECT_EQ(Refusal(twoDimensions), E_INVALIDARG);

  zr::Variant numbersHolder;
  VARIANT& numbers = *numbersHolder.Get();
  numbers.vt = VT_ARRAY | VT_I4;
  numbers.parray = SafeArrayCreateVector(VT_I4, 0, 2);
  // A well-formed vector of the wrong element type gets its own error code, distinct from the one
  // for a wrong shape.
  EXPECT_EQ(Refusal(numbers), DISP_E_BADVARTYPE);
}

}  // namespace
