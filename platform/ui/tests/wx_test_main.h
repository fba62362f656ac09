// The main of the window layer's test programs: the tests run inside a wx application when a
// display is there; without one each test skips.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstdlib>

// A failed check of the toolkit fails the running test instead of waiting in a dialog no one
// answers.
inline void FailTestsOnToolkitChecks() {
  wxSetAssertHandler(
      [](const wxString& file, int line, const wxString&, const wxString& condition, const wxString& message) {
        ADD_FAILURE_AT(file.utf8_str(), line) << "wx check failed: " << condition << " " << message;
      });
}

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
