// Frame headers and VARIANT encoding: round trips of every carried type, and the limits the
// receiver enforces before it allocates.
#include "platform/rpc/wire_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/com/com_values.h"
#include "platform/rpc/variant_codec.h"

namespace zr::rpc {
namespace {

// Interface pointers are out of scope here: refs are written as null and a non-null read fails.
class NoObjects final : public ObjectMarshaller {
 public:
  HRESULT WriteObject(WireWriter& out, IUnknown* unk, REFIID) override {
    if (unk) return E_NOINTERFACE;
    out.U8(0);
    return S_OK;
  }
  bool ReadObject(WireReader& in, REFIID, IUnknown** out) override {
    uint8_t tag = 1;
    *out = nullptr;
    return in.U8(&tag) && tag == 0;
  }
};

std::vector<uint8_t> Body(const WireWriter& w) {
  return std::vector<uint8_t>(w.Bytes().begin() + kFrameHeaderSize, w.Bytes().end());
}

TEST(FrameHeader, RoundTripsAndRefusesOversizedOrUnknownFrames) {
  uint8_t raw[kFrameHeaderSize];
  EncodeHeader(FrameHeader{123, FrameKind::kReply, Op::kGetIDsOfNames, 0x1122334455667788ull}, raw);
  FrameHeader back;
  ASSERT_TRUE(DecodeHeader(raw, &back));
  EXPECT_EQ(back.bodyLength, 123u);
  EXPECT_EQ(back.kind, FrameKind::kReply);
  EXPECT_EQ(back.op, Op::kGetIDsOfNames);
  EXPECT_EQ(back.callId, 0x1122334455667788ull);

  EncodeHeader(FrameHeader{kMaxFrameBody + 1, FrameKind::kRequest, Op::kInvoke, 1}, raw);
  EXPECT_FALSE(DecodeHeader(raw, &back));  // over 64 MiB
  EncodeHeader(FrameHeader{kMaxFrameBody, FrameKind::kRequest, Op::kInvoke, 1}, raw);
  EXPECT_TRUE(DecodeHeader(raw, &back));
  raw[4] = 9;
  EXPECT_FALSE(DecodeHeader(raw, &back));  // unknown kind
  raw[4] = 1;
  raw[6] = 1;
  EXPECT_FALSE(DecodeHeader(raw, &back));  // reserved bytes must be zero
}

// A writer reuses the buffers of the thread's earlier writers: whatever came before (frames of
// any size, writers alive at once, moves), each begins with the header alone and holds exactly
// what was written to it.
TEST(FrameWriter, EachWriterHoldsOnlyItsOwnBytesWhateverCameBefore) {
  auto expectOnly = [](const WireWriter& writer, uint32_t value) {
    ASSERT_EQ(writer.BodySize(), 4u);
    uint32_t read = 0;
    std::memcpy(&read, writer.Bytes().data() + kFrameHeaderSize, 4);
    EXPECT_EQ(read, value);
  };
  for (size_t before : {size_t{0}, size_t{3}, size_t{600}, size_t{5000}, size_t{200000}}) {
    SCOPED_TRACE(before);
    {
      WireWriter earlier;
      std::vector<uint8_t> filler(before, 0xAB);
      earlier.Raw(filler.data(), filler.size());
      ASSERT_TRUE(earlier.Finish(FrameKind::kRequest, Op::kInvoke, 1));
    }
    WireWriter first, second;  // alive at once: never the same buffer
    first.U32(1);
    second.U32(2);
    expectOnly(first, 1);
    expectOnly(second, 2);
    WireWriter moved(std::move(first));
    expectOnly(moved, 1);
    second = WireWriter();
    EXPECT_EQ(second.BodySize(), 0u);
    second.U32(3);
    expectOnly(second, 3);
    ASSERT_TRUE(second.Finish(FrameKind::kReply, Op::kInvoke, 9));
    FrameHeader header;
    ASSERT_TRUE(DecodeHeader(second.Bytes().data(), &header));
    EXPECT_EQ(header.bodyLength, 4u);
    EXPECT_EQ(header.callId, 9u);
  }
}

TEST(VariantCodec, RoundTripsScalarsStringsAndNestedArrays) {
  NoObjects objects;
  std::vector<VARIANT> values(6);
  for (auto& v : values) VariantInit(&v);
  values[0].vt = VT_I4;
  values[0].lVal = -42;
  values[1].vt = VT_R8;
  values[1].dblVal = 2.5;
  values[2].vt = VT_BOOL;
  values[2].boolVal = VARIANT_TRUE;
  values[3].vt = VT_BSTR;
  values[3].bstrVal = SysAllocString(u"日本語 text");
  values[4].vt = VT_ARRAY | VT_BSTR;
  values[4].parray = SafeArrayCreateVector(VT_BSTR, 1, 2);
  LONG index = 2;
  SafeArrayPutElement(values[4].parray, &index, Bstr(u"second").Get());
  values[5].vt = VT_ARRAY | VT_VARIANT;
  values[5].parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  index = 0;
  SafeArrayPutElement(values[5].parray, &index, &values[3]);

  for (VARIANT& v : values) {
    WireWriter w;
    ASSERT_EQ(WriteVariant(w, v, objects), S_OK);
    std::vector<uint8_t> body = Body(w);
    WireReader r(body.data(), body.size());
    VARIANT back;
    ASSERT_TRUE(ReadVariant(r, &back, objects));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.vt, v.vt);
    if (v.vt == VT_BSTR) {
      EXPECT_EQ(std::u16string(back.bstrVal), u"日本語 text");
    }
    if (v.vt == (VT_ARRAY | VT_BSTR)) {
      LONG lower = 0;
      SafeArrayGetLBound(back.parray, 1, &lower);
      EXPECT_EQ(lower, 1);
      Bstr element;
      index = 2;
      SafeArrayGetElement(back.parray, &index, element.ReleaseAndGetAddressOf());
      EXPECT_EQ(element.Text(), u"second");
    }
    if (v.vt == VT_I4) {
      EXPECT_EQ(back.lVal, -42);
    }
    if (v.vt == VT_R8) {
      EXPECT_EQ(back.dblVal, 2.5);
    }
    VariantClear(&back);
    VariantClear(&v);
  }
}

// Decodes a hand-made body; true when the reader accepts it.
bool Accepts(const std::vector<uint8_t>& body) {
  NoObjects objects;
  WireReader r(body.data(), body.size());
  VARIANT v;
  bool ok = ReadVariant(r, &v, objects);
  VariantClear(&v);
  return ok;
}

std::vector<uint8_t> Bytes(std::initializer_list<uint32_t> words16, std::vector<uint8_t> tail = {}) {
  std::vector<uint8_t> out;
  for (uint32_t w : words16) {
    out.push_back(static_cast<uint8_t>(w));
    out.push_back(static_cast<uint8_t>(w >> 8));
  }
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

TEST(VariantCodec, ReceiverRefusesMalformedInputBeforeAllocating) {
  // A BSTR claiming more bytes than the body holds.
  EXPECT_FALSE(Accepts(Bytes({VT_BSTR}, {0x10, 0, 0, 0, 'a', 0})));
  // An array of a billion I4 elements in a body of a few bytes: refused before SafeArrayCreate.
  EXPECT_FALSE(Accepts(Bytes({VT_ARRAY | VT_I4}, {1, 1, 0, 0x00, 0xCA, 0x9A, 0x3B, 0, 0, 0, 0})));
  // Two dimensions whose product overflows 32 bits.
  EXPECT_FALSE(Accepts(
      Bytes({VT_ARRAY | VT_UI1}, {1, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})));
  // Too many dimensions.
  EXPECT_FALSE(Accepts(Bytes({VT_ARRAY | VT_UI1}, {1, 9, 0})));
  // A type the wire does not carry, and a by-reference type inside a value.
  EXPECT_FALSE(Accepts(Bytes({VT_RECORD})));
  EXPECT_FALSE(Accepts(Bytes({VT_BYREF | VT_I4}, {0, 0, 0, 0})));
  // A truncated number.
  EXPECT_FALSE(Accepts(Bytes({VT_R8}, {0, 0, 0})));
  // VARIANT arrays nested deeper than the limit.
  std::vector<uint8_t> nested;
  for (int i = 0; i <= kMaxDepth + 1; ++i) {
    auto level = Bytes({VT_ARRAY | VT_VARIANT}, {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    nested.insert(nested.end(), level.begin(), level.end());
  }
  auto empty = Bytes({VT_EMPTY});
  nested.insert(nested.end(), empty.begin(), empty.end());
  EXPECT_FALSE(Accepts(nested));
  // An empty array is accepted whichever of its dimensions is the empty one.
  EXPECT_TRUE(
      Accepts(Bytes({VT_ARRAY | VT_I4}, {1, 2, 0, 0x00, 0xCA, 0x9A, 0x3B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
  EXPECT_TRUE(
      Accepts(Bytes({VT_ARRAY | VT_I4}, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xCA, 0x9A, 0x3B, 0, 0, 0, 0})));
  // The same nesting within the limit is accepted.
  std::vector<uint8_t> shallow;
  for (int i = 0; i < 3; ++i) {
    auto level = Bytes({VT_ARRAY | VT_VARIANT}, {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    shallow.insert(shallow.end(), level.begin(), level.end());
  }
  shallow.insert(shallow.end(), empty.begin(), empty.end());
  EXPECT_TRUE(Accepts(shallow));
}

TEST(VariantCodec, AnArrayOfATypeNotCarriedIsRefusedEvenWhenAbsentAndNothingLeaks) {
  // A VARIANT array whose first element is a string and whose last is an absent array of
  // currency values (a type arrays do not carry): the whole value is refused, and the string
  // decoded before is freed (LeakSanitizer sees it otherwise).
  auto body = Bytes({VT_ARRAY | VT_VARIANT}, {1, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0});
  auto text = Bytes({VT_BSTR}, {4, 0, 0, 0, 'a', 0, 'b', 0});
  auto absent = Bytes({VT_ARRAY | VT_CY}, {0});
  body.insert(body.end(), text.begin(), text.end());
  body.insert(body.end(), absent.begin(), absent.end());
  EXPECT_FALSE(Accepts(body));
  EXPECT_FALSE(Accepts(absent));
  EXPECT_FALSE(Accepts(Bytes({VT_ARRAY | VT_DATE}, {0})));
  // An absent array of a carried type is a null array.
  EXPECT_TRUE(Accepts(Bytes({VT_ARRAY | VT_I4}, {0})));
}

// An array of `count` VT_EMPTY variants: 2 bytes each on the wire, a whole VARIANT in memory.
std::vector<uint8_t> EmptyVariants(uint32_t count) {
  auto body = Bytes({VT_ARRAY | VT_VARIANT}, {1, 1, 0});
  for (int shift = 0; shift < 32; shift += 8) body.push_back(static_cast<uint8_t>(count >> shift));
  body.insert(body.end(), 4, 0);
  body.insert(body.end(), 2 * size_t{count}, 0);
  return body;
}

// A BSTR of 1024 bytes.
std::vector<uint8_t> LongText() {
  std::vector<uint8_t> text{0, 4, 0, 0};
  text.insert(text.end(), 1024, 'x');
  return Bytes({VT_BSTR}, text);
}

TEST(VariantCodec, DecodedMemoryIsBoundedNotOnlyTheBodySize) {
  NoObjects objects;
  struct Case {
    std::vector<uint8_t> body;
    uint64_t allowance;
    bool accepted;
  } cases[] = {
      {EmptyVariants(1000), 1000 * sizeof(VARIANT) + 4096, true},
      {EmptyVariants(1000), 1000 * sizeof(VARIANT) - 1, false},
      {LongText(), 2048, true},
      {LongText(), 1000, false},
  };
  for (Case& c : cases) {
    WireReader r(c.body.data(), c.body.size(), c.allowance);
    VARIANT v;
    EXPECT_EQ(ReadVariant(r, &v, objects), c.accepted) << c.body.size() << " " << c.allowance;
    VariantClear(&v);
  }
  // With the default allowance: 12 MB on the wire that would take 150 MB of VARIANTs in memory.
  EXPECT_FALSE(Accepts(EmptyVariants(6u << 20)));
}

}  // namespace
}  // namespace zr::rpc
