// Keyglint's preference key, its start-up switch and its hot key.
#include "popuptranslator/keyglint_preferences.h"

#include <algorithm>
#include <cctype>

namespace keyglint {

// Names the preference key and turns its raw values into a hot key, a window place and switches.
// The readers take any open RegistryInterface and put a default in place of a missing value.
KeyglintPrefFile::KeyglintPrefFile() { SetKeyNames("Zorvander", "Keyglint", "Keyglint Preferences"); }

bool IsStartupParameter(std::string parameter) {
  // One leading sign is taken off, so "-STARTUP" matches and "--startup" does not.
  if (!parameter.empty() && (parameter.front() == '/' || parameter.front() == '-')) parameter.erase(0, 1);
  std::transform(parameter.begin(), parameter.end(), parameter.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return parameter == "startup";
}

bool ReadBoolWritingDefault(RegistryInterface& prefs, const char* name, bool fallback) {
  bool value = fallback;
  // The value is written back only after a failed read, so a stored false is kept.
  if (prefs.GetBoolValue(name, value)) return value;
  prefs.SetBoolValue(name, fallback);
  return fallback;
}

bool ReadBoolOrDefault(RegistryInterface& prefs, const char* name, bool fallback) {
  bool value = fallback;
  return prefs.GetBoolValue(name, value) ? value : fallback;
}

zr::ui::HotKeyChord ReadHotKeyChord(RegistryInterface& prefs) {
  if (!ReadBoolOrDefault(prefs, "UseHotKey", true)) return {};
  DWORD value = kDefaultHotKey;
  // Set again in case the failed read changed it.
  if (!prefs.GetDWORDValue("HotKey", value)) value = kDefaultHotKey;
  return zr::ui::ChordFromHotKeyValue(static_cast<WORD>(value & 0xFFFF));
}

StoredWindowPlace ReadStoredWindowPlace(RegistryInterface& prefs) {
  StoredWindowPlace place;
  DWORD value = 0;
  // The top decides whether a place is stored at all; a missing left or width just keeps its
  // default.
  if (!prefs.GetDWORDValue("MainWindowTop", value)) return place;
  place.present = true;
  place.top = static_cast<int>(value);
  if (prefs.GetDWORDValue("MainWindowLeft", value)) place.left = static_cast<int>(value);
  if (prefs.GetDWORDValue("MainWindowWidth", value)) place.width = static_cast<int>(value);
  return place;
}

void SaveWindowPlace(RegistryInterface& prefs, int left, int top, int width) {
  // Negative positions survive the unsigned value: -10 is stored as 0xFFFFFFF6 and the cast in
  // ReadStoredWindowPlace brings -10 back.
  prefs.SetDWORDValue("MainWindowTop", static_cast<DWORD>(top));
  prefs.SetDWORDValue("MainWindowLeft", static_cast<DWORD>(left));
  prefs.SetDWORDValue("MainWindowWidth", static_cast<DWORD>(width));
}

}  // namespace keyglint
