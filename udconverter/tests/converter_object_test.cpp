// The converter's automation object made by its class object, plain and aggregated into an outer
// object of the caller's.
#include "udconverter/converter_object.h"

#include <gtest/gtest.h>

#include "platform/com/activation.h"
#include "platform/com/com_values.h"

namespace wordferry {
namespace {

using zr::ComPtr;

// The server module's lock count (each converter object holds one lock).
LONG ModuleLocks() {
  ServerModule::Instance().Lock();
  return ServerModule::Instance().Unlock();
}

// An object of the caller's that aggregates a converter: it hands out the converter's interface
// as its own.
class Outer : public zr::ComObject<IUnknown> {
 public:
  HRESULT Aggregate(IClassFactory* factory) {
    return factory->CreateInstance(Identity(), IID_IUnknown, inner_.ReleaseAndGetVoidAddress());
  }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualGUID(riid, IID_IUserDictImporter2) && inner_) return inner_->QueryInterface(riid, ppv);
    return ComObject::QueryInterface(riid, ppv);
  }

 private:
  ComPtr<IUnknown> inner_;
};

class ConverterObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
  void TearDown() override { CoUninitialize(); }

  ComPtr<ConverterClassFactory> factory_ = zr::MakeObject<ConverterClassFactory>();
};

TEST_F(ConverterObjectTest, AnAggregatedConverterAnswersThroughItsOuterObject) {
  const LONG locks = ModuleLocks();
  auto outer = zr::MakeObject<Outer>();
  ComPtr<IUnknown> refused;
  EXPECT_EQ(factory_->CreateInstance(outer->Identity(), IID_IUserDictImporter2, refused.ReleaseAndGetVoidAddress()),
            CLASS_E_NOAGGREGATION);
  EXPECT_FALSE(refused);
  ASSERT_EQ(outer->Aggregate(factory_.Get()), S_OK);
  EXPECT_EQ(ModuleLocks(), locks + 1);

  ComPtr<IUserDictImporter2> importer;
  ASSERT_EQ(outer->QueryInterface(IID_IUserDictImporter2, importer.ReleaseAndGetVoidAddress()), S_OK);
  // The converter's interface has the outer object's identity and counts its references.
  ComPtr<IUnknown> identity;
  ASSERT_EQ(importer->QueryInterface(IID_IUnknown, identity.ReleaseAndGetVoidAddress()), S_OK);
  EXPECT_EQ(identity.Get(), outer->Identity());
  identity.Reset();
  const ULONG outerCount = outer->AddRef();
  outer->Release();
  EXPECT_EQ(importer->AddRef(), outerCount);
  importer->Release();
  zr::Bstr missing(u"/nonexistent/old.zru");
  EXPECT_EQ(importer->CanConvert(missing.Get()), E_FAIL);

  // The last reference to the outer object takes the converter with it.
  importer.Reset();
  outer.Reset();
  EXPECT_EQ(ModuleLocks(), locks);
}

TEST_F(ConverterObjectTest, APlainConverterIsItsOwnIdentity) {
  ComPtr<IUserDictImporter2> importer;
  ASSERT_EQ(factory_->CreateInstance(nullptr, IID_IUserDictImporter2, importer.ReleaseAndGetVoidAddress()), S_OK);
  ComPtr<IUnknown> identity, again;
  ASSERT_EQ(importer->QueryInterface(IID_IUnknown, identity.ReleaseAndGetVoidAddress()), S_OK);
  ASSERT_EQ(identity->QueryInterface(IID_IUserDictImporter2, again.ReleaseAndGetVoidAddress()), S_OK);
  EXPECT_EQ(static_cast<IUnknown*>(again.Get()), static_cast<IUnknown*>(importer.Get()));
}

}  // namespace
}  // namespace wordferry
