// The browser's context-menu entries: when they are offered, and reading, writing and deleting them.
#include "addinregistrar/ie_context_menu.h"

#include <cstdlib>

#include "addinregistrar/addin_library.h"
#include "addinregistrar/tests/registrar_test_support.h"

namespace zr::addinregistrar {
namespace {

// Checks the browser's menu entries against the registry keys behind them. Each test writes its
// starting keys, calls GetBrowserMenuState or an IEContextMenuSet, and compares the outcome with
// plain registry reads. A set is loaded first, then Apply writes or deletes the entry keys, and
// DetermineState sets the enabled flags from the keys it finds. EntryKey builds a key from the
// loaded caption, so the tests look where Apply writes.
class RegistrarBrowserMenuTest : public testing::RegistrarTest {
 protected:
  static std::string EntryKey(int i) { return std::string(kMenuExtKey) + "\\" + Entries().entries[i].caption; }
  static IEContextMenuSet Entries() {
    IEContextMenuSet set;
    set.Load();
    return set;
  }
};

TEST_F(RegistrarBrowserMenuTest, OfferedWithTheProxyClassAndABrowserFrom4To9) {
  const std::string proxy = registry.folder() + "/pagewright";
  // An empty file is enough for the proxy, but it has to exist: a server path whose file is
  // missing is not found.
  std::fclose(std::fopen(proxy.c_str(), "w"));
  // The version range is tested on both sides: 4.72 and 9.0 pass, 3.02 and 10.0.9200 do not. The
  // screen-shot flag gives 1 even without proxy class and version.
  const struct {
    bool proxyClass;
    const char* version;
    bool screenShot;
    int expected;
  } cases[] = {
      {true, "6.0.2800.1106", false, 1}, {true, "4.72", false, 1}, {true, "9.0", false, 1},  {true, "3.02", false, 0},
      {true, "10.0.9200", false, 0},     {true, "", false, 0},     {false, "6.0", false, 0}, {false, "", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Clears the whole classes root, so a class registered for one case does not count in the
    // next.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, nullptr);
    if (c.proxyClass)
      RegisterClass("ZRPagewright.Application", "{5A0E0C11-0000-4000-8000-000000000005}", proxy + " /Automation", true);
    WriteString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer", "Version", c.version);
    EXPECT_EQ(GetBrowserMenuState(c.screenShot), c.expected);
  }
}

#ifdef ZR_PAGEWRIGHT
// The proxy registered as it registers itself ("pagewright -RegServer" writes its LocalServer32
// quoted): the entries are offered.
TEST_F(RegistrarBrowserMenuTest, OfferedOnceTheProxyRegisteredItself) {
  WriteString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer", "Version", "6.0.2800.1106");
  EXPECT_EQ(GetBrowserMenuState(false), 0);
  // The proxy registers itself from a process of its own, and the test then finds the class in the
  // same registry.
  ASSERT_EQ(std::system((std::string("\"") + ZR_PAGEWRIGHT + "\" -RegServer").c_str()), 0);
  std::string server;
  ASSERT_TRUE(FindProgIDServerPath("ZRPagewright.Application", &server));
  EXPECT_EQ(server, ZR_PAGEWRIGHT);
  EXPECT_EQ(GetBrowserMenuState(false), 1);
}
#endif

TEST_F(RegistrarBrowserMenuTest, EntriesAreWrittenReadAndDeleted) {
  IEContextMenuSet set = Entries();
  ASSERT_EQ(set.entries[0].caption, "Zorvander (&1) ページ翻訳（訳文のみ）");
  ASSERT_EQ(set.entries[2].caption, "Zorvander (&3) ページ翻訳（ヘッダ・リンクタグのみ）");
  // Without the machine's values the entries are written with empty default values.
  for (const IEContextMenuEntry& entry : set.entries) EXPECT_EQ(entry.value, "");
  set.Apply();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, EntryKey(i)));
    // ReadNumber gives nullopt for a string as well as for a missing value, so this shows only
    // that the default value is no number.
    EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, EntryKey(i), ""), std::nullopt);
  }
  set.DetermineState();
  EXPECT_EQ(set.captionLanguage, 1);
  for (const IEContextMenuEntry& entry : set.entries) EXPECT_TRUE(entry.enabled);

  // The machine's values go into the default values; an entry switched off is deleted.
  const std::string machine = std::string(kMachineKey) + "\\IEContextMenu";
  // Value00 belongs to entry 0 and Value02 to entry 2. Entry 1 needs none, as it is switched off
  // below.
  WriteString(HKEY_LOCAL_MACHINE, machine, "Value00", "/opt/zorvander/translate.html");
  WriteString(HKEY_LOCAL_MACHINE, machine, "Value02", "/opt/zorvander/headings.html");
  // Loaded again because the earlier set still holds the empty values.
  set = Entries();
  set.entries[1].enabled = false;
  set.Apply();
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, EntryKey(0), "", 256), "/opt/zorvander/translate.html");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, EntryKey(1)));
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, EntryKey(2), "", 256), "/opt/zorvander/headings.html");
  set.DetermineState();
  EXPECT_TRUE(set.entries[0].enabled);
  EXPECT_FALSE(set.entries[1].enabled);
  EXPECT_TRUE(set.entries[2].enabled);

  RemoveAllBrowserMenuEntries();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, EntryKey(i)));
  set.DetermineState();
  EXPECT_EQ(set.captionLanguage, 1);
  for (const IEContextMenuEntry& entry : set.entries) EXPECT_FALSE(entry.enabled);
}

TEST_F(RegistrarBrowserMenuTest, EntryWrittenByHandShowsAsOn) {
  // An existing key counts as on, whatever its default value says.
  WriteString(HKEY_CURRENT_USER, EntryKey(1), "", "something else");
  IEContextMenuSet set = Entries();
  set.DetermineState();
  EXPECT_FALSE(set.entries[0].enabled);
  EXPECT_TRUE(set.entries[1].enabled);
  EXPECT_FALSE(set.entries[2].enabled);
}

}  // namespace
}  // namespace zr::addinregistrar
