// The main of the window layer's test programs: the tests run inside a wx application when a
// display is there; without one each test skips.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstdlib>

inline int RunTestsInWxApp(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return RUN_ALL_TESTS();
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 1;
  int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
