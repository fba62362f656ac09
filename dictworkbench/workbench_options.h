// The general options of the workbench: the check boxes of option page 800, the preference each
// stands for with its default, and how the page reads and writes them.
#pragma once

#include <span>

#include "client/pref_files.h"

struct MiscOption {
  int control;
  const char* preference;
  bool fallback;
  bool barOption;  // decided by an automation client for its window, so hidden there
};

// The seven check boxes in page order.
std::span<const MiscOption> MiscOptions();

// The stored value; a missing one is written with the default first.
bool LoadOptionWritingDefault(PrefFile& prefs, const MiscOption& option);
// Writes `value` when it differs from the stored value (the default when none); true when written.
bool SaveOptionWhenChanged(PrefFile& prefs, const MiscOption& option, bool value);
