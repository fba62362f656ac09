// Keyglint's preference key with its values and defaults, its start-up switch and its hot key.
#pragma once

#include <string>

#include "client/pref_files.h"
#include "platform/ui/hot_key.h"

namespace keyglint {

// HKEY_CURRENT_USER\Software\Zorvander\Keyglint\Keyglint Preferences, opened on every access.
class KeyglintPrefFile : public PrefFile {
 public:
  KeyglintPrefFile();
};

// The product's name: the window text, the tray tip and the name of the start-at-log-in entry.
inline constexpr const char* kKeyglintProductName = "Zorvander Keyglint";
// The arguments the start-at-log-in entry starts the program with.
inline constexpr const char* kStartupArguments = " /Startup";

inline constexpr int kHotKeyId = 5400;
inline constexpr WORD kDefaultHotKey = 0x0654;  // Ctrl+Alt+T
inline constexpr int kDefaultWindowLeft = 400;
inline constexpr int kDefaultWindowTop = 400;
inline constexpr int kDefaultWindowWidth = 100;
inline constexpr int kDefaultWindowHeight = 50;

// Whether a command-line parameter (with or without its leading '/' or '-') is "Startup" in any
// letter case.
bool IsStartupParameter(std::string parameter);

// A boolean value; a missing one is written back with the default at once.
bool ReadBoolWritingDefault(RegistryInterface& prefs, const char* name, bool fallback);
// A boolean value; a missing one is only defaulted.
bool ReadBoolOrDefault(RegistryInterface& prefs, const char* name, bool fallback);

// The hot key to register: "HotKey" (default Ctrl+Alt+T) while "UseHotKey" (default on) holds,
// else none (key 0, no modifiers).
zr::ui::HotKeyChord ReadHotKeyChord(RegistryInterface& prefs);

// The pinned window's stored rectangle (left, top, width; the height is the layout's 50);
// nothing when "MainWindowTop" is missing (the window is then centred).
struct StoredWindowPlace {
  bool present = false;
  int left = kDefaultWindowLeft;
  int top = kDefaultWindowTop;
  int width = kDefaultWindowWidth;
};
StoredWindowPlace ReadStoredWindowPlace(RegistryInterface& prefs);
void SaveWindowPlace(RegistryInterface& prefs, int left, int top, int width);

}  // namespace keyglint
