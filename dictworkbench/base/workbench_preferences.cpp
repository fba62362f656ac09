// The workbench's settings key and what is kept there.
#include "dictworkbench/base/workbench_preferences.h"

#include <algorithm>
#include <cstdint>

#include "platform/kernel/code_pages.h"
#include "platform/registry/registry.h"

namespace {

// Doubles as the marker for "not stored": it survives the trip through DWORD as 0x80000000, so a
// stored value with exactly those bits also counts as unset.
constexpr LONG kDefaultPosition = INT32_MIN;  // no stored place
constexpr LONG kDefaultWidth = 600;
constexpr LONG kDefaultHeight = 300;

}  // namespace

// The three names start out empty, so this call always differs from them and sets the key names
// before any value is read.
LexiscopePrefFile::LexiscopePrefFile() { SetRegistryPath("Zorvander", "Lexiscope", "Lexiscope Preferences"); }

bool LexiscopePrefFile::SetRegistryPath(const std::string& company, const std::string& application,
                                        const std::string& section) {
  // Checked before anything is assigned, so a refused call leaves both the names and the key as
  // they were.
  for (const std::string* name : {&company, &application, &section})
    if (name->find('\\') != std::string::npos) return false;
  if (company == company_ && application == application_ && section == section_) return false;
  company_ = company;
  application_ = application;
  section_ = section;
  // With an empty name the key stays where it was although the names have changed and the result
  // is true. A later call that completes all three moves it.
  if (!company.empty() && !application.empty() && !section.empty()) SetKeyNames(company, application, section);
  return true;
}

DWORD LexiscopePrefFile::ReadDWORD(const char* name, DWORD fallback) {
  DWORD value = fallback;
  // The result is ignored: the fallback survives because `value` already holds it, which relies on
  // the getter leaving `value` alone when nothing is stored.
  GetDWORDValue(name, value);
  return value;
}

bool LexiscopePrefFile::ReadBool(const char* name, bool fallback) {
  bool value = fallback;
  GetBoolValue(name, value);
  return value;
}

std::string LexiscopePrefFile::ReadText(const char* name, const std::string& fallback) {
  std::u16string value;
  return GetUnicodeStringValue(name, value) ? zr::Utf16ToUtf8(value) : fallback;
}

void LexiscopePrefFile::WriteText(const char* name, const std::string& value) {
  SetUnicodeStringValue(name, zr::Utf8ToUtf16(value));
}

// For splitter "Main_" and index 0 this gives "Main__Num0Size", with two underscores. Changing the
// format would orphan sizes already stored.
std::string PaneSizeValueName(const std::string& splitterName, int index) {
  return splitterName + "_Num" + std::to_string(index) + "Size";
}

std::string PaneVisibilityValueName(const std::string& splitterName, int index) {
  return splitterName + "_Num" + std::to_string(index) + "Visibility";
}

// Values are matched to panes by index alone, so the layout must already have its panes, in the
// same order as when they were saved.
void RestoreSplitterSizes(LexiscopePrefFile& prefs, const std::string& splitterName, SplitterLayout& layout) {
  auto& panes = layout.Panes();
  for (size_t i = 0; i < panes.size(); ++i) {
    DWORD value = 0;
    // The mask clears the sign bit, so a stored value can't give a negative length: 0x80000064
    // becomes 100.
    if (prefs.GetDWORDValue(PaneSizeValueName(splitterName, static_cast<int>(i)).c_str(), value))
      panes[i].length = static_cast<int>(value & 0x7FFFFFFF);
    if (prefs.GetDWORDValue(PaneVisibilityValueName(splitterName, static_cast<int>(i)).c_str(), value))
      panes[i].visible = value != 0;
  }
}

void SaveSplitterSizes(LexiscopePrefFile& prefs, const std::string& splitterName, const SplitterLayout& layout) {
  const auto& panes = layout.Panes();
  for (size_t i = 0; i < panes.size(); ++i) {
    prefs.SetDWORDValue(PaneSizeValueName(splitterName, static_cast<int>(i)).c_str(),
                        static_cast<DWORD>(panes[i].length));
    prefs.SetDWORDValue(PaneVisibilityValueName(splitterName, static_cast<int>(i)).c_str(), panes[i].visible ? 1 : 0);
  }
}

MainWindowPlacement ReadMainWindowPlacement(LexiscopePrefFile& prefs, const RECT& workArea) {
  auto read = [&](const char* name, LONG fallback) {
    // Coordinates are kept as unsigned DWORDs; casting back restores the sign, so 0xFFFFFFF8 reads
    // as -8.
    return static_cast<LONG>(prefs.ReadDWORD(name, static_cast<DWORD>(fallback)));
  };
  // Stored values come from outside: sizes stay positive and places within reach, so that no sum
  // overflows.
  constexpr LONG kFarthest = 1 << 24;
  LONG left = read("MainWindowLeft", kDefaultPosition);
  LONG top = read("MainWindowTop", kDefaultPosition);
  LONG width = read("MainWindowWidth", kDefaultWidth);
  LONG height = read("MainWindowHeight", kDefaultHeight);
  // Sizes are settled before the places, because an unset place is computed from them. A stored 0
  // or 0xFFFFFFFF (-1) falls back to 600.
  if (width <= 0 || width > kFarthest) width = kDefaultWidth;
  if (height <= 0 || height > kFarthest) height = kDefaultHeight;
  // An unset place (the most negative value) goes to the work area's top-left in the fitting.
  left = left == kDefaultPosition ? workArea.left - width : std::clamp(left, -kFarthest, kFarthest);
  top = top == kDefaultPosition ? workArea.top - height : std::clamp(top, -kFarthest, kFarthest);
  MainWindowPlacement placement;
  placement.minimized = prefs.ReadBool("MainWindowMinimized", false);
  placement.maximized = prefs.ReadBool("MainWindowMaximized", false);
  placement.rect = {left, top, left + width, top + height};
  zr::ui::FitRectInRect(placement.rect, workArea.left, workArea.top, workArea.right, workArea.bottom);
  return placement;
}

void SaveMainWindowPlacement(LexiscopePrefFile& prefs, const RECT& rect, bool minimized) {
  prefs.SetBoolValue("MainWindowMinimized", minimized);
  // A minimized window writes only the flag, so the last normal rectangle stays stored for the
  // next start.
  if (minimized) return;
  prefs.SetDWORDValue("MainWindowTop", static_cast<DWORD>(rect.top));
  prefs.SetDWORDValue("MainWindowLeft", static_cast<DWORD>(rect.left));
  prefs.SetDWORDValue("MainWindowWidth", static_cast<DWORD>(rect.Width()));
  prefs.SetDWORDValue("MainWindowHeight", static_cast<DWORD>(rect.Height()));
}

RECT SecondInstanceRect(const RECT& firstWindow, bool firstMinimized, const RECT& workArea) {
  RECT rect;
  if (firstMinimized) {
    const LONG width = workArea.Width() / 2;
    // A work area 1040 high would give 520, so the cap makes it 500; one 800 high gives 400.
    const LONG height = std::min<LONG>(workArea.Height() / 2, 500);
    rect.left = (workArea.Width() - width) / 2;
    rect.top = (workArea.Height() - height) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
  } else {
    // Both corners move by 20, which keeps the first window's size: {100, 100, 700, 400} becomes
    // {120, 120, 720, 420}.
    rect = {firstWindow.left + 20, firstWindow.top + 20, firstWindow.right + 20, firstWindow.bottom + 20};
  }
  zr::ui::FitRectInRect(rect, workArea.left, workArea.top, workArea.right, workArea.bottom);
  return rect;
}
