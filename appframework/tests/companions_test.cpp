// Tests of starting the tip-of-the-day component: a recording component registered under the
// ProgID in a private registry, and each way the start fails reaching the caller or its alert.
#include "appframework/companions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "appframework/tests/framework_test_support.h"
#include "idl/morninghint.idl.h"
#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"
#include "platform/registry/temporary_registry.h"
#include "platform/com/com_error.h"

namespace {

const CLSID kTestClass = {0x7c1e2a40, 0x5b3d, 0x4f61, {0x8e, 0x20, 0x41, 0x9a, 0x6b, 0x0d, 0x33, 0x58}};

// What the component was asked, in order, and the HRESULTs its two calls answer.
struct ComponentScript {
  std::vector<std::u16string> calls;
  HRESULT nameResult = S_OK;
  HRESULT showResult = S_OK;
} script;

class RecordingMorninghint : public zr::ComObject<zr::DualImpl<IMorninghint>> {
 public:
  HRESULT SetProgramName(BSTR programName) override {
    script.calls.push_back(u"SetProgramName " + zr::BstrText(programName));
    return script.nameResult;
  }
  HRESULT ShowTips() override {
    script.calls.push_back(u"ShowTips");
    return script.showResult;
  }
};

// How a class object answers CreateInstance when the component cannot be had.
enum class Creation { kNoClassObject, kFails, kGivesNoObject, kGivesAnotherObject };

class OddFactory : public zr::ComObject<IClassFactory> {
 public:
  explicit OddFactory(Creation creation) : creation_(creation) {}
  HRESULT CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (creation_ == Creation::kFails) return E_OUTOFMEMORY;
    if (creation_ == Creation::kGivesNoObject) return S_OK;
    return QueryInterface(riid, ppv);  // the factory itself, which has no IMorninghint
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  Creation creation_;
};

// A private registry with the ProgID naming the test class (when asked) and a COM apartment.
class MorninghintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = ComponentScript();
    registry_.emplace();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override {
    RevokeClassObject();
    CoUninitialize();
    registry_.reset();
  }
  void RegisterProgID() {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "ZRMorninghint.Application\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegistryInterfaceOnKey(key).SetStringValue("", "{7C1E2A40-5B3D-4F61-8E20-419A6B0D3358}");
  }
  void RegisterClassObject(IUnknown* factory) {
    ASSERT_EQ(CoRegisterClassObject(kTestClass, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_), S_OK);
  }
  void RevokeClassObject() {
    if (cookie_) {
      EXPECT_EQ(CoRevokeClassObject(std::exchange(cookie_, 0)), S_OK);
    }
  }
  void RegisterComponent() {
    RegisterProgID();
    RegisterClassObject(zr::MakeObject<zr::ClassFactory<RecordingMorninghint>>().Get());
  }

  std::optional<zr::TemporaryRegistry> registry_;
  DWORD cookie_ = 0;
};

TEST_F(MorninghintTest, TheComponentGetsTheProgramNameThenShowsItsTips) {
  RegisterComponent();
  StartMorninghint(u"Millrun");
  EXPECT_EQ(script.calls, (std::vector<std::u16string>{u"SetProgramName Millrun", u"ShowTips"}));
}

// A failing call's HRESULT reaches the caller, and the message loop reports it as an HRESULT.
TEST_F(MorninghintTest, AFailingCallThrowsItsHRESULT) {
  RegisterComponent();
  struct Case {
    const char* what;
    HRESULT nameResult, showResult, thrown;
    std::vector<std::u16string> calls;
  } cases[] = {
      {"naming fails", E_ACCESSDENIED, S_OK, E_ACCESSDENIED, {u"SetProgramName Lexiscope"}},
      {"showing fails", S_OK, E_OUTOFMEMORY, E_OUTOFMEMORY, {u"SetProgramName Lexiscope", u"ShowTips"}},
      {"success codes are no failure", S_FALSE, S_FALSE, S_OK, {u"SetProgramName Lexiscope", u"ShowTips"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script = ComponentScript{{}, c.nameResult, c.showResult};
    HRESULT thrown = S_OK;
    try {
      StartMorninghint(u"Lexiscope");
    } catch (const zr::ComError& error) {
      thrown = error.Result();
    }
    EXPECT_EQ(thrown, c.thrown);
    EXPECT_EQ(script.calls, c.calls);
  }
  script = ComponentScript{{}, S_OK, E_FAIL};
  RecordedAlerts alerts;
  EXPECT_TRUE(RunReportingErrors([] { StartMorninghint(u"Millrun"); }));
  ASSERT_EQ(alerts.sink.shown.size(), 1u);
  EXPECT_EQ(alerts.sink.shown[0].alert, 301);
}

// Each way the component cannot be had ends in its alert, with no call made.
TEST_F(MorninghintTest, AMissingOrBrokenComponentGivesItsAlert) {
  const std::string reinstall =
      ": a required component is missing or damaged. Please re-install the translation software.";
  const std::string notFound = "An error occurred finding an applet" + reinstall;
  const std::string notStarted = "An error occurred starting an applet" + reinstall;
  struct Case {
    const char* what;
    bool progID;
    Creation creation;
    std::string alert;
  } cases[] = {
      {"ProgID not registered", false, Creation::kNoClassObject, notFound},
      {"no server for the class", true, Creation::kNoClassObject, notStarted},
      {"creation fails", true, Creation::kFails, notStarted},
      {"creation gives no object", true, Creation::kGivesNoObject, notStarted},
      {"object without the interface", true, Creation::kGivesAnotherObject, notStarted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    registry_.reset();  // a fresh registry for each case
    registry_.emplace();
    if (c.progID) RegisterProgID();
    if (c.creation != Creation::kNoClassObject) RegisterClassObject(zr::MakeObject<OddFactory>(c.creation).Get());
    RecordedAlerts alerts;
    EXPECT_TRUE(RunReportingErrors([] { StartMorninghint(u"Millrun"); }));
    ASSERT_EQ(alerts.sink.shown.size(), 1u);
    EXPECT_EQ(alerts.sink.shown[0].alert, 304);
    EXPECT_EQ(alerts.sink.shown[0].text, c.alert);
    EXPECT_TRUE(script.calls.empty());
    RevokeClassObject();
  }
}

}  // namespace
