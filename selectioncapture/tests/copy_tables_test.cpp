// The copy tables in a private registry: the rows as the registration writes them, the lookups
// row by row (rows without ':', empty patterns, leading numbers, missing keys), the chords of
// terminals, and the removal at unregistration.
#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"
#include "selectioncapture/copy_tables.h"
#include "selectioncapture/grabwatch_object.h"

namespace grabwatch {
namespace {

using zr::ui::CopyChord;

// Replaces a table's rows by the given ones, named `prefix` 0, 1, ...
void WriteTable(const std::string& table, const char* prefix, const std::vector<std::string>& rows) {
  const std::string path = "Software\\Zorvander\\Grabwatch\\" + table;
  // Rows left by the registration or by an earlier case must go first: a lookup reads on through
  // consecutive numbers, so old rows would continue the new ones.
  RegDeleteTreeA(HKEY_CLASSES_ROOT, path.c_str());
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // With no rows the key still exists but is empty, a different case from the missing keys that
  // MissingKeysGiveNothing covers.
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string name = prefix + std::to_string(i);
    // The size of a REG_SZ value counts its terminating null, hence the + 1.
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(rows[i].c_str()),
                   static_cast<DWORD>(rows[i].size() + 1));
  }
  RegCloseKey(key);
}

// Fills just the fields the tests vary. The rows of the name tables are matched against the title,
// those of the class tables against the class name.
zr::ui::TopLevelWindow Window(const char* title, const char* instanceName, const char* className) {
  zr::ui::TopLevelWindow window;
  window.title = title;
  window.instanceName = instanceName;
  window.className = className;
  return window;
}

class CopyTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(RegisterGrabwatch("/opt/zr/bin/grabwatch"), S_OK); }
  // Constructed with the fixture and so before SetUp, which makes the registration write to the
  // private registry. Each test gets a new fixture, so rows changed by one test do not reach the
  // next.
  zr::TemporaryRegistry registry;
};

