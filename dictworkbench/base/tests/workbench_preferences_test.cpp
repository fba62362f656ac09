// The workbench's settings key on a private registry: defaults of a fresh user, moving the key,
// splitter sizes and the window's place.
#include "dictworkbench/base/workbench_preferences.h"

#include <gtest/gtest.h>

#include "platform/registry/temporary_registry.h"

namespace {

class WorkbenchPreferencesTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so the registry is set up before the
  // body opens its preferences and nothing stored by one test reaches another.
  zr::TemporaryRegistry registry_;
  // The top is 24 and not 0, so a placement measured from the screen's origin shows up as a wrong
  // expectation.
  const RECT workArea_{0, 24, 1024, 768};
};

}  // namespace

TEST_F(WorkbenchPreferencesTest, FreshUserGetsTheDefaultsAndNothingIsWritten) {
  LexiscopePrefFile prefs;
  EXPECT_TRUE(prefs.ReadBool("ShowToolBar", true));
  EXPECT_TRUE(prefs.ReadBool("ShowStatusBar", true));
  EXPECT_TRUE(prefs.ReadBool("AutoAdjustDictionarySummaryHeight", true));
  EXPECT_EQ(prefs.ReadText("DefaultEngine"), "");
  const MainWindowPlacement placement = ReadMainWindowPlacement(prefs, workArea_);
  // With nothing stored the window gets 600 by 300 at the work area's corner, hence a bottom of 24
  // + 300 = 324.
  EXPECT_EQ(placement.rect, (RECT{0, 24, 600, 324}));
  EXPECT_FALSE(placement.minimized);
  EXPECT_FALSE(placement.maximized);
  DWORD value = 0;
  // Reading a default must not store it: the width is still missing after the placement was read.
  EXPECT_FALSE(prefs.GetDWORDValue("MainWindowWidth", value));
}

TEST_F(WorkbenchPreferencesTest, PlacementComesBackFittedIntoTheWorkArea) {
  LexiscopePrefFile prefs;
  SaveMainWindowPlacement(prefs, RECT{900, 700, 1300, 1000}, false);
  // The 400 by 300 window keeps its size and is pushed back: 1024 - 400 = 624 and 768 - 300 = 468.
  EXPECT_EQ(ReadMainWindowPlacement(prefs, workArea_).rect, (RECT{624, 468, 1024, 768}));
  // A minimized close keeps the last normal place.
  SaveMainWindowPlacement(prefs, RECT{-32000, -32000, -31840, -31970}, true);
  const MainWindowPlacement placement = ReadMainWindowPlacement(prefs, workArea_);
  EXPECT_TRUE(placement.minimized);
  EXPECT_EQ(placement.rect, (RECT{624, 468, 1024, 768}));
}

TEST_F(WorkbenchPreferencesTest, OutlandishStoredPlacesStillFit) {
  LexiscopePrefFile prefs;
  const struct {
    DWORD left, top, width, height;
    // Sizes that cannot be used fall back to 600 by 300, so the first row ends at 1024 - 600 = 424
    // and 768 - 300 = 468. In the last row the stored left is negative when read as signed, so it
    // is pulled to 0 while the 300 by 200 size is kept.
    RECT expected;
  } cases[] = {
      {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, {424, 468, 1024, 768}},
      {100, 100, 0, 0xFFFFFFFF, {100, 100, 700, 400}},
      {0x80000001, 50, 300, 200, {0, 50, 300, 250}},
  };
  for (const auto& c : cases) {
    prefs.SetDWORDValue("MainWindowLeft", c.left);
    prefs.SetDWORDValue("MainWindowTop", c.top);
    prefs.SetDWORDValue("MainWindowWidth", c.width);
    prefs.SetDWORDValue("MainWindowHeight", c.height);
    EXPECT_EQ(ReadMainWindowPlacement(prefs, workArea_).rect, c.expected) << c.left;
  }
}

TEST_F(WorkbenchPreferencesTest, TextsKeepEveryLetter) {
  LexiscopePrefFile prefs;
  // The text mixes Latin accents, a dash and Japanese, which no single legacy code page is likely
  // to hold together, so a lossy conversion on the way would show.
  prefs.WriteText("DefaultEngine", "Zorvander Inglés–日本語");
  EXPECT_EQ(prefs.ReadText("DefaultEngine"), "Zorvander Inglés–日本語");
}

