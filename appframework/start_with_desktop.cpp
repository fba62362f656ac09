// The Run value and the autostart entry of a resident program.
#include "appframework/start_with_desktop.h"

#include <sstream>
#include <vector>

#include "platform/ui/autostart.h"

// Keeps two login records in step, a string value under the Run key and a desktop autostart entry.
// The constructor walks down the registry one level at a time and leaves the last handle in key_,
// through which SetRunEntry writes or deletes. SetStartWithWindows goes through SetRunEntry first,
// then the autostart entry.
RunAppPrefFile::RunAppPrefFile() {
  HKEY software = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &software) != ERROR_SUCCESS)
    throw RegistryEntryNotFound("Software");
  HKEY current = software;
  for (const char* level : {"Microsoft", "Windows", "CurrentVersion", "Run"}) {
    HKEY next = nullptr;
    const LONG result =
        RegCreateKeyExA(current, level, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &next, nullptr);
    // The parent is closed before the result is checked, so a failing level leaves no handle open
    // when the exception goes out.
    RegCloseKey(current);
    if (result != ERROR_SUCCESS) throw RegistryEntryNotFound(level);
    current = next;
  }
  key_ = current;
}

void SetRunEntry(const std::string& valueName, const std::string& command, const std::string& arguments, bool enable) {
  RunAppPrefFile run;
  if (enable)
    run.SetStringValue(valueName.c_str(), arguments.empty() ? command : command + " " + arguments);
  else
    run.DeleteValue(valueName.c_str());
}

void SetStartWithWindows(const std::string& valueName, const std::string& autostartName, const std::string& arguments,
                         bool enable, const std::string& programPath) {
  const zr::ui::Autostart autostart(autostartName);
  if (!enable || programPath.empty()) {
    if (!enable) {
      SetRunEntry(valueName, programPath, arguments, false);
      autostart.Disable();
    }
    return;
  }
  SetRunEntry(valueName, programPath, arguments, true);
  std::vector<std::string> words;
  std::istringstream split(arguments);
  // Runs of whitespace count as one break: "-a  -b" gives "-a" and "-b".
  for (std::string word; split >> word;) words.push_back(word);
  autostart.Enable(programPath, words);
}
