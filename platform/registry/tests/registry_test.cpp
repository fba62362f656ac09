// Tests of the registry calls: values and sizes, keys and paths, access rights, enumeration,
// deleted keys, the ANSI forms and damaged databases.
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/registry/temporary_registry.h"
#include "platform/registry/tests/registry_test_support.h"

namespace zr {
namespace {

using testing::Bytes;
using testing::Read;
using testing::Write;

// Exercises the registry calls on a temporary registry, down to the SQLite file that holds a hive.
// Tests on RegistryTest write through key_, a handle with full access that SetUp opens and
// TearDown closes, and look at the result through reads, enumeration or further handles. Tests on
// DamagedRegistryTest change the hive file behind the registry's back and check both the result
// code and the message on standard error. ResetRegistry closes the registry between the two steps
// where the file must be complete or must be opened anew.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use key_
    // without checking it.
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
        ERROR_SUCCESS);
  }
  void TearDown() override {
    // Null means that the test has closed the key itself; closing it here again would be a second
    // close of the same handle.
    if (key_ != nullptr) RegCloseKey(key_);
  }
  HKEY Open(LPCWSTR path, REGSAM access) {
    // Starts as null so that there is a defined value to return when the open fails, as EXPECT_EQ
    // does not stop the function.
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, access, &key), ERROR_SUCCESS);
    return key;
  }

  // TearDown runs before any member is destroyed, so key_ is closed while the temporary registry
  // still exists.
  TemporaryRegistry registry_;
  HKEY key_ = nullptr;
};

// One row: the bytes handed to the write and the bytes a read must give. They differ only where a
// string type is stored without its full ending.
struct ValueCase {
  const char* label;
  DWORD type;
  std::vector<BYTE> stored;
  std::vector<BYTE> read;  // what a read returns: string types get their missing terminators
};