TEST_F(WorkbenchPreferencesTest, SetRegistryPath) {
  LexiscopePrefFile prefs;
  // This 0 marks the original key. Reading true later means that another key is in use, one where
  // nothing is stored.
  prefs.SetDWORDValue("ShowToolBar", 0);
  struct Step {
    const char* company;
    const char* application;
    const char* section;
    bool changed;
    bool toolBarShown;  // as read after the step
  } steps[] = {
      {"Zorvander", "Lexiscope", "Lexiscope Preferences", false, false},  // the same names
      {"Host", "Embedder", "", true, false},                              // empty section: stays
      {"Host", "Embedder", "Workbench", true, true},                      // a fresh key
      {"Host", "Embedder\\..\\Lexiscope", "Workbench", false, true},      // refused
      {"Zorvander", "Lexiscope", "Lexiscope Preferences", true, false},
  };
  // The steps build on one another: the same object moves from key to key, and a refused step is
  // checked against the key left by the step before it.
  for (const Step& step : steps) {
    EXPECT_EQ(prefs.SetRegistryPath(step.company, step.application, step.section), step.changed) << step.application;
    EXPECT_EQ(prefs.ReadBool("ShowToolBar", true), step.toolBarShown) << step.application << "/" << step.section;
  }
  EXPECT_EQ(prefs.Application(), "Lexiscope");
}

TEST_F(WorkbenchPreferencesTest, SplitterSizesAndVisibilityRoundTrip) {
  // The prefix brings its own underscore and the name adds another, hence the two in a row. Panes
  // are numbered from 0.
  EXPECT_EQ(PaneSizeValueName("VerticalSplitter_", 0), "VerticalSplitter__Num0Size");
  EXPECT_EQ(PaneVisibilityValueName("EditorSummarySplitter_", 2), "EditorSummarySplitter__Num2Visibility");
  LexiscopePrefFile prefs;
  SplitterLayout saved;
  saved.Panes() = {{50, 100000, false, true, true, 212}, {0, 100000, true, false, true, 300}};
  SaveSplitterSizes(prefs, "VerticalSplitter_", saved);
  SplitterLayout restored;
  // Lengths and the second pane's visibility differ from the saved ones on purpose, so a value
  // that was not restored would be noticed. The third pane has no counterpart in the saved layout.
  restored.Panes() = {
      {50, 100000, false, true, true, 140}, {0, 100000, true, true, true, 100}, {0, 100000, false, false, true, 0}};
  RestoreSplitterSizes(prefs, "VerticalSplitter_", restored);
  EXPECT_EQ(restored.Panes()[0].length, 212);
  EXPECT_TRUE(restored.Panes()[0].visible);
  // The length of a hidden pane is stored as well, so the pane can come back at its old size.
  EXPECT_EQ(restored.Panes()[1].length, 300);
  EXPECT_FALSE(restored.Panes()[1].visible);
  // A pane with nothing stored stays as built.
  EXPECT_EQ(restored.Panes()[2].length, 0);
  EXPECT_FALSE(restored.Panes()[2].visible);
}

TEST(SecondInstancePlacement, BesideOrCentred) {
  const RECT workArea{0, 0, 1280, 1024};
  const struct {
    const char* what;
    RECT first;
    bool minimized;
    RECT expected;
  } cases[] = {
      {"20 right and down", {100, 80, 700, 380}, false, {120, 100, 720, 400}},
      {"pushed back inside", {700, 800, 1280, 1024}, false, {700, 800, 1280, 1024}},
      {"minimized: half, at most 500 high, centred", {0, 0, 160, 30}, true, {320, 262, 960, 762}},
  };
  // In the second row the move by 20 leads to 720 and 820, and fitting brings the 580 by 224
  // window back to 700 and 800. In the third, half of 1280 by 1024 is 640 by 512, the height is
  // cut to 500, and centring gives 320 and 262.
  for (const auto& c : cases) EXPECT_EQ(SecondInstanceRect(c.first, c.minimized, workArea), c.expected) << c.what;
  // The centre is measured from 0, not from the work area's own corner, then fitted.
  EXPECT_EQ(SecondInstanceRect({}, true, RECT{100, 0, 900, 600}), (RECT{200, 150, 600, 450}));
}
