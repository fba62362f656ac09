// The client library against the engine program: the engine locator it serves, the engine
// configuration list, and the current engine of a program with its stored preferences.
#include "client/engine_config.h"
#include "platform/com/com_error.h"
#include "client/engine_suite_owner.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "platform/com/memory_stream.h"
#include "client/alerts.h"
#include "client/preferences_editor.h"
#include "platform/com/class_factory.h"
#include "platform/com/activation.h"

namespace {

class ClientEngineTest : public VerbatrixServerTest {
 protected:
  void SetEntries(const std::vector<std::string>& entries) {
    ZRPrefsFile_TranslationEnginePrefs file;
    WriteIndexedStrings(file, "EngineConfig_", entries);
  }
};

class TestOwner : public TranslationEngineSuiteOwner {
 public:
  std::unique_ptr<PrefFile> CreateAppPrefFile() override {
    auto file = std::make_unique<PrefFile>();
    file->SetKeyNames("Zorvander", "Tester", "Tester Preferences");
    return file;
  }
  void NoteCurrentEngineChanged(const EngineSpecificationRef&) override { ++changes; }
  int changes = 0;
};

TEST_F(ClientEngineTest, TheLocatorListsTheRegisteredEngineAndItsSpecificationStartsNewEngines) {
  TranslationEngineLocatorRef locator;
  EXPECT_EQ(locator.GetLanguagePairs(true), std::vector<std::string>{"English to Japanese"});
  EXPECT_EQ(locator.GetEngineNames("English to Japanese", true), std::vector<std::string>{"Verbatrix"});
  EXPECT_TRUE(locator.GetEngineNames("English to Spanish", true).empty());
  EngineSpecificationRef spec = locator.GetEngineSpecification("Verbatrix");
  EXPECT_EQ(spec.GetFullName(), "Verbatrix 4.2");
  EXPECT_EQ(spec.GetLanguagePair(), "English to Japanese");
  ASSERT_EQ(locator.GetEngineSpecifications("Verbatrix 4.2").size(), 1u);
  EXPECT_EQ(GetFirstInstalledEngine().GetFullName(), "Verbatrix 4.2");

  zr::ComPtr<IDispatch> first = spec.GetRemoteTranslationEngine(), second = spec.GetRemoteTranslationEngine();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.Get(), second.Get());
  // Each instance keeps its own preferences.
  TranslationEngineRef one(first.Get()), two(second.Get());
  zr::ComPtr<IDispatch> mine = one.GetDefaultPreferences();
  TranslationPreferencesRef(mine.Get()).SetPreferenceW(u"TranslationSpeed", u"0");
  one.SetPreferences(mine.Get());
  EXPECT_EQ(TranslationPreferencesRef(one.GetPreferences().Get()).GetPreferenceW(u"TranslationSpeed"), u"0");
  EXPECT_NE(TranslationPreferencesRef(two.GetPreferences().Get()).GetPreferenceW(u"TranslationSpeed"), u"0");
}

TEST_F(ClientEngineTest, TheConfigurationListChoosesTheEngineOfAPair) {
  EngineConfig config;
  EXPECT_FALSE(ParseEngineConfig("English to Japanese->Verbatrix", config));
  ASSERT_TRUE(ParseEngineConfig("English to Japanese->Verbatrix::**LATEST**", config));
  EXPECT_EQ(config.engineName, "Verbatrix");
  EXPECT_TRUE(config.latest);

  // Each call creates a locator and lets it go, so the engine program often stops while the next
  // call activates it: activation failed with CO_E_SERVER_STOPPING instead of retrying.
  EXPECT_EQ(CreateConfiguredEngine("English to Japanese").GetFullName(), "Verbatrix 4.2");  // no list
  EXPECT_TRUE(CreateConfiguredEngine("English to Spanish").Empty());
  SetEntries(
      {"English to Japanese->Verbatrix", "English to Japanese->Verbatrix::9.9", "English to Japanese->Verbatrix::4.2"});
  EXPECT_TRUE(CreateConfiguredEngine("English to Japanese").Empty());  // the first entry that parses wins
  SetEntries({"English to Japanese->Verbatrix::4.2"});
  EXPECT_EQ(CreateConfiguredEngine("English to Japanese").GetMajorVersionName(), "4.2");
  SetEntries({"English to Japanese->Verbatrix::**LATEST**"});
  EXPECT_EQ(CreateConfiguredEngine("English to Japanese").GetFullName(), "Verbatrix 4.2");

  // The workspace record names the pair and the configured engine without its version.
  zr::ComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()), S_OK);
  WriteTranslationEngineInfo3(stream.Get(), "English to Japanese", nullptr);
  ULARGE_INTEGER size = {};
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &size);
  EXPECT_EQ(size.QuadPart, 2 * (std::string("English to Japanese").size() + 1 + std::string("Verbatrix").size() + 1));
  EXPECT_EQ(static_cast<int32_t>(E_NOINTERFACE), [&] {
    try {
      WriteTranslationEngineInfo3(stream.Get(), "English to Spanish", nullptr);
    } catch (const zr::ComError& error) {
      HRESULT hr = error.Result();
      return hr;
    }
    return static_cast<int32_t>(S_OK);
  }());
}

