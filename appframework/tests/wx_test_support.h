// Support of the test programs that show windows: whether a display is there, clicks as the
// user makes them, and the program's main, which runs the tests inside the toolkit.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/ui/tests/wx_settle.h"
#include "platform/ui/tests/wx_test_main.h"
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

// Whether `window` holds the keyboard focus inside its own top-level window. The toolkit keeps that
// focus per top-level window, so this holds while another window on the display is active — the
// window tests run side by side on one display — where wxWindow::FindFocus answers nothing.
inline bool HoldsFocusInItsWindow(wxWindow* window) {
  using WidgetOf = void* (*)(void*);
  using IsAncestor = int (*)(void*, void*);
  static const auto toplevelOf = reinterpret_cast<WidgetOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
  static const auto focusOf = reinterpret_cast<WidgetOf>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
  static const auto isAncestor = reinterpret_cast<IsAncestor>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
  if (!toplevelOf || !focusOf || !isAncestor) return wxWindow::FindFocus() == window;
  void* widget = window->GetHandle();
  void* focus = focusOf(toplevelOf(widget));
  return focus && (focus == widget || isAncestor(focus, widget));
}

// The desktop's double-click time, changed for as long as this lives: a second click at the same
// spot within it reaches a window as a double click alone, without its press.
class DoubleClickTime {
 public:
  explicit DoubleClickTime(int milliseconds) {
    settings_ = Settings();
    if (!settings_) return;
    get_(settings_, "gtk-double-click-time", &before_, nullptr);
    set_(settings_, "gtk-double-click-time", milliseconds, nullptr);
  }
  ~DoubleClickTime() {
    if (settings_) set_(settings_, "gtk-double-click-time", before_, nullptr);
  }
  bool Changed() const { return settings_ != nullptr; }

 private:
  using Property = void (*)(void*, const char*, ...);
  void* Settings() {
    using Default = void* (*)();
    const auto settings = reinterpret_cast<Default>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    set_ = reinterpret_cast<Property>(dlsym(RTLD_DEFAULT, "g_object_set"));
    get_ = reinterpret_cast<Property>(dlsym(RTLD_DEFAULT, "g_object_get"));
    return settings && set_ && get_ ? settings() : nullptr;
  }

  void* settings_ = nullptr;
  Property set_ = nullptr, get_ = nullptr;
  int before_ = 0;
};

// A condition that holds once `window` stands on the screen where it stood at the check before:
// a window laid out again at idle time is pointed at only after that.
inline std::function<bool()> StandsStill(wxWindow* window) {
  return [window, last = wxRect()]() mutable {
    const wxRect now = window->GetScreenRect();
    const bool still = window->IsShownOnScreen() && now == last;
    last = now;
    return still;
  };
}

// A condition that holds once `window` has stood still at `checks` checks in a row.
inline std::function<bool()> StandsStillFor(wxWindow* window, int checks) {
  return [still = StandsStill(window), checks, run = 0]() mutable {
    run = still() ? run + 1 : 0;
    return run >= checks;
  };
}

// Waits (five seconds at most) until the window has painted once more, then lets its children
// paint too.
inline void WaitForAPaint(wxWindow* window) {
  zr::ui::PumpUntil(zr::ui::DrawnAgain(window), std::chrono::seconds(5));
  window->Update();
  zr::ui::PumpFor(std::chrono::milliseconds(100));
}

// Chooses item `at` of a list as the user does: the selection, then the list's event.
inline void ChooseListItem(wxChoice* choice, int at) {
  choice->SetSelection(at);
  wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
  event.SetEventObject(choice);
  event.SetInt(at);
  choice->ProcessWindowEvent(event);
}

// Compares the window's dump with the checked-in `expectedDir`/`name`.json (rewritten instead when
// ZR_UPDATE_EXPECTED is set); the dump and a screenshot also go to the folder the environment
// variable `shotsVariable` names, when it is set. Ids the toolkit gives controls without one
// depend on what the process made before, so every negative id is written as -1.
inline void CompareWindowDump(wxWindow* window, const std::string& name, const std::string& expectedDir,
                              const char* shotsVariable) {
  window->Refresh();
  window->Update();
  zr::ui::PumpFor(std::chrono::milliseconds(300));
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
  FailTestsOnToolkitChecks();
  wxApp::SetInstance(makeApp());
  if (!wxEntryStart(argc, argv)) return 1;
  int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
