// Support of the test programs that show windows: whether a display is there, clicks as the
// user makes them, and the program's main, which runs the tests inside the toolkit.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/ui/window_dump.h"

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

// Compares the window's dump with the checked-in `expectedDir`/`name`.json (rewritten instead when
// ZR_UPDATE_EXPECTED is set); the dump and a screenshot also go to the folder the environment
// variable `shotsVariable` names, when it is set. Ids the toolkit gives controls without one
// depend on what the process made before, so every negative id is written as -1.
inline void CompareWindowDump(wxWindow* window, const std::string& name, const std::string& expectedDir,
                              const char* shotsVariable) {
  window->Refresh();
  window->Update();
  for (int i = 0; i < 10; ++i) {
    wxYieldIfNeeded();
    wxMilliSleep(30);
  }
  std::string dump = zr::ui::DumpWindowJson(window);
  for (size_t at = dump.find("\"id\": -"); at != std::string::npos; at = dump.find("\"id\": -", at + 1)) {
    const size_t end = dump.find(',', at);
    dump.replace(at, end - at, "\"id\": -1");
  }
  if (const char* folder = std::getenv(shotsVariable)) {
    std::ofstream(std::string(folder) + "/" + name + ".json") << dump << "\n";
    zr::ui::SaveWindowScreenshot(window, std::string(folder) + "/" + name + ".png");
  }
  const std::string expected = expectedDir + "/" + name + ".json";
  if (std::getenv("ZR_UPDATE_EXPECTED")) {
    std::ofstream(expected) << dump << "\n";
    return;
  }
  std::ifstream in(expected);
  std::string wanted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(dump + "\n", wanted) << name;
}

// Runs the tests with `makeApp`'s application object (without a display every test skips).
template <class MakeApp>
int RunTestsOnDisplay(int argc, char** argv, MakeApp makeApp) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!HaveDisplay()) return RUN_ALL_TESTS();
  // A failed check of the toolkit fails the test instead of waiting in a dialog no one answers.
  wxSetAssertHandler(
      [](const wxString& file, int line, const wxString&, const wxString& condition, const wxString& message) {
        ADD_FAILURE_AT(file.utf8_str(), line) << "wx check failed: " << condition << " " << message;
      });
  wxApp::SetInstance(makeApp());
  if (!wxEntryStart(argc, argv)) return 1;
  int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
