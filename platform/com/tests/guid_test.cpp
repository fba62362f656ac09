// GUID literals, text form and comparison.
#include "platform/com/guid.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <unordered_set>

#include "platform/com/memory.h"

namespace {

// Checks GUIDs parsed at compile time, the conversion to and from text at run time, and newly
// created ones. Literals may come with or without braces, while CLSIDFromString insists on them;
// both accept either letter case, and output is in upper case with braces.
constexpr GUID kSample = zr::MakeGuid("{00020400-0000-0000-C000-000000000046}");
static_assert(kSample.Data1 == 0x00020400 && kSample.Data4[0] == 0xC0 && kSample.Data4[7] == 0x46);
static_assert(zr::MakeGuid("00020400-0000-0000-C000-000000000046") == kSample);

std::u16string Text(REFGUID g) {
  // The text is 38 characters long with its braces, and the terminator makes 39, which is also the
  // count returned.
  OLECHAR buffer[39];
  EXPECT_EQ(StringFromGUID2(g, buffer, 39), 39);
  return buffer;
}

TEST(Guid, TextRoundTripsInUpperCaseWithBraces) {
  constexpr GUID g = zr::MakeGuid("1cf2b120-547d-101b-8e65-08002b2bd119");
  EXPECT_EQ(Text(g), u"{1CF2B120-547D-101B-8E65-08002B2BD119}");
  CLSID parsed;
  ASSERT_EQ(CLSIDFromString(u"{1cf2b120-547D-101B-8e65-08002B2BD119}", &parsed), S_OK);
  EXPECT_EQ(parsed, g);
  LPOLESTR allocated = nullptr;
  ASSERT_EQ(StringFromCLSID(g, &allocated), S_OK);
  EXPECT_EQ(std::u16string(allocated), Text(g));
  CoTaskMemFree(allocated);
}

TEST(Guid, MalformedTextIsRefused) {
  const char16_t* bad[] = {
      u"",
      u"1CF2B120-547D-101B-8E65-08002B2BD119",     // no braces
      u"{1CF2B120-547D-101B-8E65-08002B2BD11}",    // short
      u"{1CF2B120-547D-101B-8E65-08002B2BD1199}",  // long
      u"{1CF2B120-547D-101B-8E6508-002B2BD119}",   // misplaced dash
      u"{1CF2B12G-547D-101B-8E65-08002B2BD119}",   // not hex
      u"{1CF2B120-547D-101B-8E65-08002B2BD119",    // unterminated
  };
  for (size_t i = 0; i < std::size(bad); ++i) {
    const char16_t* text = bad[i];
    // Starts as a real GUID, so the check for GUID_NULL proves that a failed parse clears the
    // result.
    CLSID clsid = kSample;
    EXPECT_EQ(CLSIDFromString(text, &clsid), CO_E_CLASSSTRING) << "case " << i;
    EXPECT_EQ(clsid, GUID_NULL);
    IID iid;
    EXPECT_EQ(IIDFromString(text, &iid), E_INVALIDARG);
  }
}

TEST(Guid, BufferTooSmallWritesNothing) {
  // One short of the 39 needed, so there is no room for the terminator.
  OLECHAR buffer[38] = {u'x'};
  EXPECT_EQ(StringFromGUID2(kSample, buffer, 38), 0);
  EXPECT_EQ(buffer[0], u'x');
}

TEST(Guid, FreshGuidsAreVersionFourAndDistinct) {
  std::unordered_set<GUID> seen;
  for (int i = 0; i < 100; ++i) {
    GUID g;
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    // The top four bits of Data3 hold the version; the top two bits of Data4[0] must be binary 10,
    // the standard variant.
    EXPECT_EQ(g.Data3 >> 12, 4);
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
    EXPECT_TRUE(seen.insert(g).second);
  }
}

}  // namespace
