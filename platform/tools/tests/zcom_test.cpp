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

// SetUp uses this both as the registry value behind the ProgID and to register the factory; the
// two must agree for the name to lead to the object.
constexpr CLSID kClsid = MakeGuid("3F2A9C10-6B7D-4E21-9A55-0C1D2E3F4A01");

// A late-bound object: Add(a, b), Join(a, b) as text, the property Name, Words (an array),
// Fail (an exception with a description), the property errorInterface and Translate(text), which
// logs to that interface the reports its text names ("warn": a warning, "cut": an error) and
// succeeds with the text upper-cased.
class Calculator final : public ComObject<IDispatch> {
 public:
  // Offers no type information, so a caller has to find members by name through GetIDsOfNames.
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    // The order fixes the ids: each is the index plus one, so "Words" at index 3 gets 4. The case
    // labels in Invoke and the loop's bound of 7 must change along with this list.
    static const char16_t* known[] = {u"Add", u"Join", u"Name", u"Words", u"Fail", u"errorInterface", u"Translate"};
    for (DISPID i = 0; i < 7; ++i) {
      // Only the first name is looked up, and upper and lower case must match.
      if (std::u16string(names[0]) == known[i]) {
        *ids = i + 1;
        return S_OK;
      }
    }
    *ids = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  // Arguments arrive in rgvarg last first: for Add(40, 2), rgvarg[1] is 40 and rgvarg[0] is 2.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* result, EXCEPINFO* excep,
                 UINT* argErr) override {
    // Converts into a VARIANT of its own and leaves the argument as it was. The characters are
    // copied to s before VariantClear frees the string, and a null BSTR reads as empty text.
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
        // The command line hands over text or numbers, so both operands are converted before the
        // sum. On failure argErr gets the index in rgvarg, not the position in the call: for
        // Add(1, x) the bad "x" is index 0, which the tool prints as argument 2.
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
        // The caller takes over the new string and has to free it with the result.
        result->bstrVal = SysAllocString((text(p->rgvarg[1]) + u"|" + text(p->rgvarg[0])).c_str());
        return S_OK;
      case 3:
        // Reading and writing the property share one id and differ only in flags. A put carries
        // the new value in rgvarg[0] and leaves result untouched.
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
          // SafeArrayPutElement stores its own copy of a string, so the temporary Bstr may end
          // with the statement.
          SafeArrayPutElement(result->parray, &i, zr::Bstr(words[i]).Get());
        }
        return S_OK;
      }
      case 5:
        *excep = EXCEPINFO{};
        excep->bstrDescription = SysAllocString(u"the dictionary is locked");
        // DISP_E_EXCEPTION only says that excep is filled in; this code is the one the tool is
        // expected to print, as 0x80030021.
        excep->scode = STG_E_LOCKVIOLATION;
        return DISP_E_EXCEPTION;
      case 6:
        // The property can only be set, and only to an object; reading it is refused as well.
        if (!(flags & DISPATCH_PROPERTYPUT) || p->rgvarg[0].vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
        errors_ = ComPtr<IDispatch>(p->rgvarg[0].pdispVal);
        return S_OK;
      case 7: {
        std::u16string said = text(p->rgvarg[0]);
        // Looked for before the text is upper-cased, as the words are lower case. The two checks
        // are independent, so "warn cut" logs the warning first and then the error.
        if (said.find(u"warn") != std::u16string::npos) Log(2, 7, u"careful");
        if (said.find(u"cut") != std::u16string::npos) Log(3, 23, u"the text is too long");
        // Changes only the ASCII letters a to z, whose capitals are 32 lower.
        for (char16_t& c : said) c = c >= u'a' && c <= u'z' ? c - 32 : c;
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(said.c_str());
        return S_OK;
      }
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // Calls LogError(severity, code, 4 × empty, summary) on the error interface, late bound.
  void Log(LONG severity, LONG code, const char16_t* summary) {
    // Without an error interface the report is dropped and Translate still succeeds.
    if (!errors_) return;
    // A local copy, because LPOLESTR points to writable characters and a literal's are constant.
    std::u16string name = u"LogError";
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(errors_->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return;
    // Filled last argument first: severity in args[6], code in args[5], the four empty ones in
    // args[4] to args[1], summary in args[0].
    VARIANT args[7];
    for (VARIANT& a : args) VariantInit(&a);
    args[6].vt = args[5].vt = VT_I4;
    args[6].lVal = severity;
    args[5].lVal = code;
    args[0].vt = VT_BSTR;
    args[0].bstrVal = SysAllocString(summary);
    DISPPARAMS params{args, nullptr, 7, 0};
    errors_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    // Only the summary owns memory; the numbers and empty values need no clearing.
    VariantClear(&args[0]);
  }

  std::u16string name_ = u"calc";
  ComPtr<IDispatch> errors_;
};

class ZcomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"Zorvander.Calculator\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // A GUID in braces takes 38 characters: 32 digits, 4 hyphens and 2 braces. The 39th is the
    // terminator.
    OLECHAR text[39];
    StringFromGUID2(kClsid, text, 39);
    // The size is in bytes and counts the terminator, as REG_SZ data should: 39 characters of 2
    // bytes make 78.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    RegCloseKey(key);
    auto factory = MakeObject<ClassFactory<Calculator>>();
    // Registers the factory in this process, so activation needs no library on disk. The cookie is
    // what TearDown uses to withdraw it.
    ASSERT_EQ(CoRegisterClassObject(kClsid, factory->Identity(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
  }
  void TearDown() override {
    CoRevokeClassObject(cookie_);
    CoUninitialize();
  }

  int Run(std::vector<std::string> args) {
    // Emptied before each run, so a test compares the output of its latest command alone.
    out_.str("");
    err_.str("");
    return RunComTool(args, out_, err_);
  }

  // As a member it exists before SetUp writes the ProgID and until after TearDown.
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
  // Add gives 42 only if the texts "40" and "2" are added as numbers; joined they would give
  // "402". The array prints one element to a line, and a put prints nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 0) << err_.str();
    EXPECT_EQ(out_.str(), c.printed);
  }
}

TEST_F(ZcomTest, FailuresPrintTheirHresultAndDescriptionAndExitNonZero) {
  // A command that was understood but failed exits with 1; the malformed ones at the end of this
  // test exit with 2 and print the usage.
  EXPECT_EQ(Run({"call", "Zorvander.Calculator", "Fail"}), 1);
  EXPECT_EQ(err_.str(), "zcom: error: Fail failed: 0x80030021: the dictionary is locked\n");
  EXPECT_EQ(Run({"call", "Zorvander.Calculator", "Add", "1", "x"}), 1);
  EXPECT_EQ(err_.str(), "zcom: error: Add failed (argument 2): 0x80020005\n");
  EXPECT_EQ(Run({"call", "Zorvander.Calculator", "Nothing"}), 1);
  EXPECT_EQ(err_.str(), "zcom: error: Zorvander.Calculator has no member Nothing: 0x80020006\n");
  EXPECT_EQ(Run({"call", "No.Such.Class", "Add"}), 1);
  EXPECT_EQ(err_.str(), "zcom: error: unknown ProgID No.Such.Class: 0x800401F3\n");
  // In turn: no member name, one argument too many for get, no value for put, and an unknown verb.
  for (std::vector<std::string> bad : {std::vector<std::string>{"call", "Zorvander.Calculator"},
                                       {"get", "Zorvander.Calculator", "Name", "extra"},
                                       {"put", "Zorvander.Calculator", "Name"},
                                       {"run", "Zorvander.Calculator", "Add"}}) {
    EXPECT_EQ(Run(bad), 2);
    EXPECT_NE(err_.str().find("usage: zcom"), std::string::npos);
  }
}

TEST_F(ZcomTest, ReportsLoggedToTheErrorInterfaceArePrintedAndAnErrorFailsTheCommand) {
  struct Case {
    const char* text;
    int status;
    const char* printed;
    const char* errors;
  } cases[] = {
      {"fine", 0, "FINE\n", ""},
      {"warn", 0, "WARN\n", "zcom: warning 7: careful\n"},
      // The call succeeds, but the object said its result is cut short: the command fails.
      {"cut", 1, "CUT\n", "zcom: error 23: the text is too long\n"},
      {"warn cut", 1, "WARN CUT\n", "zcom: warning 7: careful\nzcom: error 23: the text is too long\n"},
  };
  // Translate returns S_OK for all four texts, so the exit status can only come from the logged
  // reports: a warning leaves it 0, an error makes it 1, and the result is printed either way.
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"call", "Zorvander.Calculator", "Translate", c.text}), c.status) << c.text;
    EXPECT_EQ(out_.str(), c.printed) << c.text;
    EXPECT_EQ(err_.str(), c.errors) << c.text;
  }
}

}  // namespace
}  // namespace zr
