// Locale names to locale ids.
#include "platform/ui/user_locale.h"

#include <cstdlib>
#include <string>

namespace zr::ui {
namespace {

// Primary language ids of the languages a user's locale is likely to name.
struct LanguageId {
  const char* code;
  // Goes into the low ten bits of the locale id; the sub-language sits above them.
  LCID primary;
};
constexpr LanguageId kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07}, {"el", 0x08},
    {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10},
    {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18},
    {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"uk", 0x22}, {"vi", 0x2A},
};
constexpr LCID kSubLanguageDefault = 1;

}  // namespace

LCID LocaleNameToLCID(std::string_view locale) {
  // Cuts at the first separator, so "ja_JP.UTF-8" leaves "ja". With no separator the search gives
  // npos and the whole name is kept.
  std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  for (const LanguageId& entry : kLanguages)
    if (language == entry.code) return (kSubLanguageDefault << 10) | entry.primary;
  return 0;
}

LCID GetUserDefaultUILocale(const std::function<const char*(const char*)>& getEnvironment) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getEnvironment ? getEnvironment(name) : std::getenv(name);
    // The first non-empty variable decides even when its language is not in the table: LC_ALL=C
    // gives 0 and LANG is not read.
    if (value && *value) return LocaleNameToLCID(value);
  }
  return 0;
}

}  // namespace zr::ui
