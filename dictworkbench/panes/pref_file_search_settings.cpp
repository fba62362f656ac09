// Reading and writing the search strip's choices in the workbench's preference file.
#include "dictworkbench/panes/pref_file_search_settings.h"

#include "platform/kernel/code_pages.h"

std::u16string PrefFileSearchSettings::Read(const std::string& name) {
  return zr::Utf8ToUtf16(prefs_.ReadText(name.c_str()));
}

void PrefFileSearchSettings::Write(const std::string& name, const std::u16string& value) {
  prefs_.WriteText(name.c_str(), zr::Utf16ToUtf8(value));
}

void PrefFileSearchSettings::Delete(const std::string& name) { prefs_.DeleteValue(name.c_str()); }