TEST_F(ClientEngineTest, StoredPreferencesFollowTheStoreChoice) {
  TestOwner owner;
  EXPECT_FALSE(owner.GetStoreEngineConfigurationLocally());  // written as false on first query
  bool stored = true;
  EXPECT_TRUE(owner.GetAppPrefFile().GetBoolValue("StoreEngineConfigurationLocally", stored));
  EXPECT_FALSE(stored);

  zr::ComPtr<IDispatch> live = owner.GetCurrentEnginePreferences();
  EXPECT_EQ(owner.GetCurrentLanguagePair(), "English to Japanese");
  EXPECT_EQ(owner.GetCurrentEngineFullName(), "Verbatrix 4.2");
  const int changes = owner.changes;
  owner.SetCurrentLanguagePair("English to Japanese");
  EXPECT_EQ(owner.changes, changes);  // the same pair changes nothing

  // Saving into the shared store refreshes the live preferences of the current engine.
  const EngineSpecificationRef& spec = owner.GetCurrentEngineSpecification();
  zr::ComPtr<IDispatch> edited = owner.GetEnginePreferences(spec);
  TranslationPreferencesRef(edited.Get()).SetPreferenceW(u"TranslationSpeed", u"0");
  owner.PutEnginePreferences(spec, edited.Get());
  EXPECT_EQ(TranslationPreferencesRef(live.Get()).GetPreferenceW(u"TranslationSpeed"), u"0");

  // Switching to the program's own store, which holds nothing yet, stores the engine's defaults
  // there and makes them live; the shared value stays for other programs.
  owner.SetStoreEngineConfigurationLocally(true);
  std::vector<BYTE> bytes;
  EXPECT_TRUE(owner.GetAppPrefFile().GetBinaryValue("Verbatrix 4.2", bytes));
  EXPECT_NE(
      TranslationPreferencesRef(owner.LoadEnginePreferences(true, spec).Get()).GetPreferenceW(u"TranslationSpeed"),
      u"0");
  EXPECT_NE(TranslationPreferencesRef(live.Get()).GetPreferenceW(u"TranslationSpeed"), u"0");
  EXPECT_EQ(
      TranslationPreferencesRef(owner.LoadEnginePreferences(false, spec).Get()).GetPreferenceW(u"TranslationSpeed"),
      u"0");

  // The store-locally override answers when it is 0 or 1; any other value lets the stored choice
  // decide.
  for (auto [override, local] : {std::pair{0, false}, {1, true}, {-1, true}, {2, true}}) {
    owner.SetStoreLocallyOverride(override);
    EXPECT_EQ(owner.GetStoreEngineConfigurationLocally(), local) << override;
  }
}

// A pair without engine: the user is told once (unless the owner is silent), and callers get the
// silent error, which the message loop reports no further.
TEST_F(ClientEngineTest, APairWithoutEngineAlertsOnceAndThrowsTheSilentError) {
  std::vector<std::pair<int, std::string>> alerts;
  SetAlertHook([&](int alert, const std::string& first, const std::string&) { alerts.emplace_back(alert, first); });
  for (bool silent : {false, true}) {
    TestOwner owner;
    owner.SetSilent(silent);
    owner.GetAppPrefFile().SetStringValue("CurrentLanguagePair", "English to Spanish");
    EXPECT_THROW(owner.GetCurrentEngineSpecification(), SilentErrorException);
  }
  SetAlertHook(nullptr);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].first, 304);
  EXPECT_EQ(alerts[0].second.rfind("An error occurred finding or starting the translation engine", 0), 0u);
}

// The engine names its options editor by ProgID; the editor of a suite is made from it and
// handed the suite's preferences.
TEST_F(ClientEngineTest, TheOptionsEditorIsMadeFromTheEngineProgIDWithTheSuitePreferences) {
  const EngineSpecificationRef spec = GetFirstInstalledEngine();
  ASSERT_EQ(spec.GetPreferencesEditorProgID(), "ZREJOptionsEditor.OptionsEditor.8");
  // Not registered: no editor.
  EXPECT_THROW(CreateEnginePreferencesEditor(spec), TranslationPreferencesCreationError_NotSupported);
  EXPECT_EQ(CreateEnginePreferencesEditor(EngineSpecificationRef()), nullptr);

  static IDispatch* handed = nullptr;
  class Editor : public zr::ComObject<zr::DualImpl<IPreferencesEditor2>> {
   public:
    HRESULT SetPreferences(IDispatch* preferences) override {
      handed = preferences;
      return S_OK;
    }
  };
  const CLSID clsid = {0x5a3b6f10, 0x2c4d, 0x4e8f, {0x9a, 0x1b, 0x3c, 0x5d, 0x7e, 0x9f, 0x10, 0x22}};
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "ZREJOptionsEditor.OptionsEditor.8\\CLSID", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegistryInterfaceOnKey(key).SetStringValue("", "{5A3B6F10-2C4D-4E8F-9A1B-3C5D7E9F1022}");
  auto factory = zr::MakeObject<zr::ClassFactory<Editor>>();
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(clsid, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  TranslationEngineObjectSuite suite(spec);
  zr::ComPtr<IUnknown> editor = suite.CreatePreferencesEditor();
  EXPECT_TRUE(editor);
  EXPECT_EQ(handed, suite.GetPreferences().Get());
  EXPECT_EQ(suite.CreatePreferencesEditor(), editor);  // made once
  EXPECT_TRUE(CreateEnginePreferencesEditor(spec));
  CoRevokeClassObject(cookie);
}

}  // namespace
