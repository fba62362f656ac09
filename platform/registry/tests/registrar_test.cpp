// Tests of the registrar: registration, registering again, unregistration.
#include "platform/registry/registrar.h"

#include <gtest/gtest.h>

#include "platform/registry/temporary_registry.h"
#include "platform/registry/tests/registry_test_support.h"

namespace zr {
namespace {

using testing::Bytes;

// The engine server's scripts, as a program's RegServer switch applies them.
constexpr char kServerScript[] = R"(
HKCR
{
  NoRemove AppID
  {
    '{21D3AF69-CA99-11D2-8CAB-00104B88629E}' = s 'Verbatrix'
    'Verbatrix.exe'
    {
      val AppID = s '{21D3AF69-CA99-11d2-8CAB-00104B88629E}'
    }
  }
  NoRemove TranslationEngines
  {
    ForceRemove 'Verbatrix 4.2'
    {
      val SourceLanguage = s 'English'
      val TranslationLanguage = s 'Japanese'
      UINames
      {
        val English = s 'Verbatrix 4.2'
        val Spanish = s 'El Verbatrix 4.2'
      }
    }
  }
  Verbatrix.TranslationEngine = s 'Verbatrix Class'
  {
    CLSID = s '{04A87F3E-7C95-4d60-9E56-27EC673175FF}'
  }
  NoRemove CLSID
  {
    ForceRemove {04A87F3E-7C95-4D60-9E56-27EC673175FF} = s 'Verbatrix Class'
    {
      val AppID = s '{21D3AF69-CA99-11d2-8CAB-00104B88629E}'
      LocalServer32 = s '%MODULE%'
    }
  }
}
HKLM
{
  NoRemove Software
  {
    NoRemove TranslationEngines
    {
      ForceRemove 'Verbatrix 4.2'
      {
        val SourceLanguage = s 'English'
      }
    }
  }
}
)";

class RegistrarTest : public ::testing::Test {
 protected:
  static bool Exists(HKEY root, const char16_t* path) {
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // The string value of a key, or "<missing>".
  static std::u16string Text(HKEY root, const char16_t* path, const char16_t* name) {
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return u"<missing>";
    DWORD type;
    std::vector<BYTE> data;
    LONG result = testing::Read(key, name, &type, &data);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) return u"<missing>";
    return std::u16string(reinterpret_cast<const char16_t*>(data.data()), data.size() / 2 - 1);
  }
  static void SetText(HKEY root, const char16_t* path, const char16_t* name, std::u16string_view text) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(testing::Write(key, name, REG_SZ, Bytes(text)), ERROR_SUCCESS);
    RegCloseKey(key);
  }

  TemporaryRegistry registry_;
  Registrar registrar_{"/opt/zorvander/bin/verbatrix"};
  std::string error_;
};

TEST_F(RegistrarTest, RegistrationWritesTheKeysAndValues) {
  ASSERT_EQ(registrar_.Register(kServerScript, &error_), ERROR_SUCCESS) << error_;
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"AppID\\{21D3AF69-CA99-11D2-8CAB-00104B88629E}", nullptr), u"Verbatrix");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"AppID\\Verbatrix.exe", u"AppID"), u"{21D3AF69-CA99-11d2-8CAB-00104B88629E}");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"TranslationEngines\\Verbatrix 4.2\\UINames", u"Spanish"), u"El Verbatrix 4.2");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"CLSID\\{04A87F3E-7C95-4D60-9E56-27EC673175FF}\\LocalServer32", nullptr),
            u"/opt/zorvander/bin/verbatrix");
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, u"Software\\TranslationEngines\\Verbatrix 4.2", u"SourceLanguage"), u"English");
}

TEST_F(RegistrarTest, RegisteringAgainReplacesForceRemoveKeysWhole) {
  ASSERT_EQ(registrar_.Register(kServerScript, &error_), ERROR_SUCCESS) << error_;
  SetText(HKEY_CLASSES_ROOT, u"TranslationEngines\\Verbatrix 4.2", u"Stale", u"old");
  SetText(HKEY_CLASSES_ROOT, u"TranslationEngines\\Verbatrix 4.2\\Gone", u"v", u"old");
  SetText(HKEY_CLASSES_ROOT, u"Verbatrix.TranslationEngine", u"Kept", u"other program");

  ASSERT_EQ(registrar_.Register(kServerScript, &error_), ERROR_SUCCESS) << error_;
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"TranslationEngines\\Verbatrix 4.2", u"Stale"), u"<missing>");
  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"TranslationEngines\\Verbatrix 4.2\\Gone"));
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"TranslationEngines\\Verbatrix 4.2", u"SourceLanguage"), u"English");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Verbatrix.TranslationEngine", u"Kept"), u"other program");
}

TEST_F(RegistrarTest, UnregistrationRemovesOnlyTheProgramsOwnKeys) {
  SetText(HKEY_CLASSES_ROOT, u"TranslationEngines\\Other Engine", u"SourceLanguage", u"German");
  SetText(HKEY_CLASSES_ROOT, u"AppID\\Verbatrix.exe", u"Note", u"shared with another program");
  ASSERT_EQ(registrar_.Register(kServerScript, &error_), ERROR_SUCCESS) << error_;
  ASSERT_EQ(registrar_.Unregister(kServerScript, &error_), ERROR_SUCCESS) << error_;

  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"TranslationEngines\\Verbatrix 4.2"));
  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"CLSID\\{04A87F3E-7C95-4D60-9E56-27EC673175FF}"));
  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"Verbatrix.TranslationEngine"));
  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"AppID\\{21D3AF69-CA99-11D2-8CAB-00104B88629E}"));
  EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, u"Software\\TranslationEngines\\Verbatrix 4.2"));
  for (const char16_t* kept : {u"AppID", u"TranslationEngines", u"CLSID", u"TranslationEngines\\Other Engine"}) {
    EXPECT_TRUE(Exists(HKEY_CLASSES_ROOT, kept)) << std::string(kept, kept + std::char_traits<char16_t>::length(kept));
  }
  EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, u"Software\\TranslationEngines"));
  // A key the program shares keeps what others put there, and loses only the program's values.
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"AppID\\Verbatrix.exe", u"Note"), u"shared with another program");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"AppID\\Verbatrix.exe", u"AppID"), u"<missing>");

  // Unregistering what is not registered is not a failure.
  EXPECT_EQ(registrar_.Unregister(kServerScript, &error_), ERROR_SUCCESS) << error_;
}

TEST_F(RegistrarTest, AScriptThatCannotBeReadChangesNothing) {
  EXPECT_EQ(registrar_.Register("HKCR { Fine = s 'x' } HKCR { Broken = q }", &error_),
            static_cast<LONG>(ERROR_INVALID_DATA));
  EXPECT_NE(error_.find("unknown value type"), std::string::npos);
  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"Fine"));
}

}  // namespace
}  // namespace zr
