// Figures of the desktop services, logged (not asserted): the median time from a key press to the
// hot-key handler and from a copy to the clipboard notice, over 100 of each.
// The test framework before the X headers, whose macros clash with it.
#include "platform/ui/tests/desktop_test_support.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <chrono>

#include "platform/ui/x11_clipboard_watcher.h"
#include "platform/ui/x11_hot_key_service.h"

namespace {

using namespace zr::ui;
using Clock = std::chrono::steady_clock;

double MedianMilliseconds(std::vector<Clock::duration> times) {
  std::sort(times.begin(), times.end());
  return std::chrono::duration<double, std::milli>(times[times.size() / 2]).count();
}

class DesktopFiguresTest : public desktop_test::DesktopTest {};

TEST_F(DesktopFiguresTest, PressToHandlerAndCopyToNotice) {
  int presses = 0;
  X11HotKeyService hotKeys(connection, [&](int, unsigned long) { ++presses; });
  ASSERT_TRUE(hotKeys.Register(5006, MOD_CONTROL | MOD_ALT, 'Q'));
  // Presses come from a connection of their own through the XTEST extension.
  Display* keyboard = XOpenDisplay(nullptr);
  const KeyCode control = XKeysymToKeycode(keyboard, XK_Control_L), alt = XKeysymToKeycode(keyboard, XK_Alt_L),
                q = XKeysymToKeycode(keyboard, XK_q);
  std::vector<Clock::duration> pressTimes;
  for (int i = 0; i < 100; ++i) {
    const auto start = Clock::now();
    for (KeyCode key : {control, alt, q}) XTestFakeKeyEvent(keyboard, key, True, CurrentTime);
    for (KeyCode key : {q, alt, control}) XTestFakeKeyEvent(keyboard, key, False, CurrentTime);
    XFlush(keyboard);
    ASSERT_TRUE(PumpUntil([&] { return presses == i + 1; }));
    pressTimes.push_back(Clock::now() - start);
  }
  XCloseDisplay(keyboard);

  int notices = 0;
  X11ClipboardWatcher watcher(connection);
  ASSERT_TRUE(watcher.Start([&] { ++notices; }));
  ASSERT_TRUE(PumpUntil([&] { return notices == 1; }));
  std::vector<Clock::duration> copyTimes;
  for (int i = 0; i < 100; ++i) {
    const auto start = Clock::now();
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::Format("copy %d", i)));
    wxTheClipboard->Close();
    ASSERT_TRUE(PumpUntil([&] { return notices == i + 2; }));
    copyTimes.push_back(Clock::now() - start);
  }
  std::cout << "figures: press to hot-key handler, median of 100: " << MedianMilliseconds(pressTimes) << " ms\n"
            << "figures: copy to clipboard notice, median of 100: " << MedianMilliseconds(copyTimes) << " ms\n";
}

}  // namespace
