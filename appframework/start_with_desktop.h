// Starting a resident program when the user logs in: its value under the current user's Run key
// and its entry in the desktop's autostart folder, written or removed together.
#pragma once

#include <string>

#include "client/pref_files.h"

// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run, the levels below "Software"
// created as needed. Throws RegistryEntryNotFound when a level cannot be opened or created.
class RunAppPrefFile : public RegistryInterfaceOnKey {
 public:
  RunAppPrefFile();
};

// Writes the Run value `valueName` = the command, plus one space and the arguments when they are
// not empty (the path is not quoted), or deletes it (a missing value is no error). A failing
// write or delete is ignored.
void SetRunEntry(const std::string& valueName, const std::string& command, const std::string& arguments, bool enable);

// The Run value for the running program (its full path) and the desktop's autostart entry named
// `autostartName` starting it with the arguments split at spaces (the entry quotes the path).
// Without a program path nothing is written, though both are still removed on disable.
void SetStartWithWindows(const std::string& valueName, const std::string& autostartName, const std::string& arguments,
                         bool enable, const std::string& programPath);
