// The pad's resident running: whether a start shows the window or waits hidden, and the one
// reference the program's own object holds on itself while it stays resident, kept in step with
// its Run value and autostart entry.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/hot_key.h"

class RegistryInterface;

namespace glanceword {

// The pad's name: its window title, its tray tip and the name of its start-at-log-in entries.
inline constexpr const char* kGlancewordName = "Glanceword";
// The autostart file's name ($XDG_CONFIG_HOME/autostart/glanceword.desktop).
inline constexpr const char* kGlancewordAutostartName = "glanceword";
// The argument text a log-in start passes; it begins with a space of its own, so that the Run value
// reads the program's path, a space and this text (two spaces before the switch).
inline constexpr const char* kStartupArguments = " /Startup";

// What a start knows: the "Startup" switch, the settings and whether the desktop has a tray.
struct StartupFacts {
  bool startupSwitch = false;
  bool useHotKey = false;
  bool taskBarIcon = true;
  bool trayAvailable = true;
  bool srcFromClipboard = false;
};
struct StartupChoice {
  bool showWindow = true;
  bool resident = false;
  friend bool operator==(const StartupChoice&, const StartupChoice&) = default;
};
// A start with the switch stays hidden only while the user can reach the pad: by the hot key or
// by a tray icon the desktop can show. It stays resident while the hot key or the clipboard
// observer is on.
StartupChoice ChooseStartup(const StartupFacts& facts);
// The facts as the settings say (the switch and the tray given).
StartupFacts ReadStartupFacts(RegistryInterface& prefs, bool startupSwitch, bool trayAvailable);

// The capture hot key: "HotKey" (default Ctrl+Alt+Q) while "UseHotKey" (default off) holds, else
// none (a zero chord).
inline constexpr WORD kPadDefaultHotKey = 0x0651;
zr::ui::HotKeyChord ReadPadHotKeyChord(RegistryInterface& prefs);

// Whether the pad's Run value exists.
bool PadRunEntryExists();

// The self-reference of the program's own object. Resident: the Run value (the program's path
// and " /Startup") and the autostart entry are written, and one reference is taken; not
// resident: both are removed and the reference is given back. A reference is taken at most once
// and only a reference taken here is ever given back, whatever entries earlier runs left.
class PadResidency {
 public:
  PadResidency(std::function<void()> addRef, std::function<void()> release, std::string programPath);

  // With `onlyWhenChanged` the entries are written only when their presence differs from
  // `resident`. Giving back the reference comes last: it may end the object that holds this.
  void SetResident(bool resident, bool onlyWhenChanged);
  bool HoldsReference() const { return held_; }

 private:
  std::function<void()> addRef_, release_;
  std::string programPath_;
  bool held_ = false;
};

}  // namespace glanceword
