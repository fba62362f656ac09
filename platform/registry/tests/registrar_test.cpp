// Tests of the registrar: registration, registering again, unregistration.
#include "platform/registry/registrar.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/registry/temporary_registry.h"
#include "platform/registry/tests/registry_test_support.h"

namespace zr {
namespace {

using testing::Bytes;

// A server program's scripts, as its RegServer switch applies them.
constexpr char kServerScript[] = R"(
HKCR
{
  NoRemove AppID
  {
    '{5A3C0D11-2B7E-4F10-9A6B-0C1D2E3F4A5B}' = s 'Sample'
    'SampleServer.exe'
    {
      val AppID = s '{5A3C0D11-2B7E-4f10-9A6B-0C1D2E3F4A5B}'
    }
  }
  NoRemove TranslationEngines
  {
    ForceRemove 'Sample 4.2'
    {
      val SourceLanguage = s 'English'
      val TranslationLanguage = s 'Japanese'
      UINames
      {
        val English = s 'Sample 4.2'
        val Spanish = s 'El Sample 4.2'
      }
    }
  }
  Sample.TranslationEngine = s 'Sample Class'
  {
    CLSID = s '{7E2B9C40-1D3F-4a21-8B5C-6D7E8F901234}'
  }
  NoRemove CLSID
  {
    ForceRemove {7E2B9C40-1D3F-4A21-8B5C-6D7E8F901234} = s 'Sample Class'
    {
      val AppID = s '{5A3C0D11-2B7E-4f10-9A6B-0C1D2E3F4A5B}'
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
      ForceRemove 'Sample 4.2'
      {
        val SourceLanguage = s 'English'
      }
    }
  }
}
)";

// Runs the registrar against a temporary registry and checks the outcome with separate Reg calls,
// so that no test takes the registrar's own word for what it wrote. Register and Unregister apply
// kServerScript; SetText plants what other programs would have left behind, and Text and Exists
// look at what is there afterwards. The temporary registry is declared before the registrar, so it
// is built first and destroyed last.
class RegistrarTest : public ::testing::Test {
 protected:
  static bool Exists(HKEY root, const char16_t* path) {
    HKEY key;
    // Any failure to open counts as absence here, so false does not tell a missing key from a hive
    // that could not be read.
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
    // A value of another type is also reported as missing, so a string stored as REG_EXPAND_SZ
    // would fail a comparison with the expected text.
    if (result != ERROR_SUCCESS || type != REG_SZ) return u"<missing>";
    // The data ends with its terminator, so u"Sample" arrives as 14 bytes and gives 14 / 2 - 1 = 6
    // characters. This relies on the registry ending each string it returns: even one stored with
    // no bytes reads back as two, which gives length 0.
    return std::u16string(reinterpret_cast<const char16_t*>(data.data()), data.size() / 2 - 1);
  }
  static void SetText(HKEY root, const char16_t* path, const char16_t* name, std::u16string_view text) {
    HKEY key;
    // A failed ASSERT leaves only this helper, which has to return void for that; the calling test
    // is marked as failed but runs on.
    ASSERT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(testing::Write(key, name, REG_SZ, Bytes(text)), ERROR_SUCCESS);
    RegCloseKey(key);
  }

  TemporaryRegistry registry_;
  // This path is what %MODULE% in the script turns into, and the tests look for it under
  // LocalServer32.
  Registrar registrar_{"/opt/zorvander/bin/sample_server"};
  std::string error_;
};

TEST_F(RegistrarTest, RegistrationWritesTheKeysAndValues) {
  ASSERT_EQ(registrar_.Register(kServerScript, &error_), ERROR_SUCCESS) << error_;
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"AppID\\{5A3C0D11-2B7E-4F10-9A6B-0C1D2E3F4A5B}", nullptr), u"Sample");
  // Data must come back letter for letter, with the small f of 4f10 as the script has it, although
  // names of keys and values are matched without regard to case.
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"AppID\\SampleServer.exe", u"AppID"), u"{5A3C0D11-2B7E-4f10-9A6B-0C1D2E3F4A5B}");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"TranslationEngines\\Sample 4.2\\UINames", u"Spanish"), u"El Sample 4.2");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"CLSID\\{7E2B9C40-1D3F-4A21-8B5C-6D7E8F901234}\\LocalServer32", nullptr),
            u"/opt/zorvander/bin/sample_server");
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, u"Software\\TranslationEngines\\Sample 4.2", u"SourceLanguage"), u"English");
}

TEST_F(RegistrarTest, RegisteringAgainReplacesForceRemoveKeysWhole) {
  ASSERT_EQ(registrar_.Register(kServerScript, &error_), ERROR_SUCCESS) << error_;
  // Three leftovers: a value and a subkey inside the ForceRemove key, and a value in a key without
  // a flag. Only the last may outlive the second registration.
  SetText(HKEY_CLASSES_ROOT, u"TranslationEngines\\Sample 4.2", u"Stale", u"old");
  SetText(HKEY_CLASSES_ROOT, u"TranslationEngines\\Sample 4.2\\Gone", u"v", u"old");
  SetText(HKEY_CLASSES_ROOT, u"Sample.TranslationEngine", u"Kept", u"other program");

  ASSERT_EQ(registrar_.Register(kServerScript, &error_), ERROR_SUCCESS) << error_;
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"TranslationEngines\\Sample 4.2", u"Stale"), u"<missing>");
  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"TranslationEngines\\Sample 4.2\\Gone"));
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"TranslationEngines\\Sample 4.2", u"SourceLanguage"), u"English");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Sample.TranslationEngine", u"Kept"), u"other program");
}