TEST_F(CopyTablesTest, TheRegisteredDefaultsAnswerTheirWindows) {
  const struct {
    const char* table;
    const char* text;
    // The expected command, where 0 means that no row matched. "Microsoft PowerPoint" gives 0 as a
    // class although the same words in a title give 33, because the two tables are looked up
    // separately.
    unsigned long command;
  } cases[] = {
      {kWindowClassCopyCommands, "XLMAIN", 50},
      {kWindowClassCopyCommands, "Outlook Express Browser Class", 40124},
      {kWindowClassCopyCommands, "rctrl_renwnd32", 12289},
      {kWindowClassCopyCommands, "xlmain", 0},  // patterns are case-sensitive
      {kWindowClassCopyCommands, "Microsoft PowerPoint", 0},
      {kWindowNameCopyCommands, "Slides - Microsoft PowerPoint", 33},
      {kWindowNameCopyCommands, "Netscape: Home", 57634},
      {kWindowNameCopyCommands, "Editor", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LookupCopyCommand(c.table, c.text), c.command) << c.table << ' ' << c.text;
}

TEST_F(CopyTablesTest, LookupsReadRowByRow) {
  const struct {
    // A row is "pattern:number", and it matches when the text contains the pattern: "Edit" is
    // found within "Editor", so "Edit:2" answers 2 before "Editor:5" is reached.
    std::vector<std::string> rows;
    const char* text;
    unsigned long command;
  } cases[] = {
      {{"NoColonHere", "Editor:77"}, "My Editor", 77},  // a row without ':' does not end the lookup
      {{":57634"}, "anything at all", 57634},           // the empty pattern matches everything
      {{":57634"}, "", 57634},
      {{"Editor:12x"}, "Editor", 12},  // the leading number
      {{"Editor:x12"}, "Editor", 0},   // no leading digits
      {{"Editor:3:4"}, "Editor", 3},   // the first ':' splits
      {{"Other:1", "Edit:2"}, "Editor", 2},
      {{"Edit:2", "Editor:5"}, "Editor", 2},  // the first matching row wins
      {{}, "Editor", 0},
  };
  // Each case replaces the whole table, so the registered defaults cannot answer in place of its
  // rows.
  for (const auto& c : cases) {
    WriteTable(kWindowClassCopyCommands, "CopyCommand", c.rows);
    EXPECT_EQ(LookupCopyCommand(kWindowClassCopyCommands, c.text), c.command)
        << (c.rows.empty() ? "" : c.rows[0]) << " / " << c.text;
  }
  // A gap ends the table: rows after it are not read.
  WriteTable(kWindowClassCopyCommands, "CopyCommand", {"A:1"});
  // The table now holds "A:1" as CopyCommand0, which "Editor" does not contain, so the lookup has
  // to go on to number 1.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Software\\Zorvander\\Grabwatch\\WindowClassCopyCommands", 0,
                          KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  const char late[] = "Editor:9";
  // This row would answer 9 if the lookup ever reached it, so a result of 0 proves that reading
  // stopped earlier.
  RegSetValueExA(key, "CopyCommand2", 0, REG_SZ, reinterpret_cast<const BYTE*>(late), sizeof late);
  const DWORD number = 5;
  // Number 1 exists but is a REG_DWORD. The lookup must stop here as it would at an absent value,
  // rather than skip to CopyCommand2.
  RegSetValueExA(key, "CopyCommand1", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(key);
  EXPECT_EQ(LookupCopyCommand(kWindowClassCopyCommands, "Editor"), 0u) << "a row that is no text counts as missing";
}

TEST_F(CopyTablesTest, MissingKeysGiveNothing) {
  EXPECT_EQ(LookupCopyCommand("NoSuchTable", "XLMAIN"), 0u);
  // Removes the parent key with all tables under it, so the answers below come from the built-in
  // rules alone.
  RegDeleteTreeA(HKEY_CLASSES_ROOT, "Software\\Zorvander\\Grabwatch");
  EXPECT_EQ(LookupCopyCommand(kWindowClassCopyCommands, "XLMAIN"), 0u);
  // nullopt says that no row decided, which leaves the choice to the built-in rule; kNone is
  // itself a decision, to send no key.
  EXPECT_EQ(LookupCopyChord(kWindowClassCopyChords, "kitty"), std::nullopt);
  EXPECT_EQ(CopyChordForWindow(Window("Editor", "gedit", "Gedit")), CopyChord::kCtrlC) << "no tables: Ctrl+C";
  EXPECT_EQ(CopyChordForWindow(Window("shell", "xterm", "XTerm")), CopyChord::kNone) << "a terminal still gets none";
}

// Runs on the registered default rows. "Gnome-terminal-server" contains "term", for which the
// built-in rule gives kNone, so its Ctrl+Shift+C has to come from a row. "SomeTERMinal" has no row
// and falls to that rule.
TEST_F(CopyTablesTest, TerminalsNeverGetCtrlC) {
  const struct {
    zr::ui::TopLevelWindow window;
    CopyChord chord;
  } cases[] = {
      {Window("user@host: ~", "gnome-terminal-server", "Gnome-terminal-server"), CopyChord::kCtrlShiftC},
      {Window("~ : bash", "konsole", "konsole"), CopyChord::kCtrlShiftC},
      {Window("Terminal", "xfce4-terminal", "Xfce4-terminal"), CopyChord::kCtrlShiftC},
      {Window("kitty", "kitty", "kitty"), CopyChord::kCtrlShiftC},
      {Window("Alacritty", "Alacritty", "Alacritty"), CopyChord::kCtrlShiftC},
      {Window("xterm", "xterm", "XTerm"), CopyChord::kNone},
      {Window("uxterm", "uxterm", "UXTerm"), CopyChord::kNone},
      {Window("rxvt", "urxvt", "URxvt"), CopyChord::kNone},
      {Window("*scratch*", "emacs", "Emacs"), CopyChord::kNone},
      {Window("Terminal", "someterm", "SomeTERMinal"), CopyChord::kNone},  // "term" in any case, no row
      {Window("notes.txt - Editor", "gedit", "Gedit"), CopyChord::kCtrlC},
      {Window("Terminal settings", "prefs", "Prefs"), CopyChord::kCtrlC},  // a title is no class
  };
  for (const auto& c : cases) EXPECT_EQ(CopyChordForWindow(c.window), c.chord) << c.window.className;
}

TEST_F(CopyTablesTest, ChordRowsOverrideAndUnknownChordsArePassedOver) {
  // "Loud:ctrl+v" matches the window below but names no known chord. The lookup must pass over it
  // and take the next matching row, which gives Ctrl+Shift+C.
  WriteTable(kWindowNameCopyChords, "CopyChord", {"Quiet:none", "Loud:ctrl+v", "Loud:ctrl+shift+c"});
  EXPECT_EQ(CopyChordForWindow(Window("Quiet window", "gedit", "Gedit")), CopyChord::kNone);
  EXPECT_EQ(CopyChordForWindow(Window("Loud window", "gedit", "Gedit")), CopyChord::kCtrlShiftC);
  // The class contains "term", so without this row the answer would be kNone.
  WriteTable(kWindowClassCopyChords, "CopyChord", {"MyTerm:ctrl+c"});
  EXPECT_EQ(CopyChordForWindow(Window("shell", "myterm", "MyTerm")), CopyChord::kCtrlC)
      << "a row decides over the terminal rule";
}

TEST_F(CopyTablesTest, UnregisteringRemovesTheTablesAndTheClass) {
  ASSERT_EQ(UnregisterGrabwatch("/opt/zr/bin/grabwatch"), S_OK);
  EXPECT_EQ(LookupCopyCommand(kWindowClassCopyCommands, "XLMAIN"), 0u);
  HKEY key = nullptr;
  // The open is expected to fail, so `key` receives no handle that would need closing.
  EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Software\\Zorvander\\Grabwatch", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, "ZRGrabwatch.Application", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{D31CDA10-65D1-11D1-AFE4-0000C0913D81}", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  // Registering after a removal must work and bring the default rows back, here XLMAIN with 50.
  ASSERT_EQ(RegisterGrabwatch("/opt/zr/bin/grabwatch"), S_OK) << "registering again";
  EXPECT_EQ(LookupCopyCommand(kWindowClassCopyCommands, "XLMAIN"), 50u);
}

}  // namespace
}  // namespace grabwatch
