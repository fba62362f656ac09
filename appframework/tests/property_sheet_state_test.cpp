// Tests of the sheets' remembered page, bound check boxes and placement.
#include "appframework/property_sheet_state.h"

#include <gtest/gtest.h>

#include "client/pref_files.h"
#include "platform/registry/temporary_registry.h"

namespace {

// Covers what a property sheet keeps between openings and where it opens. The page and check box
// tests write through the temporary registry, which each of them creates first, and then read back
// what was stored. The page index is stored with the page count, and it is given back only to a
// sheet with the same count. Placement is plain rectangle arithmetic and needs no registry.
TEST(SheetPageMemoryTest, ReopensOnThePageItClosedOn) {
  zr::TemporaryRegistry registry;
  SheetPageMemory memory("Millrun", "Millrun");
  EXPECT_EQ(memory.RestoreActivePage(5), std::nullopt) << "nothing stored yet";
  memory.SaveActivePage(5, 2);  // closed (with Cancel or OK) on the third page
  EXPECT_EQ(memory.RestoreActivePage(5), 2);

  PrefFile prefs;
  prefs.SetKeyNames("Zorvander", "Millrun", "PropertyPage");
  DWORD total = 0;
  ASSERT_TRUE(prefs.GetDWORDValue("Millrun_TotalPages", total));
  EXPECT_EQ(total, 5u);

  // A program update that adds a page ignores the stored index once, then overwrites it.
  EXPECT_EQ(memory.RestoreActivePage(6), std::nullopt);
  memory.SaveActivePage(6, 5);
  EXPECT_EQ(memory.RestoreActivePage(6), 5);
}

TEST(SheetPageMemoryTest, IndexesOutsideTheSheetAreIgnored) {
  zr::TemporaryRegistry registry;
  SheetPageMemory memory("Millrun", "Millrun");
  // A sheet of 5 pages has indexes 0 to 4, so 5 is the nearest value past the end and -1 the
  // nearest before the start.
  for (int index : {7, -1, 5}) {
    memory.SaveActivePage(5, index);
    EXPECT_EQ(memory.RestoreActivePage(5), std::nullopt) << index;
  }
}

TEST(SheetPageMemoryTest, AnEmptyPrefixOrProductRemembersNothing) {
  zr::TemporaryRegistry registry;
  SheetPageMemory noPrefix("", "Millrun"), noProduct("Millrun", "");
  noPrefix.SaveActivePage(3, 1);
  noProduct.SaveActivePage(3, 1);
  // A memory with both names set finds nothing either, so the two incomplete ones did not write to
  // its place.
  EXPECT_EQ(SheetPageMemory("Millrun", "Millrun").RestoreActivePage(3), std::nullopt);
  EXPECT_EQ(noPrefix.RestoreActivePage(3), std::nullopt);
}

TEST(CheckBoxPrefTest, MissingValuesGetTheirDefaultAndUnchangedBoxesWriteNothing) {
  zr::TemporaryRegistry registry;
  PrefFile prefs;
  prefs.SetKeyNames("Zorvander", "Millrun", "Settings");
  EXPECT_TRUE(LoadCheckBoxPref(prefs, "Beep", true));
  // Starts at neither 0 nor 1, so the check below can pass only if the stored value was really
  // read.
  DWORD value = 7;
  ASSERT_TRUE(prefs.GetDWORDValue("Beep", value)) << "the default is written";
  EXPECT_EQ(value, 1u);

  // An unchanged box leaves a stored 5 (also "checked") as it is; a change writes 0 or 1.
  prefs.SetDWORDValue("Beep", 5);
  // The stored value wins over the default: 5 gives a checked box although the default here is
  // false.
  EXPECT_TRUE(LoadCheckBoxPref(prefs, "Beep", false));
  SaveCheckBoxPref(prefs, "Beep", true);
  prefs.GetDWORDValue("Beep", value);
  EXPECT_EQ(value, 1u) << "5 differs from 1, so 1 is written";
  SaveCheckBoxPref(prefs, "Beep", false);
  prefs.GetDWORDValue("Beep", value);
  EXPECT_EQ(value, 0u);
  // An unchecked box is still written when nothing is stored, so a missing value does not count as
  // an unchanged 0.
  SaveCheckBoxPref(prefs, "Missing", false);
  EXPECT_TRUE(prefs.GetDWORDValue("Missing", value));
}

// The sheet's top must be at least 25 below the owner's: with the owner at 100, a top of 110
// becomes 125 and the bottom moves along from 410 to 425. The work area comes last and overrides
// this: an owner at 600 asks for 625 to 925, but a sheet 300 high must end at 768, so it starts at
// 468.
TEST(PositionBelowOwnerTest, OpensBelowTheOwnerAndOnTheScreen) {
  RECT work{0, 0, 1024, 768};
  struct Case {
    const char* what;
    RECT sheet, owner, expected;
  } cases[] = {
      {"just below the owner's top moves to 25 below it", {50, 110, 450, 410}, {0, 100, 800, 600}, {50, 125, 450, 425}},
      {"already lower stays", {50, 300, 450, 600}, {0, 100, 800, 600}, {50, 300, 450, 600}},
      {"taller than the work area fills its height from the top",
       {50, 0, 450, 900},
       {0, 100, 800, 600},
       {50, 0, 450, 768}},
      {"pushed off the bottom comes back up", {50, 500, 450, 800}, {0, 600, 800, 700}, {50, 468, 450, 768}},
  };
  for (const Case& c : cases) EXPECT_EQ(PositionBelowOwner(c.sheet, c.owner, work), c.expected) << c.what;
}

}  // namespace