// Fault seen: two programs registering at once (two copies of a start script, each running the
// engine's RegServer step) failed with ERROR_KEY_DELETED, as each deleted a ForceRemove key that
// the other was writing into, and a client that read the class's LocalServer32 meanwhile found
// the class unregistered.
TEST_F(RegistrarTest, RegistrarsRunningTogetherAllSucceedAndReadersAlwaysFindTheClass) {
  // Registering once before the threads start means the class is there from the reader's first
  // look, so every miss is a moment when a later registration had taken it away.
  ASSERT_EQ(registrar_.Register(kServerScript, &error_), ERROR_SUCCESS) << error_;
  SetText(HKEY_CLASSES_ROOT, u"TranslationEngines\\Sample 4.2", u"Stale", u"old");
  std::atomic<bool> registering{true};
  std::atomic<int> misses{0};
  // Reads without a pause, to hit any gap between the removal of the old key and the writing of
  // the new one. A read that fails counts as a miss too, since Text gives "<missing>" for it.
  std::thread reader([&] {
    while (registering) {
      if (Text(HKEY_CLASSES_ROOT, u"CLSID\\{7E2B9C40-1D3F-4A21-8B5C-6D7E8F901234}\\LocalServer32", nullptr) !=
          u"/opt/zorvander/bin/sample_server")
        ++misses;
    }
  });
  std::vector<std::thread> registrars;
  // One slot for each thread, made before they start: a thread writes only its own element, so no
  // lock is needed as long as the vector does not change size.
  std::vector<LONG> results(6, ERROR_SUCCESS);
  for (size_t i = 0; i < results.size(); ++i) {
    registrars.emplace_back([&, i] {
      Registrar own{"/opt/zorvander/bin/sample_server"};
      std::string error;
      // Stops at the first failure, so that a later success cannot overwrite it. Six threads of 15
      // rounds make 90 registrations when all goes well.
      for (int round = 0; round < 15 && results[i] == ERROR_SUCCESS; ++round)
        results[i] = own.Register(kServerScript, &error);
    });
  }
  // The writers are joined first, so the reader watches for as long as they run. Clearing the flag
  // is the only way its loop ends, and after its own join the count of misses is final.
  for (auto& t : registrars) t.join();
  registering = false;
  reader.join();
  for (LONG result : results) EXPECT_EQ(result, ERROR_SUCCESS);
  EXPECT_EQ(misses.load(), 0);
  // Replaced whole all the same.
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"TranslationEngines\\Sample 4.2", u"Stale"), u"<missing>");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"TranslationEngines\\Sample 4.2\\UINames", u"Spanish"), u"El Sample 4.2");
}

TEST_F(RegistrarTest, UnregistrationRemovesOnlyTheProgramsOwnKeys) {
  SetText(HKEY_CLASSES_ROOT, u"TranslationEngines\\Other Engine", u"SourceLanguage", u"German");
  SetText(HKEY_CLASSES_ROOT, u"AppID\\SampleServer.exe", u"Note", u"shared with another program");
  ASSERT_EQ(registrar_.Register(kServerScript, &error_), ERROR_SUCCESS) << error_;
  ASSERT_EQ(registrar_.Unregister(kServerScript, &error_), ERROR_SUCCESS) << error_;

  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"TranslationEngines\\Sample 4.2"));
  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"CLSID\\{7E2B9C40-1D3F-4A21-8B5C-6D7E8F901234}"));
  // This key has no flag and goes because nothing foreign is in it. AppID\SampleServer.exe has no
  // flag either, but the Note planted above keeps it.
  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"Sample.TranslationEngine"));
  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"AppID\\{5A3C0D11-2B7E-4F10-9A6B-0C1D2E3F4A5B}"));
  EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, u"Software\\TranslationEngines\\Sample 4.2"));
  // CLSID was made by this registration and is empty by now, yet it stays, because the script
  // marks it NoRemove.
  for (const char16_t* kept : {u"AppID", u"TranslationEngines", u"CLSID", u"TranslationEngines\\Other Engine"}) {
    EXPECT_TRUE(Exists(HKEY_CLASSES_ROOT, kept)) << std::string(kept, kept + std::char_traits<char16_t>::length(kept));
  }
  EXPECT_TRUE(Exists(HKEY_LOCAL_MACHINE, u"Software\\TranslationEngines"));
  // A key the program shares keeps what others put there, and loses only the program's values.
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"AppID\\SampleServer.exe", u"Note"), u"shared with another program");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"AppID\\SampleServer.exe", u"AppID"), u"<missing>");

  // Unregistering what is not registered is not a failure.
  EXPECT_EQ(registrar_.Unregister(kServerScript, &error_), ERROR_SUCCESS) << error_;
}

TEST_F(RegistrarTest, AScriptThatCannotBeReadChangesNothing) {
  // The first block is complete and the mistake comes only in the second, so Fine would exist if
  // keys were kept from the part that reads well.
  EXPECT_EQ(registrar_.Register("HKCR { Fine = s 'x' } HKCR { Broken = q }", &error_),
            static_cast<LONG>(ERROR_INVALID_DATA));
  EXPECT_NE(error_.find("unknown value type"), std::string::npos);
  EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, u"Fine"));
}

}  // namespace
}  // namespace zr
