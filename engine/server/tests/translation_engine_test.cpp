// Tests of the translation engine object: its interfaces, its version and language names, its
// error-info support and its module lock.
#include "engine/server/translation_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/server/server_module.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"

namespace {

std::u16string Text(BSTR value) { return value ? std::u16string(value, SysStringLen(value)) : std::u16string(); }

class TranslationEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
  void TearDown() override { CoUninitialize(); }

  zr::ComPtr<TranslationEngine> engine_ = zr::MakeObject<TranslationEngine>();
};

TEST_F(TranslationEngineTest, GivesItsVersionAndLanguageNames) {
  zr::ComPtr<ITranslationEngine2> engine2;
  ASSERT_EQ(engine_.As(&engine2), S_OK);
  struct Case {
    HRESULT (ITranslationEngine2::*get)(BSTR*);
    const char16_t* expected;
  } cases[] = {
      {&ITranslationEngine2::get_ShortVersionString, u"8.0.6.1208"},
      {&ITranslationEngine2::get_LongVersionString, u"Verbatrix [8.0.6.1208]"},
      {&ITranslationEngine2::get_SourceLanguageName, u"English"},
      {&ITranslationEngine2::get_TargetLanguageName, u"Japanese"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected, c.expected + std::char_traits<char16_t>::length(c.expected)));
    BSTR value = nullptr;
    ASSERT_EQ((engine2.Get()->*c.get)(&value), S_OK);
    EXPECT_EQ(Text(value), c.expected);
    SysFreeString(value);
    EXPECT_EQ((engine2.Get()->*c.get)(nullptr), E_POINTER);
  }
}

TEST_F(TranslationEngineTest, AnswersThePropertiesThroughItsDispatchInterface) {
  zr::ComPtr<ITranslationEngine2> engine2;
  ASSERT_EQ(engine_.As(&engine2), S_OK);
  LPOLESTR name = const_cast<LPOLESTR>(u"LongVersionString");
  DISPID id = 0;
  ASSERT_EQ(engine2->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 102);
  DISPPARAMS none{};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(engine2->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(Text(result.bstrVal), u"Verbatrix [8.0.6.1208]");
  VariantClear(&result);
}

TEST_F(TranslationEngineTest, AnswersTheEngineInterfacesUnderOneIdentity) {
  zr::ComPtr<IUnknown> identity;
  ASSERT_EQ(engine_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf())), S_OK);
  for (const IID& iid : {IID_ITranslationEngine3, IID_ITranslationEngine2, IID_ITranslationEngine, IID_IDispatch,
                         IID_ISupportErrorInfo}) {
    zr::ComPtr<IUnknown> itf;
    ASSERT_EQ(engine_->QueryInterface(iid, reinterpret_cast<void**>(itf.GetAddressOf())), S_OK);
    zr::ComPtr<IUnknown> back;
    ASSERT_EQ(itf->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(back.GetAddressOf())), S_OK);
    EXPECT_EQ(back.Get(), identity.Get());
  }
  // The object's IDispatch is that of its default interface.
  zr::ComPtr<IDispatch> dispatch;
  ASSERT_EQ(engine_.As(&dispatch), S_OK);
  LPOLESTR name = const_cast<LPOLESTR>(u"ShallowClone");
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 111);
}

TEST_F(TranslationEngineTest, AnswersNoServiceInterfaceYet) {
  for (const IID& iid : {IID_IAlternateWord3, IID_ISentenceEndFinder, IID_IAlternateTranslation2,
                         IID_IScanForUndefinedWords, IID_IPOSSettingRegistry, IID_ITranslationContextProducer,
                         IID_IZorvanderFileAnalyzer, IID_IDictionaryBrowsingFinder}) {
    void* itf = nullptr;
    EXPECT_EQ(engine_->QueryInterface(iid, &itf), E_NOINTERFACE);
    EXPECT_EQ(itf, nullptr);
  }
}

TEST_F(TranslationEngineTest, MethodsWithoutTheirServicesAnswerNotImplemented) {
  zr::ComPtr<ITranslationEngine3> engine3;
  ASSERT_EQ(engine_.As(&engine3), S_OK);
  IDispatch* clone = nullptr;
  EXPECT_EQ(engine3->ShallowClone(&clone), E_NOTIMPL);
  IDispatch* preferences = nullptr;
  EXPECT_EQ(engine3->get_Preferences(&preferences), E_NOTIMPL);
  BSTR translated = nullptr;
  EXPECT_EQ(engine3->Translate(nullptr, &translated), E_NOTIMPL);
  zr::ComPtr<ITranslationEngine> engine1;
  ASSERT_EQ(engine_.As(&engine1), S_OK);
  EXPECT_EQ(engine1->GetDefaultPreferences(&preferences), E_NOTIMPL);
}

TEST_F(TranslationEngineTest, SupportsErrorInfoOnlyForTheFirstEngineInterface) {
  zr::ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(engine_.As(&support), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITranslationEngine), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITranslationEngine3), S_FALSE);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITranslationEngine2), S_FALSE);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST_F(TranslationEngineTest, HoldsOneModuleLockForItsLife) {
  LONG before = ServerModule::Instance().LockCount();
  {
    zr::ComPtr<TranslationEngine> second = zr::MakeObject<TranslationEngine>();
    EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1);
    zr::ComPtr<ITranslationEngine2> extra;
    ASSERT_EQ(second.As(&extra), S_OK);
    EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1);
  }
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

TEST_F(TranslationEngineTest, IsCreatedThroughTheServerClassFactory) {
  auto factory = zr::MakeObject<ServerClassFactory<TranslationEngine>>();
  zr::ComPtr<ITranslationEngine2> made;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITranslationEngine2, reinterpret_cast<void**>(made.GetAddressOf())),
            S_OK);
  BSTR name = nullptr;
  ASSERT_EQ(made->get_SourceLanguageName(&name), S_OK);
  EXPECT_EQ(Text(name), u"English");
  SysFreeString(name);
  void* refused = nullptr;
  EXPECT_EQ(factory->CreateInstance(engine_->Identity(), IID_IUnknown, &refused), CLASS_E_NOAGGREGATION);
}

}  // namespace
