// The user's locale as the environment gives it (LC_ALL, LC_MESSAGES, LANG), as a Windows
// locale id, for choosing the user-interface language.
#pragma once

#include <functional>
#include <string_view>

#include "platform/kernel/types.h"

namespace zr::ui {

// The locale id of a POSIX locale name such as "ja_JP.UTF-8", "es_ES@euro" or "de": the
// language's primary id with the default sub-language. "C", "POSIX", an empty name and
// languages not in the table give LOCALE_NEUTRAL (0).
LCID LocaleNameToLCID(std::string_view locale);

// The locale that messages are shown in: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty, read through `getEnvironment` (the process environment by default).
LCID GetUserDefaultUILocale(const std::function<const char*(const char*)>& getEnvironment = {});

}  // namespace zr::ui
