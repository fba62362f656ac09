// The pad's settings: HKEY_CURRENT_USER\Software\Zorvander\Glanceword\Glanceword Preferences,
// with the defaults its readers use.
#pragma once

#include "client/pref_files.h"

namespace glanceword {

class GlancewordPrefFile : public PrefFile {
 public:
  GlancewordPrefFile() { SetKeyNames("Zorvander", "Glanceword", "Glanceword Preferences"); }
  // The boolean or number, or `fallback` when it is missing or unreadable.
  bool ReadBool(const char* name, bool fallback);
  DWORD ReadDWORD(const char* name, DWORD fallback);
};

}  // namespace glanceword