TEST_F(RegistryTest, ValuesReadBackWithTheirTypeAndSize) {
  // In the row of odd size, three bytes are filled up to a whole character with one zero and then
  // get a two-byte terminator, six in all. A list ends with an additional zero character: "a" with
  // its terminator gains one more, while a list of no bytes becomes a single zero character.
  const ValueCase cases[] = {
      {"string", REG_SZ, Bytes(u"hello"), Bytes(u"hello")},
      {"empty string", REG_SZ, Bytes(u""), Bytes(u"")},
      {"string of no bytes", REG_SZ, {}, {0, 0}},
      {"string without terminator", REG_SZ, Bytes(u"abc", false), Bytes(u"abc")},
      {"string of odd size", REG_SZ, {'a', 0, 'b'}, {'a', 0, 'b', 0, 0, 0}},
      {"string with a zero inside", REG_SZ, Bytes(std::u16string(u"abc\0more", 8)),
       Bytes(std::u16string(u"abc\0more", 8))},
      {"expandable string", REG_EXPAND_SZ, Bytes(u"%HOME%\\x"), Bytes(u"%HOME%\\x")},
      {"dword", REG_DWORD, {0x2A, 0, 0, 0x80}, {0x2A, 0, 0, 0x80}},
      {"binary with zero bytes", REG_BINARY, {0, 1, 0, 0, 255, 0}, {0, 1, 0, 0, 255, 0}},
      {"empty binary", REG_BINARY, {}, {}},
      {"string list", REG_MULTI_SZ, Bytes(std::u16string(u"a\0bc\0", 5)), Bytes(std::u16string(u"a\0bc\0", 5))},
      {"string list without its end", REG_MULTI_SZ, Bytes(u"a"), Bytes(std::u16string(u"a\0", 2))},
      {"empty string list", REG_MULTI_SZ, {}, {0, 0}},
      {"none", REG_NONE, {1, 2, 3}, {1, 2, 3}},
      {"none without data", REG_NONE, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each row writes to the same name, so a write also has to replace the type and data left by
    // the row before.
    ASSERT_EQ(Write(key_, u"v", c.type, c.stored), ERROR_SUCCESS);
    DWORD type = 99, size = 0;
    // Without a buffer the call succeeds and gives only type and size. The size already counts the
    // terminators that a read adds, so a buffer allocated by it is large enough.
    ASSERT_EQ(RegQueryValueExW(key_, u"v", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.read.size());
    std::vector<BYTE> data;
    ASSERT_EQ(Read(key_, u"v", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, c.read);
  }
}

TEST_F(RegistryTest, ShortBufferGivesMoreDataAndTheSizeNeeded) {
  ASSERT_EQ(Write(key_, u"v", REG_SZ, Bytes(u"twelve chars")), ERROR_SUCCESS);
  BYTE buffer[8];
  // The text takes (12 + 1) * 2 = 26 bytes and only 8 are offered. The filling makes even a
  // partial copy visible, since the buffer must be left untouched.
  std::memset(buffer, 0xCC, sizeof buffer);
  DWORD type = 0, size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExW(key_, u"v", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 26u);
  EXPECT_EQ(type, REG_SZ);
  for (BYTE b : buffer) EXPECT_EQ(b, 0xCC);
  // A buffer without a size gives the call no limit to write within, so this is a wrong parameter
  // and not a short buffer.
  EXPECT_EQ(RegQueryValueExW(key_, u"v", nullptr, &type, buffer, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, MissingValuesAndTheDefaultValue) {
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key_, u"absent", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExW(key_, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // Null and an empty name mean the same default value: it is written under null, read and deleted
  // under "", and is then gone under null too.
  ASSERT_EQ(Write(key_, nullptr, REG_SZ, Bytes(u"default")), ERROR_SUCCESS);
  std::vector<BYTE> data;
  DWORD type;
  ASSERT_EQ(Read(key_, u"", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, Bytes(u"default"));
  EXPECT_EQ(RegDeleteValueW(key_, u""), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key_, nullptr), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, NamesIgnoreLetterCaseAndKeepTheirOwn) {
  ASSERT_EQ(Write(key_, u"MixedCase", REG_SZ, Bytes(u"1")), ERROR_SUCCESS);
  // This meets the value written above under another spelling. The data is replaced but the first
  // spelling of the name stays, so the enumeration below gives MixedCase and finds nothing at
  // index 1.
  ASSERT_EQ(Write(key_, u"MIXEDCASE", REG_SZ, Bytes(u"2")), ERROR_SUCCESS);
  std::vector<BYTE> data;
  DWORD type;
  ASSERT_EQ(Read(key_, u"mixedcase", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, Bytes(u"2"));
  WCHAR name[32];
  DWORD length = 32;
  ASSERT_EQ(RegEnumValueW(key_, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"MixedCase");
  EXPECT_EQ(RegEnumValueW(key_, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  HKEY sub;
  ASSERT_EQ(RegCreateKeyExW(key_, u"Sub\\ÄÖ", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_SUCCESS);
  RegCloseKey(sub);
  // Case is ignored in every part of the path, parents included, and beyond ASCII: Ä and Ö must
  // match ä and ö.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\test\\sub\\äö", 0, KEY_READ, &sub), ERROR_SUCCESS);
  RegCloseKey(sub);
  // The length is the room on the way in and the length of the name on the way out, so it has to
  // be set again before the next call.
  length = 32;
  ASSERT_EQ(RegEnumKeyExW(key_, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"Sub");
}

TEST_F(RegistryTest, CreateTellsWhetherItMadeTheKey) {
  HKEY sub;
  DWORD disposition = 0;
  // Makes the missing parents A and B on the way.
  ASSERT_EQ(RegCreateKeyExW(key_, u"A\\B\\C", 0, nullptr, 0, KEY_READ, nullptr, &sub, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(sub);
  ASSERT_EQ(RegCreateKeyExW(key_, u"a\\b\\c", 0, nullptr, 0, KEY_READ, nullptr, &sub, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(sub);
  // A and B exist by now and only D is new. The disposition speaks of the last part of the path,
  // so this is again a created key.
  ASSERT_EQ(RegCreateKeyExW(key_, u"A\\B\\D", 0, nullptr, 0, KEY_READ, nullptr, &sub, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(sub);
  // A request for a volatile key is refused, and not met with a key that would last.
  EXPECT_EQ(RegCreateKeyExW(key_, u"V", 0, nullptr, REG_OPTION_VOLATILE, KEY_READ, nullptr, &sub, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, KeyPathsAreChecked) {
  struct PathCase {
    std::u16string path;
    LONG result;
  };
  // One backslash at the end is accepted, and an empty path opens the root itself. A backslash at
  // the start or two in a row leave an empty part, which makes the path bad. The last row has a
  // name of 256 characters, one more than the longest allowed; the create after the loop shows
  // that 255 still pass.
  const PathCase cases[] = {
      {u"Software\\Test", ERROR_SUCCESS},
      {u"Software\\Test\\", ERROR_SUCCESS},
      {u"", ERROR_SUCCESS},
      {u"Software\\Missing", ERROR_FILE_NOT_FOUND},
      {u"\\Software", ERROR_BAD_PATHNAME},
      {u"Software\\\\Test", ERROR_BAD_PATHNAME},
      {u"Software\\" + std::u16string(256, u'x'), ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, c.path.c_str(), 0, KEY_READ, &key), c.result);
    // The rows that fail are expected to give no handle, and key was set to null so that this can
    // be told.
    if (key != nullptr) RegCloseKey(key);
  }
  HKEY key;
  EXPECT_EQ(RegCreateKeyExW(key_, std::u16string(255, u'y').c_str(), 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, HandlesKeepTheRightsTheyWereOpenedWith) {
  HKEY sub;
  ASSERT_EQ(RegCreateKeyExW(key_, u"Existing", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_SUCCESS);
  RegCloseKey(sub);
  ASSERT_EQ(Write(key_, u"v", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
  // Two handles to one key, each with half of the rights. What a call may do goes by the handle it
  // is given, so each handle is refused what the other can do.
  HKEY reader = Open(u"Software\\Test", KEY_READ);
  HKEY writer = Open(u"Software\\Test", KEY_WRITE);
  DWORD size = 0;
  WCHAR name[16];
  DWORD length = 16;
  EXPECT_EQ(Write(reader, u"v", REG_DWORD, {2, 0, 0, 0}), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(reader, u"v"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExW(reader, u"New", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTreeW(reader, u"Existing"), ERROR_ACCESS_DENIED);
  // Creating a key that exists only opens it, so the reading handle is enough here, although it
  // was refused for New, which would have had to be made.
  ASSERT_EQ(RegCreateKeyExW(reader, u"Existing", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_SUCCESS);
  RegCloseKey(sub);
  EXPECT_EQ(RegQueryValueExW(writer, u"v", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegEnumKeyExW(writer, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegEnumValueW(writer, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  // Waiting for changes belongs to the rights of reading: KEY_READ includes KEY_NOTIFY and
  // KEY_WRITE does not.
  EXPECT_EQ(RegNotifyChangeKeyValue(writer, FALSE, REG_NOTIFY_CHANGE_NAME, nullptr, FALSE), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Write(writer, u"v", REG_DWORD, {3, 0, 0, 0}), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(reader, u"v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  RegCloseKey(reader);
  RegCloseKey(writer);
}

TEST_F(RegistryTest, EnumerationOrderAndSizes) {
  // Neither these keys nor the values below are made in alphabetical order. The keys must come
  // back sorted by name, the values in the order in which they were first written.
  for (const char16_t* name : {u"beta", u"Alpha", u"gamma"}) {
    HKEY sub;
    ASSERT_EQ(RegCreateKeyExW(key_, name, 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_SUCCESS);
    RegCloseKey(sub);
  }
  for (const char16_t* name : {u"zeta", u"eta", u"theta"})
    ASSERT_EQ(Write(key_, name, REG_SZ, Bytes(name)), ERROR_SUCCESS);
  ASSERT_EQ(Write(key_, u"ZETA", REG_SZ, Bytes(u"again")), ERROR_SUCCESS);  // keeps its place

  std::vector<std::u16string> keys, values;
  WCHAR name[64];
  // The index has no limit of its own: the loop ends at ERROR_NO_MORE_ITEMS, and the ASSERT leaves
  // the test on any other failure.
  for (DWORD i = 0;; ++i) {
    DWORD length = 64;
    LONG result = RegEnumKeyExW(key_, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(result, ERROR_SUCCESS);
    keys.emplace_back(name, length);
  }
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));
  for (DWORD i = 0;; ++i) {
    DWORD length = 64, type = 0;
    BYTE data[64];
    // Like the length of the name, the size is room going in and bytes used coming out, so both
    // are set anew in each round.
    DWORD size = sizeof data;
    LONG result = RegEnumValueW(key_, i, name, &length, nullptr, &type, data, &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(result, ERROR_SUCCESS);
    values.emplace_back(name, length);
  }
  EXPECT_EQ(values, (std::vector<std::u16string>{u"zeta", u"eta", u"theta"}));

  // A name that does not fit, then the same index again with room; then an index out of order.
  DWORD length = 5;
  // Alpha has 5 letters and its terminator needs room for a sixth. So 5 is too little, 6 is
  // enough, and the length given back is 5, without the terminator.
  EXPECT_EQ(RegEnumKeyExW(key_, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  length = 6;
  ASSERT_EQ(RegEnumKeyExW(key_, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(length, 5u);
  length = 64;
  // Index 2 follows 0, and then 1 is asked for: each index must be answered for itself, not as the
  // next step after the last call.
  ASSERT_EQ(RegEnumKeyExW(key_, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"gamma");
  length = 64;
  ASSERT_EQ(RegEnumKeyExW(key_, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"beta");

  DWORD subkeys, maxSubkey, count, maxName, maxData;
  FILETIME written{};
  // The longest names are counted in characters without a terminator, so Alpha, gamma and theta
  // all give 5. The longest data is counted in bytes with it: (5 + 1) * 2 = 12.
  ASSERT_EQ(RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &count, &maxName, &maxData,
                             nullptr, &written),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 3u);
  EXPECT_EQ(maxSubkey, 5u);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(maxName, 5u);
  EXPECT_GE(maxData, 12u);  // "theta" with its terminator
  // The high half of a FILETIME goes up by one about every seven minutes, counted from 1601, so
  // zero would mean that the time was not filled in.
  EXPECT_NE(written.dwHighDateTime, 0u);
}

TEST_F(RegistryTest, DeletingKeys) {
  HKEY sub;
  // This handle to Leaf stays open while the key is deleted below, to see what becomes of it.
  ASSERT_EQ(RegCreateKeyExW(key_, u"Tree\\Leaf", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(Write(sub, u"v", REG_SZ, Bytes(u"x")), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(key_, u"Tree"), ERROR_ACCESS_DENIED);  // it has a subkey
  EXPECT_EQ(RegDeleteKeyW(key_, u"Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(key_, u"Tree\\Leaf"), ERROR_SUCCESS);

  // The handle of a deleted key fails every call, also after a key of the same name is made.
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(sub, u"v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(Write(sub, u"v", REG_SZ, Bytes(u"y")), ERROR_KEY_DELETED);
  HKEY again;
  // The path is the same but the key is a new one, and the old handle must not come back to life
  // by finding it.
  ASSERT_EQ(RegCreateKeyExW(key_, u"Tree\\Leaf", 0, nullptr, 0, KEY_READ, nullptr, &again, nullptr), ERROR_SUCCESS);
  RegCloseKey(again);
  EXPECT_EQ(RegCreateKeyExW(sub, u"Below", 0, nullptr, 0, KEY_READ, nullptr, &again, nullptr), ERROR_KEY_DELETED);
  // Nothing is asked for in this call, so its result tells only whether the key behind the handle
  // still exists.
  EXPECT_EQ(RegQueryInfoKeyW(sub, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_KEY_DELETED);
  RegCloseKey(sub);

  ASSERT_EQ(Write(key_, u"kept", REG_SZ, Bytes(u"x")), ERROR_SUCCESS);
  // Tree has its Leaf again at this point, so RegDeleteKeyW would refuse it as above; this form
  // takes the subkeys along.
  EXPECT_EQ(RegDeleteTreeW(key_, u"Tree"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(key_, u"Tree", 0, KEY_READ, &sub), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegCreateKeyExW(key_, u"X\\Y", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_SUCCESS);
  RegCloseKey(sub);
  EXPECT_EQ(RegDeleteTreeW(key_, nullptr), ERROR_SUCCESS);  // the contents; the key stays
  // Both start at 9, so the zeros expected below can only come from the call.
  DWORD subkeys = 9, values = 9;
  ASSERT_EQ(RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 0u);
  EXPECT_EQ(values, 0u);
}

TEST_F(RegistryTest, UnknownAndClosedHandles) {
  HKEY sub = Open(u"Software\\Test", KEY_READ);
  EXPECT_EQ(RegCloseKey(sub), ERROR_SUCCESS);
  // A second close of the same handle is reported as an error, because the first one already made
  // the handle unknown.
  EXPECT_EQ(RegCloseKey(sub), ERROR_INVALID_HANDLE);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(sub, u"v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExW(nullptr, u"v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);  // predefined keys stay open
  // There is nowhere to put the new handle, which is refused although the key exists.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
}

TEST(NewRegistryTest, TheUserAndMachineHivesStartWithSoftware) {
  // Stands outside the RegistryTest fixture because its SetUp creates Software\Test, and with it a
  // missing Software, which would hide what a new registry starts with.
  TemporaryRegistry registry;
  HKEY key;
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    ASSERT_EQ(RegOpenKeyExW(root, u"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  DWORD subkeys = 9;
  ASSERT_EQ(RegQueryInfoKeyW(HKEY_CLASSES_ROOT, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 0u);
}

TEST_F(RegistryTest, HivesAreSeparateAndLastBeyondReset) {
  ASSERT_EQ(Write(key_, u"v", REG_SZ, Bytes(u"user")), ERROR_SUCCESS);
  RegCloseKey(key_);
  // Set to null so that TearDown does not close the handle a second time if a check below ends the
  // test before key_ is opened again.
  key_ = nullptr;
  HKEY machine;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &machine, nullptr),
      ERROR_SUCCESS);
  EXPECT_EQ(Write(machine, u"v", REG_SZ, Bytes(u"machine")), ERROR_SUCCESS);
  RegCloseKey(machine);
  // Closes the registry, so that what is read below has to come from the files.
  ResetRegistry();

  std::vector<BYTE> data;
  DWORD type;
  key_ = Open(u"Software\\Test", KEY_READ);
  ASSERT_EQ(Read(key_, u"v", &type, &data), ERROR_SUCCESS);
  // Both hives now have the same path and value name, and "machine" was written last; a store
  // shared between them would give that text here.
  EXPECT_EQ(data, Bytes(u"user"));
  HKEY classes;
  // Software was made under the user and machine roots only, so it must not turn up among the
  // classes.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Software", 0, KEY_READ, &classes), ERROR_FILE_NOT_FOUND);
  struct stat info;
  ASSERT_EQ(stat(registry_.folder().c_str(), &info), 0);
  // The mode also carries the kind of file, so it is masked down to the permission bits. The
  // folder and the hive file must be open to their owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((registry_.folder() + "/user.db").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(RegistryFolderTest, ChosenFromTheEnvironment) {
  // Null stands for a variable that is not set, which the rows tell apart from an empty one.
  struct Case {
    const char* registryDir;
    const char* dataHome;
    const char* home;
    const char* folder;
  };
  // ZR_REGISTRY_DIR comes first and is used as it stands; then XDG_DATA_HOME, then .local/share
  // under HOME, both with zorvander/registry added. In the last row an empty ZR_REGISTRY_DIR and a
  // relative XDG_DATA_HOME are both passed over.
  const Case cases[] = {
      {"/own/registry", "/data", "/home/u", "/own/registry"},
      {nullptr, "/data", "/home/u", "/data/zorvander/registry"},
      {"", "relative", "/home/u", "/home/u/.local/share/zorvander/registry"},
  };
  auto set = [](const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  TemporaryRegistry registry;  // restores ZR_REGISTRY_DIR
  // The environment belongs to the whole process, so the values are copied before the loop changes
  // them; a pointer from getenv may not outlast the next setenv.
  std::string dataHome = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
  std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  for (const auto& c : cases) {
    set("ZR_REGISTRY_DIR", c.registryDir);
    set("XDG_DATA_HOME", c.dataHome);
    set("HOME", c.home);
    EXPECT_EQ(RegistryFolder(), c.folder);
  }
  set("XDG_DATA_HOME", dataHome.empty() ? nullptr : dataHome.c_str());
  set("HOME", home.empty() ? nullptr : home.c_str());
  // The last row left this variable empty. It points to the temporary folder again before that
  // registry is torn down.
  setenv("ZR_REGISTRY_DIR", registry.folder().c_str(), 1);
}

TEST_F(RegistryTest, AnsiFormsConvertNamesAndStrings) {
  // "日本" in Shift-JIS (the default ANSI code page, 932) as a value name and as data.
  const char nihon[] = "\x93\xFA\x96\x7B";
  // The size of 5 is two characters of two bytes each and the terminator. Stored as UTF-16 the
  // same text takes (2 + 1) * 2 = 6 bytes.
  ASSERT_EQ(RegSetValueExA(key_, nihon, 0, REG_SZ, reinterpret_cast<const BYTE*>(nihon), 5), ERROR_SUCCESS);
  std::vector<BYTE> data;
  DWORD type;
  ASSERT_EQ(Read(key_, u"日本", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, Bytes(u"日本"));

  // Eight characters with a zero among them and no terminator. The ANSI read has to convert the
  // whole length without stopping at that zero, and add the terminator, which makes 9 bytes.
  ASSERT_EQ(Write(key_, u"raw", REG_SZ, Bytes(std::u16string(u"abc\0more", 8), false)), ERROR_SUCCESS);
  char buffer[32];
  DWORD size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key_, "RAW", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::string(buffer, size), std::string("abc\0more\0", 9));

  // A DWORD is not text, so its bytes must pass through both ANSI calls without conversion.
  ASSERT_EQ(RegSetValueExA(key_, "n", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\x01\x00\x00\x00"), 4),
            ERROR_SUCCESS);
  DWORD number = 0;
  size = 4;
  ASSERT_EQ(RegQueryValueExA(key_, "n", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
  EXPECT_EQ(number, 1u);

  HKEY sub;
  ASSERT_EQ(RegCreateKeyExA(key_, nihon, 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_SUCCESS);
  RegCloseKey(sub);
  char name[8];
  DWORD length = sizeof name;
  ASSERT_EQ(RegEnumKeyExA(key_, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // The length counts bytes of the code page here, 4 for these two characters, again without the
  // terminator.
  EXPECT_EQ(std::string(name, length), nihon);
  EXPECT_EQ(RegDeleteKeyA(key_, nihon), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(key_, nihon), ERROR_SUCCESS);
}

// Rebuilds an index of the hive file over other columns while its schema still names the old
// ones: a well-formed tree whose cells disagree with the table, as altered index cells are.
bool AlterIndexCells(const std::string& file, const char* index, const char* realColumns, const char* claimedColumns) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  // CREATE INDEX fills the cells from realColumns. With writable_schema on, the UPDATE then
  // changes only the text that describes the index, so the cells stay as they were built.
  const std::string sql = std::string("DROP INDEX ") + index + "; CREATE INDEX " + index + " ON vals(" + realColumns +
                          "); PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = 'CREATE INDEX " + index +
                          " ON vals(" + claimedColumns + ")' WHERE name = '" + index + "';";
  // The statements run in order and the first error ends them, so success means that all four were
  // carried out.
  const bool done = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

// Unlike RegistryTest this fixture opens no key, so a test can put its own file in place or damage
// one before the hive is next opened.
class DamagedRegistryTest : public ::testing::Test {
 protected:
  std::string HiveFile() const { return registry_.folder() + "/user.db"; }
  // Writes `count` values under HKCU\Software\Test and closes the registry, so that its log is
  // folded into the file.
  void WriteTestValues(int count) {
    HKEY key;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    ASSERT_EQ(testing::WriteManyValues(key, count), ERROR_SUCCESS);
    RegCloseKey(key);
    // The damage is looked for when a hive is opened, so the registry must not keep this one open
    // past the change to its file.
    ResetRegistry();
  }
  // Opens HKCU\Software\Test for reading: its result, and what the registry said on standard error.
  std::pair<LONG, std::string> OpenTestKey() {
    ::testing::internal::CaptureStderr();
    HKEY key;
    const LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Test", 0, KEY_READ, &key);
    if (result == ERROR_SUCCESS) RegCloseKey(key);
    // Fetching the text also ends the capture, so it has to happen whether or not the open
    // succeeded; a second capture cannot start while one is running.
    return {result, ::testing::internal::GetCapturedStderr()};
  }
  TemporaryRegistry registry_;
};

TEST_F(DamagedRegistryTest, AFileThatIsNoDatabaseGivesBadDb) {
  // The stream is a temporary that is closed at the end of this statement, so the bytes are in the
  // file before the registry opens it.
  std::ofstream(HiveFile()) << std::string(4096, 'x');
  ::testing::internal::CaptureStderr();
  HKEY key;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_BADDB);
  // Creating a key must fail the same way, and not begin a new database in place of the file that
  // cannot be read.
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
            ERROR_BADDB);
  std::string message = ::testing::internal::GetCapturedStderr();
  // The result code does not say which hive is broken, so the message has to name the file.
  EXPECT_NE(message.find("user.db"), std::string::npos) << message;
  // The other hives are not affected.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u".txt", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(DamagedRegistryTest, DamagedPagesGiveBadDbNotAnEmptyRegistry) {
  HKEY key;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  for (int i = 0; i < 200; ++i) {
    // Gives each value a name of its own: i % 26 picks the letter and i / 26 + 1 the number of x,
    // so 0 gives valueAx and 27 gives valueBxx.
    std::u16string name = u"value" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                          std::u16string(static_cast<size_t>(i / 26 + 1), u'x');
    ASSERT_EQ(Write(key, name.c_str(), REG_SZ, Bytes(std::u16string(100, u'z'))), ERROR_SUCCESS);
  }
  RegCloseKey(key);
  ResetRegistry();  // closes the database: its log is folded into the file

  // Opening for both reading and writing keeps the contents; for writing alone the file would be
  // emptied.
  std::fstream file(HiveFile(), std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(0, std::ios::end);
  std::streamoff size = file.tellp();
  ASSERT_GT(size, 4096 * 3);
  file.seekp(4096);  // every page after the first (which holds the schema)
  // Writes just as many bytes as follow the first page, so the file keeps its length and only its
  // contents are damaged.
  file << std::string(static_cast<size_t>(size - 4096), '\x5A');
  file.close();

  ::testing::internal::CaptureStderr();
  LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Test", 0, KEY_READ, &key);
  std::string message = ::testing::internal::GetCapturedStderr();
  // ERROR_FILE_NOT_FOUND would be wrong here, as it would tell the caller that the key does not
  // exist.
  EXPECT_EQ(result, ERROR_BADDB);
  EXPECT_NE(message.find("registry: "), std::string::npos);
}

// A leaf page of the index that lists a key's values in order loses most of its cells, still a
// well-formed page: reads through it came back short without an error. Now found when the hive
// is opened, and refused there.
TEST_F(DamagedRegistryTest, APageThatLostCellsIsFoundAtOpenNotServedInPart) {
  WriteTestValues(2000);
  // The result is asserted because the open below would prove nothing on a file that was not
  // changed.
  ASSERT_TRUE(registry_.DropIndexCells("user.db", "vals_in_order"));
  const auto [result, message] = OpenTestKey();
  EXPECT_EQ(result, ERROR_BADDB);
  EXPECT_NE(message.find("user.db: the database is damaged"), std::string::npos) << message;
}

// Fault fixed: the check at open was SQLite's quick one, which does not compare indexes with their
// tables; with the cells of the index that finds values by name altered, values that are there
// read as absent and an export came out short with no error. The full check finds it at open.
TEST_F(DamagedRegistryTest, AnIndexThatDisagreesWithItsTableIsFoundAtOpen) {
  WriteTestValues(300);
  // The cells hold the column name where the schema promises fold. The tree is sound in itself, so
  // only a comparison of its cells with the rows of the table can tell.
  ASSERT_TRUE(AlterIndexCells(HiveFile(), "vals_by_name", "key, name", "key, fold"));
  const auto [result, message] = OpenTestKey();
  EXPECT_EQ(result, ERROR_BADDB);
  EXPECT_NE(message.find("user.db: the database is damaged"), std::string::npos) << message;
}

TEST_F(DamagedRegistryTest, AFolderThatCannotBeMadeGivesCantOpen) {
  // A plain file stands where a parent folder would be needed. That stops the creation for any
  // user, while missing permissions would not stop root.
  std::ofstream(registry_.folder() + "/file") << "not a folder";
  setenv("ZR_REGISTRY_DIR", (registry_.folder() + "/file/registry").c_str(), 1);
  // Closes the registry so that the next call chooses its folder from the changed variable.
  ResetRegistry();
  ::testing::internal::CaptureStderr();
  HKEY key;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_CANTOPEN);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot create"), std::string::npos);
  // Points back to the temporary folder, and the reset after it drops what was set up for the bad
  // path.
  setenv("ZR_REGISTRY_DIR", registry_.folder().c_str(), 1);
  ResetRegistry();
}

TEST_F(DamagedRegistryTest, ADatabaseOfAnotherProgramIsRefused) {
  { std::ofstream(HiveFile()) << ""; }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(HiveFile().c_str(), &db), SQLITE_OK);
  // The file is a sound SQLite database, so it is its contents that must lead to the refusal, not
  // any damage.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other(x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ::testing::internal::CaptureStderr();
  HKEY key;
  // With a null path the root itself is opened, so the error comes from opening the hive and not
  // from a search for a key.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, &key), ERROR_BADDB);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("not a registry database"), std::string::npos);
}

// Damage made while the hive is open (the check at open cannot see it): the index that orders a
// key's values by id is rebuilt over the value type instead, while the schema still says it holds
// ids, so every "next value after id N" finds the first value again.
TEST_F(DamagedRegistryTest, AnIndexOutOfOrderEndsEnumerationWithBadDbInsteadOfLooping) {
  HKEY key;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD number = 7;
  // All three values are REG_DWORD, so the rebuilt index holds the same number, 4, for each of
  // them where the schema promises their different ids.
  for (const char16_t* name : {u"a", u"b", u"c"}) {
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
  }
  ASSERT_TRUE(AlterIndexCells(HiveFile(), "vals_in_order", "key, type", "key, id"));
  // The open connection reads the schema again.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(HiveFile().c_str(), &db), SQLITE_OK);
  // SQLite compares this number with the one it knew when it read the schema. Changing the text in
  // sqlite_schema does not alter the number by itself, so it is set here.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA schema_version = 1000", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  ::testing::internal::CaptureStderr();
  LONG result = ERROR_SUCCESS;
  DWORD index = 0;
  // There are only three values, so the limit of 50 turns an enumeration that never ends into a
  // failed check and not a test that hangs.
  for (; index < 50 && result == ERROR_SUCCESS; ++index) {
    char16_t name[16];
    DWORD length = 16;
    result = RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
  }
  std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, ERROR_BADDB) << "after " << index << " values";
  EXPECT_NE(message.find("user.db"), std::string::npos) << message;
  RegCloseKey(key);
}

TEST_F(DamagedRegistryTest, WritesOfAProcessThatHasExitedAreInTheDatabaseFileNotOnlyInItsLog) {
  // A process writes and exits without closing the registry; its log is then lost.
  ASSERT_EQ(testing::WaitForExit(testing::StartWriter({"set", "HKCU", "Software\\Kept", "name", "value"})), 0);
  // In write-ahead mode SQLite keeps new writes in the -wal file until they are copied into the
  // database, and -shm is the index to it. Both go before this process first opens the hive, so
  // the value can only come from the database file. Removing a file that is not there is no error.
  std::filesystem::remove(HiveFile() + "-wal");
  std::filesystem::remove(HiveFile() + "-shm");
  HKEY key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Kept", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  std::vector<BYTE> data;
  EXPECT_EQ(Read(key, u"name", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, Bytes(u"value"));
  RegCloseKey(key);
}

// A process that stays after writing (an idle server, a settings window left open) has its last
// writes copied into the database file within moments, not only when it exits.
TEST_F(DamagedRegistryTest, WritesOfAnIdleProcessReachTheDatabaseFileSoon) {
  HKEY key;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Idle", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  // The second write comes right after the first and its copy into the file.
  ASSERT_EQ(Write(key, u"first", REG_SZ, Bytes(u"1")), ERROR_SUCCESS);
  ASSERT_EQ(Write(key, u"second", REG_SZ, Bytes(u"2")), ERROR_SUCCESS);
  // Closes the key but not the registry: without a ResetRegistry the process stays as an idle one
  // would, with the hive open.
  RegCloseKey(key);
  // The values the database file holds, read from a copy of it without its log.
  const std::string copy = registry_.folder() + "/copy.db";
  auto valuesInFile = [&] {
    // SQLite finds a log by the name of its database. Opened in place, the hive would be read
    // together with its log, and writes not yet in the file would be counted; the copy under
    // another name leaves the log behind.
    std::filesystem::copy_file(HiveFile(), copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(copy + "-wal");
    sqlite3* db = nullptr;
    // Stays -1 when the copy cannot be read, for instance because it was taken while the file was
    // being written; the loop below then tries again.
    int64_t count = -1;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_open(copy.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM vals", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
      count = sqlite3_column_int64(query, 0);
    // Both calls accept null, so the cleanup is the same whichever step above failed.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return count;
  };
  int64_t found = -1;
  // Looks up to 60 times with 100 ms between, about six seconds of waiting at most, and stops as
  // soon as both values are in the file.
  for (int i = 0; i < 60 && (found = valuesInFile()) != 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(found, 2);
}

}  // namespace
}  // namespace zr
