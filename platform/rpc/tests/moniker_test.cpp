// File, class, item and composite monikers: equality, display names and their keys.
#include "platform/rpc/moniker.h"

#include <gtest/gtest.h>

#include "platform/com/com_ptr.h"
#include "platform/com/memory.h"

namespace zr::rpc {
namespace {

// Builds monikers through the creation functions and checks what a caller can observe: equality,
// hash, kind, display name and the round trip through a key. Each test starts from the
// class-and-file composite that FileClass makes, and the tests share no mutable state.
constexpr CLSID kClass = MakeGuid("7C8D44A0-39FE-11D3-8FF2-000000000000");

// The class goes on the left and the file on the right; FALSE lets ComposeWith fall back to a
// generic composite.
ComPtr<IMoniker> FileClass(const char16_t* path) {
  ComPtr<IMoniker> cls, file, both;
  EXPECT_EQ(CreateClassMoniker(kClass, cls.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(CreateFileMoniker(path, file.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(cls->ComposeWith(file.Get(), FALSE, both.ReleaseAndGetAddressOf()), S_OK);
  return both;
}

std::u16string DisplayName(IMoniker* m) {
  LPOLESTR name = nullptr;
  EXPECT_EQ(m->GetDisplayName(nullptr, nullptr, &name), S_OK);
  std::u16string text = name;
  // The caller owns the returned name, so it is copied first and then freed with the task
  // allocator.
  CoTaskMemFree(name);
  return text;
}

TEST(Moniker, CompositesOfEqualPartsAreEqualAndOthersAreNot) {
  ComPtr<IMoniker> a = FileClass(u"/home/u/dict.zru"), b = FileClass(u"/home/u/dict.zru");
  ComPtr<IMoniker> other = FileClass(u"/home/u/Dict.zru");
  EXPECT_EQ(a->IsEqual(b.Get()), S_OK);
  EXPECT_EQ(a->IsEqual(other.Get()), S_FALSE);  // paths are case-sensitive
  EXPECT_EQ(a->IsEqual(nullptr), S_FALSE);
  DWORD ha = 0, hb = 0, kind = 0;
  a->Hash(&ha);
  b->Hash(&hb);
  // Equal monikers must hash alike; unequal ones may collide, so the hash of the other moniker is
  // not compared.
  EXPECT_EQ(ha, hb);
  a->IsSystemMoniker(&kind);
  EXPECT_EQ(kind, MKSYS_GENERICCOMPOSITE);
  // The class moniker alone differs from its composite.
  ComPtr<IMoniker> cls;
  CreateClassMoniker(kClass, cls.ReleaseAndGetAddressOf());
  EXPECT_EQ(cls->IsEqual(a.Get()), S_FALSE);
}

TEST(Moniker, DisplayNamesFollowTheKindOfEachPart) {
  // The composite's name is its parts' names joined left to right with nothing added between them.
  EXPECT_EQ(DisplayName(FileClass(u"/d/x.zru").Get()), u"clsid:7C8D44A0-39FE-11D3-8FF2-000000000000:/d/x.zru");
  ComPtr<IMoniker> item;
  ASSERT_EQ(CreateItemMoniker(u"!", u"{55BCD650-5D13-11D1-8ADE-00A024D1ED2D}", item.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(DisplayName(item.Get()), u"!{55BCD650-5D13-11D1-8ADE-00A024D1ED2D}");
  ComPtr<IMoniker> none;
  EXPECT_EQ(CreateFileMoniker(u"", none.ReleaseAndGetAddressOf()), MK_E_SYNTAX);
}

TEST(Moniker, KeysRebuildEqualMonikersAndMalformedKeysAreRefused) {
  ComPtr<IMoniker> item, composite;
  CreateItemMoniker(u"!", u"x:y", item.ReleaseAndGetAddressOf());
  // The left part is itself a composite, so the key has to carry three parts, including a space in
  // the path and a colon in the item.
  CreateGenericComposite(FileClass(u"/a b/c").Get(), item.Get(), composite.ReleaseAndGetAddressOf());
  std::u16string key;
  ASSERT_TRUE(MonikerKey(composite.Get(), &key));
  ComPtr<IMoniker> rebuilt;
  ASSERT_EQ(MonikerFromKey(key, rebuilt.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(rebuilt->IsEqual(composite.Get()), S_OK);
  for (const char16_t* bad : {u"", u"Z1:a", u"F", u"F9:abc", u"F2x:ab", u"C3:abc", u"I1:x", u"I5:9:abc"}) {
    EXPECT_EQ(MonikerFromKey(bad, rebuilt.ReleaseAndGetAddressOf()), E_INVALIDARG) << std::string(bad, bad + 0);
  }
}

}  // namespace
}  // namespace zr::rpc
