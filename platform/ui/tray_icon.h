// An icon in the desktop's notification area (the tray) with a tip, whose button presses reach
// the program, and a pop-up menu shown from it.
#pragma once

#include <functional>
#include <string>
#include <vector>

class wxMenu;

namespace zr::ui {

// The mouse messages a tray icon reports: a left and a right button press.
constexpr unsigned kTrayLeftButtonDown = 513;   // WM_LBUTTONDOWN
constexpr unsigned kTrayRightButtonDown = 516;  // WM_RBUTTONDOWN

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // Whether the desktop has a tray to show the icon in; without one a resident program must not
  // hide itself (the user would have no way back).
  virtual bool IsAvailable() = 0;
  // Shows the icon (the lines of an XPM picture joined by '\n', as the resource table keeps them) with the tip, or
  // changes the one shown; the handler gets kTrayLeftButtonDown and kTrayRightButtonDown. False when there is no tray
  // or the picture is malformed.
  virtual bool Show(const std::string& xpm, const std::string& tip, std::function<void(unsigned)> onMouse) = 0;
  // Takes the icon away; nothing when none is shown.
  virtual void Remove() = 0;
  virtual bool IsShown() const = 0;
  // Shows the menu at the pointer and returns when it closes, its command having gone to the
  // menu's handlers; false when no icon is shown.
  virtual bool PopupMenu(wxMenu* menu) = 0;
};

// The stand-in for window-free tests: a tray that is there or not, and clicks played by Click.
class FakeTrayIcon : public TrayIcon {
 public:
  explicit FakeTrayIcon(bool trayPresent = true) : trayPresent_(trayPresent) {}
  bool IsAvailable() override { return trayPresent_; }
  bool Show(const std::string& xpm, const std::string& tip, std::function<void(unsigned)> onMouse) override;
  void Remove() override;
  bool IsShown() const override { return shown_; }
  bool PopupMenu(wxMenu* menu) override;

  // A button press on the icon; false when none is shown.
  bool Click(unsigned mouseMessage);
  const std::string& tip() const { return tip_; }
  const std::string& xpm() const { return xpm_; }
  // The menus shown, in order.
  const std::vector<wxMenu*>& menusShown() const { return menusShown_; }

 private:
  bool trayPresent_;
  bool shown_ = false;
  std::string xpm_, tip_;
  std::function<void(unsigned)> onMouse_;
  std::vector<wxMenu*> menusShown_;
};

}  // namespace zr::ui
