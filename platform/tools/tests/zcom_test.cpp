// zcom against an automation object registered in the test's own process: arguments, results,
// properties and the errors it reports.
#include "platform/tools/zcom.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_values.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

namespace zr {
namespace {

constexpr CLSID kClsid = MakeGuid("3F2A9C10-6B7D-4E21-9A55-0C1D2E3F4A01");

// A late-bound object: Add(a, b), Join(a, b) as text, the property Name, Words (an array) and
// Fail (an exception with a description).
class Calculator final : public ComObject<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    static const char16_t* known[] = {u"Add", u"Join", u"Name", u"Words", u"Fail"};
    for (DISPID i = 0; i < 5; ++i) {
      if (std::u16string(names[0]) == known[i]) {
        *ids = i + 1;
        return S_OK;
      }
    }
    *ids = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* result, EXCEPINFO* excep,
                 UINT* argErr) override {
    auto text = [](const VARIANT& v) {
      VARIANT t;
      VariantInit(&t);
      VariantChangeType(&t, &v, 0, VT_BSTR);
      std::u16string s = t.bstrVal ? t.bstrVal : u"";
      VariantClear(&t);
      return s;
    };
    switch (id) {
      case 1: {
        if (p->cArgs != 2) return DISP_E_BADPARAMCOUNT;
        VARIANT a, b;
        VariantInit(&a);
        VariantInit(&b);
        if (FAILED(VariantChangeType(&a, &p->rgvarg[1], 0, VT_I4))) {
          *argErr = 1;
          return DISP_E_TYPEMISMATCH;
        }
        if (FAILED(VariantChangeType(&b, &p->rgvarg[0], 0, VT_I4))) {
          *argErr = 0;
          return DISP_E_TYPEMISMATCH;
        }
        result->vt = VT_I4;
        result->lVal = a.lVal + b.lVal;
        return S_OK;
      }
      case 2:
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString((text(p->rgvarg[1]) + u"|" + text(p->rgvarg[0])).c_str());
        return S_OK;
      case 3:
        if (flags & DISPATCH_PROPERTYPUT) {
          name_ = text(p->rgvarg[0]);
          return S_OK;
        }
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(name_.c_str());
        return S_OK;
      case 4: {
        result->vt = VT_ARRAY | VT_BSTR;
        result->parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
        const char16_t* words[] = {u"alpha", u"beta"};
        for (LONG i = 0; i < 2; ++i) {
          SafeArrayPutElement(result->parray, &i, zr::Bstr(words[i]).Get());
        }
        return S_OK;
      }
      case 5:
        *excep = EXCEPINFO{};
        excep->bstrDescription = SysAllocString(u"the dictionary is locked");
        excep->scode = STG_E_LOCKVIOLATION;
        return DISP_E_EXCEPTION;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::u16string name_ = u"calc";
};

class ZcomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"Zorvander.Calculator\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    OLECHAR text[39];
    StringFromGUID2(kClsid, text, 39);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    RegCloseKey(key);
    auto factory = MakeObject<ClassFactory<Calculator>>();
    ASSERT_EQ(CoRegisterClassObject(kClsid, factory->Identity(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
  }
  void TearDown() override {
    CoRevokeClassObject(cookie_);
    CoUninitialize();
  }

  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RunComTool(args, out_, err_);
  }

  TemporaryRegistry registry_;
  DWORD cookie_ = 0;
  std::ostringstream out_, err_;
};

TEST_F(ZcomTest, CallsMethodsAndPropertiesAndPrintsTheirResults) {
  struct Case {
    std::vector<std::string> args;
    const char* printed;
  } cases[] = {
      {{"call", "Zorvander.Calculator", "Add", "40", "2"}, "42\n"},
      {{"call", "Zorvander.Calculator", "Join", "1.5", "two words"}, "1.5|two words\n"},
      {{"call", "Zorvander.Calculator", "Words"}, "alpha\nbeta\n"},
      {{"get", "Zorvander.Calculator", "Name"}, "calc\n"},
      {{"put", "Zorvander.Calculator", "Name", "x"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 0) << err_.str();
    EXPECT_EQ(out_.str(), c.printed);
  }
}

TEST_F(ZcomTest, FailuresPrintTheirHresultAndDescriptionAndExitNonZero) {
  EXPECT_EQ(Run({"call", "Zorvander.Calculator", "Fail"}), 1);
  EXPECT_EQ(err_.str(), "zcom: error: Fail failed: 0x80030021: the dictionary is locked\n");
  EXPECT_EQ(Run({"call", "Zorvander.Calculator", "Add", "1", "x"}), 1);
  EXPECT_EQ(err_.str(), "zcom: error: Add failed (argument 2): 0x80020005\n");
  EXPECT_EQ(Run({"call", "Zorvander.Calculator", "Nothing"}), 1);
  EXPECT_EQ(err_.str(), "zcom: error: Zorvander.Calculator has no member Nothing: 0x80020006\n");
  EXPECT_EQ(Run({"call", "No.Such.Class", "Add"}), 1);
  EXPECT_EQ(err_.str(), "zcom: error: unknown ProgID No.Such.Class: 0x800401F3\n");
  for (std::vector<std::string> bad : {std::vector<std::string>{"call", "Zorvander.Calculator"},
                                       {"get", "Zorvander.Calculator", "Name", "extra"},
                                       {"put", "Zorvander.Calculator", "Name"},
                                       {"run", "Zorvander.Calculator", "Add"}}) {
    EXPECT_EQ(Run(bad), 2);
    EXPECT_NE(err_.str().find("usage: zcom"), std::string::npos);
  }
}

}  // namespace
}  // namespace zr
