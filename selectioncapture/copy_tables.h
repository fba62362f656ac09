// The copy tables of the selection-capture server: registry keys under
// HKEY_CLASSES_ROOT\Software\Zorvander\Grabwatch whose "pattern:value" rows tell what makes a
// window copy its selection, matched against the window's class or its title.
#pragma once

#include <optional>
#include <string>

#include "client/pref_files.h"
#include "platform/ui/selection_data.h"
#include "platform/ui/window_stack.h"

namespace grabwatch {

inline constexpr const char* kWindowClassCopyCommands = "WindowClassCopyCommands";
inline constexpr const char* kWindowNameCopyCommands = "WindowNameCopyCommands";
inline constexpr const char* kWindowClassCopyChords = "WindowClassCopyChords";
inline constexpr const char* kWindowNameCopyChords = "WindowNameCopyChords";

// One table key opened for reading; throws RegistryEntryNotFound when a level of the path cannot
// be opened. The key closes with the object.
class GrabwatchPrefFile : public RegistryInterfaceOnKey {
 public:
  explicit GrabwatchPrefFile(const std::string& table);
};

// HKEY_CLASSES_ROOT\Software\Zorvander\Grabwatch\<table>, each level closed once the next is
// open; throws RegistryEntryNotFound.
HKEY OpenGrabwatchTableKey(const std::string& table);

// The menu command that the copy-command table names for the text: the rows "CopyCommand0",
// "CopyCommand1" ... are read until one is missing; a row without ':' is passed over; the first
// row whose pattern (before the first ':', case-sensitive, empty matching everything) occurs in
// the text gives the leading decimal number after the ':' (0 without digits). 0 when no row
// matches or the table cannot be read.
unsigned long LookupCopyCommand(const std::string& table, const std::string& text);

// The chord that a copy-chord table names for the text: rows "CopyChord0", "CopyChord1" ... in
// the same form, whose value is a chord name; rows without ':' or with an unknown chord are
// passed over. nullopt when no row matches or the table cannot be read.
std::optional<zr::ui::CopyChord> LookupCopyChord(const std::string& table, const std::string& text);

// The chord sent to the window: the class table's row for the class or the instance name of
// WM_CLASS, else the title table's row for the title; without a row a class containing "term"
// (any case) is a terminal, which gets none (Ctrl+C would interrupt its job), everything else
// Ctrl+C.
zr::ui::CopyChord CopyChordForWindow(const zr::ui::TopLevelWindow& window);

}  // namespace grabwatch
