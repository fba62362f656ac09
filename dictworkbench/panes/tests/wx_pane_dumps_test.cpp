// The look-up panes' windows in the three interface languages against their checked-in dumps:
// the entry list, the search strip, the dialog "Dictionaries to Search" and the learning sliders,
// each as the panes demo shows it.
#include <gtest/gtest.h>

#include "appframework/tests/framework_test_support.h"
#include "appframework/tests/wx_test_support.h"
#include "dictworkbench/panes/tests/pane_showcase.h"

namespace {

// A changed dump fails; ZR_UPDATE_EXPECTED=1 writes the new ones over the checked-in files, and
// with ZR_SCREENSHOT_DIR set each dump and a screenshot also go there.
TEST(PaneDumpsTest, EachPaneDumpsAsExpectedInEachLanguage) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  for (int language = 0; language < 3; ++language) {
    ScopedUILanguage scoped(language);
    for (const std::string& name : pane_testing::ShownPanes()) {
      pane_testing::RecordingPort port;
      pane_testing::FakeStripHost strip;
      wxWindow* shown = pane_testing::ShowPane(name, port, strip);
      ASSERT_NE(shown, nullptr) << name;
      WaitForAPaint(shown);
      CompareWindowDump(shown, name + "-lang" + std::to_string(language), ZR_PANES_EXPECTED_DIR, "ZR_SCREENSHOT_DIR");
      shown->Destroy();
      wxTheApp->Yield(true);
    }
  }
}

}  // namespace
