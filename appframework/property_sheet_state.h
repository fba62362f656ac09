// What option sheets keep between openings and how they are placed: the page that was active
// when a sheet closed, check boxes bound to boolean preferences, and the sheet's position below
// its owner.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/geometry.h"

class RegistryInterface;

// The stored page of a sheet: the REG_DWORD values <prefix>_TotalPages and
// <prefix>_ActivePageIndex under HKEY_CURRENT_USER\Software\Zorvander\<product>\PropertyPage.
// An empty prefix or product turns remembering off.
class SheetPageMemory {
 public:
  SheetPageMemory(std::string prefix, std::string productName)
      : prefix_(std::move(prefix)), productName_(std::move(productName)) {}
  // Run on OK and on Cancel alike.
  void SaveActivePage(int pageCount, int activeIndex);
  // The page to open on: the stored index when the stored page count equals pageCount and the
  // index lies within it; nothing otherwise (the sheet opens on its start page).
  std::optional<int> RestoreActivePage(int pageCount);

 private:
  std::string prefix_;
  std::string productName_;
};

// A check box's state from a REG_DWORD preference: when the value is missing, the default is
// written and used.
bool LoadCheckBoxPref(RegistryInterface& prefs, const char* name, bool defaultValue);
// Writes 1 or 0 only when it differs from the stored value (a missing value differs).
void SaveCheckBoxPref(RegistryInterface& prefs, const char* name, bool checked);

// Where a sheet opens: its top edge at least 25 pixels below its owner's top edge (moved down,
// keeping its size), then fitted on the work area.
RECT PositionBelowOwner(RECT sheet, const RECT& owner, const RECT& workArea);
