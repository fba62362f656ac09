// Reference counting and QueryInterface rules of objects built on zr::ComObject, and zr::ComPtr.
#include "platform/com/com_object.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Checks that an object built from a list of interfaces keeps one identity and one reference
// count, whichever interface a caller holds. Sample lists IBeta and IGamma; IAlpha is reached
// through the Parent alias of IBeta. Its constructor and destructor move g_live, so a test sees
// the destruction itself and not just a returned count. Query hands out raw pointers that own a
// reference, which the tests release by hand, while the ComPtr tests follow the same count through
// copies, moves and hand-overs.
struct IAlpha : IUnknown {
  static constexpr IID iid = zr::MakeGuid("{6A1E0001-0000-4000-8000-000000000001}");
  using Parent = IUnknown;
  virtual int Alpha() = 0;
};
struct IBeta : IAlpha {  // extends IAlpha: QueryInterface(IAlpha) must find it through IBeta
  static constexpr IID iid = zr::MakeGuid("6A1E0002-0000-4000-8000-000000000001");
  using Parent = IAlpha;
  virtual int Beta() = 0;
};
struct IGamma : IUnknown {
  static constexpr IID iid = zr::MakeGuid("6A1E0003-0000-4000-8000-000000000001");
  using Parent = IUnknown;
  virtual int Gamma() = 0;
};
constexpr IID IID_Unimplemented = zr::MakeGuid("6A1E00FF-0000-4000-8000-000000000001");

// A plain int is enough: Sample objects are created and destroyed on the main thread, and the
// thread test joins its workers before the last Release.
int g_live = 0;

class Sample : public zr::ComObject<IBeta, IGamma> {
 public:
  Sample() { ++g_live; }
  ~Sample() override { --g_live; }
  int Alpha() override { return 1; }
  int Beta() override { return 2; }
  int Gamma() override { return 3; }
};

IUnknown* Query(IUnknown* from, REFIID iid) {
  // Starts as a junk non-null value, so a failing call that leaves the out-parameter untouched is
  // caught below.
  void* out = reinterpret_cast<void*>(0x1);
  HRESULT hr = from->QueryInterface(iid, &out);
  if (FAILED(hr)) {
    EXPECT_EQ(out, nullptr) << "a failed QueryInterface must null its out-parameter";
    return nullptr;
  }
  return static_cast<IUnknown*>(out);
}

TEST(ComObject, EveryInterfaceGivesTheSameIdentity) {
  zr::ComPtr<Sample> object = zr::MakeObject<Sample>();
  const IID all[] = {IID_IUnknown, IAlpha::iid, IBeta::iid, IGamma::iid};
  IUnknown* identity = Query(object.Get()->Identity(), IID_IUnknown);
  ASSERT_NE(identity, nullptr);
  for (const IID& from : all) {
    IUnknown* itf = Query(identity, from);
    ASSERT_NE(itf, nullptr);
    // A successful Query adds a reference, so each one needs its own Release on that pointer.
    IUnknown* again = Query(itf, IID_IUnknown);
    EXPECT_EQ(again, identity);
    again->Release();
    // Symmetric and transitive: every interface reaches every other one.
    for (const IID& to : all) {
      IUnknown* other = Query(itf, to);
      ASSERT_NE(other, nullptr);
      IUnknown* back = Query(other, from);
      ASSERT_NE(back, nullptr);
      back->Release();
      other->Release();
    }
    itf->Release();
  }
  identity->Release();
}

TEST(ComObject, ParentInterfacesAreReachedThroughTheListedOne) {
  zr::ComPtr<Sample> object = zr::MakeObject<Sample>();
  auto alpha = zr::QueryAs<IAlpha>(static_cast<IGamma*>(object.Get()));
  ASSERT_TRUE(alpha);
  EXPECT_EQ(alpha->Alpha(), 1);
  auto beta = zr::QueryAs<IBeta>(alpha.Get());
  ASSERT_TRUE(beta);
  EXPECT_EQ(static_cast<IAlpha*>(beta.Get()), alpha.Get()) << "IAlpha is the IAlpha part of IBeta";
}

TEST(ComObject, UnknownInterfaceIsRefusedAndLeavesTheCountAlone) {
  // A new object starts with one reference and no ComPtr here owns it, so the Release below must
  // return 0 and destroy it. A reference leaked by the refused query would make it return 1.
  Sample* raw = new Sample;
  EXPECT_EQ(Query(raw->Identity(), IID_Unimplemented), nullptr);
  void** nullOut = nullptr;
  EXPECT_EQ(raw->QueryInterface(IID_IUnknown, nullOut), E_POINTER);
  EXPECT_EQ(raw->Release(), 0u);
  EXPECT_EQ(g_live, 0);
}

TEST(ComObject, CountsAreAtomicAcrossThreads) {
  Sample* raw = new Sample;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([raw] {
      for (int i = 0; i < 10000; ++i) {
        raw->AddRef();
        raw->Release();
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(g_live, 1);
  EXPECT_EQ(raw->Release(), 0u);
  EXPECT_EQ(g_live, 0);
}

TEST(ComPtr, OwnsExactlyOneReference) {
  {
    zr::ComPtr<Sample> a = zr::MakeObject<Sample>();
    zr::ComPtr<Sample> b = a;             // copy adds one
    zr::ComPtr<Sample> c = std::move(b);  // move adds none
    EXPECT_FALSE(b);
    zr::ComPtr<IGamma> gamma;
    ASSERT_EQ(a.As(&gamma), S_OK);
    EXPECT_EQ(gamma->Gamma(), 3);
    IGamma* raw = nullptr;
    ASSERT_EQ(gamma.CopyTo(&raw), S_OK);
    // The move emptied b, so before this call the owners are a, c, gamma and raw: 4 references, of
    // which 3 remain.
    EXPECT_EQ(raw->Release(), 3u) << "a, c and gamma still hold references";
    // Leaves a and gamma as owners, so the object must still be alive.
    c = nullptr;
    EXPECT_EQ(g_live, 1);
  }
  EXPECT_EQ(g_live, 0);
}

TEST(ComPtr, DetachAndAdoptHandOverTheReference) {
  zr::ComPtr<Sample> a = zr::MakeObject<Sample>();
  Sample* raw = a.Detach();
  EXPECT_FALSE(a);
  EXPECT_EQ(g_live, 1);
  { auto b = zr::ComPtr<Sample>::Adopt(raw); }
  EXPECT_EQ(g_live, 0);
}

}  // namespace
