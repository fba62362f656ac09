// The Control Panel stand-in: loads an applet library (".cpl") and speaks the Control Panel
// protocol with it, listing its items or opening the first one as Control Panel does on a
// double click.
#pragma once

#include <string>
#include <vector>

#include "platform/tools/control_panel.h"

namespace zr::tools {

// The usage printed after a malformed command line, and by "zcontrol --help".
inline constexpr char kControlPanelUsage[] =
    "usage: zcontrol [--list] FILE.cpl\n"
    "Stands in for Control Panel: opens the first item of the applet library FILE.cpl as a double\n"
    "click does (an absolute path, or a bare name from zcontrol's own folder).\n"
    "  --list   print the names of the applet's items\n";

// The library's path: an absolute path as given; a bare file name (no '/') from `hostFolder`;
// anything else (a relative path with folders) is refused with an empty result.
std::string ResolveAppletPath(const std::string& given, const std::string& hostFolder);

class ControlPanelApplet {
 public:
  ControlPanelApplet() = default;
  ~ControlPanelApplet();
  ControlPanelApplet(const ControlPanelApplet&) = delete;
  ControlPanelApplet& operator=(const ControlPanelApplet&) = delete;

  // Loads the library and finds CPlApplet; false with *error set when either fails.
  bool Load(const std::string& path, std::string* error);
  // CPL_INIT: false when the applet refuses to start (it is then unloaded without CPL_EXIT).
  bool Init();
  // CPL_GETCOUNT, then CPL_INQUIRE of each item: the item names from the library's strings.
  std::vector<std::string> ItemNames();
  // CPL_DBLCLK for the item (answers when its window has closed), then CPL_STOP.
  void Open(int item);
  // CPL_EXIT and unloading (also when the object goes).
  void Exit();

  // The entry point, for the callers that send other messages.
  LONG Send(UINT message, LPARAM first, LPARAM second);

 private:
  std::string LoadString(int number);

  void* library_ = nullptr;
  APPLET_PROC entry_ = nullptr;
  ZR_LOAD_STRING_PROC strings_ = nullptr;
  bool started_ = false;
  std::vector<LONG_PTR> data_;
};

// zcontrol [--list] FILE.cpl: lists the item names, or opens item 0. Answers the exit status.
int RunControlPanel(const std::vector<std::string>& args, const std::string& hostFolder);

}  // namespace zr::tools
