// The pad's start-up choice and its resident self-reference.
#include "translationpad/pad_resident.h"

#include "appframework/start_with_desktop.h"
#include "client/pref_files.h"
#include "translationpad/glanceword_prefs.h"

namespace glanceword {

namespace {

// Turns stored settings into a start decision: ReadStartupFacts joins them with the caller's
// switch and tray state, and ChooseStartup decides from those facts alone. PadResidency then
// carries out residency in two steps, first the log-in entries, then the one reference that held_
// tracks.
bool ReadBool(RegistryInterface& prefs, const char* name, bool fallback) {
  bool value = fallback;
  return prefs.GetBoolValue(name, value) ? value : fallback;
}

}  // namespace

StartupChoice ChooseStartup(const StartupFacts& facts) {
  StartupChoice choice;
  // With the switch given, no hot key, and an icon wanted but no tray to show it, this is false,
  // so the window opens.
  const bool reachable = facts.useHotKey || (facts.taskBarIcon && facts.trayAvailable);
  choice.showWindow = !facts.startupSwitch || !reachable;
  choice.resident = facts.useHotKey || facts.srcFromClipboard;
  return choice;
}

StartupFacts ReadStartupFacts(RegistryInterface& prefs, bool startupSwitch, bool trayAvailable) {
  StartupFacts facts;
  facts.startupSwitch = startupSwitch;
  facts.trayAvailable = trayAvailable;
  facts.useHotKey = ReadBool(prefs, "UseHotKey", false);
  facts.taskBarIcon = ReadBool(prefs, "TaskBarIcon", true);
  facts.srcFromClipboard = ReadBool(prefs, "SrcFromClipboard", false);
  return facts;
}

zr::ui::HotKeyChord ReadPadHotKeyChord(RegistryInterface& prefs) {
  if (!ReadBool(prefs, "UseHotKey", false)) return {};
  DWORD value = kPadDefaultHotKey;
  if (!prefs.GetDWORDValue("HotKey", value)) value = kPadDefaultHotKey;
  return zr::ui::ChordFromHotKeyValue(static_cast<WORD>(value & 0xFFFF));
}

bool PadRunEntryExists() {
  try {
    // An exception from the preference file reads as no entry, just like an absent value.
    RunAppPrefFile run;
    std::string value;
    return run.GetStringValue(kGlancewordName, value);
  } catch (...) {
    return false;
  }
}

PadResidency::PadResidency(std::function<void()> addRef, std::function<void()> release, std::string programPath)
    : addRef_(std::move(addRef)), release_(std::move(release)), programPath_(std::move(programPath)) {}

void PadResidency::SetResident(bool resident, bool onlyWhenChanged) {
  if (!onlyWhenChanged || PadRunEntryExists() != resident) {
    try {
      SetStartWithWindows(kGlancewordName, kGlancewordAutostartName, kStartupArguments, resident, programPath_);
    } catch (...) {
      // Without a Run key the pad still runs; it only does not start at log-in.
    }
  }
  if (resident && !held_) {
    held_ = true;
    addRef_();
  } else if (!resident && held_) {
    // Cleared before the call because release_ may destroy this object; no member may be touched
    // after it.
    held_ = false;
    release_();
  }
}

}  // namespace glanceword
