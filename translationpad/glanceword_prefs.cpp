// The pad's settings.
#include "translationpad/glanceword_prefs.h"

namespace glanceword {

// Each reader preloads the fallback and ignores the lookup's result, so a variable the lookup
// leaves untouched yields the fallback.
bool GlancewordPrefFile::ReadBool(const char* name, bool fallback) {
  DWORD value = fallback ? 1 : 0;
  GetDWORDValue(name, value);
  return value != 0;
}

DWORD GlancewordPrefFile::ReadDWORD(const char* name, DWORD fallback) {
  DWORD value = fallback;
  GetDWORDValue(name, value);
  return value;
}

}  // namespace glanceword
