// Option sheets' remembered page, bound check boxes and placement.
#include "appframework/property_sheet_state.h"

#include "client/pref_files.h"

namespace {

// Keeps option sheets' small state in preference values and computes where a sheet opens.
// SheetPageMemory stores the page count beside the active index, and RestoreActivePage trusts the
// index only if that count still fits the sheet. The check box functions work on a preference
// object the caller supplies, and PositionBelowOwner is plain geometry on a copy of the sheet's
// rectangle.
constexpr LONG kBelowOwner = 25;

}  // namespace

void SheetPageMemory::SaveActivePage(int pageCount, int activeIndex) {
  if (prefix_.empty() || productName_.empty()) return;
  PrefFile prefs;
  prefs.SetKeyNames("Zorvander", productName_, "PropertyPage");
  prefs.SetDWORDValue((prefix_ + "_TotalPages").c_str(), static_cast<DWORD>(pageCount));
  prefs.SetDWORDValue((prefix_ + "_ActivePageIndex").c_str(), static_cast<DWORD>(activeIndex));
}

std::optional<int> SheetPageMemory::RestoreActivePage(int pageCount) {
  if (prefix_.empty() || productName_.empty()) return std::nullopt;
  PrefFile prefs;
  prefs.SetKeyNames("Zorvander", productName_, "PropertyPage");
  DWORD total = 0;
  // A stored count of 5 is refused for a sheet that now has 6 pages, since the index could then
  // name a different page.
  if (!prefs.GetDWORDValue((prefix_ + "_TotalPages").c_str(), total) || static_cast<int>(total) != pageCount)
    return std::nullopt;
  DWORD stored = 0;
  prefs.GetDWORDValue((prefix_ + "_ActivePageIndex").c_str(), stored);
  // An index saved as -1 is stored as 0xFFFFFFFF and comes back as -1 here, so the range test
  // refuses it.
  int index = static_cast<int>(stored);
  if (index < 0 || index >= pageCount) return std::nullopt;
  return index;
}

bool LoadCheckBoxPref(RegistryInterface& prefs, const char* name, bool defaultValue) {
  DWORD value = 0;
  if (!prefs.GetDWORDValue(name, value)) {
    prefs.SetDWORDValue(name, defaultValue ? 1 : 0);
    return defaultValue;
  }
  return value != 0;
}

void SaveCheckBoxPref(RegistryInterface& prefs, const char* name, bool checked) {
  DWORD stored = 0;
  bool present = prefs.GetDWORDValue(name, stored);
  DWORD value = checked ? 1 : 0;
  if (!present || stored != value) prefs.SetDWORDValue(name, value);
}

RECT PositionBelowOwner(RECT sheet, const RECT& owner, const RECT& workArea) {
  if (sheet.top <= owner.top + kBelowOwner) {
    // The height is taken before top moves: with the owner's top at 100, a sheet from 110 to 410
    // goes to 125 to 425.
    LONG height = sheet.Height();
    sheet.top = owner.top + kBelowOwner;
    sheet.bottom = sheet.top + height;
  }
  zr::ui::FitRectInRect(sheet, workArea.left, workArea.top, workArea.right, workArea.bottom);
  return sheet;
}
