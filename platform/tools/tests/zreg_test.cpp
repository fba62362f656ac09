// Tests of zreg: query output, add and delete, errors, export and import round trip, the program.
#include "platform/tools/zreg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"
#include "platform/registry/tests/registry_test_support.h"

namespace zr {
namespace {

// Runs zreg command lines and compares exit status, output and error text with exact expectations.
// Most commands go through RunRegTool in process and come back as a Result, while the last test
// starts the built program in a shell. The fixture gives each test its own TemporaryRegistry,
// which Add fills before other commands read, change or export it. Where a test needs a state such
// as a damaged index or an unterminated string, it uses the registry functions or the fixture
// directly.
struct Result {
  int status;
  std::string out;
  std::string err;
};

Result Zreg(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunRegTool(args, out, err);
  return {status, out.str(), err.str()};
}

// A file that cannot be opened gives an empty string and no failure, so the caller's comparison
// has to catch it.
std::string ReadFile(const std::string& path) {
  std::ifstream stream(path);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

class ZregTest : public ::testing::Test {
 protected:
  // ASSERT_EQ leaves only this helper, so after a failed add the test is marked as failed but
  // carries on with its next line.
  void Add(std::vector<std::string> args) {
    args.insert(args.begin(), "add");
    Result result = Zreg(args);
    ASSERT_EQ(result.status, 0) << result.err;
  }
  std::string File(const std::string& name) const { return registry_.folder() + "/" + name; }

  TemporaryRegistry registry_;
};

// Values are expected in the order they were added, but subkeys sorted by name: Another is listed
// before Sub although Sub was created first.
TEST_F(ZregTest, QueryShowsValuesThenSubkeys) {
  Add({"HKCU\\Software\\Test", "/ve", "/d", "default text"});
  Add({"HKCU\\Software\\Test", "/v", "Name", "/d", "日本語"});
  // Numbers are accepted in decimal or hex and printed in lower-case hex, so 42 comes back as
  // 0x2a.
  Add({"HKCU\\Software\\Test", "/v", "Count", "/t", "REG_DWORD", "/d", "42"});
  Add({"HKCU\\Software\\Test", "/v", "Mask", "/t", "reg_dword", "/d", "0xFFFFFFFF"});
  Add({"HKCU\\Software\\Test", "/v", "Bytes", "/t", "REG_BINARY", "/d", "00ff10"});
  // The C++ literal holds a backslash and the digit 0, not a null character; zreg takes that pair
  // as the separator between the strings.
  Add({"HKCU\\Software\\Test", "/v", "List", "/t", "REG_MULTI_SZ", "/d", "one\\0two"});
  Add({"HKCU\\Software\\Test", "/v", "Path", "/t", "REG_EXPAND_SZ", "/d", "%HOME%/x"});
  // With neither /t nor /d the value becomes an empty REG_SZ.
  Add({"HKCU\\Software\\Test", "/v", "Empty"});
  Add({"HKCU\\Software\\Test", "/v", "Nothing", "/t", "REG_NONE"});
  Add({"HKCU\\Software\\Test\\Sub"});
  Add({"HKCU\\Software\\Test\\Another"});

  Result result = Zreg({"query", "HKEY_CURRENT_USER\\Software\\Test"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "HKEY_CURRENT_USER\\Software\\Test\n"
            "    (Default)    REG_SZ    default text\n"
            "    Name    REG_SZ    日本語\n"
            "    Count    REG_DWORD    0x2a\n"
            "    Mask    REG_DWORD    0xffffffff\n"
            "    Bytes    REG_BINARY    00FF10\n"
            "    List    REG_MULTI_SZ    one\\0two\n"
            "    Path    REG_EXPAND_SZ    %HOME%/x\n"
            "    Empty    REG_SZ    \n"
            "    Nothing    REG_NONE    \n"
            "\n"
            "HKEY_CURRENT_USER\\Software\\Test\\Another\n"
            "HKEY_CURRENT_USER\\Software\\Test\\Sub\n");

  // Names match without regard to case. The output repeats the spelling of the command line, count
  // rather than the stored Count, and only the root is written out in full.
  result = Zreg({"query", "hkcu\\software\\test", "count"});
  EXPECT_EQ(result.out, "HKEY_CURRENT_USER\\software\\test\n    count    REG_DWORD    0x2a\n");
  result = Zreg({"query", "HKCU\\Software\\Test", "/ve"});
  EXPECT_EQ(result.out, "HKEY_CURRENT_USER\\Software\\Test\n    (Default)    REG_SZ    default text\n");
}

TEST_F(ZregTest, MistakesGiveAMessageAndAStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // Status 2 stands for a command line that zreg cannot interpret, such as an unknown root, type,
  // option or command. Status 1 stands for a command that was understood but refused or failed.
  // 4294967296 is one more than a 32-bit value can hold, and ABC has an odd number of hex digits,
  // so it does not divide into bytes.
  const Case cases[] = {
      {{"query", "HKCU\\Software\\Missing"},
       1,
       "zreg: error: HKEY_CURRENT_USER\\Software\\Missing: the registry key or value does not exist\n"},
      {{"query", "HKCU", "Missing"},
       1,
       "zreg: error: HKEY_CURRENT_USER Missing: the registry key or value does not exist\n"},
      {{"add", "HKCU\\Software\\X", "/v", "n", "/t", "REG_DWORD", "/d", "4294967296"},
       1,
       "zreg: error: '4294967296' is not valid data for REG_DWORD\n"},
      {{"add", "HKCU\\Software\\X", "/v", "n", "/t", "REG_BINARY", "/d", "ABC"},
       1,
       "zreg: error: 'ABC' is not valid data for REG_BINARY\n"},
      {{"add", "HKCU\\\\X"}, 1, "zreg: error: HKEY_CURRENT_USER\\\\X: the key path is not valid\n"},
      {{"delete", "HKLM"}, 1, "zreg: error: refusing to delete the root key HKEY_LOCAL_MACHINE\n"},
      {{"query", "HKXX\\Software"}, 2, "zreg: error: 'HKXX\\Software' does not start with HKCR, HKCU or HKLM\n"},
      {{"add", "HKCU\\Software\\X", "/t", "REG_QWORD"}, 2, "zreg: error: unknown type REG_QWORD"},
      {{"delete", "HKCU\\Software\\X", "/d", "x"}, 2, "zreg: error: unexpected option /d\n"},
      {{"frobnicate"}, 2, "zreg: error: unknown command frobnicate\n"},
      {{}, 2, "zreg: error: no command\nusage: zreg query"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Result result = Zreg(c.args);
    EXPECT_EQ(result.status, c.status);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It lets an entry give just the beginning of a longer message, as the one that ends inside
    // the usage text does.
    EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // A rejected add writes nothing, not even the key.
  EXPECT_EQ(Zreg({"query", "HKCU\\Software\\X"}).status, 1);
}

// Fault fixed: a hive whose index lost cells was exported in part with status 0. Now every
// command on it fails with status 1 and says the database is damaged (the registry names the file).
TEST_F(ZregTest, ADamagedHiveIsReportedWithAFailingStatus) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Big", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(testing::WriteManyValues(key, 2000), ERROR_SUCCESS);
  // The handle is closed and the registry reset before the index cells are dropped, so the
  // commands below meet the damage when they use the hive again.
  RegCloseKey(key);
  ResetRegistry();
  ASSERT_TRUE(registry_.DropIndexCells("user.db", "vals_in_order"));
  // The element type is spelled out because a range-based for cannot deduce it from nested braces.
  for (std::vector<std::string> args : {std::vector<std::string>{"export", "HKCU\\Software\\Big", "-"},
                                        std::vector<std::string>{"query", "HKCU\\Software\\Big"}}) {
    SCOPED_TRACE(args[0]);
    Result result = Zreg(args);
    EXPECT_EQ(result.status, 1);
    // Comparing the size keeps a failure report from carrying the whole printed text.
    EXPECT_EQ(result.out.size(), 0u) << "nothing of a damaged hive is printed";
    EXPECT_EQ(result.err, "zreg: error: HKEY_CURRENT_USER\\Software\\Big: the registry database is damaged\n");
  }
}

// Deletes in three widths: /v takes one value, /va takes the remaining values but leaves the key
// and its subkeys, and a delete without either takes the key with everything below it.
TEST_F(ZregTest, DeleteRemovesValuesOrTheWholeKey) {
  Add({"HKCU\\Software\\Test", "/v", "a", "/d", "1"});
  Add({"HKCU\\Software\\Test", "/v", "b", "/d", "2"});
  Add({"HKCU\\Software\\Test\\Sub", "/v", "c", "/d", "3"});
  EXPECT_EQ(Zreg({"delete", "HKCU\\Software\\Test", "/v", "a"}).status, 0);
  EXPECT_EQ(Zreg({"query", "HKCU\\Software\\Test", "a"}).status, 1);
  EXPECT_EQ(Zreg({"delete", "HKCU\\Software\\Test", "/va"}).status, 0);
  EXPECT_EQ(Zreg({"query", "HKCU\\Software\\Test"}).out,
            "HKEY_CURRENT_USER\\Software\\Test\n\nHKEY_CURRENT_USER\\Software\\Test\\Sub\n");
  EXPECT_EQ(Zreg({"delete", "HKCU\\Software\\Test", "/f"}).status, 0);
  EXPECT_EQ(Zreg({"query", "HKCU\\Software\\Test\\Sub"}).status, 1);
}

// Exports a key, deletes it, imports the script and exports again. Equal query output shows that
// the registry content survived, and equal files show that exporting the imported key yields the
// same script.
TEST_F(ZregTest, ExportAndImportRoundTrip) {
  // The quote and the percent sign are both doubled in the script, so this text checks the
  // escaping in each direction.
  Add({"HKCU\\Software\\Round Trip", "/ve", "/d", "it's 100% here"});
  Add({"HKCU\\Software\\Round Trip", "/v", "Empty"});
  Add({"HKCU\\Software\\Round Trip", "/v", "Zeros", "/t", "REG_BINARY", "/d", "000100"});
  Add({"HKCU\\Software\\Round Trip", "/v", "None", "/t", "REG_NONE", "/d", ""});
  // /s replaces the default separator, so a|b is stored as the two strings a and b.
  Add({"HKCU\\Software\\Round Trip", "/v", "List", "/t", "REG_MULTI_SZ", "/d", "a|b", "/s", "|"});
  // The key name contains braces, which also open and close blocks in the script.
  Add({"HKCU\\Software\\Round Trip\\{04A87F3E-7C95-4D60-9E56-27EC673175FF}", "/v", "n", "/t", "REG_DWORD", "/d", "7"});
  HKEY key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Round Trip", 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  // These two bytes are a single UTF-16 unit, x, with no terminating null. The value is written
  // through the registry function so that exactly these bytes are stored.
  const BYTE unterminated[] = {'x', 0};
  ASSERT_EQ(RegSetValueExW(key, u"Raw", 0, REG_SZ, unterminated, sizeof unterminated), ERROR_SUCCESS);
  RegCloseKey(key);

  std::string before = Zreg({"query", "HKCU\\Software\\Round Trip"}).out;
  ASSERT_EQ(Zreg({"export", "HKCU\\Software\\Round Trip", File("first.zrs")}).status, 0);
  std::string exported = ReadFile(File("first.zrs"));
  EXPECT_EQ(
      exported.rfind("HKEY_CURRENT_USER\n{\n  NoRemove 'Software'\n  {\n    'Round Trip' = s 'it''s 100%% here'\n", 0),
      0u)
      << exported;
  // Without this delete the original values would still be there, and the query after the import
  // would match even if the import wrote nothing.
  ASSERT_EQ(Zreg({"delete", "HKCU\\Software\\Round Trip"}).status, 0);

  Result imported = Zreg({"import", File("first.zrs")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(Zreg({"query", "HKCU\\Software\\Round Trip"}).out, before);
  ASSERT_EQ(Zreg({"export", "HKCU\\Software\\Round Trip", File("second.zrs")}).status, 0);
  EXPECT_EQ(ReadFile(File("second.zrs")), exported);
}

// The position counts lines and columns from 1: the z is on the fourth line, after two spaces,
// Other, a space, the equals sign and another space, which makes it column 11.
TEST_F(ZregTest, ImportReportsWhereAScriptIsWrong) {
  std::ofstream(File("bad.zrs")) << "HKCU\n{\n  Key = s 'x'\n  Other = z\n}\n";
  Result result = Zreg({"import", File("bad.zrs")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "zreg: " + File("bad.zrs") + ":4:11: error: unknown value type 'z' (s, e, d, b, m or r)\n");
  EXPECT_EQ(Zreg({"query", "HKCU\\Key"}).status, 1);
  EXPECT_EQ(Zreg({"import", File("missing.zrs")}).err, "zreg: error: cannot read " + File("missing.zrs") + "\n");
}

// The program itself, as a person or a script runs it.
TEST_F(ZregTest, TheProgramPrintsAndExitsWithTheStatus) {
  // Goes up two levels from the test binary, so a test at /build/tests/zreg_test looks for
  // /build/bin/zreg.
  std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "zreg";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  // Appends to output rather than replacing it, so the caller must clear the string between
  // commands that print. Error text is merged into the same stream.
  auto run = [&](const std::string& args, std::string* output) {
    std::string command = program.string() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
    int status = pclose(pipe);
    // pclose gives a wait status, which has to be decoded before it can be compared with an exit
    // code; -1 marks a shell that did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string output;
  EXPECT_EQ(run("add 'HKCU\\Software\\Test' /v Count /t REG_DWORD /d 5", &output), 0);
  EXPECT_EQ(output, "");
  // This is a separate process from the add, so it finds the value only if the first one stored it
  // outside its own memory.
  EXPECT_EQ(run("query 'HKCU\\Software\\Test' Count", &output), 0);
  EXPECT_EQ(output, "HKEY_CURRENT_USER\\Software\\Test\n    Count    REG_DWORD    0x5\n");
  output.clear();
  EXPECT_EQ(run("query 'HKCU\\Software\\Nothing'", &output), 1);
  EXPECT_EQ(output, "zreg: error: HKEY_CURRENT_USER\\Software\\Nothing: the registry key or value does not exist\n");
}

}  // namespace
}  // namespace zr
