// The general options' table and their reading and writing.
#include "dictworkbench/workbench_options.h"

namespace {

// The order of the rows is the order in which the page loads and saves its boxes.
constexpr MiscOption kOptions[] = {
    {1101, "AutoSaveEntryViewOnAddEntry", false, false},
    {1102, "AutoSaveEntryViewOnNavigation", false, false},
    {1103, "CheckBeforeDeletingEntry", true, false},
    {1104, "ShowStatusBar", true, true},
    {1105, "ShowToolBar", true, true},
    {1107, "AutoAdjustDictionarySummaryHeight", true, false},
    {1108, "AutoMaximizeEditorPanelOnNewEntry", true, false},
};

}  // namespace

std::span<const MiscOption> MiscOptions() { return kOptions; }

bool LoadOptionWritingDefault(PrefFile& prefs, const MiscOption& option) {
  bool value = option.fallback;
  if (!prefs.GetBoolValue(option.preference, value)) {
    // Assigned again after a failed read, so the default written and returned does not depend on
    // what the read left in the variable.
    value = option.fallback;
    prefs.SetBoolValue(option.preference, value);
  }
  return value;
}

bool SaveOptionWhenChanged(PrefFile& prefs, const MiscOption& option, bool value) {
  bool stored = option.fallback;
  if (!prefs.GetBoolValue(option.preference, stored)) stored = option.fallback;
  // With CheckBeforeDeletingEntry missing, a ticked box equals its default true, so nothing is
  // written; an unticked one is stored as false.
  if (stored == value) return false;
  prefs.SetBoolValue(option.preference, value);
  return true;
}
