// Support of the test programs that show windows: whether a display is there, clicks as the
// user makes them, and the program's main, which runs the tests inside the toolkit.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <memory>

inline bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// Clicks a button as the user does.
inline void Click(wxWindow* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// Waits (five seconds at most) until the window has painted once more, then lets the display
// settle.
inline void WaitForAPaint(wxWindow* window) {
  auto painted = std::make_shared<bool>(false);
  window->Bind(wxEVT_PAINT, [painted](wxPaintEvent& event) {
    *painted = true;
    event.Skip();
  });
  window->Refresh();
  for (int i = 0; i < 500 && !*painted; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  for (int i = 0; i < 10; ++i) {
    wxTheApp->Yield(true);
    window->Update();
    wxMilliSleep(10);
  }
}

// Runs the tests with `makeApp`'s application object (without a display every test skips).
template <class MakeApp>
int RunTestsOnDisplay(int argc, char** argv, MakeApp makeApp) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!HaveDisplay()) return RUN_ALL_TESTS();
  wxApp::SetInstance(makeApp());
  if (!wxEntryStart(argc, argv)) return 1;
  int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
