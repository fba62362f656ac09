// The workbench's own settings key, the names of its splitter values, and the pane sizes and
// placement kept there.
#pragma once

#include <string>

#include "client/pref_files.h"
#include "dictworkbench/base/splitter_layout.h"
#include "platform/ui/geometry.h"

// HKEY_CURRENT_USER\Software\<company>\<application>\<section>, by default
// Software\Zorvander\Lexiscope\Lexiscope Preferences. Texts are kept as UTF-16 registry strings.
class LexiscopePrefFile : public PrefFile {
 public:
  LexiscopePrefFile();

  // Moves the key. False when the three names equal the current ones, or when one holds a
  // backslash (it would reach other keys; such names come from automation clients). Names are
  // stored at once; the key moves only when all three are non-empty.
  bool SetRegistryPath(const std::string& company, const std::string& application, const std::string& section);
  const std::string& Company() const { return company_; }
  const std::string& Application() const { return application_; }
  const std::string& Section() const { return section_; }

  // A DWORD, or `fallback` (not written) when absent.
  DWORD ReadDWORD(const char* name, DWORD fallback);
  bool ReadBool(const char* name, bool fallback);
  // A string value, UTF-8; `fallback` when absent.
  std::string ReadText(const char* name, const std::string& fallback = std::string());
  void WriteText(const char* name, const std::string& value);

 private:
  std::string company_, application_, section_;
};

// "<splitter name>_Num<index>Size" and "...Visibility"; splitter names end in '_'.
std::string PaneSizeValueName(const std::string& splitterName, int index);
std::string PaneVisibilityValueName(const std::string& splitterName, int index);

// Reads each pane's stored length and visibility; a value not stored leaves the pane as it is.
void RestoreSplitterSizes(LexiscopePrefFile& prefs, const std::string& splitterName, SplitterLayout& layout);
// Writes each pane's length and visibility.
void SaveSplitterSizes(LexiscopePrefFile& prefs, const std::string& splitterName, const SplitterLayout& layout);

// The main window's place at start: 600 × 300 at the work area's top-left unless the settings
// hold a place; fitted into the work area.
struct MainWindowPlacement {
  RECT rect;
  bool minimized = false;
  bool maximized = false;
};
MainWindowPlacement ReadMainWindowPlacement(LexiscopePrefFile& prefs, const RECT& workArea);
// Writes "MainWindowMinimized" and, when not minimized, the rectangle.
void SaveMainWindowPlacement(LexiscopePrefFile& prefs, const RECT& rect, bool minimized);

// Where a second copy's window goes: beside a minimized first window, half the work area (at
// most 500 high) centred; otherwise the first window's rectangle 20 pixels right and down;
// fitted into the work area.
RECT SecondInstanceRect(const RECT& firstWindow, bool firstMinimized, const RECT& workArea);
