// The VARIANT types the dictionary browsing interfaces carry between processes: single floats,
// unsigned longs, error codes, and arrays of strings, VARIANTs, IDispatch and IUnknown pointers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/rpc/variant_codec.h"
#include "platform/rpc/wire_format.h"

namespace zr::rpc {
namespace {

// Objects travel as their position in a table of this side; reading gives the same object back.
class TableObjects final : public ObjectMarshaller {
 public:
  HRESULT WriteObject(WireWriter& out, IUnknown* unk, REFIID) override {
    // A null pointer takes a slot too, so its index stays valid and reads back as null.
    objects_.emplace_back(unk);
    out.U32(static_cast<uint32_t>(objects_.size() - 1));
    return S_OK;
  }
  bool ReadObject(WireReader& in, REFIID want, IUnknown** out) override {
    uint32_t index = 0;
    *out = nullptr;
    if (!in.U32(&index) || index >= objects_.size()) return false;
    // A slot holding null is a good read that leaves *out null, unlike an index past the table,
    // which fails.
    if (!objects_[index]) return true;
    return SUCCEEDED(objects_[index]->QueryInterface(want, reinterpret_cast<void**>(out)));
  }

 private:
  std::vector<ComPtr<IUnknown>> objects_;
};

// A stub whose methods all refuse, since the array test compares object identity and calls none of
// them.
class PlainDispatch : public ComObject<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

// Encodes and decodes one VARIANT into `back`.
void RoundTrip(const VARIANT& v, TableObjects& objects, Variant& back) {
  WireWriter w;
  EXPECT_EQ(WriteVariant(w, v, objects), S_OK);
  // The writer's bytes start with room for the frame header, which ReadVariant does not expect, so
  // the body is copied from behind it.
  const std::vector<uint8_t> body(w.Bytes().begin() + kFrameHeaderSize, w.Bytes().end());
  WireReader r(body.data(), body.size());
  EXPECT_TRUE(ReadVariant(r, back.ReleaseAndGetAddressOf(), objects));
  // Bytes left over would mean that writer and reader disagree on the length of the encoding.
  EXPECT_TRUE(r.AtEnd());
}

TEST(BrowsingTypes, ScalarsKeepTheirTypeAndValue) {
  TableObjects objects;
  VARIANT f, u, e;
  VariantInit(&f);
  VariantInit(&u);
  VariantInit(&e);
  f.vt = VT_R4;
  // -0.75 is exact in binary, so the test can compare for equality without a tolerance.
  f.fltVal = -0.75f;
  u.vt = VT_UI4;
  // Above 2147483647, the largest signed 32-bit value, so the value needs the full unsigned range.
  u.ulVal = 4000000000u;
  e.vt = VT_ERROR;
  e.scode = static_cast<SCODE>(0x80040201);
  Variant fb, ub, eb;
  RoundTrip(f, objects, fb);
  RoundTrip(u, objects, ub);
  RoundTrip(e, objects, eb);
  EXPECT_EQ(fb.Get()->vt, VT_R4);
  EXPECT_EQ(fb.Get()->fltVal, -0.75f);
  EXPECT_EQ(ub.Get()->vt, VT_UI4);
  EXPECT_EQ(ub.Get()->ulVal, 4000000000u);
  EXPECT_EQ(eb.Get()->vt, VT_ERROR);
  EXPECT_EQ(eb.Get()->scode, static_cast<SCODE>(0x80040201));
}

TEST(BrowsingTypes, ArraysOfObjectsAndVariantsArriveElementByElement) {
  TableObjects objects;
  auto first = MakeObject<PlainDispatch>();
  auto second = MakeObject<PlainDispatch>();
  for (VARTYPE element : {VARTYPE(VT_DISPATCH), VARTYPE(VT_UNKNOWN)}) {
    VARIANT list;
    VariantInit(&list);
    list.vt = VT_ARRAY | element;
    list.parray = SafeArrayCreateVector(element, 0, 3);
    // The null in the middle checks that an empty element keeps its place between two objects.
    IUnknown* items[] = {first->Identity(), nullptr, second->Identity()};
    for (LONG i = 0; i < 3; ++i) {
      // For interface elements the call takes the pointer itself, not its address, and the array
      // adds its own reference.
      ASSERT_EQ(SafeArrayPutElement(list.parray, &i, items[i]), S_OK);
    }
    Variant back;
    RoundTrip(list, objects, back);
    ASSERT_EQ(back.Get()->vt, VT_ARRAY | element);
    for (LONG i = 0; i < 3; ++i) {
      IUnknown* item = nullptr;
      ASSERT_EQ(SafeArrayGetElement(back.Get()->parray, &i, &item), S_OK);
      // Each object comes back as itself.
      ComPtr<IUnknown> identity;
      // COM promises a stable pointer per object just for IUnknown, so the element, an IDispatch
      // in the first pass, is queried before it is compared.
      if (item) item->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf()));
      EXPECT_EQ(identity.Get(), items[i]);
      // SafeArrayGetElement added a reference for the caller, which is given back here.
      if (item) item->Release();
    }
    VariantClear(&list);
  }

  VARIANT variants;
  VariantInit(&variants);
  variants.vt = VT_ARRAY | VT_VARIANT;
  variants.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  VARIANT text, number;
  VariantInit(&text);
  VariantInit(&number);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"名詞");
  number.vt = VT_R4;
  number.fltVal = 0.5f;
  LONG i = 0;
  // Storing a VARIANT copies it, string included, so `text` still owns its own BSTR and is cleared
  // separately at the end.
  SafeArrayPutElement(variants.parray, &i, &text);
  i = 1;
  SafeArrayPutElement(variants.parray, &i, &number);
  Variant back;
  RoundTrip(variants, objects, back);
  VARIANT element;
  VariantInit(&element);
  i = 0;
  ASSERT_EQ(SafeArrayGetElement(back.Get()->parray, &i, &element), S_OK);
  EXPECT_EQ(BstrText(element.bstrVal), u"名詞");
  // The element read out is a copy with its own string, freed before the variable is reused for
  // index 1.
  VariantClear(&element);
  i = 1;
  ASSERT_EQ(SafeArrayGetElement(back.Get()->parray, &i, &element), S_OK);
  EXPECT_EQ(element.vt, VT_R4);
  EXPECT_EQ(element.fltVal, 0.5f);
  VariantClear(&text);
  VariantClear(&variants);
}

}  // namespace
}  // namespace zr::rpc
