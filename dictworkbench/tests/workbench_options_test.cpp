// Tests of the general options: defaults written on first reading, values written only when
// they change.
#include "dictworkbench/workbench_options.h"

#include <gtest/gtest.h>

#include "dictworkbench/base/workbench_preferences.h"
#include "platform/registry/temporary_registry.h"

namespace {

const MiscOption& Option(int control) {
  for (const MiscOption& option : MiscOptions())
    if (option.control == control) return option;
  throw std::out_of_range("no such option");
}

TEST(WorkbenchOptionsTest, ReadingWritesTheDefaultsOfMissingValues) {
  zr::TemporaryRegistry registry;
  LexiscopePrefFile prefs;
  struct Case {
    int control;
    const char* preference;
    bool fallback;
  } cases[] = {
      {1101, "AutoSaveEntryViewOnAddEntry", false},
      {1102, "AutoSaveEntryViewOnNavigation", false},
      {1103, "CheckBeforeDeletingEntry", true},
      {1104, "ShowStatusBar", true},
      {1105, "ShowToolBar", true},
      {1107, "AutoAdjustDictionarySummaryHeight", true},
      {1108, "AutoMaximizeEditorPanelOnNewEntry", true},
  };
  ASSERT_EQ(MiscOptions().size(), std::size(cases));
  for (const Case& c : cases) {
    bool stored = !c.fallback;
    EXPECT_FALSE(prefs.GetBoolValue(c.preference, stored));
    EXPECT_EQ(LoadOptionWritingDefault(prefs, Option(c.control)), c.fallback) << c.preference;
    ASSERT_TRUE(prefs.GetBoolValue(c.preference, stored)) << c.preference;
    EXPECT_EQ(stored, c.fallback) << c.preference;
  }
  // A stored value wins over the default.
  prefs.SetBoolValue("ShowToolBar", false);
  EXPECT_FALSE(LoadOptionWritingDefault(prefs, Option(1105)));
}

TEST(WorkbenchOptionsTest, SavingWritesOnlyChanges) {
  zr::TemporaryRegistry registry;
  LexiscopePrefFile prefs;
  // Nothing stored: the default counts as stored, so saving it writes nothing.
  EXPECT_FALSE(SaveOptionWhenChanged(prefs, Option(1103), true));
  bool stored = false;
  EXPECT_FALSE(prefs.GetBoolValue("CheckBeforeDeletingEntry", stored));
  EXPECT_TRUE(SaveOptionWhenChanged(prefs, Option(1103), false));
  ASSERT_TRUE(prefs.GetBoolValue("CheckBeforeDeletingEntry", stored));
  EXPECT_FALSE(stored);
  EXPECT_FALSE(SaveOptionWhenChanged(prefs, Option(1103), false));
  // Only the bar options are the automation client's.
  for (const MiscOption& option : MiscOptions())
    EXPECT_EQ(option.barOption, option.control == 1104 || option.control == 1105) << option.control;
}

}  // namespace
